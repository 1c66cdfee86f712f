// Creating and destroying windows, the window tree and z-order, window words, text and state queries.
// Creation and destruction send the classic message sequences in the classic order; programs depend on both.
#include <algorithm>
#include <cstring>

#include "gdi/screen.h"
#include "user/menu_system.h"
#include "user/message_queue.h"
#include "user/painting.h"
#include "user/window_classes.h"
#include "user/window_manager.h"

namespace {

// Creates, links, queries and tears down the windows of the tree, reaching each record by handle
// through window_get. CreateWindowEx links the record into its parent before the first message
// goes out, then fetches it again between steps, because a window procedure may destroy the window
// while handling a message. DestroyWindow first settles visibility, capture, activation and focus,
// then runs send_destroy over the subtree and free_window after it. A table of procedure tokens
// lets a window procedure travel through a LONG: GetWindowLong hands tokens out, and SetWindowLong
// and CallWindowProc turn them back.
std::vector<WNDPROC>& procedure_tokens() {
  static std::vector<WNDPROC> procs;
  return procs;
}

constexpr LONG kTokenBase = 0x57000000;

// A procedure keeps its token for the life of the program, since it is searched for before it is
// added and entries are not removed. The first one stored gets kTokenBase, the second kTokenBase +
// 1.
LONG token_for(WNDPROC proc) {
  auto& procs = procedure_tokens();
  auto it = std::find(procs.begin(), procs.end(), proc);
  if (it == procs.end()) it = procs.insert(procs.end(), proc);
  return kTokenBase + static_cast<LONG>(it - procs.begin());
}

// A value outside the table gives null, which is how SetWindowLong and CallWindowProc tell a token
// from anything else.
WNDPROC proc_for(LONG token) {
  const auto& procs = procedure_tokens();
  const LONG index = token - kTokenBase;
  return (index >= 0 && index < static_cast<LONG>(procs.size())) ? procs[index] : nullptr;
}

// The notice climbs from parent to parent for as long as each one is itself a child without
// WS_EX_NOPARENTNOTIFY, and it stops short of the desktop. Each receiver gets the handle and id of
// the window where it started, not of the level below.
void notify_parents(const Window& child, UINT event) {
  if (!(child.style & WS_CHILD) || (child.ex_style & WS_EX_NOPARENTNOTIFY)) return;
  for (HWND p = child.parent; p && p != user_state().desktop;) {
    const Window* parent = window_get(p);
    if (!parent) break;
    send_to(p, WM_PARENTNOTIFY, event, MAKELPARAM(child.handle, child.id));
    if (!(parent->style & WS_CHILD) || (parent->ex_style & WS_EX_NOPARENTNOTIFY)) break;
    p = parent->parent;
  }
}

void send_destroy(HWND hwnd) {
  send_to(hwnd, WM_DESTROY, 0, 0);
  // Looked up after the send, as the handler may have destroyed the window or changed its
  // children.
  const Window* w = window_get(hwnd);
  if (!w) return;
  const std::vector<HWND> children = w->children;
  for (HWND c : children)
    if (Window* child = window_get(c)) {
      // Marked before its own WM_DESTROY goes out, so a DestroyWindow call from the child's
      // handler returns FALSE and does not start a second teardown.
      child->destroying = true;
      send_destroy(c);
    }
}

void free_window(HWND hwnd) {
  Window* w = window_get(hwnd);
  if (!w) return;
  // A copy, because freeing a child erases it from this very list. Children go before their parent
  // here, the reverse of send_destroy, so WM_NCDESTROY reaches the innermost windows first.
  const std::vector<HWND> children = w->children;
  for (HWND c : children) free_window(c);
  send_to(hwnd, WM_NCDESTROY, 0, 0);
  if (Window* still = window_get(hwnd)) menu_window_destroyed(*still);
  UserState& s = user_state();
  if (s.focus == hwnd) s.focus = 0;
  if (s.capture == hwnd) s.capture = 0;
  if (s.active == hwnd) s.active = 0;
  queue_forget_window(hwnd);
  if (Window* parent = window_get(w->parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
  }
  --w->cls->windows;
  s.windows.erase(hwnd);
}

// A window counts as part of its own subtree. The climb follows parent, not owner, so owned
// windows lie outside.
bool in_subtree(HWND root, HWND h) {
  for (Window* w = window_get(h); w; w = window_get(w->parent))
    if (w->handle == root) return true;
  return false;
}

void default_position(Window& w, int& x, int& y, int& cx, int& cy) {
  const Surface& screen = screen_surface();
  if (x == CW_USEDEFAULT) {
    // Cascade new windows from the top-left, one caption lower and further right each time.
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // The counter is shared by all windows and wraps after eight. If the step were 24, the first
    // window would land at 0, the second at 24, the eighth at 168 and the ninth at 0 again. The
    // caller's y is replaced along with x.
    const int n = user_state().cascade_step++ % 8;
    x = y = n * step;
  }
  // The width alone decides, and the height passed in is then overwritten too. A 640 by 480 screen
  // gives 480 by 360.
  if (cx == CW_USEDEFAULT) {
    cx = screen.width * 3 / 4;
    cy = screen.height * 3 / 4;
  }
  (void)w;
}

}  // namespace

extern "C" {

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  UserState& s = user_state();
  auto cls = find_class(class_name);
  if (!cls) return 0;
  if ((style & WS_CHILD) && !window_get(parent)) return 0;
  Window w;
  w.cls = cls;
  w.proc = cls->proc;
  // These bits are held back so that the window stays hidden through its creation messages; the
  // ShowWindow calls at the end apply them from the original style argument.
  w.style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  if (!(style & (WS_CHILD | WS_POPUP))) w.style |= WS_CAPTION | WS_CLIPSIBLINGS;  // overlapped windows always are
  w.ex_style = ex_style;
  w.parent = (style & WS_CHILD) ? parent : s.desktop;
  // For a window that is not a child, the parent argument names an owner. It is raised to its
  // top-level window, so passing a control makes the window around that control the owner.
  w.owner = (style & WS_CHILD) ? 0 : top_level_of(parent);
  w.id = menu;
  // An overlapped window created without a menu gets the menu its class names.
  if (!(style & WS_CHILD) && !menu) w.id = load_class_menu(*cls);
  w.instance = instance;
  w.extra.assign(static_cast<size_t>(cls->window_extra), 0);
  if (style & WS_CHILD) {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (cx == CW_USEDEFAULT) cx = cy = 0;
  } else {
    default_position(w, x, y, cx, cy);
  }
  // A negative size becomes zero, so right and bottom never fall before left and top.
  w.rect = {x, y, x + std::max(0, cx), y + std::max(0, cy)};
  const HWND hwnd = s.windows.insert(std::move(w));
  if (!hwnd) return 0;
  Window* made = window_get(hwnd);
  made->handle = hwnd;
  // Taken back in free_window, which the failure paths below reach as well.
  ++cls->windows;
  auto& siblings = window_get(made->parent)->children;
  // The front of the list is the top of the z-order, so a new window starts above its siblings.
  siblings.insert(siblings.begin(), hwnd);

  if ((style & WS_THICKFRAME) || !(style & WS_CHILD)) {
    MINMAXINFO info{};
    info.ptMaxSize = {static_cast<int16_t>(screen_surface().width), static_cast<int16_t>(screen_surface().height)};
    info.ptMinTrackSize = {static_cast<int16_t>(GetSystemMetrics(SM_CXMINTRACK)),
                           static_cast<int16_t>(GetSystemMetrics(SM_CYMINTRACK))};
    info.ptMaxTrackSize = info.ptMaxSize;
    send_to(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  }
  // Carries the style as the caller asked for it, held-back bits included, but the position and
  // size after defaults were resolved. It lives on this stack, so a handler may use the pointer
  // only during WM_NCCREATE and WM_CREATE.
  CREATESTRUCT cs{param, instance, menu, parent, static_cast<int16_t>(cy), static_cast<int16_t>(cx),
                  static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<LONG>(style), window_name,
                  class_name, ex_style};
  // A refusal at this stage goes straight to free_window, so the window gets WM_NCDESTROY without
  // a WM_DESTROY. Failing WM_CREATE takes the full DestroyWindow path instead.
  if (!send_to(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    free_window(hwnd);
    return 0;
  }
  if (!(made = window_get(hwnd))) return 0;
  RECT r = made->rect.to_rect();
  // r goes in as the window rectangle and comes back as the client rectangle, both in the parent's
  // client coordinates. WM_SIZE and WM_MOVE below depend on this result, so it has to come first.
  send_to(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  if (!(made = window_get(hwnd))) return 0;
  made->client = IRect::from(r);
  layout_changed();
  if (send_to(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (!(made = window_get(hwnd))) return 0;
  send_to(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(made->client.width(), made->client.height()));
  if (!(made = window_get(hwnd))) return 0;
  send_to(hwnd, WM_MOVE, 0, MAKELPARAM(made->client.left, made->client.top));
  if (!(made = window_get(hwnd))) return 0;
  notify_parents(*made, WM_CREATE);
  if (!window_get(hwnd)) return 0;
  if (style & WS_MINIMIZE) ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINNOACTIVE : SW_MINIMIZE);
  else if (style & WS_MAXIMIZE) ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMAXIMIZED : SW_MAXIMIZE);
  if (window_get(hwnd) && (style & WS_VISIBLE)) ShowWindow(hwnd, SW_SHOW);
  // Showing can run handlers that destroy the window, so the handle is returned only if it still
  // resolves.
  return window_get(hwnd) ? hwnd : 0;
}

HWND CreateWindow(LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int cx, int cy, HWND parent,
                  HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, class_name, window_name, style, x, y, cx, cy, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
  UserState& s = user_state();
  Window* w = window_get(hwnd);
  // The desktop is refused, and so is a window already being torn down, which keeps handlers from
  // re-entering the sequence below.
  if (!w || hwnd == s.desktop || w->destroying) return FALSE;
  // Owned windows go first, as the classic system destroys them with their owner.
  std::vector<HWND> owned;
  // Handles are gathered first and destroyed afterwards, because each DestroyWindow edits the list
  // being scanned.
  for (HWND h : window_get(s.desktop)->children)
    if (const Window* o = window_get(h); o && o->owner == hwnd) owned.push_back(h);
  for (HWND h : owned) DestroyWindow(h);
  // A handler run for an owned window may have destroyed this one already, which still counts as
  // success.
  if (!(w = window_get(hwnd))) return TRUE;
  w->destroying = true;
  if (w->style & WS_VISIBLE) show_internal(*w, false);
  if (s.capture && in_subtree(hwnd, s.capture)) s.capture = 0;
  if (s.active == hwnd) activate_other(hwnd);
  // Focus leaves the subtree while its windows still exist. A dying child passes it to its parent;
  // a top-level window leaves no window focused.
  if (s.focus && in_subtree(hwnd, s.focus)) {
    const HWND parent = (w->style & WS_CHILD) ? w->parent : 0;
    SetFocus(parent && parent != s.desktop && !in_subtree(hwnd, parent) ? parent : 0);
  }
  if (!(w = window_get(hwnd))) return TRUE;
  notify_parents(*w, WM_DESTROY);
  // Two passes: the whole subtree hears WM_DESTROY while its records are still in the table, and
  // only then are they removed.
  send_destroy(hwnd);
  free_window(hwnd);
  layout_changed();
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return window_get(hwnd) != nullptr; }

BOOL IsChild(HWND parent, HWND hwnd) {
  const Window* w = window_get(hwnd);
  // The climb ends at the first window without WS_CHILD, so a top-level window is not reported as
  // a child of the desktop although it is linked there.
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = window_get(w->parent);
  }
  return FALSE;
}

HWND GetParent(HWND hwnd) {
  const Window* w = window_get(hwnd);
  if (!w) return 0;
  // A top-level window reports its owner, not the desktop that its parent field holds.
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND parent) {
  Window* w = window_get(child);
  UserState& s = user_state();
  if (!parent) parent = s.desktop;
  Window* p = window_get(parent);
  // Refusing a parent from the child's own subtree keeps the tree free of cycles, without which
  // the climbs through parent would not end. It also rules out moving the desktop, as every linked
  // window lies under it.
  if (!w || !p || in_subtree(child, parent)) return 0;
  const HWND previous = w->parent;
  // Taken before relinking, because the same stored rectangle means another place under the new
  // parent. A left of 10 is screen 110 under a client origin of 100, but 60 under one of 50.
  const IRect before = screen_window_rect(*w);
  auto& old_siblings = window_get(previous)->children;
  old_siblings.erase(std::remove(old_siblings.begin(), old_siblings.end(), child), old_siblings.end());
  p->children.insert(p->children.begin(), child);
  w->parent = parent;
  layout_changed();
  if (w->style & WS_VISIBLE) {
    invalidate_screen(before);
    invalidate_screen(screen_window_rect(*w));
  }
  // A former top-level window yields 0, the same value as a failure, so callers cannot tell the
  // two apart by the result.
  return previous == s.desktop ? 0 : previous;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  const Window* w = window_get(hwnd);
  if (!w) return 0;
  // Child and owner are answered before the parent is looked up, so they also work for the
  // desktop, which has no parent.
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  const Window* parent = window_get(w->parent);
  if (!parent) return 0;
  const auto& siblings = parent->children;
  const auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    // Next means further down the z-order. With siblings A, B, C, the next of B is C, the previous
    // is A, and the next of C is 0.
    case GW_HWNDNEXT: return (it == siblings.end() || it + 1 == siblings.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV: return (it == siblings.begin() || it == siblings.end()) ? 0 : *(it - 1);
    default: return 0;
  }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : user_state().desktop, GW_CHILD); }
HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }
HWND GetDesktopWindow(void) { return user_state().desktop; }

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  const Window* w = window_get(parent);
  if (!w || !proc) return FALSE;
  // The callback may create or destroy windows, so the loop runs over a copy and skips handles
  // that no longer resolve. Siblings created meanwhile are not visited.
  const std::vector<HWND> children = w->children;
  for (HWND c : children) {
    if (!window_get(c)) continue;
    if (!proc(c, param)) return FALSE;
    if (!EnumChildWindows(c, proc, param) && window_get(c) && !window_get(c)->children.empty()) return FALSE;
  }
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  if (!proc) return FALSE;
  const std::vector<HWND> tops = window_get(user_state().desktop)->children;
  for (HWND h : tops)
    if (window_get(h) && !proc(h, param)) return FALSE;
  return TRUE;
}

