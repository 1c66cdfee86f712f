// Mouse work in the non-client area: moving and sizing with an outline, caption boxes, scroll bar tracking.
// Each is a modal loop with the mouse captured, ended by the button's release (Esc cancels moving and sizing).
#pragma once

#include "winuser.h"

void nc_button_down(HWND hwnd, int hit, LPARAM screen_point);
void track_move_or_size(HWND hwnd, int hit, LPARAM screen_point);
void track_scroll_bar(HWND hwnd, bool vertical, LPARAM screen_point);
// Redraws one window scroll bar at once (after its range or position changed).
void redraw_scroll_bar(HWND hwnd, bool vertical);
