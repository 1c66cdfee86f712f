// System menus (per window, made on first use), the menus of window classes and menu clean-up at destruction.
// The system's texts are the layer's own string table, so that they are translated in one place.
#include "user/menu_system.h"

#include <map>
#include <string>

#include "module.h"
#include "user/mdi_record.h"
#include "user/menu_record.h"

namespace {

// Keeps the system menus in one map from window to menu handle and ties the life of menus to that
// of their windows. window_system_menu fills the map on demand, system_menu_window searches it
// backwards, and both GetSystemMenu with revert and menu_window_destroyed destroy the menu and
// drop its entry. refresh_system_menu reads the window's current style bits, so it has to run
// again before each showing of the menu.
enum SystemString : WORD {
  kRestore = 1, kMove, kSize, kMinimize, kMaximize, kClose, kSwitchTo, kCloseDocument, kNextDocument
};

const ResourceString kSystemStrings[] = {
    {kRestore, "&Restore"},
    {kMove, "&Move"},
    {kSize, "&Size"},
    {kMinimize, "Mi&nimize"},
    {kMaximize, "Ma&ximize"},
    {kClose, "&Close\tAlt+F4"},
    {kSwitchTo, "S&witch To...\tCtrl+Esc"},
    {kCloseDocument, "&Close\tCtrl+F4"},
    {kNextDocument, "Nex&t\tCtrl+F6"},
};

const char* system_text(WORD id) {
  for (const ResourceString& s : kSystemStrings)
    if (s.id == id) return s.text;
  return "";
}

std::map<HWND, HMENU>& system_menus() {
  static std::map<HWND, HMENU> menus;
  return menus;
}

// A document's menu closes with Ctrl+F4 and offers the next document; other windows get Alt+F4 and
// the task list. Passing true to menu_create marks the menu as a system menu, which the menu loop
// reads back.
HMENU build_system_menu(bool document) {
  const HMENU menu = menu_create(true);
  AppendMenu(menu, MF_STRING, SC_RESTORE, system_text(kRestore));
  AppendMenu(menu, MF_STRING, SC_MOVE, system_text(kMove));
  AppendMenu(menu, MF_STRING, SC_SIZE, system_text(kSize));
  AppendMenu(menu, MF_STRING, SC_MINIMIZE, system_text(kMinimize));
  AppendMenu(menu, MF_STRING, SC_MAXIMIZE, system_text(kMaximize));
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  if (document) {
    AppendMenu(menu, MF_STRING, SC_CLOSE, system_text(kCloseDocument));
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_NEXTWINDOW, system_text(kNextDocument));
  } else {
    AppendMenu(menu, MF_STRING, SC_CLOSE, system_text(kClose));
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_TASKLIST, system_text(kSwitchTo));
  }
  return menu;
}

}  // namespace

HMENU window_system_menu(HWND hwnd) {
  const Window* w = window_get(hwnd);
  if (!w || !(w->style & WS_SYSMENU)) return 0;
  auto& menus = system_menus();
  // The cached handle is checked again because a menu can be destroyed through its handle alone; a
  // stale entry is then overwritten with a newly built menu.
  if (auto it = menus.find(hwnd); it != menus.end() && menu_get(it->second)) return it->second;
  const HMENU menu = build_system_menu(mdi_client_of_document(hwnd) != 0);
  menus[hwnd] = menu;
  return menu;
}

HWND system_menu_window(HMENU menu) {
  for (const auto& [hwnd, m] : system_menus())
    if (m == menu && window_get(hwnd)) return hwnd;
  return 0;
}

void refresh_system_menu(HWND hwnd, HMENU menu) {
  const Window* w = window_get(hwnd);
  if (!w || !menu_get(menu)) return;
  const bool iconic = w->style & WS_MINIMIZE, zoomed = w->style & WS_MAXIMIZE;
  // A maximised window, for example, gets Restore enabled while Move, Size and Maximize are
  // grayed.
  auto set = [&](UINT command, bool enabled) { EnableMenuItem(menu, command, enabled ? MF_ENABLED : MF_GRAYED); };
  set(SC_RESTORE, iconic || zoomed);
  set(SC_MOVE, !zoomed);
  set(SC_SIZE, !iconic && !zoomed && (w->style & WS_THICKFRAME));
  set(SC_MINIMIZE, !iconic && (w->style & WS_MINIMIZEBOX));
  set(SC_MAXIMIZE, !zoomed && (w->style & WS_MAXIMIZEBOX));
  set(SC_CLOSE, !(w->cls && (w->cls->style & CS_NOCLOSE)));
}

HMENU load_class_menu(const WindowClass& cls) {
  if (cls.menu_name.empty()) return 0;
  return LoadMenu(cls.instance, cls.menu_name.c_str());
}

void menu_window_destroyed(Window& w) {
  auto& menus = system_menus();
  if (auto it = menus.find(w.handle); it != menus.end()) {
    DestroyMenu(it->second);
    menus.erase(it);
  }
  // For a window that is not a child, id holds the handle of its menu bar, so a child's id is left
  // alone. It is cleared first so that the window no longer names a menu that is being destroyed.
  if (!(w.style & WS_CHILD) && w.id) {
    const HMENU bar = w.id;
    w.id = 0;
    DestroyMenu(bar);
  }
}

extern "C" HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  auto& menus = system_menus();
  if (revert) {
    // The window returns to the standard menu: the next use builds it afresh.
    if (auto it = menus.find(hwnd); it != menus.end()) {
      DestroyMenu(it->second);
      menus.erase(it);
    }
    return 0;
  }
  return window_system_menu(hwnd);
}
