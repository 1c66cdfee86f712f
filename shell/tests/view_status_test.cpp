// Band painting of the views, the status bar's text and meter, the logo's wait and the help commands.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "GBLDATA.h"
#include "job_status.h"
#include "menu.h"
#include "program_fixture.h"
#include "qimchild.h"
#include "qimchild_view.h"
#include "status.h"
#include "testing.h"
#include "testing_dialogs.h"
#include "testing_screen.h"

namespace {

using ViewTest = ProgramTest;
using StatusTest = ProgramTest;
using LogoTest = ProgramTest;

// Dispatches until idle and counts the paint messages of one window.
int paints_of(HWND hwnd) {
  // The loop ends when no message is left, and a window with an invalid area keeps yielding
  // WM_PAINT. A repaint done in bands therefore counts once for each message it needs.
  int paints = 0;
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_PAINT && msg.hwnd == hwnd) ++paints;
    DispatchMessage(&msg);
  }
  return paints;
}

// Both views have to be counted in one loop: calling paints_of for one window would dispatch the
// other's paints without counting them.
int pump_counting_paints_of_both(HWND one, HWND two) {
  int paints = 0;
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_PAINT && (msg.hwnd == one || msg.hwnd == two)) ++paints;
    DispatchMessage(&msg);
  }
  return paints;
}

// Enlarged, a band is the largest multiple of the zoom that fits in 24 rows, so no image pixel is
// split between two bands: 5:1 gives 4 * 5 = 20, 7:1 gives 21, 13:1 gives 13. The reduced view
// (-4) keeps the full 24.
TEST_F(ViewTest, BandsHoldWholeImagePixels) {
  struct BandCase {
    int zoom;
    WORD rows;
  };
  for (const BandCase& c : {BandCase{1, 24}, BandCase{2, 24}, BandCase{5, 20}, BandCase{7, 21}, BandCase{9, 18},
                            BandCase{11, 22}, BandCase{13, 13}, BandCase{16, 16}, BandCase{-4, 24}})
    EXPECT_EQ(band_rows(c.zoom), c.rows) << c.zoom;
}

TEST_F(ViewTest, RepaintTakesOneMessagePerBandPlusTheFirst) {
  const HWND doc = open_picture(make_picture("bands.tif", 64, 240, 24));
  const HWND view = view_of(doc);
  InvalidateRect(view, nullptr, FALSE);
  // The first message records the area and paints no band: 240 rows make 10 bands, so 11 messages.
  EXPECT_EQ(paints_of(view), 240 / 24 + 1);

  SendMessage(hwndFrame, WM_COMMAND, IDM_ZOOM_BASE + 5, 0);
  // Drains the paints caused by the zoom itself, so that the next count starts with nothing
  // pending.
  paints_of(view);
  RECT client;
  GetClientRect(view, &client);
  InvalidateRect(view, nullptr, FALSE);
  // Enlarged to 1200 rows, the picture is counted by the client height, rounded up to whole bands.
  // A client 410 rows high would take 429 / 20 = 21 bands and 22 messages.
  EXPECT_EQ(paints_of(view), (client.bottom + 19) / 20 + 1) << "20-row bands at 5:1";
}

