// Turns raw mouse and keyboard events into classic messages when the queue is read: hit testing, capture,
// click activation, double clicks, the key state table and the keyboard focus decide where each one goes.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <tuple>

#include "backends/backend.h"
#include "testing_screen.h"
#include "user/drag_drop.h"
#include "user/message_queue.h"
#include "user/window_record.h"

namespace {

constexpr UINT kDoubleClickTime = 500;

struct InputState {
  std::deque<InputEvent> raw;
  std::deque<MSG> converted;
  std::array<BYTE, 256> keys{};  // 0x80 down, 0x01 toggled
  POINT cursor{};
  // The last button press, for double clicks.
  HWND click_hwnd = 0;
  UINT click_message = 0;
  DWORD click_time = 0;
  POINT click_pos{};
};

InputState& input() {
  static InputState s;
  return s;
}

WPARAM mouse_key_flags() {
  const auto& k = input().keys;
  WPARAM flags = 0;
  if (k[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
  return flags;
}

// Labels and group boxes (system controls that answer HTTRANSPARENT) let the mouse through to what lies beneath.
bool transparent_to_mouse(const Window& w, POINT pt) {
  return w.cls && w.cls->system &&
         static_cast<int16_t>(send_to(w.handle, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y))) == HTTRANSPARENT;
}

// The deepest visible window under a screen point. For input, minimised windows keep their children out and
// disabled children leave the input to their parent.
HWND deepest_window_at(POINT pt, bool for_input) {
  const Window* desktop = window_get(user_state().desktop);
  HWND found = 0;
  for (HWND h : desktop->children) {
    const Window* w = window_get(h);
    if (w && (w->style & WS_VISIBLE) && screen_window_rect(*w).contains(pt.x, pt.y)) {
      found = h;
      break;
    }
  }
  while (found) {
    const Window* w = window_get(found);
    if (for_input && ((w->style & WS_MINIMIZE) || !screen_client_rect(*w).contains(pt.x, pt.y))) break;
    HWND deeper = 0;
    for (HWND h : w->children) {
      const Window* c = window_get(h);
      if (c && (c->style & WS_VISIBLE) && !(for_input && (c->style & WS_DISABLED)) &&
          screen_window_rect(*c).contains(pt.x, pt.y) && !(for_input && transparent_to_mouse(*c, pt))) {
        deeper = h;
        break;
      }
    }
    if (!deeper) break;
    found = deeper;
  }
  return found;
}

// A button pressed in a child window is told to its parents (WM_PARENTNOTIFY with the point in each parent's
// client coordinates), as the classic system does; the MDI client activates the clicked document this way.
void notify_parents_of_click(HWND target, UINT message) {
  if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK) message -= 2;
  for (const Window* w = window_get(target); w && (w->style & WS_CHILD) && !(w->ex_style & WS_EX_NOPARENTNOTIFY);) {
    const HWND parent = w->parent;
    const Window* p = window_get(parent);
    if (!p || parent == user_state().desktop) break;
    const POINT& c = input().cursor;
    send_to(parent, WM_PARENTNOTIFY, message, MAKELPARAM(c.x - client_origin_x(*p), c.y - client_origin_y(*p)));
    w = window_get(parent);
  }
}

void add(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  input().converted.push_back(MSG{hwnd, message, wParam, lParam, tick_now(), input().cursor});
}

void convert_mouse(const InputEvent& e) {
  InputState& s = input();
  s.cursor = {static_cast<int16_t>(e.x), static_cast<int16_t>(e.y)};
  static const int kButtonKeys[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  const int button = std::clamp(e.button, 0, 2);
  if (e.kind == InputEvent::Kind::ButtonDown) s.keys[kButtonKeys[button]] |= 0x80;
  if (e.kind == InputEvent::Kind::ButtonUp) s.keys[kButtonKeys[button]] &= ~0x80;

  const HWND capture = user_state().capture;
  HWND target = capture ? capture : deepest_window_at(s.cursor, true);
  if (!target) return;
  const LPARAM screen_pos = MAKELPARAM(s.cursor.x, s.cursor.y);
  int hit = HTCLIENT;
  if (!capture) {
    hit = static_cast<int16_t>(send_to(target, WM_NCHITTEST, 0, screen_pos));
    if (!window_get(target)) return;
  }

  UINT client_message = WM_MOUSEMOVE;
  if (e.kind != InputEvent::Kind::MouseMove) {
    static const UINT kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    client_message = kDown[button] + (e.kind == InputEvent::Kind::ButtonUp ? 1 : 0);
  }
  const bool down = e.kind == InputEvent::Kind::ButtonDown;

  if (!capture) send_to(target, WM_SETCURSOR, target, MAKELPARAM(hit, client_message));
  if (down && !capture) {
    const HWND top = top_level_of(target);
    const Window* top_window = window_get(top);
    if (top && top != user_state().active && top_window && !(top_window->style & WS_DISABLED)) {
      const LRESULT answer = send_to(target, WM_MOUSEACTIVATE, top, MAKELPARAM(hit, client_message));
      if (answer != MA_NOACTIVATE && answer != 4 /* MA_NOACTIVATEANDEAT */) SetActiveWindow(top);
      if (answer == MA_ACTIVATEANDEAT || answer == 4) return;
    }
    if (top_window && (top_window->style & WS_DISABLED)) {
      MessageBeep(0);
      return;
    }
  }

  if (down) {
    const Window* w = window_get(target);
    const bool wants_double = hit != HTCLIENT || (w && w->cls && (w->cls->style & CS_DBLCLKS));
    const DWORD now = tick_now();
    if (wants_double && s.click_hwnd == target && s.click_message == client_message &&
        now - s.click_time <= kDoubleClickTime && std::abs(s.click_pos.x - s.cursor.x) <= 2 &&
        std::abs(s.click_pos.y - s.cursor.y) <= 2) {
      client_message += 2;  // the DBLCLK message follows UP
      s.click_hwnd = 0;
    } else {
      s.click_hwnd = target;
      s.click_message = client_message;
      s.click_time = now;
      s.click_pos = s.cursor;
    }
  }

  if (down && !capture && hit == HTCLIENT) notify_parents_of_click(target, client_message);
  if (!window_get(target)) return;
  if (hit == HTCLIENT) {
    const Window* w = window_get(target);
    const LPARAM client_pos = MAKELPARAM(s.cursor.x - client_origin_x(*w), s.cursor.y - client_origin_y(*w));
    if (client_message == WM_MOUSEMOVE && !s.converted.empty() && s.converted.back().message == WM_MOUSEMOVE &&
        s.converted.back().hwnd == target) {
      s.converted.back().lParam = client_pos;  // moves merge, as the classic queue keeps only the newest
      s.converted.back().wParam = mouse_key_flags();
      return;
    }
    add(target, client_message, mouse_key_flags(), client_pos);
  } else {
    add(target, client_message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), screen_pos);
  }
}

void convert_key(const InputEvent& e) {
  InputState& s = input();
  const int vk = e.vk & 0xFF;
  const bool down = e.kind == InputEvent::Kind::KeyDown;
  const bool was_down = s.keys[vk] & 0x80;
  if (down) {
    if (!was_down) s.keys[vk] ^= 0x01;
    s.keys[vk] |= 0x80;
  } else {
    s.keys[vk] &= ~0x80;
  }
  HWND target = user_state().focus;
  bool system = (s.keys[VK_MENU] & 0x80) && !(s.keys[VK_CONTROL] & 0x80);
  if (vk == VK_F10 || vk == VK_MENU) system = true;
  if (!target) {
    target = user_state().active;  // with no focus, the active window gets every key as a system key
    system = true;
  }
  if (!target) return;
  LPARAM lParam = 1;  // repeat count
  if (s.keys[VK_MENU] & 0x80) lParam |= 1L << 29;
  if (down && was_down) lParam |= 1L << 30;
  if (!down) lParam |= (1L << 30) | (1L << 31);
  UINT message = down ? WM_KEYDOWN : WM_KEYUP;
  if (system) message += WM_SYSKEYDOWN - WM_KEYDOWN;
  add(target, message, static_cast<WPARAM>(vk), lParam);
}

// A character typed through the user's layout goes to the focus as the key's WM_CHAR would. With Alt held it
// is a menu mnemonic, which the WM_SYSKEYDOWN already carries.
void convert_char(const InputEvent& e) {
  const HWND target = user_state().focus;
  if (!target || (input().keys[VK_MENU] & 0x80) || e.vk <= 0 || e.vk > 0xFF) return;
  add(target, WM_CHAR, static_cast<WPARAM>(e.vk), 1);
}

// Classic programs have no wheel message: each notch scrolls three lines in the nearest window under the
// cursor that has the scroll bar, horizontally with Shift or for a sideways wheel.
void convert_wheel(const InputEvent& e) {
  InputState& s = input();
  s.cursor = {static_cast<int16_t>(e.x), static_cast<int16_t>(e.y)};
  // Notches count towards the start of the document: up, or left (wheel up with Shift, or a wheel tilted left).
  const bool shift = s.keys[VK_SHIFT] & 0x80;
  const int vertical = shift ? 0 : e.notches_y;
  const int horizontal = shift ? e.notches_y : -e.notches_x;
  for (const auto& [notches, message, style] : {std::tuple{vertical, UINT{WM_VSCROLL}, DWORD{WS_VSCROLL}},
                                                std::tuple{horizontal, UINT{WM_HSCROLL}, DWORD{WS_HSCROLL}}}) {
    if (!notches) continue;
    HWND target = deepest_window_at(s.cursor, true);
    while (target && !(window_get(target)->style & style)) target = window_get(target)->parent;
    if (!target || target == user_state().desktop) continue;
    const WPARAM step = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int i = 0; i < 3 * std::abs(notches); ++i) add(target, message, step, 0);
    add(target, message, SB_ENDSCROLL, 0);
  }
}

