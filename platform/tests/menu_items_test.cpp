// Menus as data: loading tables, changing items by command and by position, the queries, and accelerators.
#include <cstring>

#include "mdi_fixture_support.h"
#include "module.h"

namespace {

using MenuItems = MdiTest;

// The text of one item by position, cut to what fits the buffer.
std::string text_at(HMENU menu, int position) {
  char buffer[64];
  GetMenuString(menu, position, buffer, sizeof buffer, MF_BYPOSITION);
  return buffer;
}

// Checks that the flat table kFrameMenu comes back as nested menus with their flags and commands,
// and that destroying the bar destroys its popups.
TEST_F(MenuItems, LoadMenuBuildsTheNestedTable) {
  const HMENU bar = LoadMenu(mdi_test_module(), MAKEINTRESOURCE(kMenuFrame));
  ASSERT_TRUE(bar);
  EXPECT_EQ(GetMenuItemCount(bar), 4);
  EXPECT_EQ(text_at(bar, 3), "&About");
  EXPECT_EQ(GetMenuItemID(bar, 3), kCmdAbout);
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));  // a popup has no command
  const HMENU file = GetSubMenu(bar, 0);
  // Open, Close, Save, the separator and Exit: a separator counts as an item and takes a position.
  EXPECT_EQ(GetMenuItemCount(file), 5);
  EXPECT_EQ(GetMenuItemID(file, 3), 0u);  // the separator
  EXPECT_EQ(GetMenuState(file, kCmdSave, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  const HMENU view = GetSubMenu(bar, 1);
  ASSERT_EQ(GetMenuItemCount(view), 2);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(view, 0)), 2);
  // Item 9999 is in the View popup, so a search by command from the bar goes down into popups.
  EXPECT_EQ(GetMenuState(bar, 9999, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // For a popup the bits above the low byte hold its number of items; Zoom has two.
  EXPECT_EQ(GetMenuState(view, 0, MF_BYPOSITION) >> 8, 2u) << "a popup's state carries its item count";
  EXPECT_EQ(LoadMenu(mdi_test_module(), MAKEINTRESOURCE(77)), 0);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(file)) << "popups go with their menu";
}

TEST_F(MenuItems, ATableWithoutEndMarksStopsAtItsSize) {
  // No entry has MF_END, and the last one opens a popup with nothing after it. Loading must stop
  // at the size given in the resource: one item in the bar, and under it "One" and an empty
  // "&Deeper".
  static const MenuTemplate kOpen[] = {{MF_POPUP, 0, "&Open"}, {MF_STRING, 1, "One"}, {MF_POPUP, 0, "&Deeper"}};
  static const ResourceItem kItems[] = {{RT_MENU, MAKEINTRESOURCE(5), kOpen, sizeof kOpen}};
  static const ModuleDefinition kBroken = {"BROKENMENU", nullptr, 0, nullptr, 0, kItems, 1};
  const HMENU menu = LoadMenu(RegisterProgramModule(&kBroken), MAKEINTRESOURCE(5));
  ASSERT_TRUE(menu);
  EXPECT_EQ(GetMenuItemCount(menu), 1);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 2);
  DestroyMenu(menu);
}

