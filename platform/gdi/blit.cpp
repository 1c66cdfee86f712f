// Block transfers between DCs and from device-independent bitmaps, with ternary raster ops and stretching.
// Source and destination may share a surface (scrolling), so the source is read before anything is written.
#include <algorithm>

#include "gdi/blit_source.h"
#include "gdi/brush_fill.h"
#include "gdi/dib_source.h"
#include "gdi/raster_ops.h"

namespace {

constexpr uint8_t kSourceCopy = 0xCC;

// Writes area (surface coordinates) of the destination DC through any raster operation.
void transfer(DeviceContext& dc, DcTarget& target, const IRect& area, uint8_t rop, const BlitSource& source) {
  // Only what the clip lets through is read or written, so a huge request costs no more than the screen.
  const IRect shown = area.intersect(target.clip.bounds());
  if (shown.empty()) return;
  Painter painter(*target.surface, target.clip);
  const bool uses_source = rop3_uses_source(rop);
  const BrushSource brush = brush_source(dc, dc.state.brush, target);
  // The source is read in runs before anything is written; pixels without a source are left alone.
  std::vector<uint32_t> buffer;
  std::vector<uint8_t> row_present;
  int present_left = shown.left, present_right = shown.left;
  if (uses_source) {
    const ColumnPlan plan(source.columns, area.left, shown.left, shown.right);
    present_left = plan.first();
    present_right = plan.end();
    buffer.resize(static_cast<size_t>(shown.width()) * shown.height());
    row_present.assign(shown.height(), 0);
    for (int y = 0; y < shown.height() && present_left < present_right; ++y) {
      const int s = source.rows.source(shown.top - area.top + y);
      if (!source.rows.valid(s)) continue;
      row_present[y] = 1;
      source.read(s, plan.run_from(present_left), present_right - present_left,
                  &buffer[static_cast<size_t>(y) * shown.width() + (present_left - shown.left)]);
    }
  }
  painter.for_each_span(shown, [&](uint32_t* row, int x0, int x1, int y) {
    if (uses_source) {
      if (!row_present[y - shown.top]) return;
      x0 = std::max(x0, present_left);
      x1 = std::min(x1, present_right);
    }
    for (int x = x0; x < x1; ++x) {
      uint32_t s = 0, p = 0;
      if (uses_source) s = buffer[static_cast<size_t>(y - shown.top) * shown.width() + (x - shown.left)];
      if (!brush.null) brush.at(x, y, p);
      row[x] = apply_rop3(rop, p, s, row[x]);
    }
  });
}

// Plain copies take the row-wise path; every other operation the general one.
void blit(DeviceContext& dc, DcTarget& target, const IRect& area, uint8_t rop, const BlitSource& source) {
  if (rop == kSourceCopy)
    copy_rows(target, area, source);
  else
    transfer(dc, target, area, rop, source);
}

// Converts a source pixel between monochrome and colour as the classic blits do.
struct ColourBridge {
  bool source_mono = false, dest_mono = false;
  uint32_t mono_zero = 0, mono_one = 0xFFFFFF;  // colours that black and white source pixels become
  uint32_t source_back = 0xFFFFFF;              // colour pixels equal to it become white in a mono destination
  bool identity() const { return source_mono == dest_mono; }
  uint32_t operator()(uint32_t s) const {
    if (source_mono && !dest_mono) return s ? mono_one : mono_zero;
    if (!source_mono && dest_mono) return s == source_back ? 0xFFFFFF : 0;
    return s;
  }
};

// The source rectangle that a blit of area can read from its source, as far as the source has it.
IRect source_reach(const IRect& shown, const IRect& area, const AxisMap& columns, const AxisMap& rows) {
  if (shown.empty()) return {};
  auto reach = [](const AxisMap& axis, int from, int to) {  // destination offsets from..to-1
    const int a = axis.source(from), b = axis.source(to - 1);
    return std::pair{std::max(std::min(a, b), axis.valid_first), std::min(std::max(a, b) + 1, axis.valid_end)};
  };
  const auto [left, right] = reach(columns, shown.left - area.left, shown.right - area.left);
  const auto [top, bottom] = reach(rows, shown.top - area.top, shown.bottom - area.top);
  return {left, top, right, bottom};
}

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
  const IRect area{dl, dt, dl + std::abs(w), dt + std::abs(h)};
  BlitSource source;
  if (!src) {
    blit(*dest, target, area, code, source);
    return TRUE;
  }
  const IRect bounds = source_target.clip.bounds();
  source.columns = {area.width(), std::abs(ws), dc_x(*src, std::min(xs, xs + ws)) + source_target.origin_x, mirror_x,
                    bounds.left, bounds.right};
  source.rows = {area.height(), std::abs(hs), dc_y(*src, std::min(ys, ys + hs)) + source_target.origin_y, mirror_y,
                 bounds.top, bounds.bottom};
  ColourBridge bridge;
  bridge.source_mono = source_target.mono;
  bridge.dest_mono = target.mono;
  bridge.mono_zero = dc_pixel(*dest, dest->state.text_color, target.mono);
  bridge.mono_one = dc_pixel(*dest, dest->state.bk_color, target.mono);
  bridge.source_back = dc_pixel(*src, src->state.bk_color, source_target.mono);
  // Within one surface the copy would overwrite pixels it has yet to read, so it reads from a copy of them.
  const Surface* pixels = source_target.surface;
  IRect copied{0, 0, pixels->width, pixels->height};
  Surface snapshot;
  if (pixels == target.surface) {
    copied = source_reach(area.intersect(target.clip.bounds()), area, source.columns, source.rows);
    if (copied.empty()) return TRUE;
    snapshot = Surface(copied.width(), copied.height());
    for (int r = copied.top; r < copied.bottom; ++r)
      std::copy_n(pixels->row(r) + copied.left, copied.width(), snapshot.row(r - copied.top));
    pixels = &snapshot;
  }
  source.read = [&](int row, const ColumnRun& columns, int count, uint32_t* out) {
    const uint32_t* in = pixels->row(row - copied.top);
    const int left = copied.left;
    if (bridge.identity() && !columns.map)
      std::copy_n(in + (columns.first - left), count, out);
    else if (bridge.identity())
      read_run(columns, count, out, [in, left](int c) { return in[c - left]; });
    else
      read_run(columns, count, out, [in, left, &bridge](int c) { return bridge(in[c - left]); });
  };
  blit(*dest, target, area, code, source);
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
  const int dl = dc_x(*dc, std::min(x, x + w)) + target.origin_x, dt = dc_y(*dc, std::min(y, y + h)) + target.origin_y;
  const IRect area{dl, dt, dl + std::abs(w), dt + std::abs(h)};
  BlitSource source;
  source.columns = {area.width(), std::abs(ws), std::min(xs, xs + ws), mirror_x, 0, dib.width};
  // ys counts from the bottom of the DIB: the area's top row is DIB row ys + hs - 1, so rows run backwards
  // unless the picture is mirrored. Only the rows handed over exist.
  source.rows = {area.height(), std::abs(hs), std::min(ys, ys + hs), !mirror_y, std::max(first, 0),
                 static_cast<int>(std::min<int64_t>(int64_t{first} + count, dib.height))};
  source.read = [&](int row, const ColumnRun& columns, int n, uint32_t* out) {
    dib.read_row(row - first, columns, n, out);
  };
  blit(*dc, target, area, static_cast<uint8_t>(rop >> 16), source);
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
