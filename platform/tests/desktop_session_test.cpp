// The OS window as the desktop: resizing it re-fits windows, closing it ends the session only with everyone's
// consent; modal windows cancel drags first; BeginPaint asks for an erase only when one was due.
#include "window_recorder_support.h"

#include "gdi/screen.h"
#include "testing.h"
#include "user/window_record.h"

namespace {

using DesktopSession = WindowTest;

// These tests change something about the whole desktop, such as its size, the capture, the end of
// the session or a window's invalid area, and check the messages the windows then receive. Where a
// window has to answer in its own way, a hook set with set_recorder_hook() supplies the result and
// returns true, while false leaves the message to the recorder. The hooks read globals, so a test
// sets those before the messages run. only() keeps messages from first to last, both included, in
// order of arrival.
std::vector<Received> only(UINT first, UINT last) {
  std::vector<Received> out;
  for (const Received& r : received())
    if (r.message >= first && r.message <= last) out.push_back(r);
  return out;
}

// Both halves must get the same size: the screen itself first, then the window manager that fits
// its windows to it.
void resize_desktop(int width, int height) {
  screen_resize(width, height);
  user_screen_resized(width, height);
}

class DesktopResize : public DesktopSession {
 protected:
  // Restores the size before the base class cleans up, so that a smaller desktop does not leak
  // into the tests that follow.
  void TearDown() override {
    resize_desktop(1024, 768);
    DesktopSession::TearDown();
  }
};

TEST_F(DesktopResize, AMaximisedWindowTakesTheNewSizeAndKeepsItsNormalPlace) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200);
  ShowWindow(top, SW_MAXIMIZE);
  tavrin_testing::run_until_idle();
  received().clear();
  resize_desktop(800, 600);
  // The frame lies just outside the screen on every side, as maximising puts it.
  RECT r;
  GetWindowRect(top, &r);
  // The overhang is the same on both sides: with a left edge of -4 the right edge must be at 804
  // on a screen 800 wide.
  EXPECT_EQ(r.right, 800 - r.left);
  EXPECT_EQ(r.bottom, 600 - r.top);
  RECT client;
  GetClientRect(top, &client);
  const std::vector<Received> sizes = only(WM_SIZE, WM_SIZE);
  ASSERT_FALSE(sizes.empty());
  // More than one WM_SIZE may arrive, so the last is the one that must agree with the final client
  // area.
  EXPECT_EQ(sizes.back().wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
  EXPECT_EQ(LOWORD(sizes.back().lParam), client.right);
  // Restoring must bring back the place from before maximising, which the resize in between may
  // not overwrite.
  ShowWindow(top, SW_RESTORE);
  RECT normal;
  GetWindowRect(top, &normal);
  EXPECT_EQ(normal.left, 40);
  EXPECT_EQ(normal.top, 30);
}

TEST_F(DesktopResize, ANormalWindowStaysUnlessItsCaptionWouldBeLost) {
  const HWND near = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 100, "Near");
  const HWND far = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 900, 700, 100, 60, "Far");
  tavrin_testing::run_until_idle();
  resize_desktop(640, 480);
  RECT r;
  GetWindowRect(near, &r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 20);
  GetWindowRect(far, &r);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  // Enough of the caption must stay on screen to grab it. With a caption 20 high, the left edge
  // may be at most 600 and the top edge at most 460.
  EXPECT_LE(r.left, 640 - 2 * caption);
  EXPECT_LE(r.top, 480 - caption);
  EXPECT_EQ(r.right - r.left, 100);  // moved, not shrunk
}

TEST_F(DesktopSession, DisablingOrAMessageBoxCancelsTheCapture) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  const HWND child = make_child(top, WS_VISIBLE, 10, 10, 50, 50);
  tavrin_testing::run_until_idle();

  SetCapture(child);
  received().clear();
  // The parent is disabled but the child holds the capture, so the child is the one told to
  // cancel.
  EnableWindow(top, FALSE);
  EXPECT_EQ(only(WM_CANCELMODE, WM_CANCELMODE), (std::vector<Received>{{child, WM_CANCELMODE, 0, 0}}));
  EXPECT_EQ(GetCapture(), 0);
  EnableWindow(top, TRUE);

  SetCapture(top);
  received().clear();
  // The prepared answer lets MessageBox return without a user.
  tavrin_testing::script_message_boxes({IDOK});
  MessageBox(top, "Text", "Caption", MB_OK);
  EXPECT_EQ(only(WM_CANCELMODE, WM_CANCELMODE), (std::vector<Received>{{top, WM_CANCELMODE, 0, 0}}));
  EXPECT_EQ(GetCapture(), 0);
  tavrin_testing::clear_message_boxes();
}

