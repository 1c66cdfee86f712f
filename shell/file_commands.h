// The file commands (Open, the recently-opened entries, Save, Save As, Monitor Gamma) live in their own modules.
// The command handler and the close query call them only when they are linked into the program, so the shell
// runs, and its menus leave those commands out, until they are.
#pragma once

#include "windows.h"

[[gnu::weak]] void f_open(HWND owner);
[[gnu::weak]] void f_open1(HWND hwnd, LPSTR path);
[[gnu::weak]] void f_save(HWND hwnd);
[[gnu::weak]] void f_saveas(HWND hwnd);
[[gnu::weak]] void f_pref(HWND owner);
