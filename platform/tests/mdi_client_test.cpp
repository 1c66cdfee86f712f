// The MDI client: creating and destroying documents, activation and its messages, maximised and minimised
// documents, the window menu's list, arranging, and the MDI keys.
#include "mdi_fixture_support.h"
#include "user/menu_bar.h"

namespace {

using MdiClientTest = MdiTest;

// The distance between two cascaded documents, used both across and down: one caption height plus
// one frame thickness.
int step() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME); }

// GetWindowRect answers in screen coordinates, so both corners are converted to compare a
// document's place with the client area.
RECT rect_in_client(HWND client, HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(client, &a);
  ScreenToClient(client, &b);
  return {a.x, a.y, b.x, b.y};
}

bool same(const RECT& a, const RECT& b) { return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom; }

// Dispatches what is waiting the way a program's loop does, with the MDI keys first.
void run_program_loop(HWND client) {
  // Ends when the queue is empty instead of waiting, so a test can inject keys, call this and then
  // look at the result.
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) break;
    // A key that the MDI client takes must not be dispatched as well, so the rest of the round is
    // skipped.
    if (TranslateMDISysAccel(client, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Creates two documents with default places and checks what each was given: its creation value, an
// id counted up from kFirstDocumentId, and a place one step further right and down than the one
// before.
TEST_F(MdiClientTest, CreationPassesTheValueAndCascadesDefaultPlaces) {
  make_frame();
  const HWND a = add_document("A", 0x12345678);
  EXPECT_EQ(last_creation_value(), 0x12345678);
  const HWND b = add_document("B", 7);
  EXPECT_EQ(last_creation_value(), 7);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(GetParent(a), client_);
  EXPECT_EQ(GetDlgCtrlID(a), kFirstDocumentId);
  EXPECT_EQ(GetDlgCtrlID(b), kFirstDocumentId + 1);
  EXPECT_TRUE(IsWindowVisible(b));
  const RECT ra = rect_in_client(client_, a), rb = rect_in_client(client_, b);
  EXPECT_EQ(ra.left, 0);
  EXPECT_EQ(rb.left, step());
  EXPECT_EQ(rb.top, step());
  EXPECT_EQ(ra.right - ra.left, rb.right - rb.left);
  EXPECT_EQ(active(), b);
  EXPECT_EQ(GetFocus(), b);
  // add_document asks for no style bits at all, so the ones found here were added by the MDI
  // client.
  const LONG style = GetWindowLong(b, GWL_STYLE);
  EXPECT_EQ(style & (WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
            WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
}

// Pins the exact order of messages when A takes over from the active B. Programs rely on it, for
// instance to swap menus or palettes when a document gains or loses activation.
TEST_F(MdiClientTest, ActivationTellsTheLosingThenTheGainingDocument) {
  make_frame();
  const HWND a = add_document("A");
  const HWND b = add_document("B");
  received().clear();
  SendMessage(client_, WM_MDIACTIVATE, a, 0);
  std::vector<Received> got;
  // Keeps the activation and focus messages of the two documents; painting, positioning and frame
  // traffic would make the comparison brittle.
  for (const Received& r : received())
    if ((r.hwnd == a || r.hwnd == b) &&
        (r.message == WM_NCACTIVATE || r.message == WM_MDIACTIVATE || r.message == WM_CHILDACTIVATE ||
         r.message == WM_SETFOCUS || r.message == WM_KILLFOCUS))
      got.push_back(r);
  // In WM_MDIACTIVATE wParam says whether the receiver gains activation, and lParam holds the
  // gaining document in the low word and the losing one in the high word. B hears of its loss
  // before the focus moves, while A gets its WM_MDIACTIVATE last, when it already has the focus.
  // Each focus message names the other window.
  const std::vector<Received> expected = {
      {b, WM_NCACTIVATE, FALSE, 0},
      {b, WM_MDIACTIVATE, FALSE, MAKELPARAM(a, b)},
      {a, WM_CHILDACTIVATE, 0, 0},
      {a, WM_NCACTIVATE, TRUE, 0},
      {b, WM_KILLFOCUS, a, 0},
      {a, WM_SETFOCUS, b, 0},
      {a, WM_MDIACTIVATE, TRUE, MAKELPARAM(a, b)},
  };
  EXPECT_EQ(got, expected);
  EXPECT_EQ(active(), a);
  EXPECT_EQ(GetWindow(client_, GW_CHILD), a) << "the active document is on top";
}

TEST_F(MdiClientTest, AClickInADocumentActivatesIt) {
  make_frame();
  const HWND a = add_document("A", 0, 0, 0, 200, 150);
  add_document("B", 0, 300, 0, 200, 150);
  RECT r;
  GetWindowRect(a, &r);
  // A spans 0 to 200 across and B starts at 300, so B does not cover the point. At 30 above the
  // bottom of a window 150 high, the click lands well below the caption.
  tavrin_testing::inject_click(r.left + 50, r.bottom - 30);
  tavrin_testing::run_until_idle();
  EXPECT_EQ(active(), a);
}

TEST_F(MdiClientTest, MaximisedDocumentPutsItsBoxesInTheBarAndHandsOverOnNext) {
  make_frame();
  const HWND a = add_document("A");
  const HWND b = add_document("B");
  const HMENU bar = GetMenu(frame_);
  SendMessage(client_, WM_MDIMAXIMIZE, b, 0);
  EXPECT_TRUE(IsZoomed(b));
  EXPECT_TRUE(active_maximised());
  // The frame's own four items plus two: the document's system menu in front and the restore box
  // at the end. Every other item therefore moves up by one position while a document is maximised.
  ASSERT_EQ(GetMenuItemCount(bar), 6);
  EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(b, FALSE));
  EXPECT_EQ(GetMenuItemID(bar, 5), static_cast<UINT>(SC_RESTORE));
  char title[80];
  GetWindowText(frame_, title, sizeof title);
  EXPECT_STREQ(title, "Frame - [B]");
  RECT doc_client, mdi_client;
  GetClientRect(b, &doc_client);
  GetClientRect(client_, &mdi_client);
  // Compares client areas, not window rectangles, since the borders of a maximised document lie
  // outside the visible client.
  EXPECT_TRUE(same(doc_client, mdi_client)) << "the document's client area fills the client";

  // Moving on keeps the maximised state: the next document takes it over.
  SendMessage(client_, WM_MDINEXT, 0, 0);
  EXPECT_EQ(active(), a);
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(IsZoomed(b));
  EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(a, FALSE));
  // Still 6 and not 8: the boxes of B were replaced by those of A, not added to.
  EXPECT_EQ(GetMenuItemCount(bar), 6);

  // Restoring takes both extra items out of the bar again and the document's name out of the
  // frame's title.
  SendMessage(client_, WM_MDIRESTORE, a, 0);
  EXPECT_FALSE(active_maximised());
  EXPECT_EQ(GetMenuItemCount(bar), 4);
  GetWindowText(frame_, title, sizeof title);
  EXPECT_STREQ(title, "Frame");
  // A new document joins a maximised one maximised.
  SendMessage(client_, WM_MDIMAXIMIZE, a, 0);
  // The maximised state belongs to the active document, so A gives it up as C arrives.
  const HWND c = add_document("C");
  EXPECT_TRUE(IsZoomed(c));
  EXPECT_FALSE(IsZoomed(a));
  EXPECT_EQ(GetMenuItemCount(bar), 6);
}

TEST_F(MdiClientTest, ATwoLineIconTitleStaysInsideTheClient) {
  make_frame();
  add_document("Alpha");
  const HWND b = add_document("holiday.jif [1:1]");
  SendMessage(b, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  HWND title = 0;
  // The icon's title is a separate child of the client, recognised by having the minimised
  // document as its owner.
  for (HWND h = GetWindow(client_, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (GetWindow(h, GW_OWNER) == b) title = h;
  ASSERT_TRUE(title);
  const RECT r = rect_in_client(client_, title);
  RECT area;
  GetClientRect(client_, &area);
  TEXTMETRIC tm{};
  // Measures the system font on a screen DC, so that the expected two lines follow the font in use
  // instead of a fixed pixel count.
  const HDC hdc = GetDC(0);
  SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  GetTextMetrics(hdc, &tm);
  ReleaseDC(0, hdc);
  EXPECT_GE(r.bottom - r.top, 2 * tm.tmHeight) << "the name wraps to two lines";
  EXPECT_LE(r.bottom, area.bottom);
}

TEST_F(MdiClientTest, MinimisedDocumentBecomesAnIconWithATitleAndAsksBeforeOpening) {
  make_frame();
  const HWND a = add_document("Alpha");
  const HWND b = add_document("Beta");
  SendMessage(b, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(b));
  // B was active when it was minimised.
  EXPECT_EQ(active(), a) << "the next document that is not an icon takes over";
  RECT icon = rect_in_client(client_, b), area;
  GetClientRect(client_, &area);
  EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXICON));
  // In the bottom row, with room for a title of two lines beneath it.
  EXPECT_GT(icon.top, area.bottom - GetSystemMetrics(SM_CYICONSPACING) - GetSystemMetrics(SM_CYICON) / 2);
  // The title is a child of the client owned by the icon.
  HWND title = 0;
  for (HWND h = GetWindow(client_, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (GetWindow(h, GW_OWNER) == b) title = h;
  ASSERT_TRUE(title);
  EXPECT_TRUE(IsWindowVisible(title));
  EXPECT_GE(rect_in_client(client_, title).top, icon.bottom);

  // Painting happens while the queue runs dry, so the record is cleared just before; a
  // WM_PAINTICON found afterwards comes from painting the icon.
  received().clear();
  tavrin_testing::run_until_idle();
  bool painted_icon = false;
  for (const Received& r : received()) painted_icon |= r.hwnd == b && r.message == WM_PAINTICON;
  EXPECT_TRUE(painted_icon) << "a class with an icon is asked to paint it, so it may draw over it";

  received().clear();
  // Opening an icon first asks the document with WM_QUERYOPEN. Once it is open again, its title
  // window is destroyed, not merely hidden.
  SendMessage(client_, WM_MDIRESTORE, b, 0);
  EXPECT_FALSE(IsIconic(b));
  bool asked = false;
  for (const Received& r : received()) asked |= r.hwnd == b && r.message == WM_QUERYOPEN;
  EXPECT_TRUE(asked);
  EXPECT_FALSE(IsWindow(title));
}

TEST_F(MdiClientTest, TheWindowMenuListsDocumentsAsTheyComeAndGo) {
  make_frame();
  // Counted before there are any documents, so the last check also notices a separator that is
  // left behind.
  const int base_items = GetMenuItemCount(window_menu_);
  const HWND a = add_document("A");
  const HWND b = add_document("B");
  const HWND c = add_document("C");
  // window_list puts an asterisk before a checked entry, which is the active document.
  EXPECT_EQ(window_list(), (std::vector<std::string>{"&1 A", "&2 B", "*&3 C"}));
  SendMessage(client_, WM_MDIDESTROY, b, 0);
  EXPECT_FALSE(IsWindow(b));
  // Both numberings close the gap: C goes from "&3" to "&2", and its id from kFirstDocumentId + 2
  // to kFirstDocumentId + 1. Ids noted before a document was destroyed may thus belong to another
  // one.
  EXPECT_EQ(window_list(), (std::vector<std::string>{"&1 A", "*&2 C"}));
  EXPECT_EQ(GetDlgCtrlID(c), kFirstDocumentId + 1) << "the last document takes the freed id";
  SetWindowText(a, "Renamed");
  EXPECT_EQ(window_list(), (std::vector<std::string>{"&1 Renamed", "*&2 C"}));
  // Choosing an entry activates its document.
  SendMessage(frame_, WM_COMMAND, kFirstDocumentId, 0);
  EXPECT_EQ(active(), a);
  EXPECT_EQ(window_list(), (std::vector<std::string>{"*&1 Renamed", "&2 C"}));
  // Closing the active document through its own WM_CLOSE activates the remaining one, just as
  // WM_MDIDESTROY does.
  SendMessage(a, WM_CLOSE, 0, 0);
  EXPECT_EQ(active(), c);
  SendMessage(client_, WM_MDIDESTROY, c, 0);
  EXPECT_EQ(active(), 0);
  EXPECT_EQ(GetMenuItemCount(window_menu_), base_items) << "the list and its separator are gone";
}

TEST_F(MdiClientTest, TileAndCascadeShareOutTheClientArea) {
  make_frame(640, 480);
  RECT area;
  GetClientRect(client_, &area);
  std::vector<HWND> docs;
  for (const char* name : {"A", "B", "C", "D"}) docs.push_back(add_document(name));
  SendMessage(client_, WM_MDITILE, MDITILE_VERTICAL, 0);
  // Integer halves: with an odd width or height the last pixel stays uncovered, which is why the
  // far edges below are 2 * w and 2 * h and not the edges of the area.
  const int w = area.right / 2, h = area.bottom / 2;
  // Z-order, topmost first: D, C, B, A; two columns of two.
  const RECT expected[] = {{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)},
                           {0, static_cast<int16_t>(h), static_cast<int16_t>(w), static_cast<int16_t>(2 * h)},
                           {static_cast<int16_t>(w), 0, static_cast<int16_t>(2 * w), static_cast<int16_t>(h)},
                           {static_cast<int16_t>(w), static_cast<int16_t>(h), static_cast<int16_t>(2 * w), static_cast<int16_t>(2 * h)}};
  // docs is in order of creation and new documents go on top, so docs[3 - i] walks from the
  // topmost down: D, C, B, A.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(same(rect_in_client(client_, docs[3 - i]), expected[i])) << i;

  // A is gone from here on, so docs[0] is a dead handle and the loops below use docs[1] to
  // docs[3].
  SendMessage(client_, WM_MDIDESTROY, docs[0], 0);
  SendMessage(client_, WM_MDITILE, MDITILE_VERTICAL, 0);
  for (int i = 0; i < 3; ++i) {
    const RECT r = rect_in_client(client_, docs[3 - i]);
    // Three documents get three full-height columns, starting at 0, one third and two thirds of
    // the width.
    EXPECT_EQ(r.left, i * (area.right / 3));
    EXPECT_EQ(r.bottom - r.top, area.bottom) << "three columns of one";
  }
  SendMessage(client_, WM_MDICASCADE, 0, 0);
  // The bottom document takes the first step and the active one the last, on top.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rect_in_client(client_, docs[1 + i]).left, i * step()) << i;
  EXPECT_EQ(active(), docs[3]);
  EXPECT_EQ(GetWindow(client_, GW_CHILD), docs[3]);
}

// Starting from C on top, the key leads to B, then A, then C again. Going merely to the second
// document each time, without sending the old one to the bottom, would swing between C and B.
TEST_F(MdiClientTest, ControlF6MovesOnAndControlF4Closes) {
  make_frame();
  const HWND a = add_document("A");
  const HWND b = add_document("B");
  const HWND c = add_document("C");
  press_with({VK_CONTROL}, VK_F6);
  run_program_loop(client_);
  EXPECT_EQ(active(), b);
  press_with({VK_CONTROL}, VK_F6);
  run_program_loop(client_);
  EXPECT_EQ(active(), a);
  press_with({VK_CONTROL}, VK_F6);
  run_program_loop(client_);
  EXPECT_EQ(active(), c) << "each document is visited once before the first comes back";
  press_with({VK_CONTROL}, VK_F4);
  run_program_loop(client_);
  // Ctrl+F4 closes the active document alone, and another one takes over.
  EXPECT_FALSE(IsWindow(c));
  EXPECT_NE(active(), 0);
}

TEST_F(MdiClientTest, TheMaximisedDocumentsSystemMenuWorksFromTheFrame) {
  make_frame();
  add_document("A");
  const HWND b = add_document("B");
  SendMessage(client_, WM_MDIMAXIMIZE, b, 0);
  received().clear();
  press_with({VK_MENU}, 0xBD);  // Alt+'-'
  // Both keys are queued before the loop starts, so the opened menu finds the C waiting and takes
  // it as the letter of its Close item.
  tavrin_testing::inject_key_press('C');
  run_program_loop(client_);
  bool system_items = false;
  // The low word of lParam carries the item's flags. MF_SYSMENU tells the program that SC_CLOSE
  // comes from a system menu and not from one of its own.
  for (const Received& r : only(WM_MENUSELECT))
    if (r.wParam == SC_CLOSE) system_items = LOWORD(r.lParam) & MF_SYSMENU;
  EXPECT_TRUE(system_items);
  EXPECT_FALSE(IsWindow(b));
  EXPECT_TRUE(active_maximised()) << "the next document takes the maximised state";
}

TEST_F(MdiClientTest, DoubleClickOnTheSystemBoxInTheBarReachesTheFrame) {
  make_frame();
  const HWND a = add_document("A");
  SendMessage(client_, WM_MDIMAXIMIZE, a, 0);
  tavrin_testing::run_until_idle();
  // While a document is maximised, item 0 of the bar is its system menu box.
  const IRect box = menu_bar_item_screen_rect(frame_, 0);
  // The hook stops the double click before DefFrameProc sees it, so the document is still there at
  // the end and the test sees just the delivery.
  set_frame_hook([](HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_NCLBUTTONDBLCLK; });
  received().clear();
  const int x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
  // Two clicks at the same point with nothing processed in between make one double click.
  tavrin_testing::inject_click(x, y);
  tavrin_testing::inject_click(x, y);
  tavrin_testing::run_until_idle();
  // The frame gets it exactly once, with HTMENU as the hit code and the position in screen
  // coordinates.
  EXPECT_EQ(only(WM_NCLBUTTONDBLCLK), (std::vector<Received>{{frame_, WM_NCLBUTTONDBLCLK, HTMENU, MAKELPARAM(x, y)}}));
  EXPECT_TRUE(IsWindow(a));
}

}  // namespace
