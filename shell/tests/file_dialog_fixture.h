// Driving the file dialogs as a user would, headless: a scratch directory as the current directory, typed text,
// clicks on controls and list entries, and the dialog's own message loop run between the steps.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows.h"

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A path inside the scratch directory, which is the current directory when each test starts.
  std::string path(const std::string& name) const { return m_dir + "/" + name; }
  void write_file(const std::string& name, const std::vector<unsigned char>& bytes) const;
  void make_directory(const std::string& name) const;
  static std::string current_directory();

  std::string m_dir;

 private:
  std::string m_saved_directory;
  std::string m_saved_home;
};

namespace dialog_user {

// Keys for letters, digits and the characters of names and patterns (" *?._-/~,").
void type(const std::string& text);
// Tabs to an edit field and clears it with the keyboard: End, then Backspace over everything.
void clear_field(HWND dialog, int id);
void press(int virtual_key);
void click(HWND dialog, int id);
void double_click_entry(HWND dialog, int list, const std::string& entry);
// Tabs to a drop-down list and steps to entry `index` with Home and Down, as the keyboard chooses.
void choose_entry(HWND dialog, int combo, int index);
// Runs the dialog's loop until nothing is waiting, so that the checks see what the user would.
void settle(HWND dialog);

std::string text_of(HWND dialog, int id);
std::vector<std::string> entries(HWND dialog, int list);
int selection(HWND dialog, int combo);

}  // namespace dialog_user

// The boxes shown so far, as "text" lines, and how many.
std::vector<std::string> shown_messages();
