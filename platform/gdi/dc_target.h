// Where a device context draws: the surface, the surface position of its device origin, and its clip.
// The window manager supplies a display DC's origin and visible region; nothing else knows about windows.
#pragma once

#include "gdi/gdi_objects.h"
#include "gdi/painter.h"

struct DcTarget {
  Surface* surface = nullptr;
  int origin_x = 0, origin_y = 0;
  Region clip;  // surface coordinates
  bool mono = false;
};

// Fails for information contexts and for a window that no longer exists.
bool dc_target(DeviceContext& dc, DcTarget& out);

// Logical to device coordinates (only MM_TEXT exists, so this is a translation).
inline int dc_x(const DeviceContext& dc, int x) { return x - dc.state.window_x + dc.state.viewport_x; }
inline int dc_y(const DeviceContext& dc, int y) { return y - dc.state.window_y + dc.state.viewport_y; }

// The pixel a colour reference draws as in this DC: through its palette for PALETTEINDEX/PALETTERGB, else the
// nearest device colour; black or white on a monochrome bitmap.
uint32_t dc_pixel(const DeviceContext& dc, COLORREF color, bool mono_target);
uint32_t dc_pixel(const DeviceContext& dc, COLORREF color);

// Implemented by the window manager.
bool user_dc_geometry(HWND hwnd, DcArea area, int& origin_x, int& origin_y, Region& visible);
unsigned user_layout_generation();
