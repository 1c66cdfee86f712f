// Storage shape, colour-count defaults and resolution conversion of image objects.
// Everything here is pure arithmetic on header fields.
#include "img_format.h"

bool img_storage_shape(WORD filebpp, WORD width, StorageShape& shape) {
  DWORD w = width;
  switch (filebpp) {
    case 1:
      shape = {1, (w + 31) / 32 * 4};
      return true;
    case 2:
    case 4:
    case 8:
      shape = {8, (w + 3) & ~3u};
      return true;
    case 12:
    case 15:
    case 16:
    case 18:
    case 24:
      shape = {24, (3 * w + 3) & ~3u};
      return true;
    default:
      return false;
  }
}

WORD img_rows_per_chunk(WORD width_bytes) {
  WORD rows = width_bytes ? 16384 / width_bytes : 0;
  return rows ? rows : 1;
}

void img_apply_colour_defaults(tagImgHeader& header) {
  if (header.wiClrUsed != 0) return;
  switch (header.wiFilebpp) {
    case 1: header.wiClrUsed = 2; break;
    case 2: header.wiClrUsed = 4; break;
    case 4: header.wiClrUsed = 16; break;
    case 8: header.wiClrUsed = 256; break;
    default: break;
  }
  if (header.wiClrImportant == 0) header.wiClrImportant = header.wiClrUsed;
}

LONG img_pels_per_metre(WORD dpi) {
  // Single precision as the stored value was always made; kept in 32 bits so that high resolutions survive.
  float product = (float)dpi * 39.370079f;
  LONG whole = (LONG)product;
  return product - (float)whole >= 0.5f ? whole + 1 : whole;
}
