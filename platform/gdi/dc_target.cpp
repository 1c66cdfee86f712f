// Resolving a device context to its surface, origin, clip and device colours.
// A display DC asks the window manager again only after the layout changed, since text draws glyph by glyph.
#include "gdi/dc_target.h"

#include "backends/backend.h"

#include <algorithm>

#include "gdi/device_colors.h"
#include "gdi/palette_device.h"
#include "gdi/screen.h"

// Works out where a DC draws, starting from its whole bitmap, the screen or a window's visible
// region, and then narrows that by the paint clip and the selected clip. For window DCs the origin
// and region are cached in the DC and stamped with the layout generation, so the target must be
// resolved again after windows move. Colours are resolved separately, through the DC's palette or
// the nearest device colour, and reduced to black or white for monochrome targets.
bool dc_target(DeviceContext& dc, DcTarget& out) {
  switch (dc.kind) {
    case DcKind::Info: return false;
    case DcKind::Memory: {
      BitmapObject* bitmap = gdi_get<BitmapObject>(dc.state.bitmap);
      if (!bitmap) return false;
      out.surface = &bitmap->surface;
      out.origin_x = out.origin_y = 0;
      out.clip = Region({0, 0, bitmap->surface.width, bitmap->surface.height});
      out.mono = bitmap->bits_pixel == 1;
      break;
    }
    case DcKind::Display: {
      backend();  // the screen gets its size when the backend starts
      Surface& screen = screen_surface();
      if (dc.area == DcArea::Screen) {
        dc.cached_origin_x = dc.cached_origin_y = 0;
        dc.cached_visible = Region({0, 0, screen.width, screen.height});
      } else if (dc.cached_layout != user_layout_generation()) {
        if (!user_dc_geometry(dc.hwnd, dc.area, dc.cached_origin_x, dc.cached_origin_y, dc.cached_visible))
          return false;
        // Stamped only after success, so a failed lookup is tried again on the next call.
        dc.cached_layout = user_layout_generation();
      }
      out.surface = &screen;
      out.origin_x = dc.cached_origin_x;
      out.origin_y = dc.cached_origin_y;
      out.clip = dc.cached_visible;
      out.mono = display_depth() == 1;
      break;
    }
  }
  // Both clips are kept relative to the device origin. A copy is shifted to surface coordinates,
  // leaving the DC's own region unchanged.
  auto add_clip = [&](const Region& device_region) {
    Region r = device_region;
    r.offset(out.origin_x, out.origin_y);
    out.clip.intersect(r);
  };
  if (dc.paint_clip) add_clip(*dc.paint_clip);
  if (dc.state.clip) add_clip(*dc.state.clip);
  return true;
}

static uint32_t black_or_white(uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  // The weights add up to 100, so the threshold is scaled instead of dividing. Pure green gives
  // 15045 and turns white; pure red gives 7650 and turns black.
  return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? 0xFFFFFF : 0;
}

uint32_t dc_pixel(const DeviceContext& dc, COLORREF color, bool mono_target) {
  uint32_t pixel;
  const PaletteObject* palette = gdi_get<PaletteObject>(dc.state.palette);
  const DWORD kind = color >> 24;
  if (kind == 1 && palette && !palette->entries.empty()) {
    // An index past the end uses the last entry: with 16 entries, 20 becomes 15.
    pixel = palette_index_pixel(*palette, std::min<size_t>(color & 0xFFFF, palette->entries.size() - 1));
  } else if (kind == 2 && palette && display_is_palette_device()) {
    pixel = palette_index_pixel(*palette, palette_nearest_index(*palette, pixel_from_colorref(color)));
  } else {
    pixel = nearest_device_pixel(pixel_from_colorref(color & 0xFFFFFF));
  }
  return mono_target ? black_or_white(pixel) : pixel;
}

uint32_t dc_pixel(const DeviceContext& dc, COLORREF color) {
  bool mono = display_depth() == 1;
  if (dc.kind == DcKind::Memory) {
    const BitmapObject* bitmap = gdi_get<BitmapObject>(dc.state.bitmap);
    // A memory DC whose bitmap cannot be found counts as colour.
    mono = bitmap && bitmap->bits_pixel == 1;
  }
  return dc_pixel(dc, color, mono);
}