WORD GetWindowWord(HWND hwnd, int index) {
  const Window* w = window_get(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    // Both bytes must fit. With 4 extra bytes, index 2 is accepted since 2 + 2 = 4, while index 3
    // would need 5.
    if (static_cast<size_t>(index) + 2 > w->extra.size()) return 0;
    // Low byte first, as SetWindowWord stores it: bytes 0x34, 0x12 read back as 0x1234.
    return static_cast<WORD>(w->extra[index] | (w->extra[index + 1] << 8));
  }
  switch (index) {
    case GWW_HINSTANCE: return w->instance;
    case GWW_HWNDPARENT: return GetParent(hwnd);
    case GWW_ID: return w->id;
    default: return 0;
  }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = window_get(hwnd);
  if (!w) return 0;
  const WORD previous = GetWindowWord(hwnd, index);
  if (index >= 0) {
    if (static_cast<size_t>(index) + 2 > w->extra.size()) return 0;
    w->extra[index] = LOBYTE(value);
    w->extra[index + 1] = HIBYTE(value);
  } else if (index == GWW_ID) {
    w->id = value;
  } else if (index == GWW_HINSTANCE) {
    w->instance = value;
  } else {
    return 0;
  }
  return previous;
}

LONG GetWindowLong(HWND hwnd, int index) {
  const Window* w = window_get(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    if (static_cast<size_t>(index) + 4 > w->extra.size()) return 0;
    LONG value;
    // Copied bytewise because index need not be a multiple of 4.
    std::memcpy(&value, w->extra.data() + index, 4);
    return value;
  }
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
    // A 64-bit address does not fit in a LONG, so a token stands in for it. Reading it also enters
    // the procedure in the table.
    case GWL_WNDPROC: return token_for(w->proc);
    default: return 0;
  }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = window_get(hwnd);
  if (!w) return 0;
  const LONG previous = GetWindowLong(hwnd, index);
  if (index >= 0) {
    if (static_cast<size_t>(index) + 4 > w->extra.size()) return 0;
    std::memcpy(w->extra.data() + index, &value, 4);
  } else if (index == GWL_STYLE) {
    w->style = static_cast<DWORD>(value);
    // Visibility and clipping bits feed visible_region, so regions worked out under the old style
    // no longer hold.
    layout_changed();
  } else if (index == GWL_EXSTYLE) {
    w->ex_style = static_cast<DWORD>(value);
  } else if (index == GWL_WNDPROC) {
    // Only tokens already handed out are accepted; another value leaves the procedure as it was
    // and returns 0. The previous procedure got its token from GetWindowLong above, so the caller
    // can put it back later.
    WNDPROC proc = proc_for(value);
    if (!proc) return 0;
    w->proc = proc;
  } else {
    return 0;
  }
  return previous;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A procedure read with GetWindowLong arrives here as its token.
  const uintptr_t value = reinterpret_cast<uintptr_t>(proc);
  // A value with any of its upper 32 bits set cannot be a token and is called as a plain address.
  // A low value is swapped only if the table knows it.
  if (value >> 32 == 0 && proc_for(static_cast<LONG>(value))) proc = proc_for(static_cast<LONG>(value));
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

