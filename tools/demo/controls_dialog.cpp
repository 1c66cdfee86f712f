// The controls dialog of the demo: every control kind of the system layer in one template, with a button for
// each message box style, a nested modal copy of itself and the help window. Every dialog is centred.
#include <cstdio>
#include <iterator>

#include "demo.h"
#include "module.h"

namespace {

// The radio ids must stay consecutive, since CheckRadioButton takes them as a range. The box
// buttons use 320 to 326, clear of the ids before and after them.
enum ControlId : int {
  kNameEdit = 300, kRadioFirst, kRadioSecond, kRadioThird, kArithmetic, kUserTables, kFiles, kLevelBar, kLevelText,
  kFormat, kAnswer, kBoxFirst = 320, kModalCopy = 340, kHelp,
};

// Ties a button to the style of the box it opens; on_command finds the entry by id, so a new box
// needs an entry here and a button in kItems.
struct BoxButton {
  int id;
  UINT style;
};
// One button per button set, each with another icon and default; the last is system modal.
const BoxButton kBoxes[] = {
    {kBoxFirst + 0, MB_OK | MB_ICONASTERISK},
    {kBoxFirst + 1, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2},
    {kBoxFirst + 2, MB_YESNO | MB_ICONQUESTION},
    {kBoxFirst + 3, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3},
    {kBoxFirst + 4, MB_ABORTRETRYIGNORE | MB_ICONHAND | MB_DEFBUTTON2},
    {kBoxFirst + 5, MB_RETRYCANCEL | MB_ICONEXCLAMATION},
    {kBoxFirst + 6, MB_OK | MB_ICONHAND | MB_SYSTEMMODAL},
};

constexpr DWORD kVis = WS_VISIBLE;
constexpr DWORD kPush = kVis | WS_TABSTOP | BS_PUSHBUTTON;
// The order matters: it is the tab order, and the mnemonic of a label such as "&Name:" moves the
// focus to the control that follows it. WS_GROUP on the first radio button and on the check box
// after the third bounds the group in which the radio buttons clear one another. Items that are
// not addressed by code carry 0xFFFF.
const DialogItemTemplate kItems[] = {
    {"&Name:", 0xFFFF, "STATIC", kVis | SS_LEFT, 6, 8, 30, 8},
    {"holiday.jif", kNameEdit, "EDIT", kVis | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 38, 6, 96, 12},
    {"Sampling", 0xFFFF, "BUTTON", kVis | BS_GROUPBOX, 6, 22, 72, 46},
    {"YUV-&1:1:1", kRadioFirst, "BUTTON", kVis | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 12, 32, 60, 10},
    {"YUV-&2:1:1", kRadioSecond, "BUTTON", kVis | BS_AUTORADIOBUTTON, 12, 43, 60, 10},
    {"YUV-&4:1:1", kRadioThird, "BUTTON", kVis | BS_AUTORADIOBUTTON, 12, 54, 60, 10},
    {"&Arithmetic coding", kArithmetic, "BUTTON", kVis | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 84, 26, 80, 10},
    {"User &tables", kUserTables, "BUTTON", kVis | WS_TABSTOP | BS_CHECKBOX, 84, 38, 80, 10},
    {"&Files:", 0xFFFF, "STATIC", kVis | SS_LEFT, 6, 74, 40, 8},
    {"", kFiles, "LISTBOX", kVis | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, 6, 84, 72, 58},
    {"&Level:", 0xFFFF, "STATIC", kVis | SS_LEFT, 84, 54, 30, 8},
    {"", kLevelBar, "SCROLLBAR", kVis | WS_TABSTOP | SBS_HORZ, 84, 64, 62, 9},
    {"50", kLevelText, "STATIC", kVis | SS_RIGHT, 148, 64, 16, 8},
    {"F&ormat:", 0xFFFF, "STATIC", kVis | SS_LEFT, 84, 78, 40, 8},
    {"", kFormat, "COMBOBOX", kVis | WS_TABSTOP | CBS_DROPDOWNLIST, 84, 88, 80, 60},
    {"", 0xFFFF, "STATIC", kVis | SS_BLACKFRAME, 84, 106, 80, 36},
    {"#32516", 0xFFFF, "STATIC", kVis | SS_ICON, 88, 109, 16, 16},
    {"Answer:", kAnswer, "STATIC", kVis | SS_CENTER | SS_NOPREFIX, 108, 112, 54, 26},
    {"Message boxes", 0xFFFF, "BUTTON", kVis | BS_GROUPBOX, 170, 4, 92, 118},
    {"OK", kBoxFirst + 0, "BUTTON", kPush | WS_GROUP, 175, 14, 82, 13},
    {"OK, Cancel", kBoxFirst + 1, "BUTTON", kPush, 175, 29, 82, 13},
    {"Yes, No", kBoxFirst + 2, "BUTTON", kPush, 175, 44, 82, 13},
    {"Yes, No, Cancel", kBoxFirst + 3, "BUTTON", kPush, 175, 59, 82, 13},
    {"Abort, Retry, Ignore", kBoxFirst + 4, "BUTTON", kPush, 175, 74, 82, 13},
    {"Retry, Cancel", kBoxFirst + 5, "BUTTON", kPush, 175, 89, 82, 13},
    {"System modal", kBoxFirst + 6, "BUTTON", kPush, 175, 104, 82, 13},
    {"&Modal copy...", kModalCopy, "BUTTON", kPush | WS_GROUP, 170, 128, 92, 14},
    {"&Help", kHelp, "BUTTON", kPush, 6, 148, 50, 14},
    {"OK", IDOK, "BUTTON", kVis | WS_TABSTOP | BS_DEFPUSHBUTTON, 158, 148, 50, 14},
    {"Cancel", IDCANCEL, "BUTTON", kPush, 212, 148, 50, 14},
};

// The position stays 0, 0 because centre moves the dialog during init.
const DialogTemplate kControlsDialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 268, 168,
                                        "Controls", "Helv", 8, kItems, std::size(kItems)};

