// Shared set-up of the dialog tests: the program module registered (its strings and the codec's templates), a
// program directory with empty table folders, a working directory to browse, and a document window holding an
// image. Dialogs run for real on the headless layer; a hook per dialog types, clicks and answers as a user would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "windows.h"

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A document window titled `title` holding a new image of that depth (8 with grey set, or 24), made active.
  HWND open_document(const char* title, int bits, bool grey, int width = 64, int height = 48);

 public:
  // Runs `hook` on the next modal dialog once it shows.
  static void on_dialog(std::function<void(HWND)> hook);

  // Input as a user gives it; the dialog's loop reads it after the hook returns.
  static void type(const std::string& text);  // letters, digits and . / - _ * ? ~
  static void press(int virtual_key);
  static void click(HWND dialog, int id);
  static void clear_field(HWND dialog, int id);  // focus the edit and delete its text
  static void choose(HWND dialog, int combo, int downs);  // drop the list, move down, take the item

  static std::string text_of(HWND dialog, int id);
  // The string ids of the message boxes shown so far, found by their text.
  static std::vector<int> messages();
  static void write_file(const std::string& path, const std::vector<uint8_t>& bytes);
  static std::vector<uint8_t> read_file(const std::string& path);

 protected:
  std::string m_program;  // program directory, with qttable/ and bndtable/
  std::string m_work;     // the current directory when a test starts
  std::string m_start_directory;
  HWND m_document = 0;
  LONG m_image = 0;
};