int GetDlgCtrlID(HWND hwnd) {
  const Window* w = window_get(hwnd);
  return w && (w->style & WS_CHILD) ? w->id : 0;
}

// The text travels as a message, so a window procedure can store or display it in its own way.
// Null is sent as an empty string.
void SetWindowText(HWND hwnd, LPCSTR text) { SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")); }

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Terminated beforehand, so the caller has a valid empty string even if the procedure writes
  // nothing.
  buffer[0] = 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL IsWindowVisible(HWND hwnd) {
  const Window* w = window_get(hwnd);
  return w && visible_chain(*w);
}

BOOL IsWindowEnabled(HWND hwnd) {
  const Window* w = window_get(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
  const Window* w = window_get(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  const Window* w = window_get(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = window_get(hwnd);
  if (!w) return FALSE;
  const BOOL was_disabled = (w->style & WS_DISABLED) != 0;
  // Both sides are 0 or 1, and equal means the window is already in the requested state. Disabling
  // a disabled window compares 1 with 1 and returns without sending WM_ENABLE.
  if (was_disabled == !enable) return was_disabled;
  if (enable) w->style &= ~WS_DISABLED;
  else w->style |= WS_DISABLED;
  if (!enable) {
    UserState& s = user_state();
    // Focus and capture are dropped for the whole subtree, since a control inside a disabled
    // window could otherwise go on receiving input.
    if (s.focus && in_subtree(hwnd, s.focus)) SetFocus(0);
    if (s.capture && in_subtree(hwnd, s.capture)) cancel_mode();
  }
  send_to(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  // Tells whether the window was disabled before, not whether the call worked.
  return was_disabled;
}

}  // extern "C"
