// The palette functions: a logical palette for a picture (image handle or DIB) in a display mode.
// The palette must match what the conversions of the same driver produce for that picture and mode.
#pragma once

#include "windows.h"
#include "wingdi.h"

namespace display {

HPALETTE image_palette(DWORD image, int mode);
HPALETTE dib_palette(const BITMAPINFO* info, int mode);

}  // namespace display
