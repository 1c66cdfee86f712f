// The rows a virtual source sends for a picture, and the rows an image object holds, both packed with rows padded
// to 4 bytes, so that a test compares what was scanned with what arrived.
#pragma once

#include <vector>

#include "virtual_picture.h"
#include "windows.h"

std::vector<BYTE> virtual_source_rows(PictureKind kind, int width, int height, int bits);
std::vector<BYTE> rows_of_image(DWORD image, int width, int height, int bits);
