// SANE lines in the sources' row form: colour as 24-bit red, green, blue; grey as 8 bits; lineart as 1 bit with
// 1 = white (SANE's 1 is black). 16-bit samples keep their high byte.
#pragma once

#include <sane/sane.h>

#include "windows.h"

// 24, 8 or 1: the row depth a line of these parameters becomes; 0 for frames this source does not take
// (three-pass colour, colour lineart, depths other than 1, 8, 16).
int row_bits_of(const SANE_Parameters& parameters);

// Converts one line of bytes_per_line bytes into a row of row_bytes(pixels_per_line, row_bits_of()) bytes,
// padding included.
void convert_sane_line(const SANE_Parameters& parameters, const BYTE* line, BYTE* row);
