// Binary PPM (P6) and PGM (P5) pictures, read into and written from image objects by the tool itself.
// Headers come from outside: every number is checked before a byte of the raster is trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "windows.h"

// True when the first bytes of a file are the signature of a binary PPM or PGM picture.
bool is_netpbm(const uint8_t* head, size_t length);
// A new image object (24-bit colour for P6, 8-bit grey for P5), or -1 after a message.
LONG read_netpbm(const std::string& path);
// Colour (PPM), grey (PGM, colours turned into their luminance) or whichever the picture is: grey when all the
// colours it can show are grey.
enum class NetpbmKind { AsPicture, Colour, Grey };

// Writes the picture; 1, or 0 after a message or an interrupt. The file appears complete or not at all.
int write_netpbm(LONG image, const std::string& path, NetpbmKind kind);
