// Turning a rectangle of a picture (an image handle or a packed DIB) into a device bitmap pair.
// Every source row is read within its picture: the geometry is clipped before a single pixel is touched.
#pragma once

#include "windows.h"
#include "wingdi.h"

namespace display {

DWORD image_to_device(DWORD image, int x_src, int y_src, int cx, int cy, int zoom, int mode, const BYTE* pattern);
DWORD dib_to_device(const BITMAPINFO* info, const void* bits, int x_src, int y_src, int cx, int cy, int zoom,
                    int mode, const BYTE* pattern);

}  // namespace display
