// Document windows: placement, the layout step, zoom and fit, scrolling, titles and a refused creation.
#include <cstring>
#include <string>
#include <vector>

#include "GBLDATA.h"
#include "fileopen.h"
#include "imgbank.h"
#include "menu.h"
#include "program_fixture.h"
#include "qimchild.h"
#include "testing.h"
#include "testing_dialogs.h"
#include "testing_screen.h"
#include "winmenu.h"

namespace {

using DocumentTest = ProgramTest;

// The view record's fields as plain numbers: the record is packed, and the checks bind their arguments.
struct ViewState {
  // ViewX and ViewY are the first visible column and row in image pixels. A zoom of n above 0
  // means n:1, one below 0 means 1:n, and SBH and SBV are nonzero while the scroll bar is there.
  int SBH, SBV, ViewX, ViewY, zoom;
};

// The values are copied so that the record is unlocked again before the test sends its next
// message. A window without a record gives all zeros, which a check for 0 cannot tell from a real
// origin.
ViewState info_of(HWND doc) {
  ViewState state{};
  if (const LPMDIINFO info = lock_mdi_info(doc)) {
    state = {info->SBH, info->SBV, info->ViewX, info->ViewY, info->zoom};
    unlock_mdi_info(doc);
  }
  return state;
}

SIZE client_size(HWND hwnd) {
  RECT r;
  // A client rectangle starts at 0,0, so its right and bottom edges are the width and height.
  GetClientRect(hwnd, &r);
  return SIZE{r.right, r.bottom};
}

bool checked(UINT id) { return GetMenuState(hMainMenu, id, MF_BYCOMMAND) & MF_CHECKED; }

TEST_F(DocumentTest, SmallPictureOpensAtItsOwnSizeWithoutScrollBars) {
  const std::string path = make_picture("small.tif", 100, 80, 24);
  const HWND doc = open_picture(path);
  ASSERT_TRUE(doc);
  EXPECT_EQ(title_of(doc), path + " [1:1]");
  EXPECT_EQ(client_size(doc).cx, 100);
  EXPECT_EQ(client_size(doc).cy, 80);
  // The view has the same size as the document's client area, so no cross-hatch shows around the
  // picture.
  EXPECT_EQ(client_size(view_of(doc)).cx, 100);
  EXPECT_EQ(client_size(view_of(doc)).cy, 80);
  const ViewState info = info_of(doc);
  EXPECT_EQ(info.SBH, 0);
  EXPECT_EQ(info.SBV, 0);
  EXPECT_EQ(hwndActive, doc);
}

TEST_F(DocumentTest, LargePictureIsMovedAndClippedToTheClientWithBothBars) {
  const HWND doc = open_picture(make_picture("large.tif", 2000, 1500, 24));
  RECT window, client;
  GetWindowRect(doc, &window);
  GetWindowRect(hwndMDIClient, &client);
  GetClientRect(hwndMDIClient, &client);
  // Window rectangles are in screen coordinates. The corner is converted to those of the MDI
  // client before it is compared with the client's edges.
  POINT origin{window.left, window.top};
  ScreenToClient(hwndMDIClient, &origin);
  EXPECT_GE(origin.x, 0);
  EXPECT_GE(origin.y, 0);
  EXPECT_LE(origin.x + window.right - window.left, client.right);
  EXPECT_LE(origin.y + window.bottom - window.top, client.bottom);
  const ViewState info = info_of(doc);
  EXPECT_EQ(info.SBH, 1);
  EXPECT_EQ(info.SBV, 1);
}

struct LayoutCase {
  int width, height;  // picture
  int zoom;
  int client_w, client_h;  // client area handed to the layout step
  int view_w, view_h;      // resulting view in screen pixels
  bool sbh, sbv;
};

TEST_F(DocumentTest, LayoutStepSizesTheViewAndChoosesScrollBars) {
  // The bar sizes come from the program's own globals, so the expected views below follow whatever
  // width and height the bars have.
  const int sw = Scroll_Width, sh = Scroll_Height;
  // At 4:1 the view is rounded up to whole image pixels: 281 screen pixels would become (281 + 3)
  // / 4 * 4 = 284. At 1:4 a width of 999 needs 250 pixels and fits, while 1001 needs 251 and does
  // not fit in 250.
  const LayoutCase cases[] = {
      {100, 80, 1, 300, 200, 100, 80, false, false},                    // the cross-hatch fills the rest
      {400, 80, 1, 300, 200, 300, 80, true, false},                     // the horizontal bar alone
      {400, 300, 1, 300, 200, 300 - sw, 200 - sh, true, true},          // both bars take their room
      {100, 300, 1, 300, 200, 100, 200, false, true},                   // the vertical bar alone
      {100, 80, 4, 300, 200, (300 - sw + 3) / 4 * 4, (200 - sh + 3) / 4 * 4, true, true},  // 4:1 rounds up
      {101, 51, 4, 404, 204, 404, 204, false, false},                   // exactly fitting at 4:1
      {1000, 800, -4, 250, 200, 250, 200, false, false},                // 1:4
      {1001, 801, -4, 250, 200, 250 - sw, 200 - sh, true, true},        // one pixel too many needs both bars
      {999, 797, -4, 300, 250, 250, 200, false, false},                 // reductions round the view up
      {100, 80, 0, 300, 200, 100, 80, false, false},                    // zoom 0 counts as 1:1
  };
  const HWND doc = open_picture(make_picture("p.tif", 1001, 801, 24));
  for (const LayoutCase& c : cases) {
    // One document serves all rows: each pass writes its picture size and zoom into the view
    // record and clears the origin and the scroll bar flags, so nothing of the row before affects
    // the layout.
    const LPMDIINFO info = lock_mdi_info(doc);
    info->imgWidth = static_cast<uint16_t>(c.width);
    info->imgHeight = static_cast<uint16_t>(c.height);
    info->zoom = static_cast<int16_t>(c.zoom);
    info->ViewX = info->ViewY = 0;
    info->SBH = info->SBV = 0;
    unlock_mdi_info(doc);
    layout_document(doc, static_cast<WORD>(c.client_w), static_cast<WORD>(c.client_h));
    const ViewState after = info_of(doc);
    RECT view;
    // The view is measured by its window rectangle; only differences of edges are used, so its
    // place on the screen does not matter.
    GetWindowRect(view_of(doc), &view);
    EXPECT_EQ(view.right - view.left, c.view_w) << c.width << "x" << c.height << " zoom " << c.zoom;
    EXPECT_EQ(view.bottom - view.top, c.view_h) << c.width << "x" << c.height << " zoom " << c.zoom;
    EXPECT_EQ(after.SBH != 0, c.sbh) << c.width << "x" << c.height << " zoom " << c.zoom;
    EXPECT_EQ(after.SBV != 0, c.sbv) << c.width << "x" << c.height << " zoom " << c.zoom;
  }
}

TEST_F(DocumentTest, EnlargingAfterScrollingToTheEndMovesTheOriginBack) {
  const HWND doc = open_picture(make_picture("wide.tif", 1500, 60, 24));
  // Position 2000 lies beyond the 1500 columns, so the scroll stops at the last possible origin,
  // whatever that is for the window's present size.
  SendMessage(doc, WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(2000, 0));
  const int end = info_of(doc).ViewX;
  EXPECT_GT(end, 0);
  layout_document(doc, 200, 60);
  EXPECT_EQ(info_of(doc).ViewX, end) << "a narrower window keeps the origin";
  // With 1400 of the 1500 columns in the window, 100 is the furthest origin that leaves no gap, so
  // the origin is pulled back. At a width of 200 the limit was 1300, which is why it stayed
  // before.
  layout_document(doc, 1400, 60);
  EXPECT_EQ(info_of(doc).ViewX, 100) << "no empty space appears on the right";
}

TEST_F(DocumentTest, ScrollingMovesByImagePixelsAtEveryZoom) {
  const HWND doc = open_picture(make_picture("big.tif", 3000, 3000, 24));
  // A zoom command is the base plus the signed zoom, so + 4 is 4:1 and - 4 is 1:4.
  SendMessage(hwndFrame, WM_COMMAND, IDM_ZOOM_BASE + 4, 0);
  SendMessage(doc, WM_HSCROLL, SB_LINEDOWN, 0);
  // Offsets count image pixels, not screen pixels: at 4:1 a line step of 8 moves the picture by 32
  // screen pixels and the page step of 32 moves it by 128.
  EXPECT_EQ(info_of(doc).ViewX, 8);
  SendMessage(doc, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(info_of(doc).ViewY, 32);
  SendMessage(doc, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(info_of(doc).ViewY, 24);
  SendMessage(hwndFrame, WM_COMMAND, IDM_ZOOM_BASE - 4, 0);
  EXPECT_EQ(info_of(doc).ViewX, 0) << "a reduction starts at the corner";
  SendMessage(doc, WM_HSCROLL, SB_THUMBTRACK, MAKELPARAM(10, 0));
  // Position 10 is no multiple of 4 and becomes 12. The line step back is 8 again, so 12 goes to
  // 4, and the next step would give -4 and is held at 0.
  EXPECT_EQ(info_of(doc).ViewX, 12) << "positions stay multiples of 4";
  SendMessage(doc, WM_HSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(info_of(doc).ViewX, 4);
  SendMessage(doc, WM_HSCROLL, SB_LINEUP, 0);
  SendMessage(doc, WM_HSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(info_of(doc).ViewX, 0) << "never before the first column";
}

TEST_F(DocumentTest, ZoomCommandsSetTitleChecksAndOrigin) {
  const HWND doc = open_picture(make_picture("z.tif", 2000, 2000, 24));
  const std::string name = m_dir + "z.tif";
  // The origin is put at 101, which is no multiple of 3, so the change to 3:1 has something to
  // round: 101 / 3 = 33, and 33 * 3 = 99.
  SendMessage(doc, WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(101, 0));
  SendMessage(hwndFrame, WM_COMMAND, IDM_ZOOM_BASE + 3, 0);
  EXPECT_EQ(title_of(doc), name + " [3:1]");
  EXPECT_EQ(info_of(doc).ViewX, 99) << "rounded down to a multiple of 3";
  EXPECT_TRUE(checked(IDM_ZOOM_BASE + 3));
  EXPECT_FALSE(checked(IDM_ZOOM_BASE + 1));
  SendMessage(hwndFrame, WM_COMMAND, IDM_ZOOM_BASE + 1, 0);
  EXPECT_EQ(info_of(doc).ViewX, 99) << "Zoom In 1:1 keeps the place";
  // Zoom 1:1 stands in the menu twice, as base + 1 and base - 1. Both entries carry the check
  // mark, whichever of them was chosen.
  EXPECT_TRUE(checked(IDM_ZOOM_BASE + 1));
  EXPECT_TRUE(checked(IDM_ZOOM_BASE - 1));
  EXPECT_FALSE(checked(IDM_ZOOM_BASE + 3));
  SendMessage(hwndFrame, WM_COMMAND, IDM_ZOOM_BASE - 1, 0);
  EXPECT_EQ(title_of(doc), name + " [1:1]");
  EXPECT_EQ(info_of(doc).ViewX, 0) << "Zoom Out 1:1 goes to the corner";

  // The keys + and - step through the zooms, past 1:1 without stopping at 1:1 twice.
  struct StepCase {
    WORD command;
    const char* suffix;
  };
  // The steps start from the 1:1 of Zoom Out chosen above, and each row continues from the zoom of
  // the row before. The last row shows that 16:1 is the upper end: a further step in leaves it
  // there.
  for (const StepCase& c : {StepCase{IDM_ZOOM_OUT_STEP, " [1:2]"}, StepCase{IDM_ZOOM_IN_STEP, " [1:1]"},
                            StepCase{IDM_ZOOM_IN_STEP, " [2:1]"}, StepCase{IDM_ZOOM_BASE + 16, " [16:1]"},
                            StepCase{IDM_ZOOM_IN_STEP, " [16:1]"}}) {
    SendMessage(hwndFrame, WM_COMMAND, c.command, 0);
    EXPECT_EQ(title_of(doc), name + c.suffix) << c.command;
  }
}

TEST_F(DocumentTest, FitInWindowReducesOnlyAsFarAsNeeded) {
  RECT client;
  GetClientRect(hwndMDIClient, &client);
  const HWND small = open_picture(make_picture("fits.tif", 50, 40, 24));
  SendMessage(hwndFrame, WM_COMMAND, IDM_FIT, 0);
  // The picture has room to spare, yet it stays at 1:1: fitting does not enlarge.
  EXPECT_EQ(info_of(small).zoom, 1);
  const HWND wide = open_picture(make_picture("wide.tif", client.right * 3, 40, 24));
  SendMessage(hwndFrame, WM_COMMAND, IDM_FIT, 0);
  const int zoom = info_of(wide).zoom;
  // The picture is three times as wide as the client area, so 1:3 fills it exactly. Anything the
  // document's frame takes from that width makes 1:4 necessary, so both results are accepted.
  EXPECT_TRUE(zoom == -3 || zoom == -4) << zoom;
  EXPECT_TRUE(checked(static_cast<UINT>(IDM_ZOOM_BASE + zoom)));
  EXPECT_EQ(info_of(wide).SBH, 0);
}

TEST_F(DocumentTest, TitlesCarryTheZoom) {
  const HWND doc = open_picture(make_picture("t.tif", 20, 20, 24));
  struct TitleCase {
    int zoom;
    const char* suffix;
  };
  // Each pass starts with the suffix of the pass before still in the title, so the checks also
  // show that the old suffix is replaced and not added to.
  for (const TitleCase& c : {TitleCase{1, " [1:1]"}, TitleCase{4, " [4:1]"}, TitleCase{-4, " [1:4]"},
                             TitleCase{-1, " [1:1]"}, TitleCase{16, " [16:1]"}}) {
    SetMDITitle(doc, c.zoom);
    EXPECT_EQ(title_of(doc), m_dir + "t.tif" + c.suffix);
  }
  // An empty title has no name to put a zoom behind, and it must stay empty.
  SetWindowText(doc, "");
  SetMDITitle(doc, 3);
  EXPECT_EQ(title_of(doc), "");
}

TEST_F(DocumentTest, MenusFollowTheActiveDocument) {
  const HMENU file = GetSubMenu(hMainMenu, kFileMenuPos);
  // The last argument decides whether item is a command id or a position; the popups of the menu
  // bar are asked for by position.
  auto grayed = [](HMENU menu, UINT item, UINT how) { return (GetMenuState(menu, item, how) & MF_GRAYED) != 0; };
  EXPECT_TRUE(grayed(file, IDM_CLOSE, MF_BYCOMMAND));
  EXPECT_FALSE(grayed(file, IDM_EXIT, MF_BYCOMMAND));
  EXPECT_TRUE(grayed(hMainMenu, 1, MF_BYPOSITION)) << "Compression";
  EXPECT_TRUE(grayed(hMainMenu, 2, MF_BYPOSITION)) << "View";
  EXPECT_TRUE(grayed(hMainMenu, 3, MF_BYPOSITION)) << "Window";
  EXPECT_FALSE(grayed(hMainMenu, 4, MF_BYPOSITION)) << "About";

  // A 256-colour palette picture can be viewed but not compressed; a gray one can be both.
  const HWND doc = open_picture(make_picture("m.tif", 20, 20, 8));
  EXPECT_FALSE(grayed(file, IDM_CLOSE, MF_BYCOMMAND));
  EXPECT_TRUE(grayed(hMainMenu, 1, MF_BYPOSITION));
  EXPECT_FALSE(grayed(hMainMenu, 2, MF_BYPOSITION));
  EXPECT_TRUE(checked(IDM_ZOOM_BASE + 1));
  const HWND gray = open_picture(make_picture("g.tif", 20, 20, 80));
  EXPECT_FALSE(grayed(hMainMenu, 1, MF_BYPOSITION));
  // Closing the documents one by one must end with no active document and the menus as they were
  // at the start, not as the last picture left them.
  SendMessage(gray, WM_CLOSE, 0, 0);
  SendMessage(doc, WM_CLOSE, 0, 0);
  EXPECT_EQ(hwndActive, 0);
  EXPECT_TRUE(grayed(file, IDM_CLOSE, MF_BYCOMMAND));
  EXPECT_TRUE(grayed(hMainMenu, 2, MF_BYPOSITION));
}

TEST_F(DocumentTest, DoubleClickOnTheMaximisedDocumentsBoxClosesIt) {
  const HWND doc = open_picture(make_picture("max.tif", 40, 30, 24));
  SendMessage(hwndMDIClient, WM_MDIMAXIMIZE, doc, 0);
  idle();
  RECT frame;
  GetWindowRect(hwndFrame, &frame);
  // The box of a maximised document sits at the left end of the menu bar. The point lies 2 pixels
  // inside it, past the frame's border and, downwards, past the caption as well.
  const int x = frame.left + GetSystemMetrics(SM_CXFRAME) + 2;
  const int y = frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + 2;
  // Both double clicks carry HTMENU, so only the position tells them apart. The miss comes first,
  // because the hit destroys the document.
  SendMessage(hwndFrame, WM_NCLBUTTONDBLCLK, HTMENU, MAKELPARAM(x + 200, y));
  EXPECT_TRUE(IsWindow(doc)) << "elsewhere on the menu bar";
  SendMessage(hwndFrame, WM_NCLBUTTONDBLCLK, HTMENU, MAKELPARAM(x, y));
  EXPECT_FALSE(IsWindow(doc));
}

TEST_F(DocumentTest, TheNinthAndTenthDocumentsOfTheWindowMenuOnlyActivate) {
  std::vector<HWND> docs;
  for (int i = 1; i <= 10; ++i) {
    const std::string name = "doc" + std::to_string(i) + ".tif";
    docs.push_back(open_picture(make_picture(name.c_str(), 20, 20, 24)));
    ASSERT_TRUE(docs.back()) << name;
  }
  bool dialog_shown = false;
  // This hook is a trap: if an entry's id were taken for a command that opens a dialog, the hook
  // would note it and close the dialog, so the test would fail instead of waiting for an answer.
  tavrin_testing::on_next_dialog([&](HWND dialog) {
    dialog_shown = true;
    EndDialog(dialog, IDCANCEL);
  });
  const HMENU window_menu = GetSubMenu(hMainMenu, popup_position_of(hMainMenu, IDM_CASCADE));
  const int count = GetMenuItemCount(window_menu);
  for (int n : {9, 10}) {
    // The ten documents are the last ten entries, so with count entries the ninth is at count - 2
    // and the tenth at count - 1.
    const int position = count - 10 + n - 1;
    char text[300] = {};
    GetMenuString(window_menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    const std::string title = title_of(docs[static_cast<size_t>(n - 1)]);
    // The ninth entry has its digit as the access key, while the tenth is numbered without one.
    EXPECT_EQ(text, (n == 9 ? "&9 " : "10 ") + title);
    const UINT id = GetMenuItemID(window_menu, position);
    EXPECT_GT(id, static_cast<UINT>(IDM_ABOUT)) << "above every command";
    SendMessage(hwndFrame, WM_COMMAND, id, 0);
    idle();
    EXPECT_EQ(hwndActive, docs[static_cast<size_t>(n - 1)]) << n;
  }
  EXPECT_FALSE(dialog_shown) << "no command ran";
  // The hook was not used and refers to the local dialog_shown, so it must not outlive this test.
  tavrin_testing::clear_dialog_hooks();
}

// The main loop's translation: accelerator table 2 first, then the ordinary dispatch.
void pump_with_accelerators() {
  MSG msg;
  // PeekMessage ends the loop when the queue is empty, where GetMessage would wait for more.
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    // A key that was turned into a command must not be dispatched as well, or the window would
    // receive it a second time.
    if (TranslateAccelerator(hwndFrame, hAccel, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

TEST_F(DocumentTest, KeysOfTheAcceleratorTableReachTheirCommands) {
  const HWND doc = open_picture(make_picture("keys.tif", 3000, 40, 24));
  struct KeyCase {
    int key;
    const char* suffix;
  };
  // Each key continues from the zoom the key before left, starting at 1:1. The second minus
  // therefore reaches 1:2, and the multiply key returns from there to 1:1.
  for (const KeyCase& c : {KeyCase{VK_ADD, " [2:1]"}, KeyCase{VK_SUBTRACT, " [1:1]"}, KeyCase{VK_SUBTRACT, " [1:2]"},
                           KeyCase{VK_MULTIPLY, " [1:1]"}}) {
    tavrin_testing::inject_key_press(c.key);
    pump_with_accelerators();
    EXPECT_EQ(title_of(doc), m_dir + "keys.tif" + c.suffix) << c.key;
  }
  tavrin_testing::inject_key_press(VK_DIVIDE);
  pump_with_accelerators();
  // 3000 columns cannot fit at 1:1, so a reduction is required; the exact one depends on the room
  // in the window and is left open.
  EXPECT_LE(info_of(doc).zoom, -2) << "fit in window";
}

TEST_F(DocumentTest, WhileTheProgressiveViewIsOpenNoOtherDocumentCloses) {
  const HWND other = open_picture(make_picture("other.tif", 20, 20, 24));
  const HWND progressive = open_picture(make_picture("progressive.tif", 20, 20, 24));
  // Setting hwndTmp by hand puts the program in the state of an open progressive view without
  // running a compression.
  hwndTmp = progressive;
  SendMessage(other, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(other));
  ASSERT_EQ(tavrin_testing::recorded_message_boxes().size(), 1u);
  EXPECT_NE(tavrin_testing::recorded_message_boxes()[0].text.find("you must close"), std::string::npos);
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, other, 0);
  // The count includes the message of the refused close, so switching away adds exactly one.
  EXPECT_EQ(tavrin_testing::recorded_message_boxes().size(), 2u) << "switching away is told, and happens";
  EXPECT_EQ(hwndActive, other);
  SendMessage(progressive, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(progressive));
  // Closing the view itself is allowed and clears hwndTmp, which lifts the restriction: the other
  // document, refused before, now closes.
  EXPECT_EQ(hwndTmp, 0);
  SendMessage(other, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(other));
}

TEST_F(DocumentTest, NoRoomForTheViewRecordRefusesTheDocument) {
  IMGINFO info{};
  info.ImgHd.wiWidth = 10;
  info.ImgHd.wiHeight = 10;
  info.ImgHd.wiFilebpp = 24;
  // The image is allocated before failures are switched on, so the shortage strikes inside AddFile
  // and not here.
  const LONG image = ALLOC_IMG(&info);
  ASSERT_GE(image, 0);
  tavrin_testing::fail_allocation_after(1);
  const HWND doc = AddFile(image, "made elsewhere");
  // Failures are switched off right after the call, so that the checks below can allocate
  // normally.
  tavrin_testing::fail_allocation_after(0);
  EXPECT_EQ(doc, 0);
  ASSERT_EQ(tavrin_testing::recorded_message_boxes().size(), 1u);
  EXPECT_EQ(tavrin_testing::recorded_message_boxes()[0].text, "Out of memory.");
  EXPECT_EQ(GetWindow(hwndMDIClient, GW_CHILD), 0);
  // AddFile takes over the image even when it refuses the document: the handle is no longer valid
  // afterwards, so a caller must not free it again.
  EXPECT_LT(GET_IMGHEADER(static_cast<DWORD>(image), nullptr), 0) << "the image went with the refused document";
}

}  // namespace
