// Block transfers between DCs and from device-independent bitmaps, with ternary raster ops and stretching.
// Source and destination may share a surface (scrolling), so the source is read before anything is written.
#include <algorithm>
#include <functional>

#include "gdi/brush_fill.h"
#include "gdi/dib_source.h"
#include "gdi/raster_ops.h"

namespace {

using SourceAt = std::function<bool(int dx, int dy, uint32_t& pixel)>;  // offsets inside the destination area

// Writes area (surface coordinates) of the destination DC; source(dx, dy) gives the source pixel or false to skip.
void transfer(DeviceContext& dc, DcTarget& target, const IRect& area, uint8_t rop, const SourceAt& source) {
  // Only what the clip lets through is read or written, so a huge request costs no more than the screen.
  const IRect shown = area.intersect(target.clip.bounds());
  if (shown.empty()) return;
  Painter painter(*target.surface, target.clip);
  const bool uses_source = rop3_uses_source(rop);
  const BrushSource brush = brush_source(dc, dc.state.brush, target);
  // Read the whole source first: it may be this very surface.
  std::vector<uint32_t> buffer;
  std::vector<uint8_t> present;
  if (uses_source) {
    buffer.resize(static_cast<size_t>(shown.width()) * shown.height());
    present.resize(buffer.size());
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const size_t i = static_cast<size_t>(y) * shown.width() + x;
        present[i] = source(shown.left - area.left + x, shown.top - area.top + y, buffer[i]);
      }
  }
  painter.for_each_span(shown, [&](uint32_t* row, int x0, int x1, int y) {
    for (int x = x0; x < x1; ++x) {
      uint32_t s = 0, p = 0;
      if (uses_source) {
        const size_t i = static_cast<size_t>(y - shown.top) * shown.width() + (x - shown.left);
        if (!present[i]) continue;
        s = buffer[i];
      }
      if (!brush.null) brush.at(x, y, p);
      row[x] = apply_rop3(rop, p, s, row[x]);
    }
  });
}

// Converts a source pixel between monochrome and colour as the classic blits do.
struct ColourBridge {
  bool source_mono = false, dest_mono = false;
  uint32_t mono_zero = 0, mono_one = 0xFFFFFF;  // colours that black and white source pixels become
  uint32_t source_back = 0xFFFFFF;              // colour pixels equal to it become white in a mono destination
  uint32_t operator()(uint32_t s) const {
    if (source_mono && !dest_mono) return s ? mono_one : mono_zero;
    if (!source_mono && dest_mono) return s == source_back ? 0xFFFFFF : 0;
    return s;
  }
};

bool stretch(HDC hdest, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, DWORD rop) {
  DeviceContext* dest = dc_get(hdest);
  if (!dest) return FALSE;
  DcTarget target;
  if (!dc_target(*dest, target)) return TRUE;
  const uint8_t code = static_cast<uint8_t>(rop >> 16);
  DeviceContext* src = nullptr;
  DcTarget source_target;
  if (rop3_uses_source(code)) {
    src = dc_get(hsrc);
    if (!src || !dc_target(*src, source_target)) return FALSE;
  }
  if (w == 0 || h == 0 || (src && (ws == 0 || hs == 0))) return TRUE;
  // Negative extents mirror the picture; the area itself is always normalised.
  const bool mirror_x = (w < 0) != (ws < 0), mirror_y = (h < 0) != (hs < 0);
  const int dl = dc_x(*dest, std::min(x, x + w)) + target.origin_x, dt = dc_y(*dest, std::min(y, y + h)) + target.origin_y;
  const int aw = std::abs(w), ah = std::abs(h);
  const int sws = std::abs(ws), shs = std::abs(hs);
  int sl = 0, st = 0;
  ColourBridge bridge;
  if (src) {
    sl = dc_x(*src, std::min(xs, xs + ws)) + source_target.origin_x;
    st = dc_y(*src, std::min(ys, ys + hs)) + source_target.origin_y;
    bridge.source_mono = source_target.mono;
    bridge.dest_mono = target.mono;
    bridge.mono_zero = dc_pixel(*dest, dest->state.text_color, target.mono);
    bridge.mono_one = dc_pixel(*dest, dest->state.bk_color, target.mono);
    bridge.source_back = dc_pixel(*src, src->state.bk_color, source_target.mono);
  }
  const Surface* surface = src ? source_target.surface : nullptr;
  const IRect source_bounds = src ? source_target.clip.bounds() : IRect{};
  transfer(*dest, target, {dl, dt, dl + aw, dt + ah}, code, [&](int dx, int dy, uint32_t& pixel) {
    int sx = static_cast<int>(static_cast<long>(dx) * sws / aw), sy = static_cast<int>(static_cast<long>(dy) * shs / ah);
    if (mirror_x) sx = sws - 1 - sx;
    if (mirror_y) sy = shs - 1 - sy;
    sx += sl;
    sy += st;
    if (!source_bounds.contains(sx, sy)) return false;
    pixel = bridge(surface->row(sy)[sx]);
    return true;
  });
  return TRUE;
}

int dib_to_device(HDC hdc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, UINT start, UINT lines,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc) return 0;
  DcTarget target;
  const bool drawable = dc_target(*dc, target);
  DibSource dib;
  if (!dib_source(*dc, info, bits, usage, drawable && target.mono, dib)) return 0;
  if (!drawable || w == 0 || h == 0 || ws == 0 || hs == 0) return static_cast<int>(lines);
  const int first = static_cast<int>(start), count = std::min<int>(static_cast<int>(lines), dib.height);
  const bool mirror_x = (w < 0) != (ws < 0), mirror_y = (h < 0) != (hs < 0);
  const int aw = std::abs(w), ah = std::abs(h), sws = std::abs(ws), shs = std::abs(hs);
  const int dl = dc_x(*dc, std::min(x, x + w)) + target.origin_x, dt = dc_y(*dc, std::min(y, y + h)) + target.origin_y;
  const int sl = std::min(xs, xs + ws);
  // ys counts from the bottom of the DIB: the area's top row is DIB row ys + hs - 1.
  const int s_bottom_row = std::min(ys, ys + hs);
  transfer(*dc, target, {dl, dt, dl + aw, dt + ah}, static_cast<uint8_t>(rop >> 16), [&](int dx, int dy, uint32_t& pixel) {
    int sx = static_cast<int>(static_cast<long>(dx) * sws / aw), sy = static_cast<int>(static_cast<long>(dy) * shs / ah);
    if (mirror_x) sx = sws - 1 - sx;
    if (mirror_y) sy = shs - 1 - sy;
    sx += sl;
    const int row = s_bottom_row + (shs - 1 - sy);  // DIB row from the bottom
    if (sx < 0 || sx >= dib.width || row < first || row >= first + count || row < 0 || row >= dib.height) return false;
    pixel = dib.pixel(sx, row - first);
    return true;
  });
  return count;
}

}  // namespace

extern "C" {

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xs, int ys, DWORD rop) {
  return stretch(dest, x, y, width, height, source, xs, ys, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xs, int ys, int ws, int hs, DWORD rop) {
  return stretch(dest, x, y, width, height, source, xs, ys, ws, hs, rop);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int xs, int ys, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  return dib_to_device(hdc, x, y, width, height, xs, ys, width, height, start, lines, bits, info, usage, SRCCOPY);
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (!info) return 0;
  const LONG rows = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  return dib_to_device(hdc, x, y, width, height, xs, ys, ws, hs, 0, static_cast<UINT>(rows), bits, info, usage, rop);
}

}  // extern "C"
