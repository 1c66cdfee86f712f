// Position, size, z-order and showing: SetWindowPos and everything built on it, minimise, maximise and restore,
// and the coordinate helpers. Every change repaints what it uncovered and what it now shows.
#include <algorithm>

#include "gdi/screen.h"
#include "user/message_queue.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/window_manager.h"

namespace {

// Moves, sizes, stacks and shows windows. Changes of geometry from SetWindowPos, minimize,
// maximize and restore end in apply_rect, which stores the rectangle, asks the window for its
// client area and reports the change with WM_SIZE and WM_MOVE. Stacking is the order of the
// parent's children list, topmost first. Sent messages can destroy the window, so code that still
// needs the record afterwards looks the handle up again. Window rectangles are relative to the
// parent's client area, and screen_window_rect gives the place on the screen for repainting.
WPARAM size_type(const Window& w) {
  if (w.style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (w.style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

// always_recalc is for changes that may leave the rectangle alone but alter the frame or state:
// the client area is computed again and WM_SIZE goes out even if its size is the same.
void apply_rect(Window& w, const IRect& rect, bool redraw, bool always_recalc) {
  const HWND hwnd = w.handle;
  // Taken before w.rect changes, since this is the area to be uncovered; a hidden window uncovers
  // nothing.
  const IRect before = (w.style & WS_VISIBLE) ? screen_window_rect(w) : IRect{};
  const IRect old_client = w.client;
  if (rect == w.rect && !always_recalc) return;
  w.rect = rect;
  RECT r = rect.to_rect();
  send_to(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  Window* after = window_get(hwnd);
  if (!after) return;
  after->client = IRect::from(r);
  layout_changed();
  if (redraw && visible_chain(*after)) {
    invalidate_screen(before);
    invalidate_screen(screen_window_rect(*after));
    after->frame_dirty = true;
  }
  const IRect c = after->client;
  if (c.width() != old_client.width() || c.height() != old_client.height() || always_recalc)
    send_to(hwnd, WM_SIZE, size_type(*after), MAKELPARAM(c.width(), c.height()));
  if ((after = window_get(hwnd)) && (after->client.left != old_client.left || after->client.top != old_client.top))
    send_to(hwnd, WM_MOVE, 0, MAKELPARAM(after->client.left, after->client.top));
  if (redraw) redraw_frame_and_erase_now(hwnd);
}

IRect parent_client_bounds(const Window& w) {
  const Window* p = window_get(w.parent);
  return p ? IRect{0, 0, p->client.width(), p->client.height()} : IRect{};
}

// Icons line up along the bottom of the parent's client area, left to right, in the first free place.
IRect icon_rect(const Window& w) {
  const IRect area = parent_client_bounds(w);
  const Window* parent = window_get(w.parent);
  for (int slot = 0;; ++slot) {
    const IRect candidate = icon_slot_rect(area, slot);
    bool taken = false;
    for (HWND h : parent->children) {
      const Window* s = window_get(h);
      // The window itself already carries WS_MINIMIZE when minimize asks, so it is skipped. Only
      // an icon exactly on the slot takes it.
      if (s && s != &w && (s->style & WS_MINIMIZE) && s->rect == candidate) taken = true;
    }
    // The bound ends the search; past it icons may share a place.
    if (!taken || slot > 1000) return candidate;
  }
}

void minimize(Window& w) {
  if (w.style & WS_MINIMIZE) return;
  // Saved only from the normal state: a maximised window's rectangle is the large one, and restore
  // must not return to it.
  if (!(w.style & WS_MAXIMIZE)) w.normal_rect = w.rect;
  w.style = (w.style & ~WS_MAXIMIZE) | WS_MINIMIZE;
  apply_rect(w, icon_rect(w), true, true);
}

void maximize(Window& w) {
  if (w.style & WS_MAXIMIZE) return;
  if (!(w.style & WS_MINIMIZE)) w.normal_rect = w.rect;
  w.style = (w.style & ~WS_MINIMIZE) | WS_MAXIMIZE;
  // The frame lies outside the parent's client area so that the caption and client fill it.
  const int edge = frame_layout(w).edge;
  // With a parent client area of 640 by 480 and an edge of 4 this is {-4, -4, 644, 484}, a size of
  // 648 by 488.
  IRect target = parent_client_bounds(w).inflate(edge, edge);
  MINMAXINFO info{};
  info.ptMaxSize = {static_cast<int16_t>(target.width()), static_cast<int16_t>(target.height())};
  info.ptMaxPosition = {static_cast<int16_t>(target.left), static_cast<int16_t>(target.top)};
  info.ptMaxTrackSize = info.ptMaxSize;
  send_to(w.handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  Window* still = window_get(w.handle);
  if (!still) return;
  target = {info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
            info.ptMaxPosition.y + info.ptMaxSize.y};
  apply_rect(*still, target, true, true);
}

// Returns false when the window refuses WM_QUERYOPEN or is gone, and ShowWindow then stops. The
// style is changed only after the question, so a refusal leaves the icon as it was.
bool restore(Window& w) {
  if (!(w.style & (WS_MINIMIZE | WS_MAXIMIZE))) return true;
  const HWND hwnd = w.handle;
  if ((w.style & WS_MINIMIZE) && !send_to(hwnd, WM_QUERYOPEN, 0, 0)) return false;
  Window* still = window_get(hwnd);
  if (!still) return false;
  still->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  apply_rect(*still, still->normal_rect, true, true);
  return true;
}

bool owned_by(HWND h, HWND owner) {
  // Owner chains are short; the bound only guards against a chain that loops.
  for (int depth = 0; depth < 64; ++depth) {
    const Window* w = window_get(h);
    if (!w || !w->owner) return false;
    if (w->owner == owner) return true;
    h = w->owner;
  }
  return false;
}

// Top-level windows going to the top take their owned windows along. Otherwise the handle is taken
// out and put back right below `after`: in A, B, C, moving A after C gives B, C, A.
void reorder(Window& w, HWND after) {
  if (after == HWND_TOP && w.parent == user_state().desktop) {
    raise_with_owned(w.handle);
    return;
  }
  Window* parent = window_get(w.parent);
  if (!parent) return;
  auto& siblings = parent->children;
  const IRect area = screen_window_rect(w);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), w.handle), siblings.end());
  auto position = siblings.begin();
  if (after == HWND_BOTTOM) {
    position = siblings.end();
  } else if (after != HWND_TOP) {
    auto it = std::find(siblings.begin(), siblings.end(), after);
    // An `after` that is no sibling leaves the window on top.
    if (it != siblings.end()) position = it + 1;
  }
  siblings.insert(position, w.handle);
  layout_changed();
  if (w.style & WS_VISIBLE) invalidate_screen(area);
}

}  // namespace

void raise_with_owned(HWND top) {
  auto& tops = window_get(user_state().desktop)->children;
  std::vector<HWND> raised;
  for (HWND h : tops)
    if (owned_by(h, top)) raised.push_back(h);
  raised.push_back(top);
  if (tops.size() >= raised.size() && std::equal(raised.begin(), raised.end(), tops.begin())) return;
  // The partition brings the group to the front in its old order and keeps the rest in theirs; the
  // copy then sets the group's own order. With X, T, D and D owned by T, raised is D, T, the
  // partition gives T, D, X and the copy D, T, X.
  std::stable_partition(tops.begin(), tops.end(),
                        [&](HWND h) { return std::find(raised.begin(), raised.end(), h) != raised.end(); });
  std::copy(raised.begin(), raised.end(), tops.begin());
  layout_changed();
  for (HWND h : raised)
    if (const Window* w = window_get(h); w && (w->style & WS_VISIBLE)) invalidate_screen(screen_window_rect(*w));
}

void fit_to_new_desktop(Window& w, int width, int height) {
  if (w.style & WS_MAXIMIZE) {
    // Maximised again over the new size; where it returns to stays as it was.
    const IRect normal = w.normal_rect;
    // maximize does nothing while the flag is set. Without it, maximize stores the old full-size
    // rectangle in normal_rect, so the saved one is put back afterwards.
    w.style &= ~WS_MAXIMIZE;
    maximize(w);
    if (Window* still = window_get(w.handle)) still->normal_rect = normal;
    return;
  }
  if (w.style & WS_MINIMIZE) return;
  // A normal window stays where it is unless its caption left the screen: then it moves just enough that the
  // user can take hold of the caption again.
  const int caption = std::max(GetSystemMetrics(SM_CYCAPTION), 8);
  const int reach = caption * 2;
  // For a screen 640 wide, a caption of 20 and a window 200 wide, left may run from -160 to 600,
  // so 40 pixels stay in view. The min and max with 0 keep the lower bound from passing the upper
  // one.
  const int x = std::clamp(w.rect.left, std::min(0, reach - w.rect.width()), std::max(0, width - reach));
  const int y = std::clamp(w.rect.top, 0, std::max(0, height - caption));
  if (x != w.rect.left || y != w.rect.top) apply_rect(w, w.rect.offset(x - w.rect.left, y - w.rect.top), true, false);
}

IRect icon_slot_rect(const IRect& area, int slot) {
  const int spacing = GetSystemMetrics(SM_CXICONSPACING), icon = GetSystemMetrics(SM_CXICON);
  // At least one icon per row, or a narrow parent would lead to a division by zero.
  const int per_row = std::max(1, area.width() / spacing);
  const int x = area.left + (slot % per_row) * spacing + (spacing - icon) / 2;
  // The icon sits high enough in its slot that a title of two lines still fits beneath it.
  const HDC hdc = GetDC(0);
  const HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  const int below = icon + 2 + 2 * tm.tmHeight;  // the icon, the gap and two lines of title
  // With a font height of 16 and a spacing of 64, below is 66 and exceeds the spacing by 2, so the
  // first row starts at bottom - 66 and the title ends at the bottom edge.
  const int y = area.bottom - (slot / per_row + 1) * spacing + std::clamp(spacing - below, 0, 8) -
                std::max(0, below - spacing);
  return {x, y, x + icon, y + icon};
}

void frame_changed(Window& w) {
  apply_rect(w, w.rect, true, true);
  // apply_rect marks the frame only when the window can be seen; this also covers a hidden one.
  if (Window* still = window_get(w.handle)) still->frame_dirty = true;
}

void show_internal(Window& w, bool show) {
  if (((w.style & WS_VISIBLE) != 0) == show) return;
  if (show) {
    w.style |= WS_VISIBLE;
    layout_changed();
    if (visible_chain(w)) {
      invalidate_screen(screen_window_rect(w));
      w.frame_dirty = true;
    }
  } else {
    // Both are read while WS_VISIBLE is still set; afterwards the window would no longer count as
    // seen.
    const bool was_seen = visible_chain(w);
    const IRect area = screen_window_rect(w);
    w.style &= ~WS_VISIBLE;
    layout_changed();
    if (was_seen) invalidate_screen(area);
  }
}

extern "C" {

// The result tells whether the window was visible before, not whether the command worked.
BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = window_get(hwnd);
  if (!w) return FALSE;
  const BOOL was_visible = (w->style & WS_VISIBLE) != 0;
  const bool top = is_top_level(*w);
  bool activate = false;
  switch (command) {
    case SW_HIDE:
      if (!was_visible) return FALSE;
      send_to(hwnd, WM_SHOWWINDOW, FALSE, 0);
      if (!(w = window_get(hwnd))) return was_visible;
      show_internal(*w, false);
      if (user_state().active == hwnd) activate_other(hwnd);
      if (user_state().focus && IsChild(hwnd, user_state().focus)) SetFocus(0);
      return was_visible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      minimize(*w);
      activate = command == SW_SHOWMINIMIZED;
      break;
    case SW_SHOWMAXIMIZED:
      maximize(*w);
      activate = true;
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
      if (!restore(*w)) return was_visible;
      activate = command != SW_SHOWNOACTIVATE;
      break;
    case SW_SHOW: activate = true; break;
    case SW_SHOWNA: break;
    default: return was_visible;
  }
  if (!(w = window_get(hwnd))) return was_visible;
  if (!was_visible) {
    send_to(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = window_get(hwnd))) return was_visible;
    show_internal(*w, true);
  }
  if (top && activate && !(w->style & WS_DISABLED)) activate_window(hwnd, WA_ACTIVE);
  // SW_MINIMIZE hands activation on, while SW_SHOWMINIMIZED activates the icon.
  if (top && command == SW_MINIMIZE && user_state().active == hwnd) activate_other(hwnd);
  if (!was_visible) redraw_frame_and_erase_now(hwnd);
  return was_visible;
}

// Works in a fixed order: stacking, hiding, geometry, showing, activation. Hiding before and
// showing after the geometry means the new place is set while the window is out of sight.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = window_get(hwnd);
  if (!w || hwnd == user_state().desktop) return FALSE;
  IRect r = w->rect;
  if (!(flags & SWP_NOMOVE)) r = r.offset(x - r.left, y - r.top);
  if (!(flags & SWP_NOSIZE)) r = {r.left, r.top, r.left + std::max(0, cx), r.top + std::max(0, cy)};
  if (!(flags & SWP_NOZORDER)) reorder(*w, after);
  if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
    show_internal(*w, false);
    if (user_state().active == hwnd) activate_other(hwnd);
  }
  if (!(w = window_get(hwnd))) return TRUE;
  if (!(r == w->rect) || (flags & SWP_FRAMECHANGED)) {
    apply_rect(*w, r, !(flags & SWP_NOREDRAW), (flags & SWP_FRAMECHANGED) != 0);
    if ((w = window_get(hwnd)) && (flags & SWP_FRAMECHANGED)) w->frame_dirty = true;
  }
  if (!(w = window_get(hwnd))) return TRUE;
  if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) show_internal(*w, true);
  if (is_top_level(*w) && !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && (w->style & WS_VISIBLE))
    activate_window(hwnd, WA_ACTIVE);
  return TRUE;
}

void MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  SetWindowPos(hwnd, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void BringWindowToTop(HWND hwnd) {
  Window* w = window_get(hwnd);
  if (!w) return;
  reorder(*w, HWND_TOP);
  if (is_top_level(*w) && (w->style & WS_VISIBLE)) activate_window(hwnd, WA_ACTIVE);
}

void GetClientRect(HWND hwnd, LPRECT rect) {
  const Window* w = window_get(hwnd);
  if (!rect) return;
  *rect = w ? IRect{0, 0, w->client.width(), w->client.height()}.to_rect() : RECT{};
}

void GetWindowRect(HWND hwnd, LPRECT rect) {
  const Window* w = window_get(hwnd);
  if (!rect) return;
  *rect = w ? screen_window_rect(*w).to_rect() : RECT{};
}

void AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) {
  if (!rect) return;
  // Ask the one layout function with a window of a known size, so the answer matches what is drawn.
  Window probe;
  // The answer makes no room for scroll bars, even if the style has them.
  probe.style = style & ~(WS_MINIMIZE | WS_VSCROLL | WS_HSCROLL);
  probe.ex_style = ex_style;
  // With a client of {4, 24, 996, 996} the margins are 4, 24, 4 and 4, so {0, 0, 300, 200} becomes
  // {-4, -24, 304, 204}.
  const FrameLayout f = frame_layout(probe, 1000, 1000);
  int top = f.client.top;
  // The probe has no menu, so the height of a single menu row is added here.
  if (menu) top += GetSystemMetrics(SM_CYMENU);
  rect->left = static_cast<int16_t>(rect->left - f.client.left);
  rect->top = static_cast<int16_t>(rect->top - top);
  rect->right = static_cast<int16_t>(rect->right + (1000 - f.client.right));
  rect->bottom = static_cast<int16_t>(rect->bottom + (1000 - f.client.bottom));
}

void AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { AdjustWindowRectEx(rect, style, menu, 0); }

void ClientToScreen(HWND hwnd, LPPOINT point) {
  const Window* w = window_get(hwnd);
  if (!w || !point) return;
  point->x = static_cast<int16_t>(point->x + client_origin_x(*w));
  point->y = static_cast<int16_t>(point->y + client_origin_y(*w));
}

void ScreenToClient(HWND hwnd, LPPOINT point) {
  const Window* w = window_get(hwnd);
  if (!w || !point) return;
  // Subtracts the same origin that ClientToScreen adds.
  point->x = static_cast<int16_t>(point->x - client_origin_x(*w));
  point->y = static_cast<int16_t>(point->y - client_origin_y(*w));
}

}  // extern "C"
