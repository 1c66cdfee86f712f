// The palette device of the 8-bit display: a 256-entry system palette whose ends hold the 20 static colours,
// into which logical palettes are realised (foreground first, background palettes into what is left).
#pragma once

#include "gdi/gdi_objects.h"

uint32_t palette_index_pixel(const PaletteObject& palette, size_t index);
size_t palette_nearest_index(const PaletteObject& palette, uint32_t pixel);
void palette_device_reset();  // back to the static colours only, as at start-up

// Implemented by the window manager: whether a window's DC realises in the foreground, and the notice that the
// system palette changed because of a window.
bool user_is_foreground_window(HWND hwnd);
void user_palette_changed(HWND cause);
