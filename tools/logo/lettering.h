// Text for the logo, drawn with FreeType from the DejaVu faces the system layer also uses
// (TAVRIN_FONT_DIR overrides their folder, as it does for the layer).
#pragma once

#include <memory>
#include <string>

#include "canvas.h"

class Lettering {
 public:
  // The face in `file_name` (e.g. "DejaVuSans-Bold.ttf") at `pixel_size`; null when it cannot be loaded.
  static std::unique_ptr<Lettering> open(const std::string& file_name, int pixel_size);
  ~Lettering();
  Lettering(const Lettering&) = delete;
  Lettering& operator=(const Lettering&) = delete;

  // Advance width of the text in pixels, with the face's kerning.
  int width(const std::string& text) const;
  // Draws ASCII text with its baseline at `baseline`, starting at pen position x.
  void draw(Canvas& canvas, int x, int baseline, const std::string& text, Rgb colour) const;

 private:
  struct Face;
  explicit Lettering(std::unique_ptr<Face> face);
  std::unique_ptr<Face> m_face;
};

// Where the DejaVu faces are looked for.
std::string font_directory();
