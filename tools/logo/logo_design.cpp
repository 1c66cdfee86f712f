// Everything is laid out in logo pixels and drawn kScale times larger, then reduced, so that curves and letters are
// smooth; the block mosaic is applied after the reduction so that its blocks are exactly 8×8 logo pixels.
#include "logo_design.h"

#include <algorithm>
#include <cmath>

#include "lettering.h"

namespace {

constexpr int kScale = 4;

// The photograph's picture area in logo pixels: a whole number of 8×8 blocks.
constexpr int kPhotoX = 32, kPhotoY = 56, kPhotoSize = 136;
constexpr int kPhotoBorder = 5;
constexpr int kBlock = 8;

// The lettering column to the right of the photograph.
constexpr int kColumnLeft = 184, kColumnRight = 388;

constexpr Rgb kGroundTop{14, 28, 62}, kGroundBottom{30, 60, 108};
constexpr Rgb kGold{214, 178, 92};
constexpr Rgb kWhite{255, 255, 255};

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
unsigned amount(double fraction) { return static_cast<unsigned>(std::lround(clamp01(fraction) * 255)); }

Rgb ramp(const Rgb* stops, int count, double t) {
  t = clamp01(t) * (count - 1);
  const int i = std::min(static_cast<int>(t), count - 2);
  return mix(stops[i], stops[i + 1], amount(t - i));
}

// The sunset sky from the top of the picture (0) down to the horizon (1).
Rgb sky(double t) {
  static const Rgb stops[] = {{34, 52, 128}, {112, 76, 140}, {214, 104, 104}, {248, 168, 84}, {252, 214, 140}};
  return ramp(stops, 5, t);
}

// The photograph at (u, v), both 0..1 from its top left corner.
Rgb photo(double u, double v) {
  constexpr double horizon = 0.66, sun_u = 0.30, sun_v = 0.47, sun_r = 0.10;
  const double far_ridge = 0.49 + 0.05 * std::sin(u * 9.0 + 1.0) + 0.025 * std::sin(u * 23.0);
  const double near_ridge = 0.64 + 0.46 * std::pow(1.0 - u, 2.5) + 0.02 * std::sin(u * 17.0);
  if (v >= near_ridge) {  // the near hill, darker towards the bottom
    return mix(Rgb{40, 104, 72}, Rgb{16, 52, 38}, amount((v - near_ridge) / 0.3));
  }
  if (v >= horizon) {  // the lake: the glow of the sky deepening to blue, with the sun's path rippling on it
    const double depth = (v - horizon) / (1.0 - horizon);
    Rgb water = mix(Rgb{222, 146, 112}, Rgb{34, 52, 112}, amount(depth * 1.5));
    const double path = std::fabs(u - sun_u) / (0.05 + depth * 0.12);
    const bool ripple = std::fmod(v * 70.0, 1.0) < 0.5;
    if (path < 1.0 && ripple) water = mix(water, Rgb{255, 228, 164}, amount(1.0 - path * path));
    return water;
  }
  if (v >= far_ridge) {  // the far mountains, hazy near the horizon
    return mix(Rgb{78, 62, 118}, Rgb{150, 96, 120}, amount((v - far_ridge) / (horizon - far_ridge)));
  }
  const double distance = std::hypot(u - sun_u, v - sun_v);
  Rgb colour = sky(v / horizon);
  if (distance < sun_r) return Rgb{255, 236, 176};
  return mix(colour, Rgb{255, 214, 140}, amount(0.55 * std::exp(-(distance - sun_r) * 14.0)));
}

void draw_ground(Canvas& canvas) {
  for (int y = 0; y < canvas.height(); ++y) {
    const Rgb row = mix(kGroundTop, kGroundBottom, amount(static_cast<double>(y) / canvas.height()));
    for (int x = 0; x < canvas.width(); ++x) {
      // A soft light behind the photograph.
      const double glow = std::hypot(x - (kPhotoX + kPhotoSize / 2) * kScale, y - (kPhotoY + kPhotoSize / 2) * kScale);
      canvas.set(x, y, mix(row, Rgb{70, 110, 170}, amount(0.35 * std::exp(-glow / (110.0 * kScale)))));
    }
  }
}

void fill_rect(Canvas& canvas, int left, int top, int right, int bottom, Rgb colour, unsigned coverage) {
  for (int y = top * kScale; y < bottom * kScale; ++y)
    for (int x = left * kScale; x < right * kScale; ++x) canvas.blend(x, y, colour, coverage);
}

// A thin gold line around the whole logo, inside its edge.
void draw_frame(Canvas& canvas) {
  constexpr int in = 7, w = kLogoWidth, h = kLogoHeight;
  fill_rect(canvas, in, in, w - in, in + 1, kGold, 110);
  fill_rect(canvas, in, h - in - 1, w - in, h - in, kGold, 110);
  fill_rect(canvas, in, in + 1, in + 1, h - in - 1, kGold, 110);
  fill_rect(canvas, w - in - 1, in + 1, w - in, h - in - 1, kGold, 110);
}

void draw_photo(Canvas& canvas) {
  const int outer_left = kPhotoX - kPhotoBorder, outer_top = kPhotoY - kPhotoBorder;
  const int outer_right = kPhotoX + kPhotoSize + kPhotoBorder, outer_bottom = kPhotoY + kPhotoSize + kPhotoBorder;
  for (int spread = 4; spread >= 1; --spread) {  // a shadow that softens outwards
    fill_rect(canvas, outer_left + 5 - spread, outer_top + 6 - spread, outer_right + 3 + spread,
              outer_bottom + 3 + spread, Rgb{4, 10, 26}, 40);
  }
  fill_rect(canvas, outer_left, outer_top, outer_right, outer_bottom, Rgb{246, 244, 236}, 255);
  const int size = kPhotoSize * kScale;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      canvas.set(kPhotoX * kScale + x, kPhotoY * kScale + y, photo((x + 0.5) / size, (y + 0.5) / size));
    }
  }
}

