// The window manager's state record, the desktop window, window geometry and visible regions.
// Visible regions are what keeps painting inside its window: every display DC is clipped by one.
#include <algorithm>

#include "backends/backend.h"
#include "gdi/dc_target.h"
#include "gdi/screen.h"
#include "user/system_look.h"
#include "user/window_manager.h"
#include "user/window_record.h"

namespace {

// Builds the window state on first use and works out where a window sits on the screen and which
// part of it may be drawn. The first call of user_state brings up the backend, then makes the
// desktop, the root that the parent links lead to. Rectangles are stored relative to the parent,
// so screen positions come from adding client origins up that chain. layout_changed bumps a
// generation number that the drawing layer can compare to learn that geometry it holds is out of
// date.
LRESULT CALLBACK DesktopWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BACKGROUND));
    FillRect(static_cast<HDC>(wParam), &r, brush);
    DeleteObject(brush);
    return 1;
  }
  if (msg == WM_CLOSE) {  // the OS window was closed
    end_session();
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void make_desktop(UserState& s) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = "#32769";
  cls->proc = DesktopWndProc;
  cls->system = true;
  Window w;
  w.cls = cls;
  w.proc = DesktopWndProc;
  w.style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  const Surface& screen = screen_surface();
  w.rect = w.client = {0, 0, screen.width, screen.height};
  w.erase_pending = true;
  w.update = Region(IRect{0, 0, screen.width, screen.height});
  s.desktop = s.windows.insert(std::move(w));
  // The handle is known only after insert, and w has been moved from by then, so it is written
  // into the stored record.
  s.windows.find(s.desktop)->handle = s.desktop;
}

}  // namespace

UserState& user_state() {
  // Allocated once and never deleted, so lookups still work while static objects are destroyed at
  // exit. make_desktop gets the record as an argument because calling user_state() here would
  // re-enter this initialiser.
  static UserState* state = [] {
    backend();  // sizes the screen before the desktop takes its size
    auto* s = new UserState;
    make_desktop(*s);
    return s;
  }();
  return *state;
}

Window* window_get(HWND hwnd) { return user_state().windows.find(hwnd); }

void user_screen_resized(int width, int height) {
  Window* desktop = window_get(user_state().desktop);
  desktop->rect = desktop->client = {0, 0, width, height};
  layout_changed();
  InvalidateRect(0, nullptr, TRUE);
  // A copy of the handles, each looked up again, so the loop holds even if fitting a window
  // changes the child list.
  const std::vector<HWND> tops = desktop->children;
  for (HWND h : tops)
    if (Window* w = window_get(h)) fit_to_new_desktop(*w, width, height);
}

void layout_changed() { ++user_state().layout_generation; }

int client_origin_x(const Window& w) {
  const Window* p = window_get(w.parent);
  // The recursion ends at the desktop, whose parent is 0. A child client at left 10 inside a
  // top-level client at left 100 gives 10 + 100 + 0 = 110.
  return w.client.left + (p ? client_origin_x(*p) : 0);
}

int client_origin_y(const Window& w) {
  const Window* p = window_get(w.parent);
  return w.client.top + (p ? client_origin_y(*p) : 0);
}

IRect screen_window_rect(const Window& w) {
  const Window* p = window_get(w.parent);
  return p ? w.rect.offset(client_origin_x(*p), client_origin_y(*p)) : w.rect;
}

IRect screen_client_rect(const Window& w) {
  const Window* p = window_get(w.parent);
  return p ? w.client.offset(client_origin_x(*p), client_origin_y(*p)) : w.client;
}

bool is_top_level(const Window& w) { return w.parent == user_state().desktop && w.handle != user_state().desktop; }

bool visible_chain(const Window& w) {
  for (const Window* p = &w; p; p = window_get(p->parent))
    if (!(p->style & WS_VISIBLE)) return false;
  return true;
}

HWND top_level_of(HWND hwnd) {
  Window* w = window_get(hwnd);
  while (w && w->parent && w->parent != user_state().desktop) w = window_get(w->parent);
  return w && w->handle != user_state().desktop ? w->handle : 0;
}

Region visible_region(const Window& w, bool client_only) {
  if (!visible_chain(w)) return Region();
  Region region(client_only ? screen_client_rect(w) : screen_window_rect(w));
  for (const Window* p = window_get(w.parent); p; p = window_get(p->parent)) region.intersect(screen_client_rect(*p));
  // Siblings are checked at each level up to the desktop, because a window lying above an ancestor
  // covers that ancestor's descendants too.
  for (const Window* a = &w; a && a->parent; a = window_get(a->parent)) {
    // A child without WS_CLIPSIBLINGS may draw over overlapping siblings; a top-level window is
    // clipped whatever its style says.
    if (!(is_top_level(*a) || (a->style & WS_CLIPSIBLINGS))) continue;
    const Window* parent = window_get(a->parent);
    for (HWND sibling : parent->children) {
      // The list runs topmost first, so reaching the window itself ends the part above it. With
      // children A, B, C, window B loses A's rectangle but not C's.
      if (sibling == a->handle) break;
      const Window* s = window_get(sibling);
      if (s && (s->style & WS_VISIBLE)) region.subtract(screen_window_rect(*s));
    }
  }
  if (client_only && (w.style & WS_CLIPCHILDREN))
    for (HWND child : w.children) {
      const Window* c = window_get(child);
      if (c && (c->style & WS_VISIBLE)) region.subtract(screen_window_rect(*c));
    }
  return region;
}

static void collect(HWND hwnd, std::vector<HWND>& out) {
  out.push_back(hwnd);
  if (const Window* w = window_get(hwnd))
    for (HWND child : w->children) collect(child, out);
}

std::vector<HWND> windows_in_paint_order() {
  std::vector<HWND> out;
  collect(user_state().desktop, out);
  return out;
}

// ---- The drawing layer's questions ---------------------------------------------------------

bool user_dc_geometry(HWND hwnd, DcArea area, int& origin_x, int& origin_y, Region& visible) {
  const Window* w = window_get(hwnd);
  if (!w) return false;
  const IRect r = area == DcArea::Client ? screen_client_rect(*w) : screen_window_rect(*w);
  origin_x = r.left;
  origin_y = r.top;
  visible = visible_region(*w, area == DcArea::Client);
  return true;
}

unsigned user_layout_generation() { return user_state().layout_generation; }
