// Region objects and the clip region of a DC. Region handles hold device coordinates; a selected clip is a copy.
#include <algorithm>

#include "gdi/brush_fill.h"

namespace {

// Creates regions, combines and queries them by handle, and applies them to a DC for filling,
// inverting and clipping. A handle that region_of cannot resolve ends the call before anything
// changes. The functions that narrow the clip start from current_clip, work in device coordinates
// and store the result back in the DC state. The visibility queries ask dc_target for the clip on
// the surface instead, so they shift between logical, device and surface coordinates by the
// window, viewport and origin offsets.
int complexity(const Region& r) { return r.empty() ? NULLREGION : r.is_rect() ? SIMPLEREGION : COMPLEXREGION; }

// The pointer leads into the region object itself, so a write through it changes what the handle
// stands for.
Region* region_of(HRGN h) {
  RegionObject* object = gdi_get<RegionObject>(h);
  return object ? &object->region : nullptr;
}

// Sorts the corners so that a rectangle given backwards still has an area: l = 10, r = 4 becomes
// left 4, right 10.
IRect normalised(int l, int t, int r, int b) { return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}; }

// The current clip of a DC in its device coordinates: the selected clip, else everything the DC can reach.
Region current_clip(DeviceContext& dc) {
  if (dc.state.clip) return *dc.state.clip;
  DcTarget target;
  if (!dc_target(dc, target)) return Region();
  Region r = target.clip;
  // The target clip is in surface coordinates. With origin_x = 100, a clip from 100 to 300 becomes
  // 0 to 200 in the device coordinates that state.clip uses.
  r.offset(-target.origin_x, -target.origin_y);
  return r;
}

}  // namespace

extern "C" {

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return gdi_add({false, 0, RegionObject{Region(normalised(left, top, right, bottom))}});
}

HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : 0; }

void SetRectRgn(HRGN h, int left, int top, int right, int bottom) {
  // Replaces the region in place, so the handle stays valid and keeps its value.
  if (Region* r = region_of(h)) *r = Region(normalised(left, top, right, bottom));
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  Region* d = region_of(dest);
  const Region* ra = region_of(a);
  const Region* rb = region_of(b);
  // RGN_COPY reads only the first source, so the second handle may be invalid in that mode alone.
  if (!d || !ra || mode < RGN_AND || mode > RGN_COPY || (mode != RGN_COPY && !rb)) return ERROR;
  // The order must follow the RGN_ constants, which run from RGN_AND = 1 to RGN_COPY = 5; RGN_DIFF
  // = 4 picks ops[3].
  static const RegionOp ops[] = {RegionOp::And, RegionOp::Or, RegionOp::Xor, RegionOp::Diff, RegionOp::Copy};
  *d = Region::combine(*ra, rb ? *rb : Region(), ops[mode - 1]);
  return complexity(*d);
}

int OffsetRgn(HRGN h, int dx, int dy) {
  Region* r = region_of(h);
  if (!r) return ERROR;
  r->offset(dx, dy);
  return complexity(*r);
}

BOOL RectInRegion(HRGN h, const RECT* rect) {
  const Region* r = region_of(h);
  return r && rect && r->intersects(normalised(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL PtInRegion(HRGN h, int x, int y) {
  const Region* r = region_of(h);
  return r && r->contains(x, y);
}

BOOL EqualRgn(HRGN a, HRGN b) {
  const Region* ra = region_of(a);
  const Region* rb = region_of(b);
  // Two handles that do not resolve compare as unequal, not as equal.
  return ra && rb && *ra == *rb;
}

int GetRgnBox(HRGN h, LPRECT box) {
  const Region* r = region_of(h);
  if (!r || !box) return ERROR;
  *box = r->bounds().to_rect();
  return complexity(*r);
}

BOOL FillRgn(HDC hdc, HRGN h, HBRUSH brush) {
  DeviceContext* dc = dc_get(hdc);
  const Region* region = region_of(h);
  DcTarget target;
  if (!dc || !region) return FALSE;
  // A valid DC with nothing to draw on counts as success, so only bad handles give FALSE.
  if (!dc_target(*dc, target)) return TRUE;
  Painter painter(*target.surface, target.clip);
  const BrushSource source = brush_source(*dc, brush, target);
  for (const IRect& r : region->rects())
    fill_with_brush(painter, {dc_x(*dc, r.left) + target.origin_x, dc_y(*dc, r.top) + target.origin_y,
                              dc_x(*dc, r.right) + target.origin_x, dc_y(*dc, r.bottom) + target.origin_y}, source);
  return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN h) {
  const Region* region = region_of(h);
  if (!region || !dc_get(hdc)) return FALSE;
  // PatBlt maps the coordinates itself, so the boxes go in unmapped. A pixel covered by two boxes
  // would be inverted twice and end up unchanged.
  for (const IRect& r : region->rects()) PatBlt(hdc, r.left, r.top, r.width(), r.height(), DSTINVERT);
  return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN h) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc) return ERROR;
  // A zero handle removes the selected clip, while a nonzero handle that fails to resolve leaves
  // the old clip in place.
  if (!h) {
    dc->state.clip.reset();
    return SIMPLEREGION;
  }
  const Region* r = region_of(h);
  if (!r) return ERROR;
  dc->state.clip = *r;
  return complexity(*r);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc) return ERROR;
  Region clip = current_clip(*dc);
  // The rectangle arrives in logical coordinates and must be mapped first, because the clip it
  // meets is in device coordinates.
  clip.intersect(normalised(dc_x(*dc, left), dc_y(*dc, top), dc_x(*dc, right), dc_y(*dc, bottom)));
  dc->state.clip = clip;
  return complexity(clip);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc) return ERROR;
  Region clip = current_clip(*dc);
  clip.subtract(normalised(dc_x(*dc, left), dc_y(*dc, top), dc_x(*dc, right), dc_y(*dc, bottom)));
  dc->state.clip = clip;
  return complexity(clip);
}

int GetClipBox(HDC hdc, LPRECT box) {
  DeviceContext* dc = dc_get(hdc);
  DcTarget target;
  if (!dc || !box || !dc_target(*dc, target)) return ERROR;
  IRect b = target.clip.bounds().offset(-target.origin_x, -target.origin_y);
  // Goes from device back to logical coordinates, the reverse of the shift in RectVisible: window
  // 10 and viewport 0 turn device 5 into logical 15.
  b = b.offset(dc->state.window_x - dc->state.viewport_x, dc->state.window_y - dc->state.viewport_y);
  *box = b.to_rect();
  return complexity(target.clip);
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DeviceContext* dc = dc_get(hdc);
  DcTarget target;
  if (!dc || !dc_target(*dc, target)) return FALSE;
  return target.clip.contains(dc_x(*dc, x) + target.origin_x, dc_y(*dc, y) + target.origin_y);
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
  DeviceContext* dc = dc_get(hdc);
  DcTarget target;
  if (!dc || !rect || !dc_target(*dc, target)) return FALSE;
  const IRect r = normalised(rect->left, rect->top, rect->right, rect->bottom)
                      .offset(dc->state.viewport_x - dc->state.window_x + target.origin_x,
                              dc->state.viewport_y - dc->state.window_y + target.origin_y);
  return target.clip.intersects(r);
}

}  // extern "C"
