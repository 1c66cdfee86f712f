// Expected and received rows of the tests that scan from the virtual source.
#include "picture_rows_support.h"

#include <gtest/gtest.h>

#include "imgbank.h"
#include "scan_output.h"

// One function renders the picture the virtual source would send, the other reads an image object
// back through READ_RECT; both give packed rows, so a test can compare them byte for byte.
std::vector<BYTE> virtual_source_rows(PictureKind kind, int width, int height, int bits) {
  VirtualSettings settings;
  settings.kind = kind;
  settings.width = width;
  settings.height = height;
  settings.bits = bits;
  VirtualPicture picture;
  EXPECT_EQ(render_picture(settings, &picture), PictureResult::Made);
  return picture.rows;
}

std::vector<BYTE> rows_of_image(DWORD image, int width, int height, int bits) {
  const size_t stride = static_cast<size_t>(row_bytes(width, bits));
  std::vector<BYTE> rows(stride * static_cast<size_t>(height));
  // The rectangle takes 16-bit coordinates, so width and height must not exceed 32767.
  const RECT all{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
  EXPECT_FALSE(imgbank_failed(READ_RECT(image, &all, rows.data(), kRectPacked)));
  return rows;
}
