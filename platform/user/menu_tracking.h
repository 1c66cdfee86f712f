// The modal menu loop and the default handling that enters it: Alt, F10 and Alt+letter from the keyboard,
// clicks on the menu bar, on the system box and on icons. The loop is a nested message loop ended by its result.
#pragma once

#include "winuser.h"

// Runs the menu loop of `owner`: command SC_MOUSEMENU with the screen point of the click, or SC_KEYMENU with
// the character typed (0 for Alt or F10 alone, ' ' for the system menu, '-' for a document's system menu).
void track_menu(HWND owner, UINT command, LPARAM lParam);

// A key that was translated (by an accelerator) means Alt was not pressed alone.
void menu_forget_alt_alone();

// DefWindowProc's share of menus; true when the message was handled, with its result.
bool menu_default_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