// Files dropped at a point go to the window there or to its nearest parent that accepts files, as WM_DROPFILES
// with the list. A window under a modal dialog is disabled and takes none, as it takes no click.
void convert_drop(const InputEvent& e) {
  InputState& s = input();
  s.cursor = {static_cast<int16_t>(e.x), static_cast<int16_t>(e.y)};
  HWND target = deepest_window_at(s.cursor, true);
  while (target && target != user_state().desktop && !(window_get(target)->ex_style & WS_EX_ACCEPTFILES))
    target = window_get(target)->parent;
  if (!target || target == user_state().desktop || e.files.empty()) return;
  const Window* top = window_get(top_level_of(target));
  if (!top || (top->style & WS_DISABLED)) {
    MessageBeep(0);
    return;
  }
  const Window* w = window_get(target);
  const POINT client{static_cast<int16_t>(s.cursor.x - client_origin_x(*w)),
                     static_cast<int16_t>(s.cursor.y - client_origin_y(*w))};
  const bool nonclient = !screen_client_rect(*w).contains(s.cursor.x, s.cursor.y);
  if (const HDROP drop = make_drop_list(e.files, client, nonclient)) add(target, WM_DROPFILES, drop, 0);
}

// A drop list that no window will read is freed with its message.
void forget_message(const MSG& msg) {
  if (msg.message == WM_DROPFILES) DragFinish(static_cast<HDROP>(msg.wParam));
}

