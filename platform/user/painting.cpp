// Update regions, paint messages and the painting API: BeginPaint/EndPaint, GetDC, InvalidateRect and friends,
// ScrollDC and ScrollWindow. A paint message exists only while an update region does, and only when asked for.
#include "user/painting.h"

#include <algorithm>

#include "backends/presenting.h"
#include "gdi/dc_target.h"
#include "user/message_queue.h"

namespace {

// Keeps for each window an update region in client coordinates, an erase_pending flag and a
// frame_dirty flag, and turns them into messages on demand. Invalidation and scrolling add to this
// state; paint_take and UpdateWindow report it without clearing the region, and BeginPaint or the
// Validate calls clear it. Drawing goes through display DCs created per request and destroyed by
// ReleaseDC, which also asks for the result to be presented. Handlers may destroy windows, so
// records are looked up again after a send.
IRect client_bounds(const Window& w) { return {0, 0, w.client.width(), w.client.height()}; }

// Gives a pointer into the GDI object, which keeps ownership, or null if the handle is no region.
// InvalidateRgn and ValidateRgn take null to mean the whole client area.
Region* region_of(HRGN h) {
  RegionObject* object = gdi_get<RegionObject>(h);
  return object ? &object->region : nullptr;
}

// Erases ahead of painting: the DC is clipped to the update region, which stays in place so that a
// paint message still follows. The flag is cleared before the send, so a nested call doesn't erase
// again, and w is not touched afterwards because the handler may destroy the window.
void send_erase(Window& w) {
  HDC hdc = dc_create(DcKind::Display, w.handle, DcArea::Client);
  if (DeviceContext* dc = dc_get(hdc)) dc->paint_clip = w.update;
  w.erase_pending = false;
  send_to(w.handle, (w.style & WS_MINIMIZE) ? WM_ICONERASEBKGND : WM_ERASEBKGND, hdc, 0);
  dc_destroy(hdc);
}

}  // namespace

void invalidate_client(Window& w, Region area, bool erase) {
  area.intersect(client_bounds(w));
  if (area.empty()) return;
  w.update.unite(area);
  // A pending erase survives a later invalidation that asks for none, because one flag serves the
  // whole united region.
  w.erase_pending = w.erase_pending || erase;
  if (w.style & WS_CLIPCHILDREN) return;
  for (HWND h : w.children) {
    Window* c = window_get(h);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    // A child's rect and client are both in the parent's client coordinates, so they can be
    // compared with area directly.
    Region part = area.intersected(c->rect);
    if (part.empty()) continue;
    // Whatever falls outside the child's client area lies on its frame. For a child with rect
    // 30..100 and client 34..96 on both axes, an area of 0..50 gives part 30..50: the frame is
    // marked, and after the shift by -34 the range -4..16 is clipped to 0..16 by the recursive
    // call.
    if (!Region::combine(part, Region(c->client), RegionOp::Diff).empty()) c->frame_dirty = true;
    part.offset(-c->client.left, -c->client.top);
    invalidate_client(*c, part, erase);
  }
}

void invalidate_screen(const IRect& area) {
  for (HWND h : windows_in_paint_order()) {
    Window* w = window_get(h);
    if (!w || !visible_chain(*w)) continue;
    // Each window is given just the piece of the area where it shows, so unlike invalidate_client
    // this needs no descent into children.
    Region seen = visible_region(*w, false).intersected(area);
    if (seen.empty()) continue;
    const IRect client = screen_client_rect(*w);
    Region client_part = seen.intersected(client);
    if (!Region::combine(seen, Region(client), RegionOp::Diff).empty()) w->frame_dirty = true;
    client_part.offset(-client.left, -client.top);
    if (!client_part.empty()) {
      w->update.unite(client_part);
      w->erase_pending = true;
    }
  }
}