TEST_F(MenuItems, ChangingItemsByCommandReachesIntoPopups) {
  const HMENU bar = LoadMenu(mdi_test_module(), MAKEINTRESOURCE(kMenuFrame));
  // The return value is the state before the call, so each call here reports what the previous one
  // set; -1 means that no item has the command.
  EXPECT_EQ(EnableMenuItem(bar, kCmdZoom2, MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(bar, kCmdZoom2, MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(CheckMenuItem(bar, kCmdZoom1, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(bar, kCmdZoom1, MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(EnableMenuItem(bar, 4242, MF_GRAYED), -1);
  EXPECT_EQ(EnableMenuItem(bar, 1, MF_BYPOSITION | MF_GRAYED), MF_ENABLED) << "a popup item by position";
  EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));

  const HMENU file = GetSubMenu(bar, 0);
  // The command is looked up from the bar but found in the File popup, so the new item goes there:
  // it takes position 4 and Exit moves on to 5.
  ASSERT_TRUE(InsertMenu(bar, kCmdExit, MF_BYCOMMAND | MF_STRING, 120, "&Recent"));
  EXPECT_EQ(GetMenuItemID(file, 4), 120u) << "inserted before the item with that command";
  // ModifyMenu replaces command, flags and text together, so from here on the item answers to 121
  // and no longer to 120.
  ASSERT_TRUE(ModifyMenu(bar, 120, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 121, "R&ecent"));
  EXPECT_EQ(text_at(file, 4), "R&ecent");
  EXPECT_EQ(GetMenuState(file, 121, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // Position -1 means at the end.
  ASSERT_TRUE(InsertMenu(file, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 122, "Last"));
  EXPECT_EQ(GetMenuItemID(file, GetMenuItemCount(file) - 1), 122u);
  ASSERT_TRUE(DeleteMenu(bar, 121, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(bar, 121, MF_BYCOMMAND), static_cast<UINT>(-1));

  const HMENU view = GetSubMenu(bar, 1);
  // Removing only detaches the popup, which then belongs to the caller: it has to be attached
  // again, as here, or destroyed.
  ASSERT_TRUE(RemoveMenu(bar, 1, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(view)) << "RemoveMenu keeps the popup";
  ASSERT_TRUE(AppendMenu(bar, MF_POPUP, view, "&View"));
  EXPECT_EQ(GetSubMenu(bar, GetMenuItemCount(bar) - 1), view);
  ASSERT_TRUE(DeleteMenu(bar, GetMenuItemCount(bar) - 1, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(view)) << "DeleteMenu destroys the popup";
  // A position past the end is refused.
  EXPECT_FALSE(DeleteMenu(bar, 40, MF_BYPOSITION));
  DestroyMenu(bar);
}

TEST_F(MenuItems, AMenuInsideItselfDoesNotHangTheSearch) {
  const HMENU menu = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(menu, MF_POPUP, menu, "Self"));
  // The search by command descends into popups and here meets the same menu again; it has to give
  // up with -1 instead of descending forever.
  EXPECT_EQ(EnableMenuItem(menu, 7, MF_GRAYED), -1);
  EXPECT_EQ(GetSubMenu(menu, 0), menu);
  EXPECT_FALSE(AppendMenu(menu, MF_POPUP, 0x7777, "Bad handle"));
  // The link to itself is taken out first, so that DestroyMenu, which also destroys popups, does
  // not come back to the menu it is working on.
  RemoveMenu(menu, 0, MF_BYPOSITION);
  DestroyMenu(menu);
}

TEST_F(MenuItems, TheClassMenuBecomesTheFramesBarAndGoesWithIt) {
  make_frame();
  const HMENU bar = GetMenu(frame_);
  ASSERT_TRUE(bar);
  RECT client;
  GetClientRect(frame_, &client);
  // Works backwards from the client area: adding borders, caption and one menu line has to give
  // the height of 480 that make_frame asked for.
  RECT adjusted = client;
  AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, TRUE);
  EXPECT_EQ(adjusted.bottom - adjusted.top, 480) << "the bar takes one menu line";
  DestroyWindow(frame_);
  EXPECT_FALSE(IsMenu(bar));
}

TEST_F(MenuItems, TheSystemMenuFollowsTheWindowsState) {
  make_frame();
  const HMENU sys = GetSystemMenu(frame_, FALSE);
  ASSERT_TRUE(sys);
  // Asking again returns the same menu, so changes a program makes to it last.
  EXPECT_EQ(GetSystemMenu(frame_, FALSE), sys);
  EXPECT_NE(GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
  // TRUE resets to the default menu: the changed copy is destroyed, its handle dies, and 0 is
  // returned.
  EXPECT_EQ(GetSystemMenu(frame_, TRUE), 0);
  EXPECT_FALSE(IsMenu(sys));
  const HWND doc = add_document("Doc");
  const HMENU doc_sys = GetSystemMenu(doc, FALSE);
  char text[40];
  GetMenuString(doc_sys, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
  // A document's menu shows the MDI key for closing and has an extra item to go to the next
  // window.
  EXPECT_STREQ(text, "&Close\tCtrl+F4");
  EXPECT_NE(GetMenuState(doc_sys, SC_NEXTWINDOW, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(MenuItems, SystemBitmapsHaveTheirClassicSizes) {
  const HBITMAP close = LoadBitmap(0, MAKEINTRESOURCE(OBM_CLOSE));
  ASSERT_TRUE(close);
  BITMAP bm{};
  GetObject(close, sizeof bm, &bm);
  // The bitmap holds two boxes side by side, one for ordinary windows and one for MDI documents,
  // hence twice the width.
  EXPECT_EQ(bm.bmWidth, 2 * GetSystemMetrics(SM_CXSIZE));
  EXPECT_EQ(bm.bmHeight, GetSystemMetrics(SM_CYSIZE));
  DeleteObject(close);
  EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(1)), 0);
}

// ---- Accelerators ---------------------------------------------------------------------------

TEST_F(MenuItems, AcceleratorsMatchKeyAndModifiersExactly) {
  make_frame();
  const HACCEL accel = LoadAccelerators(mdi_test_module(), MAKEINTRESOURCE(kAccelFrame));
  ASSERT_TRUE(accel);
  struct Case {
    std::vector<int> held;
    int key;
    int command;  // 0: not translated
  };
  // Modifiers must match exactly: F2 and Shift+F2 are in the table, but Ctrl+F2 is not translated.
  // Ctrl+S does match an entry and still gives no command, because its menu item is grayed. A
  // plain A works through the character entry 'a'.
  const Case cases[] = {
      {{}, VK_F2, kCmdOpen},          {{VK_SHIFT}, VK_F2, kCmdClose}, {{VK_CONTROL}, VK_F2, 0},
      {{VK_CONTROL}, 'S', 0},         {{}, 'S', 0},                   {{VK_MENU}, 'X', kCmdExit},
      {{}, 'X', 0},                   {{}, 'A', kCmdAbout},           {{}, VK_F5, kCmdTile},
      {{VK_SHIFT, VK_CONTROL}, VK_F5, 0},
  };
  for (const Case& c : cases) {
    received().clear();
    press_with(c.held, c.key);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      // Accelerators are tried before TranslateMessage. For the character entry the key press
      // passes through here first, and the WM_CHAR that TranslateMessage makes of it matches in a
      // later round.
      if (TranslateAccelerator(frame_, accel, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    const std::vector<Received> commands = only(WM_COMMAND);
    if (c.command) {
      ASSERT_EQ(commands.size(), 1u) << c.key;
      EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(c.command));
      // A command chosen from a menu has 0 there, so a program can tell the two apart.
      EXPECT_EQ(HIWORD(commands[0].lParam), 1) << "an accelerator's command says so in the high word";
    } else {
      EXPECT_TRUE(commands.empty()) << c.key;
    }
  }
}

TEST_F(MenuItems, AnAcceleratorOfAGrayedItemSendsNoCommand) {
  make_frame();
  const HACCEL accel = LoadAccelerators(mdi_test_module(), MAKEINTRESOURCE(kAccelFrame));
  // The message is built by hand and handed straight to TranslateAccelerator, but the modifier is
  // not part of it: Ctrl must really be held down, and the queue is run so that the key state is
  // up to date.
  MSG msg{frame_, WM_KEYDOWN, 'S', 1, 0, {}};
  tavrin_testing::inject_key(VK_CONTROL, true);
  tavrin_testing::run_until_idle();
  received().clear();
  EXPECT_TRUE(TranslateAccelerator(frame_, accel, &msg)) << "the key is still swallowed";
  EXPECT_TRUE(only(WM_COMMAND).empty());
  EXPECT_EQ(only(WM_INITMENU).size(), 1u) << "the program could still have enabled it";
  // The same message now gives a command, which shows that the item's state is looked up at each
  // call and not when the table is loaded.
  EnableMenuItem(GetMenu(frame_), kCmdSave, MF_ENABLED);
  EXPECT_TRUE(TranslateAccelerator(frame_, accel, &msg));
  EXPECT_EQ(only(WM_COMMAND).size(), 1u);
  // Released again so that the held Ctrl does not reach into a following test.
  tavrin_testing::inject_key(VK_CONTROL, false);
}

}  // namespace
