// Shared by the dialog and control tests: a clean window manager, a test module holding dialog templates, a
// dialog procedure that records every WM_COMMAND and scroll message, and input helpers in screen terms.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing.h"
#include "testing_dialogs.h"
#include "testing_screen.h"
#include "windows.h"

// Ids of the "every kind of control" template (resource 200) and of a small OK/Cancel one (resource 201).
enum KitchenId : int {
  kNameLabel = 100, kNameEdit, kGroup, kRed, kGreen, kBlue, kCheck, kList, kCombo, kScroll, kApply,
};

struct Command {
  int id;
  int code;
  bool operator==(const Command& o) const { return id == o.id && code == o.code; }
};
std::ostream& operator<<(std::ostream& out, const Command& c);

// What the recording dialog procedure saw.
struct DialogLog {
  std::vector<Command> commands;
  std::vector<std::pair<int, int>> scrolls;  // (code, position) of WM_HSCROLL/WM_VSCROLL
  LPARAM init_param = 0;
  HWND init_focus = 0;
};
DialogLog& dialog_log();
// Records; ends the dialog with the id of IDOK or IDCANCEL.
BOOL CALLBACK RecordingDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  HINSTANCE instance() const { return m_instance; }
  // A modeless dialog of template 200, shown, with its messages pumped through IsDialogMessage.
  HWND open_kitchen();
  // Dispatches waiting messages through IsDialogMessage of the open modeless dialog.
  void pump();
  HWND item(int id) const { return GetDlgItem(m_dialog, id); }
  std::vector<Command> commands_of(int id) const;

  HWND m_dialog = 0;
  HINSTANCE m_instance = 0;
};

// Input in screen terms: a point of a window's client area, keys with Alt or Shift held.
POINT client_point(HWND hwnd, int x, int y);
void click_client(HWND hwnd, int x, int y);
void press(int vk);
void press_with(int modifier, int vk);
void type_text(const char* text);