void redraw_frame_and_erase_now(HWND hwnd) {
  Window* w = window_get(hwnd);
  if (!w || !visible_chain(*w)) return;
  if (w->frame_dirty) {
    // Cleared before the send, so that damage to the frame during the handler sets it again and
    // isn't lost.
    w->frame_dirty = false;
    send_to(hwnd, WM_NCPAINT, 1, 0);
    if (!(w = window_get(hwnd))) return;
  }
  if (w->erase_pending && !w->update.empty()) send_erase(*w);
}

bool paint_take(MSG& msg, HWND hwnd, UINT first, UINT last) {
  // Two zeros mean no filter; otherwise the range has to take in one of the two paint messages.
  if ((first || last) && !(first <= WM_PAINT && last >= WM_PAINT) && !(first <= WM_PAINTICON && last >= WM_PAINTICON))
    return false;
  for (HWND h : windows_in_paint_order()) {
    if (hwnd && h != hwnd) continue;
    Window* w = window_get(h);
    if (!w || !visible_chain(*w)) continue;
    // With nothing to paint in the client area no paint message would carry the frame along, so
    // the frame is drawn here and the search goes on. If both are due, BeginPaint draws the frame.
    if (w->frame_dirty && w->update.empty()) {
      w->frame_dirty = false;
      send_to(h, WM_NCPAINT, 1, 0);
      continue;
    }
    if (w->update.empty()) continue;
    // A minimised window whose class has an icon gets WM_PAINTICON (the default draws the icon, a program may
    // draw over it); without a class icon it gets WM_PAINT and draws its icon itself.
    const bool icon_message = (w->style & WS_MINIMIZE) && w->cls && w->cls->icon;
    // The message is made up on the spot and the update region is left alone, so the window is
    // reported again until something empties that region.
    msg = MSG{h, static_cast<UINT>(icon_message ? WM_PAINTICON : WM_PAINT), 0, 0, tick_now(), {}};
    return true;
  }
  return false;
}

extern "C" {

HDC GetDC(HWND hwnd) {
  if (!hwnd) return dc_create(DcKind::Display, 0, DcArea::Screen);
  return window_get(hwnd) ? dc_create(DcKind::Display, hwnd, DcArea::Client) : 0;
}

HDC GetWindowDC(HWND hwnd) {
  if (!hwnd) return dc_create(DcKind::Display, 0, DcArea::Screen);
  return window_get(hwnd) ? dc_create(DcKind::Display, hwnd, DcArea::Window) : 0;
}

int ReleaseDC(HWND, HDC hdc) {
  const DeviceContext* dc = dc_get(hdc);
  // Refuses DCs of another kind, so a memory DC passed here by mistake is not destroyed.
  if (!dc || dc->kind != DcKind::Display) return 0;
  dc_destroy(hdc);
  // What was drawn shows now, as it did on the classic system; EndPaint comes through here too.
  present_changes(PresentWhen::Soon);
  return 1;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  Window* w = window_get(hwnd);
  if (!w || !ps) return 0;
  if (w->frame_dirty) {
    w->frame_dirty = false;
    send_to(hwnd, WM_NCPAINT, 1, 0);
    if (!(w = window_get(hwnd))) return 0;
  }
  const Region area = w->update.intersected(client_bounds(*w));
  const bool erase = w->erase_pending;
  // The region and flag are taken over and cleared before the erase message goes out. An
  // invalidation made while erasing or painting therefore starts a new update region and leads to
  // another paint.
  w->update.clear();
  w->erase_pending = false;
  const HDC hdc = dc_create(DcKind::Display, hwnd, DcArea::Client);
  // Drawing is held to the area that was due at this moment, although the window's own update
  // region is now empty.
  if (DeviceContext* dc = dc_get(hdc)) dc->paint_clip = area;
  *ps = {};
  ps->hdc = hdc;
  ps->rcPaint = area.bounds().to_rect();
  // fErase asks the program to erase only when an erase was due and no WM_ERASEBKGND handler did it.
  ps->fErase = erase && send_to(hwnd, (w->style & WS_MINIMIZE) ? WM_ICONERASEBKGND : WM_ERASEBKGND, hdc, 0) == 0;
  return hdc;
}

// There is nothing to validate here, since BeginPaint has already emptied the update region.
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps) ReleaseDC(hwnd, ps->hdc);
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    // Without a window the whole 16-bit coordinate range is invalidated. The erase argument plays
    // no part, as invalidate_screen requests erasing itself.
    invalidate_screen(IRect{-32768, -32768, 32767, 32767});
    return;
  }
  Window* w = window_get(hwnd);
  if (!w) return;
  invalidate_client(*w, Region(rect ? IRect::from(*rect) : client_bounds(*w)), erase != 0);
}

