// FreeType-backed faces: logical fonts are matched by family, weight, slant and height to DejaVu faces
// (TAVRIN_FONT_DIR overrides their folder). Faces and glyphs are cached for the life of the program.
#include "gdi/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

namespace {

// The upper half of the ANSI character set in Unicode; 0x80-0x9F follow the usual Windows code page.
const uint16_t kHighAnsi[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80..0x9F the code is its own Unicode value: 0x80 gives 0x20AC, while 0xE9 stays 0xE9.
unsigned unicode_of(unsigned char c) { return (c >= 0x80 && c < 0xA0) ? kHighAnsi[c - 0x80] : c; }

// Initialised once, on first use. A failure is remembered as null and not retried, and
// font_face_for then builds faces without a font file.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

std::string font_dir() {
  const char* dir = std::getenv("TAVRIN_FONT_DIR");
  return dir ? dir : "/usr/share/fonts/truetype/dejavu";
}

enum class Family { Sans, Serif, Mono };

// The order of the tests matters. Monospaced names go first, so "DejaVu Sans Mono" is Mono, and a
// name with both "sans" and "serif" counts as Sans. A name that matches nothing is Sans too.
Family family_of(const LOGFONT& log) {
  std::string name = log.lfFaceName;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (name.find("courier") != std::string::npos || name == "terminal" || name == "fixedsys" ||
      name.find("mono") != std::string::npos)
    return Family::Mono;
  if (name.find("tms") != std::string::npos || name.find("times") != std::string::npos || name == "roman" ||
      name.find("serif") != std::string::npos)
    return name.find("sans") != std::string::npos ? Family::Sans : Family::Serif;
  // Pitch and family bits count only when no name was given; a fixed pitch is tested before the
  // family bits.
  if (name.empty() && (log.lfPitchAndFamily & 3) == FIXED_PITCH) return Family::Mono;
  if (name.empty() && (log.lfPitchAndFamily & 0xF0) == FF_ROMAN) return Family::Serif;
  if (name.empty() && (log.lfPitchAndFamily & 0xF0) == FF_MODERN) return Family::Mono;
  return Family::Sans;
}

// The serif files say "Italic" where the others say "Oblique", so bold italic Serif gives
// DejaVuSerif-BoldItalic.ttf.
std::string file_for(Family family, bool bold, bool italic) {
  std::string base = family == Family::Mono ? "DejaVuSansMono" : family == Family::Serif ? "DejaVuSerif" : "DejaVuSans";
  const char* slant = family == Family::Serif ? "Italic" : "Oblique";
  if (bold && italic) return base + "-Bold" + slant + ".ttf";
  if (bold) return base + "-Bold.ttf";
  if (italic) return base + "-" + slant + ".ttf";
  return base + ".ttf";
}

// The name reported for a font that was requested without one.
const char* face_name_of(Family family) {
  return family == Family::Mono ? "Courier" : family == Family::Serif ? "Tms Rmn" : "Helv";
}

}  // namespace

// Owns the FreeType face and closes it on destruction. A null face means the font file could not
// be opened.
struct FontFace::Impl {
  FT_Face face = nullptr;
  ~Impl() {
    if (face) FT_Done_Face(face);
  }
};

// Negative heights ask for the em size. The names lead family_of to Sans for "System" and "Helv"
// and to Mono for "Courier".
LOGFONT stock_font_logfont(FontRole role) {
  LOGFONT log{};
  log.lfCharSet = ANSI_CHARSET;
  switch (role) {
    case FontRole::System:
      log.lfHeight = -11;
      log.lfWeight = FW_BOLD;
      log.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      std::strcpy(log.lfFaceName, "System");
      break;
    case FontRole::Ui:
      log.lfHeight = -11;
      log.lfWeight = FW_NORMAL;
      log.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      std::strcpy(log.lfFaceName, "Helv");
      break;
    case FontRole::Fixed:
      log.lfHeight = -12;
      log.lfWeight = FW_NORMAL;
      log.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      std::strcpy(log.lfFaceName, "Courier");
      break;
  }
  return log;
}

// Draws a character on first use and keeps it in its slot, so later calls return the same object.
const Glyph& FontFace::glyph(unsigned char c) {
  if (glyphs[c]) return *glyphs[c];
  auto g = std::make_unique<Glyph>();
  FT_Face face = impl ? impl->face : nullptr;
  // FreeType reuses the face's one glyph slot for each load, so everything needed is copied into g
  // before another character is loaded.
  if (face && FT_Load_Char(face, unicode_of(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
    const FT_Bitmap& bm = face->glyph->bitmap;
    g->width = static_cast<int>(bm.width);
    g->height = static_cast<int>(bm.rows);
    g->left = face->glyph->bitmap_left;
    g->top = face->glyph->bitmap_top;
    // Advances are in 64ths of a pixel; adding 32 rounds to the nearest: 416, which is 6.5 pixels,
    // becomes 7.
    g->advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    g->bits.assign(static_cast<size_t>(g->width) * g->height, 0);
    for (int y = 0; y < g->height; ++y) {
      // Rows are pitch bytes apart, which can differ from the width through padding and can be
      // negative, hence the signed offset.
      const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      for (int x = 0; x < g->width; ++x) {
        // Monochrome bitmaps pack eight pixels to a byte, leftmost in the highest bit: x = 10 is
        // bit 5 of byte 1. Other bitmaps are read as one byte per pixel and cut at half intensity.
        const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
        g->bits[static_cast<size_t>(y) * g->width + x] = on;
      }
    }
  } else {
    // No font file: a hollow box per character keeps layouts readable.
    g->advance = ave_width;
    // One pixel less than the advance leaves a gap between neighbouring boxes.
    g->width = std::max(1, ave_width - 1);
    g->height = ascent;
    g->top = ascent;
    g->bits.assign(static_cast<size_t>(g->width) * g->height, 0);
    for (int y = 0; y < g->height; ++y)
      for (int x = 0; x < g->width; ++x)
        g->bits[static_cast<size_t>(y) * g->width + x] = (y == 0 || x == 0 || y == g->height - 1 || x == g->width - 1);
  }
  glyphs[c] = std::move(g);
  return *glyphs[c];
}

// Adds up whole-pixel advances without kerning. Characters not seen before are drawn and cached on
// the way.
int FontFace::text_width(const char* text, int count) {
  int width = 0;
  for (int i = 0; i < count; ++i) width += glyph(static_cast<unsigned char>(text[i])).advance;
  return width;
}

// The cache owns the returned face, so callers must not delete it. Equal requests share one
// pointer, and with it the glyphs already drawn.
FontFace* font_face_for(const LOGFONT& log) {
  const Family family = family_of(log);
  const bool bold = log.lfWeight >= FW_SEMIBOLD;
  const bool italic = log.lfItalic != 0;
  // Height 0 becomes -11 before the key is made, so it shares an entry with an explicit -11.
  const int requested = log.lfHeight == 0 ? -11 : log.lfHeight;
  using Key = std::tuple<int, bool, bool, int, bool, bool, std::string>;
  static std::map<Key, std::unique_ptr<FontFace>> cache;
  // The requested name is part of the key because the face reports it back: "System" and "Helv"
  // load the same regular file at equal settings but remain two entries.
  const Key key{static_cast<int>(family), bold, italic, requested, log.lfUnderline != 0, log.lfStrikeOut != 0,
                log.lfFaceName};
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();

  auto font = std::make_unique<FontFace>();
  font->face_name = log.lfFaceName[0] ? log.lfFaceName : face_name_of(family);
  font->weight = bold ? FW_BOLD : FW_NORMAL;
  font->italic = italic;
  font->underline = log.lfUnderline != 0;
  font->strike_out = log.lfStrikeOut != 0;
  font->fixed_pitch = family == Family::Mono;
  font->pitch_and_family = static_cast<BYTE>((font->fixed_pitch ? FIXED_PITCH : VARIABLE_PITCH) |
                                             (family == Family::Mono ? FF_MODERN : family == Family::Serif ? FF_ROMAN : FF_SWISS));
  font->impl = std::make_shared<FontFace::Impl>();
  const std::string path = font_dir() + "/" + file_for(family, bold, italic);
  FT_Face face = nullptr;
  if (library() && FT_New_Face(library(), path.c_str(), 0, &face) == 0) {
    font->impl->face = face;
    // A negative height asks for the character height (em), a positive one for the cell height.
    int em = -requested;
    if (requested > 0) {
      // Scales the em so that ascender plus descender fill the requested height. With 2048 units
      // per em and a cell of 2384, height 16 gives (32768 + 1192) / 2384 = 14.
      const int cell_units = face->ascender - face->descender;
      em = std::max(1, static_cast<int>((static_cast<long>(requested) * face->units_per_EM + cell_units / 2) / cell_units));
    }
    em = std::clamp(em, 1, 400);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
    // Metrics are in 64ths and round up so that no glyph row is cut: 705 becomes 12. The descender
    // is negative below the baseline, so it is negated first.
    font->ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    font->descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    // The part of the cell beyond the em size, held at 0 when rounding leaves the cell smaller.
    font->internal_leading = std::max(0, font->ascent + font->descent - em);
    font->max_width = static_cast<int>((face->size->metrics.max_advance + 63) >> 6);
  } else {
    // Without a font file the height's sign is ignored and the metrics are estimated: 12 gives
    // ascent 12 and descent 3.
    const int em = std::clamp(requested < 0 ? -requested : requested, 1, 400);
    font->ascent = em;
    font->descent = std::max(1, em / 4);
    font->max_width = em;
  }
  // Taken before the move empties font; the object itself stays where it is.
  FontFace* made = font.get();
  cache[key] = std::move(font);
  // The classic average width is that of the lower-case letters, weighted evenly here.
  int total = 0;
  // Without a face nothing is drawn here, as the box glyphs take their size from ave_width, which
  // is set only afterwards.
  for (char c = 'a'; c <= 'z'; ++c) total += made->impl->face ? made->glyph(static_cast<unsigned char>(c)).advance : 0;
  // Adding 13, half of 26, rounds to the nearest: a total of 160 gives 6.
  made->ave_width = made->impl->face ? std::max(1, (total + 13) / 26) : std::max(1, made->ascent / 2);
  if (!made->impl->face) made->glyphs = {};
  return made;
}
