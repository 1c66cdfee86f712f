// The class registry: RegisterClass, UnregisterClass, GetClassInfo, GetClassName and the class words.
// Names compare without case, as classic class names do; a class with windows still alive cannot be removed.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>

#include "user/control_common.h"
#include "user/mdi_record.h"
#include "user/window_classes.h"
#include "user/window_record.h"

// Keeps the registered classes in user_state().classes and answers lookups, registration and field
// access. Names go through find_class, whose first call also registers the built-in classes, so a
// program that registers one of their names is refused. Functions that take a window reach its
// class through the window record instead, and what they write belongs to the class, not to the
// one window. Extra bytes are addressed by index from 0, fixed fields by negative GCW_ values.
std::shared_ptr<WindowClass> find_class(LPCSTR name) {
  // The controls and the dialog class exist before any program looks for a class.
  static bool controls_registered = false;
  if (!controls_registered) {
    // Set before registering, because RegisterClass calls find_class again and would otherwise
    // start the registration anew without end.
    controls_registered = true;
    register_control_classes();
    register_mdi_client_class();
  }
  if (!name) return nullptr;
  // A numeric name is no pointer to text and must not reach strcasecmp.
  if (IS_INTRESOURCE(name)) return nullptr;
  for (const auto& c : user_state().classes)
    if (strcasecmp(c->name.c_str(), name) == 0) return c;
  return nullptr;
}

// A numeric id is kept as text, so 5 becomes "#5"; no menu gives an empty string.
static std::string menu_name_of(LPCSTR name) {
  if (!name) return {};
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  return name;
}

// The menu name as GetClassInfo hands it out: the number itself for a numeric id, else a copy that lives as long
// as the program, because a caller may keep the pointer after the class is gone.
static LPCSTR lasting_menu_name(LPCSTR name) {
  if (!name || IS_INTRESOURCE(name)) return name;
  static std::set<std::string> kept;
  // A set never moves its elements, so earlier pointers stay valid while names are added, and
  // equal names share one copy.
  return kept.insert(name).first->c_str();
}

bool register_system_class(const WNDCLASS& wc) {
  if (!RegisterClass(&wc)) return false;
  // The flag makes UnregisterClass refuse the class; the lookup finds it because it was registered
  // just above.
  find_class(wc.lpszClassName)->system = true;
  return true;
}

extern "C" {

BOOL RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) return FALSE;
  // A negative count would turn into a huge size_t in the assign below.
  if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 4096 || wc->cbWndExtra > 4096) return FALSE;
  if (find_class(wc->lpszClassName)) return FALSE;
  auto c = std::make_shared<WindowClass>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->class_extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  c->window_extra = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  c->menu_name = menu_name_of(wc->lpszMenuName);
  c->menu_name_given = lasting_menu_name(wc->lpszMenuName);
  user_state().classes.push_back(std::move(c));
  return TRUE;
}

// The instance is ignored, since a name is unique in the whole registry.
BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
  auto c = find_class(name);
  if (!c || c->system || c->windows > 0) return FALSE;
  auto& classes = user_state().classes;
  classes.erase(std::find(classes.begin(), classes.end(), c));
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR name, LPWNDCLASS wc) {
  auto c = find_class(name);
  if (!c || !wc) return FALSE;
  wc->style = c->style;
  wc->lpfnWndProc = c->proc;
  wc->cbClsExtra = static_cast<int>(c->class_extra.size());
  wc->cbWndExtra = c->window_extra;
  wc->hInstance = c->instance;
  wc->hIcon = c->icon;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  wc->lpszMenuName = c->menu_name_given;
  wc->lpszClassName = name;  // the caller's own text, which outlives the class as the caller keeps it
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  const Window* w = window_get(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  // One byte is kept for the terminator: "Static" into a buffer of 4 gives "Sta" and returns 3.
  const int n = std::min<int>(size - 1, static_cast<int>(w->cls->name.size()));
  std::memcpy(buffer, w->cls->name.data(), n);
  buffer[n] = 0;
  return n;
}

WORD GetClassWord(HWND hwnd, int index) {
  const Window* w = window_get(hwnd);
  if (!w) return 0;
  const WindowClass& c = *w->cls;
  if (index >= 0) {
    // Both bytes must lie inside: with 4 extra bytes the indexes 0 to 2 pass. The low byte comes
    // first.
    if (static_cast<size_t>(index) + 2 > c.class_extra.size()) return 0;
    return static_cast<WORD>(c.class_extra[index] | (c.class_extra[index + 1] << 8));
  }
  switch (index) {
    case GCW_HBRBACKGROUND: return c.background;
    case GCW_HCURSOR: return c.cursor;
    case GCW_HICON: return c.icon;
    case GCW_HMODULE: return c.instance;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(c.window_extra);
    case GCW_CBCLSEXTRA: return static_cast<WORD>(c.class_extra.size());
    case GCW_STYLE: return static_cast<WORD>(c.style);
    default: return 0;
  }
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
  Window* w = window_get(hwnd);
  if (!w) return 0;
  WindowClass& c = *w->cls;
  // Read before the write, since the old value is the result.
  const WORD previous = GetClassWord(hwnd, index);
  if (index >= 0) {
    if (static_cast<size_t>(index) + 2 > c.class_extra.size()) return 0;
    c.class_extra[index] = LOBYTE(value);
    c.class_extra[index + 1] = HIBYTE(value);
    return previous;
  }
  switch (index) {
    case GCW_HBRBACKGROUND: c.background = value; break;
    case GCW_HCURSOR: c.cursor = value; break;
    case GCW_HICON: c.icon = value; break;
    case GCW_STYLE: c.style = value; break;
    // The module and the two extra sizes can be read but not changed here.
    default: return 0;
  }
  return previous;
}

LONG GetClassLong(HWND hwnd, int index) {
  const Window* w = window_get(hwnd);
  if (!w || index < 0 || static_cast<size_t>(index) + 4 > w->cls->class_extra.size()) return 0;
  LONG value;
  // Copied as bytes, because the index need not be a multiple of 4.
  std::memcpy(&value, w->cls->class_extra.data() + index, 4);
  return value;
}

LONG SetClassLong(HWND hwnd, int index, LONG value) {
  Window* w = window_get(hwnd);
  if (!w || index < 0 || static_cast<size_t>(index) + 4 > w->cls->class_extra.size()) return 0;
  const LONG previous = GetClassLong(hwnd, index);
  std::memcpy(w->cls->class_extra.data() + index, &value, 4);
  return previous;
}

}  // extern "C"
