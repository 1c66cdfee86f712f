// Device contexts: creation, saved states, attributes, coordinates and the device's capabilities.
// Attribute setters return the previous value as the classic functions do, and a bad handle returns 0.
#include "backends/backend.h"
#include "gdi/dc_target.h"
#include "gdi/device_colors.h"
#include "gdi/screen.h"

#include <cstring>
#include <strings.h>

// Implements the DC calls by looking up the handle and then reading or changing the context's
// current state, which later drawing picks up. Saving pushes a copy of that state on a stack
// inside the context, and restoring takes one back while keeping the selection counts of the GDI
// objects in step. Surface, origin and clip are not kept as attributes but worked out by dc_target
// when needed.
HBITMAP default_memory_bitmap();

namespace {
// The member pointer lets one body serve fields of different types. On a bad handle T{} gives 0,
// which as a colour is also black.
template <typename T>
T set_attribute(HDC hdc, T DcState::*field, T value) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc) return T{};
  const T previous = dc->state.*field;
  dc->state.*field = value;
  return previous;
}

template <typename T>
T get_attribute(HDC hdc, T DcState::*field) {
  const DeviceContext* dc = dc_get(hdc);
  return dc ? dc->state.*field : T{};
}

// Packs x into the low word and y into the high word, each cut to 16 bits: (-1, 2) becomes
// 0x0002FFFF.
DWORD pair(int x, int y) { return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }
}  // namespace

extern "C" {

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  if (!driver || strcasecmp(driver, "DISPLAY") != 0) return 0;
  return dc_create(DcKind::Display, 0, DcArea::Screen);
}

// An information context holds attributes and answers GetDeviceCaps, but dc_target fails for it,
// so GetDCOrg returns 0.
HDC CreateIC(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  if (!driver || strcasecmp(driver, "DISPLAY") != 0) return 0;
  return dc_create(DcKind::Info, 0, DcArea::Screen);
}

HDC CreateCompatibleDC(HDC hdc) {
  // A zero handle is accepted, a nonzero one must exist. It is only checked: nothing is taken over
  // from that DC.
  if (hdc && !dc_get(hdc)) return 0;
  return dc_create(DcKind::Memory, 0, DcArea::Screen);
}

BOOL DeleteDC(HDC hdc) {
  const DeviceContext* dc = dc_get(hdc);
  if (!dc || (dc->kind == DcKind::Display && dc->hwnd)) return FALSE;  // window DCs go back by ReleaseDC
  dc_destroy(hdc);
  return TRUE;
}

int SaveDC(HDC hdc) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  // The saved copy names the same objects as the current state, so each gains a second selection.
  // RestoreDC gives these back one state at a time.
  for (HANDLE h : {dc->state.pen, dc->state.brush, dc->state.font, dc->state.bitmap, dc->state.palette})
    if (GdiObject* o = gdi_table().find(h)) ++o->selections;
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc || dc->saved.empty()) return FALSE;
  const int count = static_cast<int>(dc->saved.size());
  // Negative values count back from the newest save: with three saved, -1 gives level 3 and -3
  // gives level 1. Zero stays 0 and fails the range check.
  const int level = saved < 0 ? count + saved + 1 : saved;
  if (level < 1 || level > count) return FALSE;
  auto release = [](const DcState& s) {
    for (HANDLE h : {s.pen, s.brush, s.font, s.bitmap, s.palette})
      if (GdiObject* o = gdi_table().find(h)) --o->selections;
  };
  // The bitmap must be let go before the state is overwritten, as its handle is lost afterwards.
  // If the restored state holds the same bitmap, it is marked as selected again at the end.
  if (BitmapObject* b = gdi_get<BitmapObject>(dc->state.bitmap)) b->selected_in = 0;
  release(dc->state);
  dc->state = dc->saved[level - 1];
  // Newer saves are dropped together with their selections. Restoring level 1 of 3 releases saves
  // 3 and 2 here, while save 1 is removed below without a release.
  while (static_cast<int>(dc->saved.size()) > level) {
    release(dc->saved.back());
    dc->saved.pop_back();
  }
  dc->saved.pop_back();  // its selections now belong to the current state
  if (BitmapObject* b = gdi_get<BitmapObject>(dc->state.bitmap)) b->selected_in = hdc;
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  const DeviceContext* dc = dc_get(hdc);
  if (!dc) return 0;
  const int depth = display_depth();
  backend();  // the screen gets its size when the backend starts
  const Surface& screen = screen_surface();
  switch (index) {
    case DRIVERVERSION: return 0x300;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // 25.4 / 96 with both numbers scaled by ten to stay in integers: 640 pixels give 169, the
    // fraction dropped.
    case HORZSIZE: return screen.width * 254 / 960;  // millimetres at 96 pixels per inch
    case VERTSIZE: return screen.height * 254 / 960;
    case HORZRES: return screen.width;
    case VERTRES: return screen.height;
    case BITSPIXEL: return depth;
    case PLANES: return 1;
    case NUMBRUSHES: return depth >= 8 ? -1 : 1 << depth;
    case NUMPENS: return depth >= 8 ? -1 : 1 << depth;
    case NUMFONTS: return 0;
    // The shift is reached only for depths 1 and 4, giving 2 and 16 colours.
    case NUMCOLORS: return depth == 8 ? kStaticColorCount : depth == 24 ? -1 : 1 << depth;
    case ASPECTX: case ASPECTY: return 36;
    // The rounded diagonal of a 36 by 36 pixel: the root of 2592 is about 50.9.
    case ASPECTXY: return 51;
    case LOGPIXELSX: case LOGPIXELSY: return 96;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT |
             RC_STRETCHDIB | (depth == 8 ? RC_PALETTE : 0);
    case SIZEPALETTE: return depth == 8 ? 256 : 0;
    case NUMRESERVED: return depth == 8 ? kStaticColorCount : 0;
    case COLORRES: return depth == 8 ? 18 : depth == 24 ? 24 : 0;
    default: return 0;
  }
}

