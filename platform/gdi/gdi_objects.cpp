// The shared table of drawing objects, the stock objects and the creation, selection and deletion of objects.
// A stock object or an object still selected into a DC is never freed; deleting it fails as it did classically.
#include "gdi/gdi_objects.h"

#include <cstring>

#include "gdi/device_colors.h"
#include "gdi/font_engine.h"

namespace {

// Creates drawing objects, hands out their handles and keeps them alive while a DC uses them. Each
// object lives in the table behind gdi_table() and carries a count of the selections that hold it;
// swap_selection moves that count from the old object to the new one, and release_state gives it
// back when a DC goes. dc_create fills a new DC from the stock set, SelectObject replaces those
// defaults one kind at a time, and dc_destroy undoes the counts before erasing the DC.
// DeleteObject relies on these counts, so code that stores a handle in a DcState must keep them in
// step.
constexpr int kStockCount = 17;

struct Stock {
  HGDIOBJ handles[kStockCount] = {};
};

// The stock set is built on the first call, not at program start, and the same handles are
// returned from then on. The objects are added with the stock flag, which makes DeleteObject
// refuse them whatever their selection count.
Stock& stock() {
  static Stock s;
  static bool made = false;
  if (!made) {
    made = true;
    auto brush = [](int style, COLORREF c) { return gdi_add({true, 0, BrushObject{style, c, 0, {}, false}}, true); };
    auto pen = [](int style, COLORREF c) { return gdi_add({true, 0, PenObject{style, 1, c}}, true); };
    auto font = [](FontRole role) { return gdi_add({true, 0, FontObject{stock_font_logfont(role), nullptr}}, true); };
    s.handles[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
    s.handles[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
    s.handles[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
    s.handles[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
    s.handles[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
    s.handles[NULL_BRUSH] = brush(BS_NULL, 0);
    s.handles[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
    s.handles[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
    s.handles[NULL_PEN] = pen(PS_NULL, 0);
    s.handles[OEM_FIXED_FONT] = font(FontRole::Fixed);
    s.handles[ANSI_FIXED_FONT] = font(FontRole::Fixed);
    s.handles[ANSI_VAR_FONT] = font(FontRole::Ui);
    s.handles[SYSTEM_FONT] = font(FontRole::System);
    s.handles[DEVICE_DEFAULT_FONT] = font(FontRole::System);
    s.handles[SYSTEM_FIXED_FONT] = font(FontRole::Fixed);
    PaletteObject palette;
    for (int i = 0; i < kStaticColorCount; ++i) palette.entries.push_back(static_color(i));
    s.handles[DEFAULT_PALETTE] = gdi_add({true, 0, std::move(palette)}, true);
    // Slot 9 has no public stock constant, so it carries the 1x1 monochrome bitmap that dc_create
    // puts into a new memory DC. GetStockObject hides this index from callers.
    s.handles[9] = gdi_add({true, 0, BitmapObject{Surface(1, 1), 1, 0}}, true);  // a memory DC's first bitmap
  }
  return s;
}

template <typename T>
HGDIOBJ swap_selection(HANDLE& slot, HGDIOBJ next) {
  GdiObject* object = gdi_table().find(next);
  if (!object || !std::holds_alternative<T>(object->body)) return 0;
  const HGDIOBJ previous = slot;
  // The old count drops before the new one rises, so selecting the object already in the slot ends
  // with the same count.
  if (GdiObject* old = gdi_table().find(previous)) --old->selections;
  ++object->selections;
  slot = next;
  return previous;
}

}  // namespace

// A function-local static is constructed on first use, so the table exists before any object is
// added, whatever the initialisation order of the source files.
GdiTable& gdi_table() {
  static GdiTable table;
  return table;
}

HGDIOBJ gdi_add(GdiObject object, bool is_stock) {
  object.stock = is_stock;
  return gdi_table().insert(std::move(object));
}

HBITMAP default_memory_bitmap() { return stock().handles[9]; }

HDC dc_create(DcKind kind, HWND hwnd, DcArea area) {
  DeviceContext dc;
  dc.kind = kind;
  dc.hwnd = hwnd;
  dc.area = area;
  // The DC goes into the table first and gets its defaults afterwards, because swap_selection must
  // write to the stored copy; dc was moved from.
  const HDC hdc = gdi_add({false, 0, std::move(dc)});
  if (!hdc) return 0;
  DeviceContext* made = dc_get(hdc);
  swap_selection<PenObject>(made->state.pen, stock().handles[BLACK_PEN]);
  swap_selection<BrushObject>(made->state.brush, stock().handles[WHITE_BRUSH]);
  swap_selection<FontObject>(made->state.font, stock().handles[SYSTEM_FONT]);
  swap_selection<PaletteObject>(made->state.palette, stock().handles[DEFAULT_PALETTE]);
  if (kind == DcKind::Memory) {
    swap_selection<BitmapObject>(made->state.bitmap, default_memory_bitmap());
    gdi_get<BitmapObject>(made->state.bitmap)->selected_in = hdc;
  }
  return hdc;
}

// Gives back one selection for each object a state holds. The clip needs nothing here, as it is a
// region by value and not a counted handle.
static void release_state(const DcState& state) {
  for (HANDLE h : {state.pen, state.brush, state.font, state.bitmap, state.palette})
    if (GdiObject* o = gdi_table().find(h)) --o->selections;
}

void dc_destroy(HDC hdc) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc) return;
  // The bitmap's link to this DC is cleared while the state can still be read, so that
  // SelectObject will accept the bitmap in another memory DC.
  if (BitmapObject* bitmap = gdi_get<BitmapObject>(dc->state.bitmap)) bitmap->selected_in = 0;
  release_state(dc->state);
  // Saved states hold selections of their own, so a pen that is current and also in one saved
  // state gives back two counts. Skipping them would leave such objects undeletable.
  for (const DcState& saved : dc->saved) release_state(saved);
  gdi_table().erase(hdc);
}

extern "C" {

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= kStockCount || index == 9) return 0;
  return stock().handles[index];
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  DeviceContext* dc = dc_get(hdc);
  GdiObject* object = gdi_table().find(h);
  if (!dc || !object) return 0;
  // A region is copied into the clip, not held by handle, so no selection is counted and the
  // region can be deleted straight afterwards. The result is the complexity of the region, not a
  // previous handle.
  if (auto* region = std::get_if<RegionObject>(&object->body)) {
    dc->state.clip = region->region;
    return region->region.empty() ? NULLREGION : region->region.is_rect() ? SIMPLEREGION : COMPLEXREGION;
  }
  if (std::holds_alternative<PenObject>(object->body)) return swap_selection<PenObject>(dc->state.pen, h);
  if (std::holds_alternative<BrushObject>(object->body)) return swap_selection<BrushObject>(dc->state.brush, h);
  if (std::holds_alternative<FontObject>(object->body)) return swap_selection<FontObject>(dc->state.font, h);
  if (auto* bitmap = std::get_if<BitmapObject>(&object->body)) {
    // Bitmaps go into memory DCs only, and one marked as selected in a different DC is refused.
    // Selecting it again into the same DC passes.
    if (dc->kind != DcKind::Memory || (bitmap->selected_in && bitmap->selected_in != hdc)) return 0;
    if (BitmapObject* old = gdi_get<BitmapObject>(dc->state.bitmap)) old->selected_in = 0;
    const HGDIOBJ previous = swap_selection<BitmapObject>(dc->state.bitmap, h);
    // Set after the old bitmap's mark is cleared, because old and new may be the same bitmap; the
    // other order would leave it unmarked.
    bitmap->selected_in = hdc;
    return previous;
  }
  // Palettes and DC handles end here: a palette is selected with SelectPalette, which also takes
  // the background flag.
  return 0;
}

BOOL DeleteObject(HGDIOBJ h) {
  GdiObject* object = gdi_table().find(h);
  if (!object || object->stock || object->selections > 0) return FALSE;
  // A DC has to go through dc_destroy, which returns its selections; erasing it here would leave
  // its pen, brush and font counted for good.
  if (std::holds_alternative<DeviceContext>(object->body)) return FALSE;
  gdi_table().erase(h);
  return TRUE;
}

int GetObject(HGDIOBJ h, int size, void* buffer) {
  GdiObject* object = gdi_table().find(h);
  if (!object) return 0;
  // Shared size rule for every kind: a null buffer asks for the size needed, a buffer that is too
  // small gets nothing and 0, and otherwise the whole structure is copied and its size returned.
  auto copy_out = [&](const auto& value) {
    const int n = static_cast<int>(sizeof(value));
    if (!buffer) return n;
    if (size < n) return 0;
    std::memcpy(buffer, &value, n);
    return n;
  };
  if (auto* pen = std::get_if<PenObject>(&object->body))
    return copy_out(LOGPEN{static_cast<UINT>(pen->style), {static_cast<int16_t>(pen->width), 0}, pen->color});
  if (auto* brush = std::get_if<BrushObject>(&object->body))
    return copy_out(LOGBRUSH{static_cast<UINT>(brush->style), brush->color, brush->hatch});
  if (auto* font = std::get_if<FontObject>(&object->body)) return copy_out(font->log);
  if (auto* bitmap = std::get_if<BitmapObject>(&object->body)) {
    BITMAP b{};
    b.bmWidth = static_cast<int16_t>(bitmap->surface.width);
    b.bmHeight = static_cast<int16_t>(bitmap->surface.height);
    b.bmPlanes = 1;
    b.bmBitsPixel = static_cast<BYTE>(bitmap->bits_pixel == 1 ? 1 : (display_depth() == 24 ? 24 : display_depth()));
    // Rows are rounded up to whole 16-bit words. A monochrome bitmap 17 pixels wide gives (17 +
    // 15) / 16 = 2 words, so 4 bytes; at 24 bits a width of 3 gives (72 + 15) / 16 = 5 words, so
    // 10 bytes.
    b.bmWidthBytes = static_cast<int16_t>(((bitmap->surface.width * b.bmBitsPixel + 15) / 16) * 2);
    return copy_out(b);
  }
  if (auto* palette = std::get_if<PaletteObject>(&object->body)) {
    // For a palette the value copied out is its entry count as a WORD; the colours themselves come
    // from GetPaletteEntries.
    const WORD count = static_cast<WORD>(palette->entries.size());
    return copy_out(count);
  }
  return 0;
}

BOOL UnrealizeObject(HGDIOBJ h) {
  GdiObject* object = gdi_table().find(h);
  if (!object) return FALSE;
  // Dropping the flag makes palette_index_pixel ignore the old slot mapping until the palette is
  // realised again. Other kinds have nothing to reset and still report success.
  if (auto* palette = std::get_if<PaletteObject>(&object->body)) palette->realised = false;
  return TRUE;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return 0;
  // A width of 0 or less becomes 1, so a stored pen is at least one pixel wide.
  return gdi_add({false, 0, PenObject{style, width < 1 ? 1 : width, color}});
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : 0;
}

HBRUSH CreateSolidBrush(COLORREF color) { return gdi_add({false, 0, BrushObject{BS_SOLID, color, 0, {}, false}}); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
  return gdi_add({false, 0, BrushObject{BS_HATCHED, color, hatch, {}, false}});
}

HBRUSH CreatePatternBrush(HBITMAP hbitmap) {
  const BitmapObject* bitmap = gdi_get<BitmapObject>(hbitmap);
  if (!bitmap || bitmap->surface.width < 1 || bitmap->surface.height < 1) return 0;
  // The brush takes its own 8x8 copy, so the bitmap may be changed or deleted later. The modulo
  // repeats a smaller bitmap, so with a width of 4 column 5 reads column 1, while a larger one is
  // cut to its top-left 8x8 pixels.
  Surface pattern(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      pattern.row(y)[x] = bitmap->surface.row(y % bitmap->surface.height)[x % bitmap->surface.width];
  return gdi_add({false, 0, BrushObject{BS_PATTERN, 0, 0, std::move(pattern), bitmap->bits_pixel == 1}});
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return 0;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // No new object is made for a null brush: callers share the stock one, and DeleteObject on it
    // returns FALSE.
    case BS_NULL: return GetStockObject(NULL_BRUSH);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    // For this style lbHatch carries a bitmap handle, not a hatch number.
    case BS_PATTERN: return CreatePatternBrush(static_cast<HBITMAP>(brush->lbHatch));
    default: return 0;
  }
}

}  // extern "C"
