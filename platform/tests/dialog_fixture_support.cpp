// The dialog test fixture: templates of the test module, the recording dialog procedure and input helpers.
#include "dialog_fixture.h"

#include <cctype>
#include <ostream>

#include "module.h"

namespace {

// The code here supplies the dialog that the control tests act on and records what it reports.
// SetUp() registers a module whose resources are the two templates, and open_kitchen() then
// creates the larger one with RecordingDlgProc as its procedure. The input helpers only inject
// keys and clicks; pump() delivers them, and the resulting notifications end up in the one log
// that dialog_log() hands to every caller.
constexpr DWORD kVis = WS_VISIBLE;
// The order of the items is the tab order. The edit is the first tab stop and so gets the initial
// focus, and "&Name:" stands right before it so that its mnemonic leads there. WS_GROUP on Red
// opens the radio group, and the one on Check closes it after Blue.
const DialogItemTemplate kKitchenItems[] = {
    {"&Name:", kNameLabel, "STATIC", kVis | SS_LEFT, 4, 6, 30, 8},
    {"", kNameEdit, "EDIT", kVis | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 36, 4, 80, 12},
    {"Colour", kGroup, "BUTTON", kVis | BS_GROUPBOX, 4, 20, 70, 48},
    {"&Red", kRed, "BUTTON", kVis | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 10, 30, 50, 10},
    {"&Green", kGreen, "BUTTON", kVis | BS_AUTORADIOBUTTON, 10, 42, 50, 10},
    {"B&lue", kBlue, "BUTTON", kVis | BS_AUTORADIOBUTTON, 10, 54, 50, 10},
    {"&Check", kCheck, "BUTTON", kVis | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 80, 24, 50, 10},
    {"", kList, "LISTBOX", kVis | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, 80, 38, 60, 40},
    {"", kCombo, "COMBOBOX", kVis | WS_TABSTOP | CBS_DROPDOWNLIST, 4, 80, 70, 50},
    {"", kScroll, "SCROLLBAR", kVis | WS_TABSTOP | SBS_HORZ, 4, 96, 136, 10},
    {"OK", IDOK, "BUTTON", kVis | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 150, 4, 40, 14},
    {"Cancel", IDCANCEL, "BUTTON", kVis | WS_TABSTOP | BS_PUSHBUTTON, 150, 22, 40, 14},
    {"&Apply", kApply, "BUTTON", kVis | WS_TABSTOP | BS_PUSHBUTTON, 150, 40, 40, 14},
};
// The style has no WS_VISIBLE, so the dialog stays hidden until open_kitchen() shows it.
const DialogTemplate kKitchen = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10, 196, 112, "Kitchen",
                                 "Helv", 8, kKitchenItems, std::size(kKitchenItems)};

const DialogItemTemplate kSmallItems[] = {
    {"OK", IDOK, "BUTTON", kVis | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 10, 40, 14},
    {"Cancel", IDCANCEL, "BUTTON", kVis | WS_TABSTOP | BS_PUSHBUTTON, 60, 10, 40, 14},
};
const DialogTemplate kSmall = {WS_POPUP | WS_CAPTION | DS_MODALFRAME, 20, 20, 110, 34, "Small", "MS Sans Serif", 8,
                               kSmallItems, std::size(kSmallItems)};

const ResourceItem kResources[] = {
    {RT_DIALOG, MAKEINTRESOURCE(200), &kKitchen, sizeof kKitchen},
    {RT_DIALOG, MAKEINTRESOURCE(201), &kSmall, sizeof kSmall},
};
const ModuleDefinition kModule = {"DLGTEST", nullptr, 0, nullptr, 0, kResources, std::size(kResources)};

}  // namespace

std::ostream& operator<<(std::ostream& out, const Command& c) { return out << "{" << c.id << ", " << c.code << "}"; }

DialogLog& dialog_log() {
  // One log for the whole process, made on first use. SetUp() has to empty it, or a test would see
  // the commands of the one before.
  static DialogLog log;
  return log;
}

BOOL CALLBACK RecordingDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      dialog_log().init_param = lParam;
      dialog_log().init_focus = static_cast<HWND>(wParam);
      // TRUE lets the dialog manager set the focus to the control named in wParam.
      return TRUE;
    case WM_COMMAND:
      // In this message layout wParam is the control id alone and the notification code sits in
      // the high word of lParam.
      dialog_log().commands.push_back({static_cast<int>(wParam), HIWORD(lParam)});
      if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, static_cast<int>(wParam));
      return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The position is a signed 16-bit value, so a low word of 0xFFFF is recorded as -1 and not
      // as 65535.
      dialog_log().scrolls.push_back({static_cast<int>(wParam), static_cast<int16_t>(LOWORD(lParam))});
      return TRUE;
    default: return FALSE;
  }
}

void DialogTest::SetUp() {
  tavrin_testing::set_display_depth(24);
  tavrin_testing::reset_window_manager();
  tavrin_testing::clear_dialog_hooks();
  tavrin_testing::clear_message_boxes();
  dialog_log() = DialogLog{};
  m_instance = RegisterProgramModule(&kModule);
}

void DialogTest::TearDown() {
  tavrin_testing::clear_dialog_hooks();
  tavrin_testing::draw_message_boxes(false);
  tavrin_testing::clear_message_boxes();
  tavrin_testing::reset_window_manager();
}

HWND DialogTest::open_kitchen() {
  m_dialog = CreateDialog(m_instance, MAKEINTRESOURCE(200), 0, RecordingDlgProc);
  ShowWindow(m_dialog, SW_SHOWNORMAL);
  pump();
  // Drops the notifications caused by creating and showing the dialog, so tests count from zero.
  // The init_ fields are kept for tests that check them.
  dialog_log().commands.clear();
  return m_dialog;
}

void DialogTest::pump() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    // A message taken by IsDialogMessage has already been handled, and passing it on would process
    // it twice. The window is checked each time because an earlier message may have destroyed the
    // dialog.
    if (m_dialog && IsWindow(m_dialog) && IsDialogMessage(m_dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

std::vector<Command> DialogTest::commands_of(int id) const {
  std::vector<Command> out;
  for (const Command& c : dialog_log().commands)
    if (c.id == id) out.push_back(c);
  return out;
}

POINT client_point(HWND hwnd, int x, int y) {
  POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  ClientToScreen(hwnd, &p);
  return p;
}

void click_client(HWND hwnd, int x, int y) {
  const POINT p = client_point(hwnd, x, y);
  tavrin_testing::inject_click(p.x, p.y);
}

void press(int vk) { tavrin_testing::inject_key_press(vk); }

// The modifier is released again at the end, since a key left down would change the input that
// follows.
void press_with(int modifier, int vk) {
  tavrin_testing::inject_key(modifier, true);
  tavrin_testing::inject_key_press(vk);
  tavrin_testing::inject_key(modifier, false);
}

// Letters and digits have virtual key codes equal to their upper-case ASCII codes, so "a" becomes
// the key "A" without Shift and "A" the same key with it. Text should keep to letters, digits,
// space, "/" and ".", because any other character would be sent as if its code were a key.
void type_text(const char* text) {
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (std::isupper(static_cast<unsigned char>(c))) press_with(VK_SHIFT, c);
    else if (std::islower(static_cast<unsigned char>(c))) press(std::toupper(static_cast<unsigned char>(c)));
    else if (c == '/') press(0xBF);
    else if (c == '.') press(0xBE);
    else if (c == ' ') press(VK_SPACE);
    else press(c);  // digits
  }
}