// Events are converted one at a time, only when the queue is read and nothing converted matches, so that
// capture and focus set while handling one event decide where the next one goes.
void convert(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp: convert_key(e); break;
    case InputEvent::Kind::Char: convert_char(e); break;
    case InputEvent::Kind::Wheel: convert_wheel(e); break;
    case InputEvent::Kind::Drop: convert_drop(e); break;
    default: convert_mouse(e); break;
  }
}

bool range_meets(UINT first, UINT last, UINT low, UINT high) { return first <= high && last >= low; }

bool admits(const InputEvent& e, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  switch (e.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::Char: return range_meets(first, last, WM_KEYFIRST, WM_KEYLAST);
    case InputEvent::Kind::Wheel: return range_meets(first, last, WM_HSCROLL, WM_VSCROLL);
    case InputEvent::Kind::Drop: return range_meets(first, last, WM_DROPFILES, WM_DROPFILES);
    default:
      return range_meets(first, last, WM_MOUSEFIRST, WM_MOUSELAST) ||
             range_meets(first, last, WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK);
  }
}

}  // namespace

char key_character(int vk, bool shift, bool caps) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<char>((shift != caps) ? vk : vk + 32);
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xC0: return shift ? '~' : '`';
    case 0xDB: return shift ? '{' : '[';
    case 0xDC: return shift ? '|' : '\\';
    case 0xDD: return shift ? '}' : ']';
    case 0xDE: return shift ? '"' : '\'';
    default: return 0;
  }
}

void input_queue_push(const InputEvent& event) { input().raw.push_back(event); }

