// The logo's drawing surface and its box-filter reduction.
#include "canvas.h"

#include <cassert>
#include <cstddef>

// Keeps a picture as one byte array, three bytes per pixel, row after row, and shrinks it by
// averaging squares. set and blend drop points outside the surface, while pixel and mean index the
// array unchecked. blend passes the old pixel through mix and stores the result with set; reduced
// fills a new canvas from mean.
Rgb mix(Rgb from, Rgb to, unsigned amount) {
  auto channel = [amount](unsigned a, unsigned b) {
    // Adding 127 rounds to the nearest value: from 10 to 20 with amount 150 gives 4177 / 255 = 16,
    // where 4050 / 255 would give 15. An amount above 255 would wrap the unsigned subtraction.
    return static_cast<uint8_t>((a * (255 - amount) + b * amount + 127) / 255);
  };
  return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

Canvas::Canvas(int width, int height, Rgb background)
    : m_width(width), m_height(height), m_samples(static_cast<size_t>(width) * height * 3) {
  for (size_t i = 0; i < m_samples.size(); i += 3) {
    m_samples[i] = background.r;
    m_samples[i + 1] = background.g;
    m_samples[i + 2] = background.b;
  }
}

Rgb Canvas::pixel(int x, int y) const {
  const size_t i = (static_cast<size_t>(y) * m_width + x) * 3;
  return {m_samples[i], m_samples[i + 1], m_samples[i + 2]};
}

void Canvas::set(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  const size_t i = (static_cast<size_t>(y) * m_width + x) * 3;
  m_samples[i] = colour.r;
  m_samples[i + 1] = colour.g;
  m_samples[i + 2] = colour.b;
}

void Canvas::blend(int x, int y, Rgb colour, unsigned coverage) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage == 0) return;
  set(x, y, mix(pixel(x, y), colour, coverage > 255 ? 255 : coverage));
}

Rgb Canvas::mean(int left, int top, int size) const {
  unsigned sum[3] = {0, 0, 0};
  for (int y = top; y < top + size; ++y) {
    for (int x = left; x < left + size; ++x) {
      const Rgb p = pixel(x, y);
      sum[0] += p.r;
      sum[1] += p.g;
      sum[2] += p.b;
    }
  }
  const unsigned area = static_cast<unsigned>(size * size);
  // Adding half the area rounds to nearest: a total of 1000 over 16 pixels gives 1008 / 16 = 63.
  auto rounded = [area](unsigned total) { return static_cast<uint8_t>((total + area / 2) / area); };
  return {rounded(sum[0]), rounded(sum[1]), rounded(sum[2])};
}

Canvas Canvas::reduced(int factor) const {
  assert(m_width % factor == 0 && m_height % factor == 0);
  Canvas out(m_width / factor, m_height / factor, {0, 0, 0});
  for (int y = 0; y < out.m_height; ++y)
    for (int x = 0; x < out.m_width; ++x) out.set(x, y, mean(x * factor, y * factor, factor));
  return out;
}
