// Message sequences of creation, sizing, activation, focus and destruction, compared with constant tables.
#include <string>

#include "window_recorder_support.h"

namespace {

using WindowMessages = WindowTest;

TEST_F(WindowMessages, CreatingAVisibleOverlappedWindow) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
  ASSERT_TRUE(top);
  // All of these are sent inside CreateWindow, before it returns, so no message loop is needed to
  // see them. The order matters: the non-client steps come before WM_CREATE, and activation
  // precedes focus.
  const std::vector<UINT> expected = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,   WM_SIZE,
                                      WM_MOVE,          WM_SHOWWINDOW, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
                                      WM_NCPAINT,       WM_ERASEBKGND};
  EXPECT_EQ(received_messages(top), expected);
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);
  received().clear();
  // WM_PAINT is not sent during creation. It is produced only once the queue is run and nothing
  // else is waiting.
  tavrin_testing::run_until_idle();
  EXPECT_EQ(received_messages(top), std::vector<UINT>{WM_PAINT});
}

TEST_F(WindowMessages, CreationParametersAndClientGeometry) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW, 10, 20, 200, 150);
  RECT client, window;
  GetClientRect(top, &client);
  GetWindowRect(top, &window);
  EXPECT_EQ(window.left, 10);
  EXPECT_EQ(window.bottom, 170);
  // The client area plus the frame computed by AdjustWindowRect gives the window back.
  RECT adjusted = client;
  // The client rectangle starts at (0, 0), so growing it by the frame makes left and top negative.
  // Those offsets are used again below to find the client's place on the screen.
  AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, FALSE);
  EXPECT_EQ(adjusted.right - adjusted.left, 200);
  EXPECT_EQ(adjusted.bottom - adjusted.top, 150);
  // The lParam of WM_SIZE carries the client size, not the outer 200 x 150.
  for (const Received& r : received()) {
    if (r.message == WM_SIZE) {
      EXPECT_EQ(r.lParam, MAKELPARAM(client.right, client.bottom));
    }
  }
  POINT p{0, 0};
  ClientToScreen(top, &p);
  // Subtracting a negative offset moves inwards: a left of -4, say, would put the client area at x
  // 14.
  EXPECT_EQ(p.x, 10 - adjusted.left);
  EXPECT_EQ(p.y, 20 - adjusted.top);
}

TEST_F(WindowMessages, ChildCreationNotifiesTheParent) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
  received().clear();
  const HWND child = make_child(top, WS_VISIBLE, 5, 5, 50, 40, 7);
  ASSERT_TRUE(child);
  // The low word of lParam is the child's handle and the high word its id, 7. This packing relies
  // on handles that fit in 16 bits.
  const std::vector<Received> notify = {{top, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(child, 7)}};
  std::vector<Received> to_parent;
  for (const Received& r : received())
    if (r.hwnd == top) to_parent.push_back(r);
  EXPECT_EQ(to_parent, notify);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  EXPECT_EQ(GetWindow(top, GW_CHILD), child);
}

TEST_F(WindowMessages, SizingAndMovingSendSizeThenMove) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150);
  tavrin_testing::run_until_idle();
  received().clear();
  // Origin and size both change here, so both WM_SIZE and WM_MOVE are due, in that order.
  MoveWindow(top, 30, 40, 250, 160, TRUE);
  EXPECT_EQ(received_messages(top), (std::vector<UINT>{WM_NCCALCSIZE, WM_SIZE, WM_MOVE, WM_NCPAINT, WM_ERASEBKGND}));
  received().clear();
  MoveWindow(top, 35, 40, 250, 160, TRUE);  // only moved: no WM_SIZE
  EXPECT_EQ(received_messages(top), (std::vector<UINT>{WM_NCCALCSIZE, WM_MOVE, WM_NCPAINT, WM_ERASEBKGND}));
  received().clear();
  // SWP_NOMOVE makes the zero position ignored, so there is no WM_MOVE, and SWP_NOREDRAW removes
  // the frame and background painting seen above.
  SetWindowPos(top, 0, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
  EXPECT_EQ(received_messages(top), (std::vector<UINT>{WM_NCCALCSIZE, WM_SIZE}));
}

TEST_F(WindowMessages, ActivationMovesBetweenTopLevelWindows) {
  const HWND first = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, "First");
  const HWND second = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150, "Second");
  EXPECT_EQ(GetActiveWindow(), second);
  received().clear();
  SetActiveWindow(first);
  // The old window is fully deactivated before the new one hears anything, and the focus changes
  // hands last. Each WM_ACTIVATE names the other window in the low word of lParam; the high word 0
  // says that it is not minimised.
  const std::vector<Received> expected = {
      {second, WM_NCACTIVATE, FALSE, 0},
      {second, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(first, 0)},
      {first, WM_NCACTIVATE, TRUE, 0},
      {first, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(second, 0)},
      {second, WM_KILLFOCUS, first, 0},
      {first, WM_SETFOCUS, second, 0},
  };
  EXPECT_EQ(received(), expected);
  EXPECT_EQ(GetTopWindow(0), first);  // activation brings it to the top
}

