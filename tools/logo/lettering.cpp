// FreeType glyphs blended into the canvas by their 8-bit coverage.
#include "lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>

// Loads a font face with FreeType and measures or paints text with it. Lettering::open fills the
// handles held here; width and draw then walk a text alike, byte by byte, adding kerning and the
// advance to a pen kept in 1/64 pixel. That shared walk lets a caller centre text by its measured
// width.
struct Lettering::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    // The face goes first, because FT_Done_FreeType also destroys the faces of its library. The
    // null tests cover an open that failed halfway.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

std::string font_directory() {
  const char* dir = std::getenv("TAVRIN_FONT_DIR");
  return dir && *dir ? dir : "/usr/share/fonts/truetype/dejavu";
}

std::unique_ptr<Lettering> Lettering::open(const std::string& file_name, int pixel_size) {
  auto face = std::make_unique<Face>();
  const std::string path = font_directory() + "/" + file_name;
  if (FT_Init_FreeType(&face->library) != 0 || FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0 ||
      FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
    return nullptr;
  }
  return std::unique_ptr<Lettering>(new Lettering(std::move(face)));
}

Lettering::Lettering(std::unique_ptr<Face> face) : m_face(std::move(face)) {}
// Defined here because unique_ptr needs the complete Face to delete it.
Lettering::~Lettering() = default;

namespace {

// Kerning between two glyphs in whole pixels (26.6 fixed point in FreeType).
long kerning(FT_Face face, FT_UInt left, FT_UInt right) {
  FT_Vector delta{0, 0};
  // Index 0 means no previous glyph, or one the face lacks; delta then stays zero.
  if (left && FT_HAS_KERNING(face)) FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &delta);
  return delta.x;
}

}  // namespace

int Lettering::width(const std::string& text) const {
  FT_Face face = m_face->face;
  long pen = 0;  // 26.6
  FT_UInt previous = 0;
  for (unsigned char c : text) {
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    pen += kerning(face, previous, glyph);
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
    previous = glyph;
  }
  return static_cast<int>((pen + 32) >> 6);
}

void Lettering::draw(Canvas& canvas, int x, int baseline, const std::string& text, Rgb colour) const {
  FT_Face face = m_face->face;
  long pen = static_cast<long>(x) << 6;
  FT_UInt previous = 0;
  for (unsigned char c : text) {
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    pen += kerning(face, previous, glyph);
    // Set before the load can fail, so the next kerning pair is the same as in width.
    previous = glyph;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // Only the glyph's position is rounded; the pen keeps its fraction, so rounding errors do
      // not add up.
      const int left = static_cast<int>((pen + 32) >> 6) + slot->bitmap_left;
      // bitmap_top counts upwards from the baseline, while canvas rows count downwards.
      const int top = baseline - slot->bitmap_top;
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
          canvas.blend(left + static_cast<int>(column), top + static_cast<int>(row), colour, line[column]);
        }
      }
    }
    pen += slot->advance.x;
  }
}
