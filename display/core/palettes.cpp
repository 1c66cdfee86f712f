// The palette functions: a logical palette for a picture (image handle or DIB) in a display mode.
// The palette must match what the conversions of the same driver produce for that picture and mode.
#include "core/palettes.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/colour_mapping.h"
#include "core/dib_source.h"
#include "core/palette_table.h"
#include "imgbank.h"

namespace display {
namespace {

constexpr WORD kPaletteVersion = 0x300;

HPALETTE create_palette(WORD bit_count, DWORD clr_used, const RGBQUAD* colours, bool from_handle, int mode) {
  std::array<PALETTEENTRY, 256> entries{};
  const WORD count = kColourMapping.palette(bit_count, clr_used, colours, from_handle, mode, entries.data());
  // LOGPALETTE ends in a one-entry array; the work block holds all entries behind its head.
  std::vector<BYTE> work(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(work.data());
  palette->palVersion = kPaletteVersion;
  palette->palNumEntries = count;
  std::memcpy(work.data() + offsetof(LOGPALETTE, palPalEntry), entries.data(), count * sizeof(PALETTEENTRY));
  return CreatePalette(palette);
}

}  // namespace

HPALETTE image_palette(DWORD image, int mode) {
  ensure_library_started();
  BITMAPINFOHEADER bi;
  std::array<RGBQUAD, 256> colours{};
  if (imgbank_failed(GET_BMPINFOHEADER(image, &bi))) return 0;
  if (imgbank_failed(GET_COLTAB(image, 0, 256, colours.data()))) return 0;
  return create_palette(bi.biBitCount, bi.biClrUsed, colours.data(), true, mode);
}

HPALETTE dib_palette(const BITMAPINFO* info, int mode) {
  ensure_library_started();
  DibSource dib;
  if (!read_dib_colours(info, dib)) return 0;
  return create_palette(static_cast<WORD>(dib.bit_count), dib.clr_used, dib.colours.data(), false, mode);
}

}  // namespace display
