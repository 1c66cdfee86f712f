// The rectangle helpers of the window manager. Results are clamped to the 16-bit fields of RECT.
#include "gdi/region.h"
#include "winuser.h"

extern "C" {

// Arithmetic runs on IRect values and is narrowed to RECT only when the result is stored, so the
// destination may be one of the sources. A null pointer makes the setters do nothing and the BOOL
// functions answer FALSE; IsRectEmpty is the exception.
void SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (r) *r = IRect{left, top, right, bottom}.to_rect();
}

void SetRectEmpty(LPRECT r) {
  if (r) *r = RECT{};
}

void CopyRect(LPRECT dest, const RECT* source) {
  if (dest && source) *dest = *source;
}

void InflateRect(LPRECT r, int dx, int dy) {
  if (r) *r = IRect::from(*r).inflate(dx, dy).to_rect();
}

void OffsetRect(LPRECT r, int dx, int dy) {
  if (r) *r = IRect::from(*r).offset(dx, dy).to_rect();
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  const IRect r = IRect::from(*a).intersect(IRect::from(*b));
  *dest = r.to_rect();
  // The answer comes from the IRect, before to_rect narrowed it.
  return !r.empty();
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  const IRect r = IRect::from(*a).unite(IRect::from(*b));
  *dest = r.to_rect();
  return !r.empty();
}

// A null rectangle counts as empty, so the answer is TRUE.
BOOL IsRectEmpty(const RECT* r) { return !r || IRect::from(*r).empty(); }

BOOL PtInRect(const RECT* r, POINT p) { return r && IRect::from(*r).contains(p.x, p.y); }

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

}  // extern "C"
