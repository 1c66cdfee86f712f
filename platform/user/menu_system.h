// System menus, class menus and what happens to a window's menus when it is destroyed.
#pragma once

#include "user/window_record.h"
#include "winmenu.h"

// The window's own system menu, made on first use; 0 when the window has none (no WS_SYSMENU).
HMENU window_system_menu(HWND hwnd);
// The window whose system menu this is, or 0.
HWND system_menu_window(HMENU menu);
// Grays what the window's state forbids (Restore when normal, Move when maximised …) before the menu shows.
void refresh_system_menu(HWND hwnd, HMENU menu);
// The menu named by a class, loaded for a new overlapped window created without a menu of its own.
HMENU load_class_menu(const WindowClass& cls);
// Destroys the bar menu and the system menu of a window that is going away.
void menu_window_destroyed(Window& w);
