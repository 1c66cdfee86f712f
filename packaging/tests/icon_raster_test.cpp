// Scaling the program's icon for the icon theme: whole multiples stay crisp, smaller sizes blend by area, and the
// transparent surround lowers alpha without darkening the colour next to it.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "icon_raster.h"
#include "program_icon.h"

namespace {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

void PrintTo(const Rgba& p, std::ostream* out) { *out << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")"; }

Rgba pixel_at(const IconRaster& raster, int x, int y) {
  const uint8_t* p = &raster.rgba[(static_cast<size_t>(y) * raster.size + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// A transparent icon with a few painted source pixels in its top left corner.
class SyntheticIcon {
 public:
  explicit SyntheticIcon(std::array<const char*, 2> top_rows) {
    m_lines.fill(std::string(32, '.'));
    for (int y = 0; y < 2; ++y) m_lines[y].replace(0, 2, top_rows[y]);
    for (int y = 0; y < 32; ++y) m_rows[y] = m_lines[y].c_str();
  }
  const char* const* rows() const { return m_rows.data(); }

 private:
  std::array<std::string, 32> m_lines;
  std::array<const char*, 32> m_rows{};
};

struct ScaleCase {
  const char* name;
  std::array<const char*, 2> corner;  // the 2×2 source pixels at the top left
  int size;
  int x, y;
  Rgba expected;
};

const ScaleCase kCases[] = {
    {"same size keeps a palette colour", {"C.", ".."}, 32, 0, 0, {0, 0, 255, 255}},
    {"same size keeps transparency", {"C.", ".."}, 32, 1, 0, {0, 0, 0, 0}},
    {"double size repeats the pixel", {"9.", ".."}, 64, 1, 1, {255, 0, 0, 255}},
    {"half size averages two colours", {"9F", "9F"}, 16, 0, 0, {255, 128, 128, 255}},
    {"transparency lowers alpha, never the colour", {"E.", "EE"}, 16, 0, 0, {0, 255, 255, 191}},
    {"one and a half blends the covered share", {"0F", "0F"}, 48, 1, 0, {128, 128, 128, 255}},
    {"all transparent stays fully transparent", {"..", ".."}, 16, 0, 0, {0, 0, 0, 0}},
};

TEST(IconRaster, ScalesByCoveredArea) {
  for (const ScaleCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const IconRaster raster = render_icon(SyntheticIcon(c.corner).rows(), c.size);
    ASSERT_EQ(raster.rgba.size(), static_cast<size_t>(c.size) * c.size * 4);
    EXPECT_EQ(pixel_at(raster, c.x, c.y), c.expected);
  }
}

// At a whole multiple every source pixel becomes a solid square, so the largest theme icon is the design itself.
TEST(IconRaster, ProgramIconAtEightTimesIsTheDesignInSquares) {
  const IconRaster small = render_icon(kProgramIconRows, 32);
  const IconRaster large = render_icon(kProgramIconRows, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      ASSERT_EQ(pixel_at(large, x, y), pixel_at(small, x / 8, y / 8)) << "at " << x << "," << y;
    }
  }
}

}  // namespace
