// Drawing a device bitmap pair into a device context, the last step of the two TODISPLAY functions.
// The pair is always freed, drawn or not: it belongs to this step once handed over.
#pragma once

#include "windows.h"
#include "wingdi.h"

namespace display {

// Creates a device bitmap from the pair (pixel values are indexes into the palette selected in hdc), copies it
// to (x, y) and frees the pair. 1 when drawn, 0 otherwise.
BOOL draw_device_pair(HDC hdc, DWORD pair, int x, int y);

}  // namespace display