bool input_take(MSG& msg, HWND hwnd, UINT first, UINT last, bool remove) {
  auto& converted = input().converted;
  auto& raw = input().raw;
  while (true) {
    for (auto it = converted.begin(); it != converted.end(); ++it) {
      if (!message_matches(*it, hwnd, first, last)) continue;
      msg = *it;
      if (remove) converted.erase(it);
      return true;
    }
    // Input that the filter does not ask for stays raw, as on the classic system: a job polling for keys must
    // not route mouse moves (whose WM_SETCURSOR would take down its hourglass).
    const auto next = std::find_if(raw.begin(), raw.end(), [&](const InputEvent& e) { return admits(e, first, last); });
    if (next == raw.end()) return false;
    const InputEvent e = *next;
    raw.erase(next);
    convert(e);
  }
}

void input_forget_window(HWND hwnd) {
  auto& converted = input().converted;
  for (auto it = converted.begin(); it != converted.end();) {
    if (it->hwnd != hwnd) {
      ++it;
      continue;
    }
    forget_message(*it);
    it = converted.erase(it);
  }
  if (input().click_hwnd == hwnd) input().click_hwnd = 0;
}

void input_reset() {
  InputState& s = input();
  s.raw.clear();
  for (const MSG& msg : s.converted) forget_message(msg);
  s.converted.clear();
  s.keys.fill(0);
  s.click_hwnd = 0;
}

extern "C" {

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const auto& k = input().keys;
  const int vk = static_cast<int>(msg->wParam & 0xFF);
  char c = key_character(vk, k[VK_SHIFT] & 0x80, k[VK_CAPITAL] & 0x01);
  // Printable characters of plain keys come from the layout's own text when the backend delivers it.
  if (msg->message == WM_KEYDOWN && backend().text_from_layout() && static_cast<unsigned char>(c) >= ' ') c = 0;
  if ((k[VK_CONTROL] & 0x80) && !(k[VK_MENU] & 0x80)) {
    if (vk >= 'A' && vk <= 'Z') c = static_cast<char>(vk - 'A' + 1);
    else if (vk != VK_RETURN && vk != VK_BACK && vk != VK_ESCAPE) c = 0;
  }
  if (!c) return FALSE;
  PostMessage(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
              static_cast<WPARAM>(static_cast<unsigned char>(c)), msg->lParam);
  return TRUE;
}

int GetKeyState(int vk) {
  const BYTE state = input().keys[vk & 0xFF];
  return static_cast<int16_t>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

int GetAsyncKeyState(int vk) { return GetKeyState(vk) & 0x8000 ? static_cast<int16_t>(0x8000) : 0; }

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = input().cursor;
  return TRUE;
}

void SetCursorPos(int x, int y) { input().cursor = {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

UINT GetDoubleClickTime(void) { return kDoubleClickTime; }

HWND SetCapture(HWND hwnd) {
  const HWND previous = user_state().capture;
  if (window_get(hwnd)) user_state().capture = hwnd;
  return previous;
}

void ReleaseCapture(void) { user_state().capture = 0; }

HWND GetCapture(void) { return user_state().capture; }

HWND WindowFromPoint(POINT pt) { return deepest_window_at(pt, false); }

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  const Window* w = window_get(parent);
  if (!w) return 0;
  const int sx = pt.x + client_origin_x(*w), sy = pt.y + client_origin_y(*w);
  if (!screen_window_rect(*w).contains(sx, sy)) return 0;
  for (HWND h : w->children) {
    const Window* c = window_get(h);
    if (c && screen_window_rect(*c).contains(sx, sy)) return h;
  }
  return parent;
}

}  // extern "C"

namespace tavrin_testing {

void inject_mouse_move(int x, int y) { input_queue_push({InputEvent::Kind::MouseMove, x, y, 0, 0}); }

void inject_mouse_button(int x, int y, int button, bool down) {
  input_queue_push({down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp, x, y, button, 0});
}

void inject_click(int x, int y) {
  inject_mouse_button(x, y, 0, true);
  inject_mouse_button(x, y, 0, false);
}

void inject_key(int vk, bool down) {
  input_queue_push({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, 0, 0, vk});
}

void inject_key_press(int vk) {
  inject_key(vk, true);
  inject_key(vk, false);
}

void inject_char(BYTE character) { input_queue_push({InputEvent::Kind::Char, 0, 0, 0, character}); }

void inject_drop(int x, int y, std::vector<std::string> files) {
  InputEvent e{InputEvent::Kind::Drop, x, y, 0, 0};
  e.files = std::move(files);
  input_queue_push(e);
}

void inject_wheel(int x, int y, int notches_up) {
  InputEvent e{InputEvent::Kind::Wheel, x, y, 0, 0};
  e.notches_y = notches_up;
  input_queue_push(e);
}

}  // namespace tavrin_testing
