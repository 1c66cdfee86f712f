// The message recorder of the window tests.
#include "window_recorder_support.h"

namespace {
// Keeps one log of the messages that windows of class "Recorder" get, and creates such windows for
// tests. RecorderWndProc logs a message, offers it to the hook if one is set, and otherwise leaves
// it to DefWindowProc. The fixture resets hook and log before each test, so neither carries over.
RecorderHook g_hook = nullptr;

LRESULT CALLBACK RecorderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Logged before the hook runs, so messages sent in turn by the hook or DefWindowProc come later
  // in the log.
  received().push_back({hwnd, msg, wParam, lParam});
  LRESULT result = 0;
  if (g_hook && g_hook(hwnd, msg, wParam, lParam, &result)) return result;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
}  // namespace

std::vector<Received>& received() {
  static std::vector<Received> log;
  return log;
}

std::vector<UINT> received_messages(HWND only) {
  std::vector<UINT> out;
  for (const Received& r : received())
    if (!only || r.hwnd == only) out.push_back(r.message);
  return out;
}

void register_recorder_class() {
  WNDCLASS wc{};
  // The class outlives a single test and a name cannot be registered twice, so later calls stop
  // here.
  if (GetClassInfo(0, "Recorder", &wc)) return;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = RecorderWndProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "Recorder";
  ASSERT_TRUE(RegisterClass(&wc));
}

void set_recorder_hook(RecorderHook hook) { g_hook = hook; }

void WindowTest::SetUp() {
  tavrin_testing::set_display_depth(24);
  tavrin_testing::reset_window_manager();
  register_recorder_class();
  set_recorder_hook(nullptr);
  // Cleared last, so that messages sent during the reset do not count.
  received().clear();
}

void WindowTest::TearDown() {
  set_recorder_hook(nullptr);
  tavrin_testing::reset_window_manager();
  tavrin_testing::set_display_depth(24);
}

HWND WindowTest::make_top(DWORD style, int x, int y, int cx, int cy, const char* title) {
  return CreateWindow("Recorder", title, style, x, y, cx, cy, 0, 0, 0, nullptr);
}

HWND WindowTest::make_child(HWND parent, DWORD style, int x, int y, int cx, int cy, int id) {
  return CreateWindow("Recorder", "", WS_CHILD | style, x, y, cx, cy, parent, static_cast<HMENU>(id), 0, nullptr);
}
