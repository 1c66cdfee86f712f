// The fixture of the acquisition tests.
#include "acquire_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "GBLDATA.h"
#include "imgbank.h"
#include "testing_dialogs.h"
#include "testing_screen.h"
#include "twain.h"
#include "virtual_dialog.h"

namespace {

// The fixture runs the whole program against a temporary settings folder and acts on it the way a
// user would. SetUp prepares the environment before the program starts, and TearDown undoes it in
// the opposite order. The tests find the source's dialog by its caption, fill it in and press a
// button. Injected input takes effect in pump, which press calls itself but a test must call after
// a key press or a command.
struct FindCaption {
  const char* caption;
  HWND found;
};

BOOL CALLBACK find_by_caption(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<FindCaption*>(param);
  char text[64] = {};
  GetWindowText(hwnd, text, sizeof text);
  if (std::strcmp(text, search->caption) == 0 && IsWindowVisible(hwnd)) {
    search->found = hwnd;
    // FALSE ends the enumeration at the first visible match.
    return FALSE;
  }
  return TRUE;
}

}  // namespace

void AcquireTest::SetUp() {
  // mkdtemp writes the final name into this array, so it cannot be a constant string.
  char pattern[] = "/tmp/tavrin-acquire-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  m_config = pattern;
  setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
  setenv("SANE_CONFIG_DIR", m_config.c_str(), 1);  // no SANE backends
  unsetenv("TAVRIN_TWAIN_SOURCES");
  unsetenv("TAVRIN_VIRTUAL_XFERMECH");
  tavrin_testing::clear_dialog_hooks();
  ProgramTest::SetUp();
}

void AcquireTest::TearDown() {
  // A test may stop with a source still open; it is closed while the frame window still exists.
  DCTerminate();
  ProgramTest::TearDown();
  tavrin_testing::clear_dialog_hooks();
  // With an error code, a failed clean-up does not throw out of TearDown.
  std::error_code ignored;
  std::filesystem::remove_all(m_config, ignored);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("SANE_CONFIG_DIR");
  unsetenv("TAVRIN_VIRTUAL_XFERMECH");
}

void AcquireTest::choose_default(const char* product_name) {
  std::filesystem::create_directories(m_config + "/tavrin");
  FILE* out = std::fopen((m_config + "/tavrin/twain-source").c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fprintf(out, "source %s\n", product_name);
  std::fclose(out);
}

// The loop of the program, step for step, without waiting for input.
void AcquireTest::pump() {
  // The limits keep a test from hanging when messages produce more messages without end.
  for (int round = 0; round < 20; ++round) {
    MSG msg;
    int handled = 0;
    for (; handled < 10000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++handled) {
      if (ProcessDCMessage(&msg, hwndFrame)) continue;
      if (TranslateMDISysAccel(hwndMDIClient, &msg)) continue;
      if (TranslateAccelerator(hwndFrame, hAccel, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    // Idle work can post new messages, so the loop ends only after a round in which neither did
    // anything.
    if (tavrin_testing::run_until_idle() == 0 && handled == 0) return;
  }
}

HWND AcquireTest::source_dialog(const char* product_name) const {
  FindCaption search{product_name, 0};
  EnumWindows(find_by_caption, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void AcquireTest::fill_dialog(HWND dialog, const ScanSettings& scan) {
  SendDlgItemMessage(dialog, kVirtualKind, CB_SETCURSEL, static_cast<WPARAM>(scan.kind), 0);
  SetDlgItemInt(dialog, kVirtualWidth, static_cast<UINT>(scan.width), FALSE);
  SetDlgItemInt(dialog, kVirtualHeight, static_cast<UINT>(scan.height), FALSE);
  // Turns the depth into its place in the dialog's list: 1, 4 and 8 become 0, 1 and 2, and
  // anything else becomes 3.
  const int depth_index = scan.bits == 1 ? 0 : scan.bits == 4 ? 1 : scan.bits == 8 ? 2 : 3;
  SendDlgItemMessage(dialog, kVirtualBits, CB_SETCURSEL, static_cast<WPARAM>(depth_index), 0);
  CheckDlgButton(dialog, kVirtualUnknownSize, scan.unknown_size ? BST_CHECKED : BST_UNCHECKED);
}

void AcquireTest::press(HWND dialog, int control) {
  RECT rect;
  GetWindowRect(GetDlgItem(dialog, control), &rect);
  // A real click at the centre goes through hit testing, so the button must be visible and
  // uncovered.
  tavrin_testing::inject_click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  pump();
}

std::vector<HWND> AcquireTest::documents() const {
  std::vector<HWND> found;
  for (HWND child = GetWindow(hwndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char cls[32] = {};
    GetClassName(child, cls, sizeof cls);
    // Other children of the MDI client window are not documents and are left out.
    if (std::strcmp(cls, "qimchild") == 0) found.push_back(child);
  }
  return found;
}

bool AcquireTest::menu_enabled(UINT command) const {
  // For a missing command GetMenuState returns all bits set, so it counts as not enabled.
  return !(GetMenuState(hMainMenu, command, MF_BYCOMMAND) & MF_GRAYED);
}