// The compressor's mark: blocks below the anti-diagonal show their mean, as a coarsely coded picture would.
void code_in_blocks(Canvas& logo) {
  constexpr int blocks = kPhotoSize / kBlock;
  for (int by = 0; by < blocks; ++by) {
    for (int bx = 0; bx < blocks; ++bx) {
      if (bx + by < blocks + 2) continue;
      const int left = kPhotoX + bx * kBlock, top = kPhotoY + by * kBlock;
      const Rgb mean = logo.mean(left, top, kBlock);
      for (int y = 0; y < kBlock; ++y)
        for (int x = 0; x < kBlock; ++x) logo.set(left + x, top + y, mean);
    }
  }
}

// Centres a line of text in the lettering column, with its baseline at `baseline` (logo pixels).
void centred(Canvas& canvas, const Lettering& face, int baseline, const std::string& text, Rgb colour, int shadow) {
  const int centre = (kColumnLeft + kColumnRight) / 2 * kScale;
  const int x = centre - face.width(text) / 2;
  if (shadow) face.draw(canvas, x + shadow * kScale, baseline * kScale + shadow * kScale, text, Rgb{6, 12, 32});
  face.draw(canvas, x, baseline * kScale, text, colour);
}

// A gold rule under the name that fades out towards both ends.
void draw_rule(Canvas& canvas, int y) {
  const int left = (kColumnLeft + 14) * kScale, right = (kColumnRight - 14) * kScale;
  for (int x = left; x < right; ++x) {
    const double t = static_cast<double>(x - left) / (right - left);
    const unsigned strength = amount(std::sin(t * 3.14159265358979));
    for (int i = 0; i < 2 * kScale; ++i) canvas.blend(x, y * kScale + i, kGold, strength);
  }
}

}  // namespace

std::optional<Canvas> draw_logo(const std::string& version) {
  const auto name = Lettering::open("DejaVuSerif-Bold.ttf", 52 * kScale);
  const auto line = Lettering::open("DejaVuSans.ttf", 12 * kScale);
  const auto small = Lettering::open("DejaVuSans-Bold.ttf", 13 * kScale);
  if (!name || !line || !small) return std::nullopt;

  Canvas canvas(kLogoWidth * kScale, kLogoHeight * kScale, kGroundTop);
  draw_ground(canvas);
  draw_frame(canvas);
  draw_photo(canvas);
  centred(canvas, *name, 112, "Tavrin", kWhite, 2);
  draw_rule(canvas, 126);
  centred(canvas, *line, 152, "Image Viewer and Compressor", Rgb{200, 214, 238}, 0);
  centred(canvas, *small, 180, "Version " + version, kGold, 0);

  Canvas logo = canvas.reduced(kScale);
  code_in_blocks(logo);
  return logo;
}
