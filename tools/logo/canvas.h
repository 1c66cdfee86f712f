// An RGB drawing surface for the build-time logo: drawn large and reduced with a box filter, so that every edge,
// letters included, comes out anti-aliased without edge arithmetic in the drawing code.
#pragma once

#include <cstdint>
#include <vector>

struct Rgb {
  uint8_t r, g, b;
};

// Linear mix of two colours; `amount` 0 gives `from`, 255 gives `to`.
Rgb mix(Rgb from, Rgb to, unsigned amount);

class Canvas {
 public:
  Canvas(int width, int height, Rgb background);

  int width() const { return m_width; }
  int height() const { return m_height; }
  Rgb pixel(int x, int y) const;
  void set(int x, int y, Rgb colour);
  // Lays `colour` over the pixel with `coverage` 0..255; points outside the surface are ignored.
  void blend(int x, int y, Rgb colour, unsigned coverage);
  // Rows top to bottom, red, green and blue per pixel, no padding.
  const std::vector<uint8_t>& samples() const { return m_samples; }

  // The rounded mean colour of the size × size square at (left, top), which must lie inside the surface.
  Rgb mean(int left, int top, int size) const;
  // Each factor × factor square becomes the mean of its pixels; the sizes must be multiples of factor.
  Canvas reduced(int factor) const;

 private:
  int m_width, m_height;
  std::vector<uint8_t> m_samples;
};
