// The display's colour depth and the colours a device of that depth can show.
// Depth 8 is a palette device whose 20 static colours sit at both ends of the system palette; 1 and 4 are fixed.
#pragma once

#include <cstdint>

#include "wingdi.h"

int display_depth();               // 1, 4, 8 or 24, read once from TAVRIN_DISPLAY_DEPTH
void set_display_depth(int depth);  // tests switch depths; any other value means 24
bool display_is_palette_device();

constexpr int kStaticColorCount = 20;
const PALETTEENTRY& static_color(int i);  // i in 0..19, in system palette order (0..9, then 246..255)
int static_color_system_index(int i);

// The nearest colour that a plain RGB value shows as on the display: itself at depth 24, else one of the
// fixed or static colours.
uint32_t nearest_device_pixel(uint32_t pixel);
uint32_t nearest_of(const uint32_t* candidates, int count, uint32_t pixel, int* index = nullptr);