COLORREF SetTextColor(HDC hdc, COLORREF c) { return set_attribute(hdc, &DcState::text_color, c); }
COLORREF GetTextColor(HDC hdc) { return get_attribute(hdc, &DcState::text_color); }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return set_attribute(hdc, &DcState::bk_color, c); }
COLORREF GetBkColor(HDC hdc) { return get_attribute(hdc, &DcState::bk_color); }
int SetBkMode(HDC hdc, int mode) {
  // An unknown mode returns 0 and leaves the current one in place.
  return (mode == TRANSPARENT || mode == OPAQUE) ? set_attribute(hdc, &DcState::bk_mode, mode) : 0;
}
int GetBkMode(HDC hdc) { return get_attribute(hdc, &DcState::bk_mode); }
int SetROP2(HDC hdc, int mode) {
  return (mode >= R2_BLACK && mode <= R2_WHITE) ? set_attribute(hdc, &DcState::rop2, mode) : 0;
}
int GetROP2(HDC hdc) { return get_attribute(hdc, &DcState::rop2); }
int SetStretchBltMode(HDC hdc, int mode) { return set_attribute(hdc, &DcState::stretch_mode, mode); }
UINT SetTextAlign(HDC hdc, UINT align) { return set_attribute(hdc, &DcState::text_align, align); }
UINT GetTextAlign(HDC hdc) { return get_attribute(hdc, &DcState::text_align); }
// Nothing is stored: MM_TEXT is the only mode, so it is also its own previous value.
int SetMapMode(HDC hdc, int mode) { return (dc_get(hdc) && mode == MM_TEXT) ? MM_TEXT : 0; }

DWORD SetViewportOrg(HDC hdc, int x, int y) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc) return 0;
  const DWORD previous = pair(dc->state.viewport_x, dc->state.viewport_y);
  dc->state.viewport_x = x;
  dc->state.viewport_y = y;
  return previous;
}

DWORD SetWindowOrg(HDC hdc, int x, int y) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc) return 0;
  const DWORD previous = pair(dc->state.window_x, dc->state.window_y);
  dc->state.window_x = x;
  dc->state.window_y = y;
  return previous;
}

DWORD GetViewportOrg(HDC hdc) {
  const DeviceContext* dc = dc_get(hdc);
  return dc ? pair(dc->state.viewport_x, dc->state.viewport_y) : 0;
}

DWORD GetWindowOrg(HDC hdc) {
  const DeviceContext* dc = dc_get(hdc);
  return dc ? pair(dc->state.window_x, dc->state.window_y) : 0;
}

DWORD GetDCOrg(HDC hdc) {
  DeviceContext* dc = dc_get(hdc);
  DcTarget target;
  // The DC is not const here because dc_target may refresh its cached window position.
  if (!dc || !dc_target(*dc, target)) return 0;
  return pair(target.origin_x, target.origin_y);
}

DWORD SetBrushOrg(HDC hdc, int x, int y) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc) return 0;
  const DWORD previous = pair(dc->state.brush_org_x, dc->state.brush_org_y);
  // Only the offset within the 8-pixel repeat matters, so 0..7 is kept: -1 becomes 7, and the next
  // call returns 7 as the previous value.
  dc->state.brush_org_x = x & 7;
  dc->state.brush_org_y = y & 7;
  return previous;
}

}  // extern "C"