TEST_F(WindowMessages, OwnedWindowsStayAboveTheirOwner) {
  const HWND owner = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, "Owner");
  // The owner argument builds a chain: the dialog belongs to the owner, and the nested popup to
  // the dialog.
  const HWND dialog = CreateWindow("Recorder", "Dialog", WS_POPUP | WS_VISIBLE, 50, 50, 100, 80, owner, 0, 0, nullptr);
  const HWND nested = CreateWindow("Recorder", "Nested", WS_POPUP | WS_VISIBLE, 60, 60, 50, 40, dialog, 0, 0, nullptr);
  const HWND other = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150, "Other");
  ASSERT_EQ(GetTopWindow(0), other);
  const std::vector<HWND> expected = {nested, dialog, owner, other};
  // Lists the top-level windows from the topmost down.
  const auto z_order = [] {
    std::vector<HWND> order;
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) order.push_back(h);
    return order;
  };
  // Raising the owner has to lift the whole chain with it and keep the order nested, dialog,
  // owner.
  SetActiveWindow(owner);
  EXPECT_EQ(z_order(), expected);
  // Puts the unrelated window back on top without activating it, so that the next call has
  // something to change. The same result is checked for SetActiveWindow, BringWindowToTop and
  // SetWindowPos.
  SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  BringWindowToTop(owner);
  EXPECT_EQ(z_order(), expected);
  SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(z_order(), expected);
}

TEST_F(WindowMessages, FocusMovesWithKillAndSet) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  const HWND a = make_child(top, WS_VISIBLE, 0, 0, 50, 20, 1);
  const HWND b = make_child(top, WS_VISIBLE, 0, 30, 50, 20, 2);
  SetFocus(a);
  received().clear();
  EXPECT_EQ(SetFocus(b), a);
  // Each message names the other side in wParam: the window that gains the focus for WM_KILLFOCUS,
  // and the one that lost it for WM_SETFOCUS.
  EXPECT_EQ(received(), (std::vector<Received>{{a, WM_KILLFOCUS, b, 0}, {b, WM_SETFOCUS, a, 0}}));
  EXPECT_EQ(GetFocus(), b);
}

TEST_F(WindowMessages, DestroyingAnActiveWindowWithAChild) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  const HWND child = make_child(top, WS_VISIBLE, 5, 5, 50, 40);
  received().clear();
  ASSERT_TRUE(DestroyWindow(top));
  // Activation and focus are given up first. WM_DESTROY then runs from parent to child, so the
  // parent can still reach its child while handling it, and WM_NCDESTROY runs the other way,
  // making the parent's the very last message.
  const std::vector<Received> expected = {
      {top, WM_NCACTIVATE, FALSE, 0},   {top, WM_ACTIVATE, WA_INACTIVE, 0}, {top, WM_KILLFOCUS, 0, 0},
      {top, WM_DESTROY, 0, 0},          {child, WM_DESTROY, 0, 0},          {child, WM_NCDESTROY, 0, 0},
      {top, WM_NCDESTROY, 0, 0},
  };
  EXPECT_EQ(received(), expected);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(GetActiveWindow(), 0);
  EXPECT_EQ(GetFocus(), 0);
}

TEST_F(WindowMessages, ClosingGoesThroughCloseAndDestroy) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  // Posted, not sent, so nothing happens until the loop runs. The command leads to WM_CLOSE, and
  // the default handling of that destroys the window.
  PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
  tavrin_testing::run_until_idle();
  const std::vector<UINT> got = received_messages(top);
  // Also guards the call to back() below, which must not run on an empty list.
  ASSERT_GE(got.size(), 3u);
  EXPECT_NE(std::find(got.begin(), got.end(), WM_CLOSE), got.end());
  EXPECT_EQ(got.back(), static_cast<UINT>(WM_NCDESTROY));
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(WindowMessages, MinimiseMaximiseAndRestore) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200);
  RECT normal;
  // Saved before any state change, to compare with the rectangle after restoring.
  GetWindowRect(top, &normal);
  received().clear();
  SendMessage(top, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(top));
  RECT client;
  GetClientRect(top, &client);
  EXPECT_EQ(client.right, 1024);  // the frame lies off the screen, the client spans its width
  bool saw_maximized_size = false;
  for (const Received& r : received())
    if (r.message == WM_SIZE && r.wParam == SIZE_MAXIMIZED) saw_maximized_size = true;
  EXPECT_TRUE(saw_maximized_size);

  SendMessage(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(top));
  // Minimising replaces the maximised state; a window does not report both at once.
  EXPECT_FALSE(IsZoomed(top));
  received().clear();
  ShowWindow(top, SW_RESTORE);
  // An icon is asked for permission before it opens, so WM_QUERYOPEN must come ahead of any sizing
  // message.
  EXPECT_EQ(received_messages(top).front(), static_cast<UINT>(WM_QUERYOPEN));
  RECT restored;
  GetWindowRect(top, &restored);
  // Although the window was maximised before it was minimised, SW_RESTORE is expected to return to
  // the first, normal rectangle.
  EXPECT_TRUE(EqualRect(&restored, &normal));
}

