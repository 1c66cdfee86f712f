// Update regions of windows and their invalidation by the window manager's own changes.
#pragma once

#include "user/window_record.h"

// Adds an area (client coordinates) to a window's update region; without WS_CLIPCHILDREN its children that the
// area covers are invalidated too, as the classic system does.
void invalidate_client(Window& w, Region area, bool erase);
// Repaints whatever is visible in a screen area: update regions for clients, the frame flag for non-client parts.
void invalidate_screen(const IRect& area);
// Draws a window's frame and erases its background at once, as showing or sizing a window does; the client
// area stays invalid for the WM_PAINT that follows.
void redraw_frame_and_erase_now(HWND hwnd);