HWND g_refuser = 0;

// Answers for one window and one message; everything else returns false and keeps the recorder's
// usual reply.
bool refuse_to_end(HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
  if (msg != WM_QUERYENDSESSION || hwnd != g_refuser) return false;
  *result = FALSE;
  return true;
}

// Closes the OS window and runs the queue; true when the program was told to quit.
bool close_os_window() {
  // The close goes to the desktop window, which then asks the program's windows for consent.
  PostMessage(GetDesktopWindow(), WM_CLOSE, 0, 0);
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    // WM_QUIT belongs to no window, so it ends the loop instead of being dispatched.
    if (msg.message == WM_QUIT) return true;
    DispatchMessage(&msg);
  }
  return false;
}

TEST_F(DesktopSession, ClosingTheOsWindowQuitsOnlyWhenEveryWindowAgrees) {
  const HWND first = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, "First");
  const HWND second = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 100, "Second");
  tavrin_testing::run_until_idle();
  // The desktop asks its windows front to back; the second was created last, so it is in front.
  g_refuser = first;
  set_recorder_hook(refuse_to_end);
  received().clear();
  EXPECT_FALSE(close_os_window());
  // One refusal is enough: both windows then hear WM_ENDSESSION with FALSE, including the one that
  // had agreed, and no WM_QUIT follows.
  const std::vector<Received> refused = {{second, WM_QUERYENDSESSION, 0, 0}, {first, WM_QUERYENDSESSION, 0, 0},
                                         {second, WM_ENDSESSION, FALSE, 0},   {first, WM_ENDSESSION, FALSE, 0}};
  EXPECT_EQ(only(WM_QUERYENDSESSION, WM_ENDSESSION), refused);
  EXPECT_TRUE(IsWindow(first) && IsWindow(second));

  set_recorder_hook(nullptr);
  received().clear();
  EXPECT_TRUE(close_os_window());
  const std::vector<Received> agreed = {{second, WM_QUERYENDSESSION, 0, 0}, {first, WM_QUERYENDSESSION, 0, 0},
                                        {second, WM_ENDSESSION, TRUE, 0},   {first, WM_ENDSESSION, TRUE, 0}};
  EXPECT_EQ(only(WM_QUERYENDSESSION, WM_ENDSESSION), agreed);
}

struct EraseCase {
  const char* what;
  BOOL invalidate_erase;
  bool handler_erases;
  BOOL expected_ferase;
};

// -1 is neither TRUE nor FALSE, so a test in which no WM_PAINT arrived cannot pass by accident.
BOOL g_seen_ferase = -1;
bool g_handler_erases = false;

bool paint_and_note_erase(HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
  // A nonzero result says the background has been erased; zero leaves that to the painter, and
  // BeginPaint reports it in fErase.
  if (msg == WM_ERASEBKGND) {
    *result = g_handler_erases;
    return true;
  }
  if (msg != WM_PAINT) return false;
  PAINTSTRUCT ps;
  // BeginPaint sends WM_ERASEBKGND when an erase is due, which enters this hook again before
  // fErase is read.
  BeginPaint(hwnd, &ps);
  g_seen_ferase = ps.fErase;
  EndPaint(hwnd, &ps);
  *result = 0;
  return true;
}

class PaintErase : public DesktopSession, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(PaintErase, FEraseOnlyWhenAnEraseWasDueAndNotDone) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  // Gets the window's first paint out of the way before the hook is set, so the value noted comes
  // from the InvalidateRect below.
  tavrin_testing::run_until_idle();
  g_handler_erases = GetParam().handler_erases;
  set_recorder_hook(paint_and_note_erase);
  g_seen_ferase = -1;
  InvalidateRect(top, nullptr, GetParam().invalidate_erase);
  tavrin_testing::run_until_idle();
  EXPECT_EQ(g_seen_ferase, GetParam().expected_ferase);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintErase,
                         ::testing::Values(EraseCase{"NoEraseAsked", FALSE, false, FALSE},
                                           EraseCase{"ErasedByTheHandler", TRUE, true, FALSE},
                                           EraseCase{"LeftToThePainter", TRUE, false, TRUE}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
