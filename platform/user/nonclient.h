// The non-client area: frame, caption with its boxes, the window scroll bars and the menu bar's place.
// One layout function serves drawing, hit testing and the client rectangle, so the three always agree.
#pragma once

#include "user/window_record.h"

struct FrameLayout {
  int edge = 0;  // frame thickness on each side
  IRect caption, system_box, minimize_box, maximize_box;  // window coordinates; empty when absent
  IRect menu_bar;
  IRect vscroll, hscroll, size_box;
  IRect client;
};

FrameLayout frame_layout(const Window& w, int width, int height);
inline FrameLayout frame_layout(const Window& w) { return frame_layout(w, w.rect.width(), w.rect.height()); }

int nc_hit_test(const Window& w, int screen_x, int screen_y);
void nc_paint(HWND hwnd);

// The menu bar belongs to the menu part of the layer, which installs these; without them a window has no menu bar.
struct MenuBarHooks {
  int (*height)(HWND hwnd, int width) = nullptr;
  void (*paint)(HWND hwnd, HDC window_dc, const RECT& bar) = nullptr;
};
MenuBarHooks& menu_bar_hooks();

// Scroll bar parts, for drawing and for the tracking loop.
enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };
struct ScrollGeometry {
  bool vertical = true;
  IRect bar;  // window coordinates
  int arrow = 0;
  int thumb_start = 0, thumb_size = 0;  // along the bar, from bar's start
  int track_start = 0, track_end = 0;   // the range the thumb may occupy
};
ScrollGeometry scroll_geometry(const Window& w, bool vertical);
// The same for a bar at a given place (window coordinates), as the scroll bar control lays itself out.
ScrollGeometry scroll_geometry_in(const IRect& bar, bool vertical, const ScrollBarState& state);
ScrollPart scroll_part_at(const ScrollGeometry& g, int window_x, int window_y);
int scroll_pos_for_thumb(const ScrollBarState& s, const ScrollGeometry& g, int thumb_start);
void draw_scroll_bar(HDC window_dc, const ScrollGeometry& g, ScrollPart pressed);
