// The menu bar of an overlapped window: its layout in lines, drawing, and finding the item under a point.
// Layout is computed from the menu each time, so a changed menu never leaves a stale bar behind.
#pragma once

#include <string>
#include <vector>

#include "gdi/region.h"
#include "winmenu.h"

struct MenuBarLayout {
  IRect bar;                 // window coordinates; empty when the window shows no bar
  std::vector<IRect> items;  // window coordinates, one per item of the menu
};

MenuBarLayout menu_bar_layout(HWND hwnd);
int menu_bar_item_at(HWND hwnd, int screen_x, int screen_y);  // -1 when none
IRect menu_bar_item_screen_rect(HWND hwnd, int index);
void redraw_menu_bar(HWND hwnd);  // at once, without laying out the frame again
// A destroyed menu is no longer any window's bar.
void menu_forget(HMENU menu);

// Width of an item text with its mnemonic marker removed, in the system font.
int menu_text_width(HDC hdc, const std::string& text);
