// What a source hands to the program: the image information, a packed DIB for the native transfer, strips for the
// memory transfer, and an image object for the VORTA transfer. Every source keeps its rows in one form:
// top-down, padded to 4 bytes, 24 bits as red, green, blue, 8 and 4 bits as grey levels (4 bits high nibble first),
// 1 bit highest bit first with 1 = white.
#pragma once

#include <functional>
#include <vector>

#include "twain_protocol.h"
#include "windows.h"

struct ScanFormat {
  int width = 0;
  int height = 0;  // −1 while a source does not know it
  int bits = 0;    // 1, 4, 8 or 24
  int dpi = 0;
};

int row_bytes(int width, int bits);  // padded to 4
std::vector<RGBQUAD> grey_palette(int bits);  // 2, 16 or 256 entries from black to white

void fill_image_info(const ScanFormat& format, TW_IMAGEINFO* info);

// A packed DIB (header, full colour table, rows bottom-up, 24 bits as blue, green, red) of the rows, or 0 when
// memory is short.
HGLOBAL make_native_dib(const ScanFormat& format, const BYTE* rows);

// An image object of the image store holding the rows, or 0 when it cannot be made (already reported by the store).
DWORD make_image_object(const ScanFormat& format, const BYTE* rows);

// Reads one row into the buffer: TWRC_SUCCESS, or TWRC_CANCEL / TWRC_FAILURE to stop the transfer.
using RowReader = std::function<TW_UINT16(int row, BYTE* into)>;

// Fills the program's buffer with as many whole rows as fit, from *next_row on. TWRC_SUCCESS while rows remain,
// TWRC_XFERDONE with the last strip, TWRC_FAILURE with *condition set when the buffer cannot take one row,
// or what the reader answered.
TW_UINT16 deliver_strip(const ScanFormat& format, pTW_IMAGEMEMXFER xfer, int* next_row, const RowReader& read_row,
                        TW_UINT16* condition);
