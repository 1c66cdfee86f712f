// Popup menus on the screen: their layout and the window class that shows one while a menu is tracked.
#pragma once

#include <vector>

#include "gdi/region.h"
#include "winmenu.h"

struct PopupLayout {
  std::vector<IRect> items;  // client coordinates of the popup window
  int width = 0, height = 0;  // of the client area
  int accelerator_x = 0;      // where the texts after a tab begin
};

PopupLayout popup_layout(HMENU menu);
// Creates and shows the popup window at the screen point (moved to stay on the screen), without activating it.
HWND popup_window_create(HWND owner, HMENU menu, int x, int y);
// The item the popup window shows selected, -1 for none; the window repaints at once.
void popup_window_select(HWND popup, int index);
int popup_item_at(HWND popup, int screen_x, int screen_y);  // -1 when none
