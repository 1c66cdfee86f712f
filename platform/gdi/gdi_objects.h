// The records behind every drawing handle (pens, brushes, fonts, bitmaps, palettes, regions, device contexts)
// and the one table they share, so that a handle of one kind can never be mistaken for another.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gdi/region.h"
#include "gdi/surface.h"
#include "kernel/handle_table.h"
#include "wingdi.h"

struct FontFace;

struct PenObject {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct BrushObject {
  int style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  std::optional<Surface> pattern;  // BS_PATTERN: 8x8 copy of the bitmap
  bool pattern_mono = false;       // a monochrome pattern takes the text and background colours
};

struct FontObject {
  LOGFONT log{};
  FontFace* face = nullptr;
};

struct BitmapObject {
  Surface surface;
  int bits_pixel = 32;  // 1 for monochrome bitmaps, whose pixels are only black or white
  HDC selected_in = 0;
};

struct PaletteObject {
  std::vector<PALETTEENTRY> entries;
  std::vector<uint8_t> system_index;  // where each entry was realised in the system palette (depth 8)
  bool realised = false;
};

struct RegionObject {
  Region region;
};

enum class DcKind { Display, Memory, Info };
enum class DcArea { Client, Window, Screen };

struct DcState {
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HBITMAP bitmap = 0;
  HPALETTE palette = 0;
  bool palette_background = false;
  COLORREF text_color = 0;
  COLORREF bk_color = 0xFFFFFF;
  int bk_mode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretch_mode = BLACKONWHITE;
  UINT text_align = 0;
  int pos_x = 0, pos_y = 0;
  int viewport_x = 0, viewport_y = 0;
  int window_x = 0, window_y = 0;
  int brush_org_x = 0, brush_org_y = 0;
  std::optional<Region> clip;  // device coordinates of the DC
};

struct DeviceContext {
  DcKind kind = DcKind::Display;
  HWND hwnd = 0;
  DcArea area = DcArea::Screen;
  std::optional<Region> paint_clip;  // the update region while painting, device coordinates
  DcState state;
  std::vector<DcState> saved;
  // The window manager's answer for a display DC, kept until the window layout changes.
  unsigned cached_layout = ~0u;
  int cached_origin_x = 0, cached_origin_y = 0;
  Region cached_visible;
};

struct GdiObject {
  bool stock = false;
  int selections = 0;  // DCs that hold it; a selected object is not deleted
  std::variant<PenObject, BrushObject, FontObject, BitmapObject, PaletteObject, RegionObject, DeviceContext> body;
};

// Slots start at 32 so that no drawing handle equals a system colour index + 1, which a class background may hold.
using GdiTable = HandleTable<GdiObject, 12, 32>;
GdiTable& gdi_table();
HGDIOBJ gdi_add(GdiObject object, bool stock = false);

template <typename T>
T* gdi_get(HANDLE h) {
  GdiObject* o = gdi_table().find(h);
  return o ? std::get_if<T>(&o->body) : nullptr;
}

inline DeviceContext* dc_get(HDC hdc) { return gdi_get<DeviceContext>(hdc); }

// Makes a new DC of the kind with the stock defaults selected.
HDC dc_create(DcKind kind, HWND hwnd, DcArea area);
void dc_destroy(HDC hdc);