// Keeps the bar and the number beside it in step and holds the level within 1 to 100, the range
// init gives the bar. A page up from 5 asks for -5 and gets 1.
void set_level(HWND dialog, int level) {
  level = level < 1 ? 1 : level > 100 ? 100 : level;
  SetScrollPos(GetDlgItem(dialog, kLevelBar), SB_CTL, level, TRUE);
  SetDlgItemInt(dialog, kLevelText, static_cast<UINT>(level), FALSE);
}

void on_level_scroll(HWND dialog, WPARAM code, LPARAM lParam) {
  // The bar itself stores the level, so a nested copy of the dialog has its own.
  const int level = GetScrollPos(GetDlgItem(dialog, kLevelBar), SB_CTL);
  switch (code) {
    case SB_LINEUP: set_level(dialog, level - 1); break;
    case SB_LINEDOWN: set_level(dialog, level + 1); break;
    case SB_PAGEUP: set_level(dialog, level - 10); break;
    case SB_PAGEDOWN: set_level(dialog, level + 10); break;
    case SB_TOP: set_level(dialog, 1); break;
    case SB_BOTTOM: set_level(dialog, 100); break;
    case SB_THUMBTRACK:
    // Both thumb codes carry the position in the low word of lParam. Handling the tracking code as
    // well makes the number follow the drag.
    case SB_THUMBPOSITION: set_level(dialog, static_cast<int16_t>(LOWORD(lParam))); break;
    default: break;
  }
}

// Declared ahead because on_command opens a copy of the dialog with this procedure, which in turn
// calls on_command.
BOOL CALLBACK ControlsDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

void centre(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  // Half of the space left over goes on each side: 640 columns and a dialog of 400 give x = 120.
  // SWP_NOSIZE makes the two zero sizes count for nothing.
  SetWindowPos(dialog, 0, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

void init(HWND dialog) {
  centre(dialog);
  // A writable array, since DlgDirList may change the path it is given.
  char path[128] = "*.*";
  DlgDirList(dialog, path, kFiles, 0, DDL_DIRECTORY);
  for (UINT id = IDS_FORMAT_FIRST; id <= IDS_FORMAT_LAST; ++id)
    SendDlgItemMessage(dialog, kFormat, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DemoText(id)));
  SendDlgItemMessage(dialog, kFormat, CB_SETCURSEL, 0, 0);
  // The range comes before the first level, because a scroll bar keeps its position within the
  // range in force. Drawing is left to set_level.
  SetScrollRange(GetDlgItem(dialog, kLevelBar), SB_CTL, 1, 100, FALSE);
  set_level(dialog, 50);
  CheckRadioButton(dialog, kRadioFirst, kRadioThird, kRadioSecond);
  SendDlgItemMessage(dialog, kNameEdit, EM_LIMITTEXT, 64, 0);
}

void show_box(HWND dialog, const BoxButton& box) {
  const int answer = MessageBox(dialog, DemoText(IDS_BOX_TEXT), DemoText(IDS_BOX_CAPTION), box.style);
  char text[64];
  // Answers run from IDOK (1) to IDNO (7) and the strings follow that order: IDYES (6) picks
  // IDS_ANSWER_FIRST + 5. A text too long for the buffer is cut.
  std::snprintf(text, sizeof text, DemoText(IDS_BOX_ANSWER), DemoText(IDS_ANSWER_FIRST + answer - IDOK));
  SetDlgItemText(dialog, kAnswer, text);
}

void on_command(HWND dialog, int id) {
  for (const BoxButton& box : kBoxes)
    if (box.id == id) show_box(dialog, box);
  switch (id) {
    // A plain BS_CHECKBOX does not change its own mark when clicked, unlike the automatic one for
    // arithmetic coding, so it is toggled here.
    case kUserTables: CheckDlgButton(dialog, kUserTables, !IsDlgButtonChecked(dialog, kUserTables)); break;
    // This call returns when the copy closes. Its owner is this dialog, which stays disabled until
    // then, and the copy can open a further one.
    case kModalCopy: DialogBoxIndirectParam(hInstDemo, &kControlsDialog, dialog, ControlsDlgProc, 0); break;
    case kHelp: WinHelp(dialog, DemoHelpPath(), HELP_INDEX, 0); break;
    case IDOK:
    // The id becomes the dialog's result. Esc also arrives as IDCANCEL.
    case IDCANCEL: EndDialog(dialog, id); break;
    default: break;
  }
}

// TRUE marks a message as handled; for WM_INITDIALOG it also lets the system put the focus on the
// first tab stop, the name field.
BOOL CALLBACK ControlsDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: init(dialog); return TRUE;
    case WM_HSCROLL: on_level_scroll(dialog, wParam, lParam); return TRUE;
    case WM_COMMAND: on_command(dialog, static_cast<int>(wParam)); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int ShowControlsDialog(HWND owner) {
  return DialogBoxIndirectParam(hInstDemo, &kControlsDialog, owner, ControlsDlgProc, 0);
}
