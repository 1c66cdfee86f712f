// The dialog manager's own record of each dialog and the operations its files share.
// A dialog ends only through EndDialog; its modal loop watches `ended` and nothing else.
#pragma once

#include <vector>

#include "windlg.h"

struct DialogState {
  DLGPROC proc = nullptr;
  HFONT font = 0;
  bool owns_font = false;
  int base_x = 0, base_y = 0;  // dialog base units of the dialog font
  bool ended = false;
  int result = 0;
  WORD default_id = IDOK;
  HWND focus_saved = 0;         // the control that had the focus when the dialog was deactivated
  HWND default_shown = 0;       // the push button drawn with the default border
  bool cancel_when_unattended = true;  // false: a dialog nobody answers ends with -1 at once
};

DialogState* dialog_state(HWND dialog);
DialogState& make_dialog_state(HWND dialog);
void forget_dialog_state(HWND dialog);

// Moves the focus to a control the way the dialog manager does: an edit gets all its text selected.
void dialog_set_focus(HWND dialog, HWND control);
// Gives the default border to the focused push button, or else to the dialog's default button.
void update_default_button(HWND dialog);
// The dialog whose control or window hwnd is (0 when it belongs to no dialog).
HWND dialog_of(HWND hwnd);
bool is_dialog(HWND hwnd);
// Sends WM_COMMAND for a button id as a click of that button would (also when the id has no button).
void send_button_command(HWND dialog, int id);
// Presses a button as if clicked: what an Alt+mnemonic or an arrow key onto a radio button does.
void click_button(HWND button);
// The controls of a group: from the nearest sibling at or before it with WS_GROUP up to the next one.
std::vector<HWND> group_of(HWND control);
