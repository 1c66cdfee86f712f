// Fonts of the layer: logical fonts matched to faces of the installed font package and rendered by FreeType
// as monochrome, hinted glyphs, so text is as crisp as the classic bitmap fonts and identical on every backend.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wingdi.h"

enum class FontRole { System, Ui, Fixed };

// The logical font of a stock font; the UI font is the one dialogs use for "Helv" and "MS Sans Serif".
LOGFONT stock_font_logfont(FontRole role);

struct Glyph {
  int width = 0, height = 0;
  int left = 0, top = 0;  // from the pen position on the baseline to the bitmap's top-left
  int advance = 0;
  std::vector<uint8_t> bits;  // one byte per pixel, 0 or 1
};

struct FontFace {
  std::string face_name;
  int ascent = 0, descent = 0, internal_leading = 0;
  int ave_width = 0, max_width = 0;
  int weight = FW_NORMAL;
  bool italic = false, underline = false, strike_out = false, fixed_pitch = false;
  BYTE pitch_and_family = 0;

  const Glyph& glyph(unsigned char c);  // c is a byte of the ANSI character set
  int text_width(const char* text, int count);

  struct Impl;
  std::shared_ptr<Impl> impl;
  std::array<std::unique_ptr<Glyph>, 256> glyphs;
};

// Never null: a missing font file gives a face that draws boxes with the right metrics.
FontFace* font_face_for(const LOGFONT& log);
