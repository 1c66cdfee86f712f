// The virtual source's pictures: computed from their settings alone, so that two scans with the same settings
// give the same bytes and tests can predict every pixel.
#pragma once

#include <string>
#include <vector>

#include "scan_output.h"

enum class PictureKind : int { TestCard = 0, GreyRamp = 1, Pattern = 2, File = 3 };

struct VirtualSettings {
  PictureKind kind = PictureKind::TestCard;
  int width = 256;
  int height = 192;
  int dpi = 100;
  int bits = 24;              // 1, 4, 8 or 24
  bool unknown_size = false;  // report −1 for width and length in the image information
  std::string file;           // the picture file, for PictureKind::File
};

constexpr int kVirtualMaxSide = 8192;

struct Rgb {
  BYTE r, g, b;
};

struct VirtualPicture {
  ScanFormat format;
  std::vector<BYTE> rows;  // in the form scan_output.h describes
};

// Colour of a computed kind at (x, y), before it is brought to the chosen depth.
Rgb picture_colour(PictureKind kind, int x, int y, int width, int height);

// Brings width × height colours, given row by row, to a depth.
VirtualPicture make_picture(int width, int height, int bits, int dpi, const std::vector<Rgb>& colours);

enum class PictureResult {
  Made,
  Unusable,  // settings out of range, or a file larger or deeper than the source takes
  Reported,  // the file could not be read, and its reader has told the user why
  NoMemory,
};

// The picture the settings describe.
PictureResult render_picture(const VirtualSettings& settings, VirtualPicture* picture);
PictureResult render_file_picture(const VirtualSettings& settings, VirtualPicture* picture);