void InvalidateRgn(HWND hwnd, HRGN hrgn, BOOL erase) {
  Window* w = window_get(hwnd);
  if (!w) return;
  const Region* r = region_of(hrgn);
  invalidate_client(*w, r ? *r : Region(client_bounds(*w)), erase != 0);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = window_get(hwnd);
  if (!w) return;
  if (rect) w->update.subtract(IRect::from(*rect));
  else w->update.clear();
  // With no area left the erase request lapses too; otherwise a later invalidation without erase
  // would still wipe the background.
  if (w->update.empty()) w->erase_pending = false;
}

void ValidateRgn(HWND hwnd, HRGN hrgn) {
  Window* w = window_get(hwnd);
  if (!w) return;
  if (const Region* r = region_of(hrgn)) w->update.subtract(*r);
  else w->update.clear();
  if (w->update.empty()) w->erase_pending = false;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  Window* w = window_get(hwnd);
  if (!w) return FALSE;
  // The area is copied before any erase is sent, so the result doesn't depend on what the handler
  // does to the window. The update region itself is left in place.
  const Region area = w->update.intersected(client_bounds(*w));
  if (rect) *rect = area.bounds().to_rect();
  if (erase && w->erase_pending && !area.empty()) send_erase(*w);
  return !area.empty();
}

int GetUpdateRgn(HWND hwnd, HRGN hrgn, BOOL erase) {
  Window* w = window_get(hwnd);
  Region* out = region_of(hrgn);
  if (!w || !out) return ERROR;
  *out = w->update.intersected(client_bounds(*w));
  if (erase && w->erase_pending && !out->empty()) send_erase(*w);
  return out->empty() ? NULLREGION : out->is_rect() ? SIMPLEREGION : COMPLEXREGION;
}