TEST_F(ViewTest, NewInvalidationRestartsWithBothAreas) {
  const HWND doc = open_picture(make_picture("restart.tif", 64, 240, 24));
  const HWND view = view_of(doc);
  InvalidateRect(view, nullptr, FALSE);
  MSG msg;
  for (int i = 0; i < 3; ++i)  // the recording message and two bands
    if (PeekMessage(&msg, view, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&msg);
  // This area lies inside the rows 48 to 239 that are still unpainted, so joining the two adds no
  // rows.
  const RECT lower{0, 200, 64, 240};
  InvalidateRect(view, &lower, FALSE);
  // Start over: the rest from row 48 down and the new area together, in bands.
  EXPECT_EQ(paints_of(view), 1 + 1 + (240 - 48 + 23) / 24);
  // The window word is 0 whenever no repaint is under way.
  EXPECT_EQ(GetWindowWord(view, kViewPaintData), 0);
}

TEST_F(ViewTest, CancelModeStopsTheRepaintAndTheNextStartsAfresh) {
  const HWND doc = open_picture(make_picture("cancel.tif", 64, 240, 24));
  const HWND view = view_of(doc);
  InvalidateRect(view, nullptr, FALSE);
  MSG msg;
  for (int i = 0; i < 3; ++i)
    if (PeekMessage(&msg, view, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&msg);
  // The message goes to the frame, and the view's word is read before anything else is dispatched,
  // so the repaint must be dropped within this call.
  SendMessage(hwndFrame, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetWindowWord(view, kViewPaintData), 0);
  // Rows 0 to 47 were painted and stay valid. The other 192 need one recording message and 8
  // bands, 9 in all.
  EXPECT_EQ(paints_of(view), 1 + (240 - 48) / 24) << "the rest of the picture, recorded anew";
}

TEST_F(ViewTest, PaintedPixelsComeFromTheImage) {
  // With gamma 1.0 the driver passes the colours through unchanged.
  for (int16_t table = 1; table <= 3; ++table) SetDspmsStatus(table, 100);
  const HWND doc = open_picture(make_picture("pixels.tif", 64, 48, 8));
  POINT origin{0, 0};
  ClientToScreen(view_of(doc), &origin);
  // Palette entry i of the test picture is red i / 2, green 255 - i, blue i; the first row holds entries 0, 1, 2 ...
  for (int x : {0, 10, 63}) {
    const DWORD pixel = tavrin_testing::screen_pixel(origin.x + x, origin.y);
    // The screen holds 0x00RRGGBB. For x = 10 that is red 5, green 245, blue 10, or 0x05F50A.
    EXPECT_EQ(pixel, static_cast<DWORD>(((x / 2) << 16) | ((255 - x) << 8) | x)) << x;
  }
}

TEST_F(ViewTest, PaletteChangeWhitensViewsAtOnceAndRepaintsThem) {
  const HWND first = open_picture(make_picture("one.tif", 40, 30, 24));
  const HWND second = open_picture(make_picture("two.tif", 40, 30, 8));
  POINT a{1, 1}, b{1, 1};
  ClientToScreen(view_of(first), &a);
  ClientToScreen(view_of(second), &b);
  const DWORD painted = tavrin_testing::screen_pixel(b.x, b.y);
  SendMessage(hwndFrame, WM_PALETTECHANGED, 0, 0);
  // No message is pumped between the palette change and these two reads, so the white has to be
  // drawn while the message is handled.
  EXPECT_EQ(tavrin_testing::screen_pixel(a.x, a.y), 0xFFFFFFu);
  EXPECT_EQ(tavrin_testing::screen_pixel(b.x, b.y), 0xFFFFFFu);
  // A lower bound, not an exact count: a 30-row view needs the recording message and two bands,
  // three paints by itself.
  EXPECT_GT(pump_counting_paints_of_both(view_of(first), view_of(second)), 2);
  EXPECT_EQ(tavrin_testing::screen_pixel(b.x, b.y), painted);
}

TEST_F(ViewTest, MinimisedDocumentShowsThePictureReducedByTheSmallerRatio) {
  // Gamma 1.0 again, because exact colours are compared below.
  for (int16_t table = 1; table <= 3; ++table) SetDspmsStatus(table, 100);
  const HWND doc = open_picture(make_picture("icon.tif", 320, 160, 8));
  SendMessage(doc, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  idle();
  ASSERT_TRUE(IsIconic(doc));
  // Whole-number ratios. With 32-pixel icons they are 160 / 32 = 5 and 320 / 32 = 10, so f is 5
  // and the picture fits the icon's height but not its width.
  const int f = std::min(160 / GetSystemMetrics(SM_CYICON), 320 / GetSystemMetrics(SM_CXICON));
  POINT origin{0, 0};
  ClientToScreen(doc, &origin);
  // Row 0 of the picture holds palette entries 0, 1, 2 ...; entry i is red i / 2, green 255 - i, blue i.
  for (int x : {0, 1, 3}) {
    // Icon pixel x shows picture pixel x * f. With f = 5, x = 3 shows entry 15: red 7, green 240,
    // blue 15.
    const int i = x * f;
    EXPECT_EQ(tavrin_testing::screen_pixel(origin.x + x, origin.y),
              static_cast<DWORD>(((i / 2) << 16) | ((255 - i) << 8) | i))
        << x;
  }
  SendMessage(doc, WM_SYSCOMMAND, SC_RESTORE, 0);
  idle();
  EXPECT_TRUE(IsWindowVisible(view_of(doc)));
  EXPECT_EQ(hwndActive, doc);
}

struct MeterPicture {
  std::vector<DWORD> pixels;
};

// Reads the whole window rectangle row by row, borders included, straight from the screen. Nothing
// is dispatched, so it sees just what has been drawn so far.
MeterPicture bar_pixels() {
  RECT bar;
  GetWindowRect(hwndStatusBar, &bar);
  MeterPicture picture;
  for (int y = bar.top; y < bar.bottom; ++y)
    for (int x = bar.left; x < bar.right; ++x) picture.pixels.push_back(tavrin_testing::screen_pixel(x, y));
  return picture;
}

TEST_F(StatusTest, MeterOfTenPartsShowsPercentagesAndInvertsFromTheLeft) {
  // With wParam 1 the text is given as a string id, with 2 as a pointer.
  SendMessage(hwndStatusBar, kStatusText, 1, 10225);
  // wParam 3 starts a meter with its total in the high word of lParam; wParam 4 then sets the
  // parts done.
  SendMessage(hwndStatusBar, kStatusMeter, 3, MAKELPARAM(0, 10));
  EXPECT_STREQ(status_bar_text(), "Compress image, 0%");
  SendMessage(hwndStatusBar, kStatusMeter, 4, 5);
  EXPECT_STREQ(status_bar_text(), "Compress image, 50%");

  RECT bar;
  GetClientRect(hwndStatusBar, &bar);
  POINT origin{0, 0};
  ClientToScreen(hwndStatusBar, &origin);
  // The meter starts at column 2. In a client 802 wide, 5 of 10 parts cover 800 * 5 / 10 = 400
  // columns, 2 to 401, and half is 402.
  const int half = (bar.right - 2) * 5 / 10 + 2;
  const int row = origin.y + bar.bottom - 3;  // below the text
  const COLORREF face = GetSysColor(COLOR_BTNFACE);  // 0x00BBGGRR, the screen holds 0x00RRGGBB
  const DWORD plain_face = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  // The mask clears the top byte, which is 0 in screen pixels too.
  const DWORD inverted_face = ~plain_face & 0xFFFFFF;
  EXPECT_EQ(tavrin_testing::screen_pixel(origin.x + 2, row), inverted_face);
  EXPECT_EQ(tavrin_testing::screen_pixel(origin.x + half - 1, row), inverted_face);
  EXPECT_EQ(tavrin_testing::screen_pixel(origin.x + half + 1, row), plain_face);
}

TEST_F(StatusTest, StepsDrawWhatAFullRepaintDraws) {
  // A long text puts the percentage where the meter passes under it on its way.
  SendMessage(hwndStatusBar, kStatusText, 1, 10204);
  // 7 brings in rounding, as 3 of 7 is neither a whole percentage nor, in general, a whole number
  // of columns.
  for (int total : {10, 7, 100}) {
    SendMessage(hwndStatusBar, kStatusMeter, 3, MAKELPARAM(0, total));
    for (int done = 1; done <= total; ++done) {
      SendMessage(hwndStatusBar, kStatusMeter, 4, done);
      const MeterPicture stepped = bar_pixels();
      // Invalidates the whole bar and repaints it at once, replacing what the steps left. The
      // snapshot of the stepped state must be taken before this.
      InvalidateRect(hwndStatusBar, nullptr, TRUE);
      UpdateWindow(hwndStatusBar);
      EXPECT_TRUE(stepped.pixels == bar_pixels().pixels) << done << " of " << total;
    }
  }
}

TEST_F(StatusTest, MeterEndsAndHintsComeAndGo) {
  SendMessage(hwndStatusBar, kStatusText, 1, 10225);
  SendMessage(hwndStatusBar, kStatusEscHint, 0, 0);
  EXPECT_STREQ(status_bar_text(), "Compress image, Esc to abort");
  SendMessage(hwndStatusBar, kStatusMeter, 3, MAKELPARAM(0, 10));
  SendMessage(hwndStatusBar, kStatusMeter, 4, 11);
  EXPECT_STREQ(status_bar_text(), "Compress image, Esc to abort") << "a count above the total ends the meter";
  SendMessage(hwndStatusBar, kStatusMeter, 3, MAKELPARAM(0, 0));
  EXPECT_STREQ(status_bar_text(), "Compress image, Esc to abort") << "a job of no parts shows no meter";
  SendMessage(hwndStatusBar, kStatusText, 1, 500);
  EXPECT_STREQ(status_bar_text(), "Ready");
  // A text as long as the buffer leaves no room for a percentage, and nothing is written past it.
  const std::string long_text(200, 'x');
  SendMessage(hwndStatusBar, kStatusText, 2, reinterpret_cast<LPARAM>(long_text.c_str()));
  SendMessage(hwndStatusBar, kStatusEscHint, 0, 0);
  SendMessage(hwndStatusBar, kStatusMeter, 3, MAKELPARAM(0, 4));
  SendMessage(hwndStatusBar, kStatusMeter, 4, 2);
  // The 200 characters are cut to 127, and neither the hint nor the percentage may lengthen that.
  EXPECT_EQ(std::strlen(status_bar_text()), 127u);
}

TEST_F(LogoTest, MissingLogoShowsNothing) {
  EXPECT_EQ(ShowLogo((m_dir + "TVLOGO.TIF").c_str()), 0);
  EXPECT_TRUE(tavrin_testing::recorded_message_boxes().empty());
  EXPECT_STREQ(status_bar_text(), "Ready");
}

TEST_F(LogoTest, LogoWaitsForAKeyOrAButtonAndFreesItsPicture) {
  const std::string logo = make_picture("TVLOGO.TIF", 120, 60, 24);
  for (bool key : {true, false}) {
    // Measured anew in each round, so a picture left behind by either way of ending the wait would
    // show.
    const DWORD before = tavrin_testing::global_bytes_in_use();
    // The input must be queued beforehand, because ShowLogo does not return until a key or button
    // arrives.
    if (key) tavrin_testing::inject_key_press(VK_SPACE);
    else tavrin_testing::inject_click(5, 700);  // anywhere: the MDI client holds the mouse
    EXPECT_EQ(ShowLogo(logo.c_str()), 1);
    idle();
    EXPECT_EQ(GetWindow(hwndMDIClient, GW_CHILD), 0);
    EXPECT_EQ(tavrin_testing::global_bytes_in_use(), before);
    EXPECT_EQ(GetCapture(), 0);
  }
}

// While the logo waits, the reading of its picture is long over: the bar says so, and after the wait as well.
TEST_F(LogoTest, TheBarIsReadyWhileTheLogoWaits) {
  const std::string logo = make_picture("TVLOGO.TIF", 120, 60, 24);
  // Static because a lambda used as a timer callback cannot capture locals. It outlives the test,
  // hence the clear below.
  static std::string seen_while_waiting;
  seen_while_waiting.clear();
  // ShowLogo blocks, so the bar is read from a timer callback that runs while it waits. The
  // callback stops its own timer and then injects the key that ends the wait.
  SetTimer(0, 0, 1, [](HWND, UINT, UINT id, DWORD) {
    KillTimer(0, id);
    seen_while_waiting = status_bar_text();
    tavrin_testing::inject_key_press(VK_SPACE);
  });
  EXPECT_EQ(ShowLogo(logo.c_str()), 1);
  EXPECT_EQ(seen_while_waiting, "Ready");
  EXPECT_STREQ(status_bar_text(), "Ready");
}

TEST_F(LogoTest, HelpCommandsOpenTheirTopics) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a help command reads it.
  std::ofstream(m_dir + "TAVRIN.HLP") << ".title Tavrin\n.topic Keyboard\n.key keyboard\nKeys.\n"
                                         ".topic Menu commands\n.key menu commands\nMenus.\n"
                                         ".topic Procedures\n.key procedures\nSteps.\n";
  struct HelpCase {
    WORD command;
    int topic;
  };
  // Topics count from 0 in the order written above; -1 means that none of them is shown.
  for (const HelpCase& c : {HelpCase{IDM_HELP_INDEX, -1}, HelpCase{IDM_HELP_KEYBOARD, 0},
                            HelpCase{IDM_HELP_MENUS, 1}, HelpCase{IDM_HELP_PROCEDURES, 2}}) {
    SendMessage(hwndFrame, WM_COMMAND, c.command, 0);
    EXPECT_NE(tavrin_testing::help_window_handle(), 0) << c.command;
    EXPECT_EQ(tavrin_testing::help_topic_shown(), c.topic) << c.command;
    EXPECT_STREQ(status_bar_text(), "Ready");
  }
}

}  // namespace