TEST_F(WindowMessages, WindowWordsClassWordsAndText) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  // Six bytes hold the word at offset 0 and the long at offsets 2 to 5, so offset 6 is the first
  // one outside.
  wc.cbWndExtra = 6;
  wc.cbClsExtra = 2;
  wc.lpszClassName = "Extras";
  ASSERT_TRUE(RegisterClass(&wc));
  EXPECT_FALSE(RegisterClass(&wc));  // a name is registered once
  // The class is found in a different letter case, while GetClassName below gives the spelling
  // that was registered.
  const HWND w = CreateWindow("extras", "Hello", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
  ASSERT_TRUE(w);
  // The setters return the previous value, which is 0 because extra bytes start out cleared.
  // SetClassWord shows the same for the class's own bytes.
  EXPECT_EQ(SetWindowWord(w, 0, 0x1234), 0);
  EXPECT_EQ(GetWindowWord(w, 0), 0x1234);
  SetWindowLong(w, 2, 0x0A0B0C0D);
  EXPECT_EQ(GetWindowLong(w, 2), 0x0A0B0C0D);
  EXPECT_EQ(GetWindowWord(w, 6), 0);  // past the extra bytes
  EXPECT_EQ(SetClassWord(w, 0, 99), 0);
  EXPECT_EQ(GetClassWord(w, 0), 99);
  char name[32];
  // The lengths returned here leave out the terminator.
  EXPECT_EQ(GetClassName(w, name, sizeof(name)), 6);
  EXPECT_STREQ(name, "Extras");
  char text[32];
  EXPECT_EQ(GetWindowText(w, text, sizeof(text)), 5);
  EXPECT_STREQ(text, "Hello");
  SetWindowText(w, "Renamed");
  EXPECT_EQ(GetWindowTextLength(w), 7);
  EXPECT_FALSE(UnregisterClass("Extras", 0));  // a window of it still exists
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("Extras", 0));
}

// GetClassInfo gives back the caller's own name pointer and the menu as registered, and nothing it hands out
// points into a class that UnregisterClass has removed.
TEST_F(WindowMessages, ClassInfoNamesOutliveTheClass) {
  // The three forms a menu name can take: none, an integer id packed into the pointer, and a real
  // string.
  const LPCSTR menus[] = {nullptr, MAKEINTRESOURCE(7), "MainMenu"};
  for (const LPCSTR menu : menus) {
    const bool by_name = menu && !IS_INTRESOURCE(menu);
    // Only a real string may be copied; an integer id is not an address and must not be read.
    std::string registered_menu = by_name ? menu : "";
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Described";
    wc.lpszMenuName = by_name ? registered_menu.c_str() : menu;
    ASSERT_TRUE(RegisterClass(&wc));
    // If RegisterClass had kept the pointer instead of copying the text, the menu name read back
    // below would be a row of x's.
    registered_menu.assign(registered_menu.size(), 'x');  // the caller's buffer changes after registering

    const char asked[] = "described";
    WNDCLASS info{};
    ASSERT_TRUE(GetClassInfo(0, asked, &info));
    // Compares addresses, not text: the class name handed back is the very pointer passed in, even
    // though its letter case differs from the registered name.
    EXPECT_EQ(info.lpszClassName, asked);
    EXPECT_TRUE(UnregisterClass("Described", 0));
    // A string menu is compared by its text, since its address may differ. Null and integer ids
    // are compared as pointer values because they cannot be read as text.
    if (by_name) EXPECT_STREQ(info.lpszMenuName, menu) << "still readable once the class is gone";
    else EXPECT_EQ(info.lpszMenuName, menu);
  }
}

TEST_F(WindowMessages, CreateFailsWhenTheProcedureRefuses) {
  // Returning true makes the hook's result the answer to the message; false lets other messages
  // take their usual course. An answer of -1 to WM_CREATE refuses the window.
  set_recorder_hook([](HWND, UINT msg, WPARAM, LPARAM, LRESULT* result) {
    if (msg != WM_CREATE) return false;
    *result = -1;
    return true;
  });
  EXPECT_EQ(make_top(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100), 0);
  // The failed call gives no handle to filter by, so the whole log is read. A refused window must
  // still be taken down completely, ending with WM_NCDESTROY.
  const std::vector<UINT> got = received_messages();
  EXPECT_EQ(got.back(), static_cast<UINT>(WM_NCDESTROY));
}

TEST_F(WindowMessages, ZOrderAndTree) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
  const HWND a = make_child(top, 0, 0, 0, 10, 10, 1);
  const HWND b = make_child(top, 0, 0, 0, 10, 10, 2);
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);  // newest on top
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  // The same pair walked backwards: the previous sibling is the one above.
  EXPECT_EQ(GetNextWindow(a, GW_HWNDPREV), b);
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetTopWindow(top), a);
  // Sending a to the bottom must make b the first child again.
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);
  EXPECT_TRUE(IsChild(top, a));
  // The parent comes first in IsChild, and the relation does not hold in reverse.
  EXPECT_FALSE(IsChild(a, top));
}

}  // namespace