void UpdateWindow(HWND hwnd) {
  Window* w = window_get(hwnd);
  if (!w || !visible_chain(*w)) return;
  // Sends straight to the window instead of waiting for paint_take, but follows the same split: a
  // frame without client damage gets WM_NCPAINT alone, anything else a paint message.
  if (w->frame_dirty && w->update.empty()) {
    w->frame_dirty = false;
    send_to(hwnd, WM_NCPAINT, 1, 0);
    return;
  }
  if (!w->update.empty()) {
    const bool icon_message = (w->style & WS_MINIMIZE) && w->cls && w->cls->icon;
    send_to(hwnd, icon_message ? WM_PAINTICON : WM_PAINT, 0, 0);
  }
}

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN hrgn_update, LPRECT update_rect) {
  DeviceContext* dc = dc_get(hdc);
  DcTarget target;
  if (!dc) return FALSE;
  // A DC with no surface to draw on counts as success with nothing uncovered.
  if (!dc_target(*dc, target)) {
    if (update_rect) *update_rect = RECT{};
    return TRUE;
  }
  auto to_surface = [&](const RECT& r) {
    return IRect{dc_x(*dc, r.left), dc_y(*dc, r.top), dc_x(*dc, r.right), dc_y(*dc, r.bottom)}.offset(target.origin_x,
                                                                                                       target.origin_y);
  };
  const Region& visible = target.clip;
  // From here on everything is in surface coordinates; a missing rectangle stands for the bounds
  // of the visible region.
  const IRect s = scroll ? to_surface(*scroll) : visible.bounds();
  const IRect c = clip ? to_surface(*clip) : visible.bounds();
  Region source = visible.intersected(s);
  // The destination starts as the visible source moved along, so hidden pixels are not copied into
  // view; it is then cut to the clip and to what is visible.
  Region dest = source;
  dest.offset(dx, dy);
  dest.intersect(c);
  dest.intersect(visible);
  // Copy through a buffer: source and destination overlap on the one surface.
  const IRect from = dest.bounds().offset(-dx, -dy);
  std::vector<uint32_t> buffer(static_cast<size_t>(std::max(0, from.width())) * std::max(0, from.height()));
  Surface& surface = *target.surface;
  for (int y = 0; y < from.height(); ++y)
    for (int x = 0; x < from.width(); ++x) {
      const int sx = from.left + x, sy = from.top + y;
      // Source pixels beyond the surface are skipped and stay 0 in the buffer, which avoids
      // reading outside the rows.
      if (sx >= 0 && sy >= 0 && sx < surface.width && sy < surface.height)
        buffer[static_cast<size_t>(y) * from.width() + x] = surface.row(sy)[sx];
    }
  {
    Painter painter(surface, dest);
    painter.for_each_span(dest.bounds(), [&](uint32_t* row, int x0, int x1, int y) {
      for (int x = x0; x < x1; ++x)
        row[x] = buffer[static_cast<size_t>(y - dy - from.top) * from.width() + (x - dx - from.left)];
    });
  }
  // Uncovered is the visible, clipped scroll area that received no copied pixels. With a height of
  // 100 and dy = -10, the source 0..100 lands on 0..90 and leaves 90..100 to repaint; places whose
  // source was hidden are included too.
  Region uncovered = visible.intersected(s).intersected(c);
  uncovered.subtract(dest);
  // Back to the DC's logical coordinates.
  uncovered.offset(-target.origin_x + dc->state.window_x - dc->state.viewport_x,
                   -target.origin_y + dc->state.window_y - dc->state.viewport_y);
  if (Region* out = region_of(hrgn_update)) *out = uncovered;
  if (update_rect) *update_rect = uncovered.bounds().to_rect();
  return TRUE;
}

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  Window* w = window_get(hwnd);
  if (!w) return;
  const IRect area = scroll ? IRect::from(*scroll) : client_bounds(*w);
  const IRect limit = (clip ? IRect::from(*clip) : client_bounds(*w)).intersect(client_bounds(*w));
  const HDC hdc = GetDC(hwnd);
  // An empty region made to be filled: ScrollDC writes its result into an existing region object,
  // and this function deletes it after use.
  const HRGN uncovered = CreateRectRgn(0, 0, 0, 0);
  ScrollDC(hdc, dx, dy, scroll, clip, uncovered, nullptr);
  ReleaseDC(hwnd, hdc);
  // What waited to be painted moves with the pixels.
  Region moved = w->update.intersected(area);
  w->update.subtract(area);
  moved.offset(dx, dy);
  w->update.unite(moved.intersected(limit));
  invalidate_client(*w, *region_of(uncovered), true);
  DeleteObject(uncovered);
  // Children move along only when the whole client area scrolls; with a given rectangle they keep
  // their places.
  if (!scroll) {
    for (HWND h : w->children)
      if (Window* c = window_get(h)) {
        // Taken before the child moves, since both its old and its new place on the screen have to
        // be invalidated.
        const IRect before = screen_window_rect(*c);
        c->rect = c->rect.offset(dx, dy);
        c->client = c->client.offset(dx, dy);
        layout_changed();
        invalidate_screen(before);
        invalidate_screen(screen_window_rect(*c));
      }
  }
}

BOOL LockWindowUpdate(HWND) { return TRUE; }

}  // extern "C"
