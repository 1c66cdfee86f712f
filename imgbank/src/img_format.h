// How a picture is stored: depth and row width from its bits per pixel, colour-count defaults, resolutions.
// Row widths are formed in 32 bits; a picture whose rows do not fit the 16-bit field is not supported.
#pragma once

#include "imgbank.h"

struct StorageShape {
  WORD wMembpp;
  DWORD dwWidthBytes;
};

// False for a depth that is not stored (anything but 1, 2, 4, 8, 12, 15, 16, 18, 24).
bool img_storage_shape(WORD filebpp, WORD width, StorageShape& shape);

// Rows per raster chunk: whole rows in at most 16384 bytes, or one row per chunk when a row is wider.
WORD img_rows_per_chunk(WORD width_bytes);

// The colour counts a stored header gets when the caller left them 0.
void img_apply_colour_defaults(tagImgHeader& header);

// Pixels per metre for a resolution in dots per inch, rounded half up.
LONG img_pels_per_metre(WORD dpi);
