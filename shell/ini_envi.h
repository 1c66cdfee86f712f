// The settings file TAVRIN.INI: the level tables (never written by the program), then at 12800 the count and
// the five 128-byte entries of the recently-opened list. Also the list's items at the end of the File menu.
#pragma once

#include "windows.h"

constexpr LONG kOpenedListOffset = 12800;

// Sets TavrinPath, reads the recently-opened list into the File menu and gives the driver the start gamma.
void Initialize_Environment(HWND hwnd);
// Gives the display driver's red, green and blue tables ftGamma, in hundredths.
void send_gamma_to_driver();
// Writes the recently-opened list; message 15 when the file cannot be opened or a write is short.
void Save_Environment(HWND hwnd);
// Appends the list's items "1. name" ... to the File menu (the separator is the caller's).
void append_opened_items();
