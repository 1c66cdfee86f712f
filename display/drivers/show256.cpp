// SHOW256: the colour mapping of the 256-colour driver, dithering into the 216-colour cube of "IDP_PAL666".
// Levels follow the threshold table exactly; the cube index is 36 × red + 6 × green + blue level.
#include <array>

#include "core/driver_exports.h"
#include "core/palette_entries.h"
#include "core/palette_table.h"
#include "core/row_mappers.h"
#include "module.h"

namespace display {
namespace {

constexpr int kThresholdRows = 64;

// T[t][k] = L[k] + ((L[k + 1] − L[k]) × t) div 64: the value a channel must reach for cube level k + 1.
constexpr std::array<std::array<BYTE, 5>, kThresholdRows> make_thresholds() {
  std::array<std::array<BYTE, 5>, kThresholdRows> table{};
  for (int t = 0; t < kThresholdRows; ++t) {
    for (int k = 0; k < 5; ++k) {
      table[t][k] = static_cast<BYTE>(kCubeLevels[k] + ((kCubeLevels[k + 1] - kCubeLevels[k]) * t) / 64);
    }
  }
  return table;
}
constexpr auto kThresholds = make_thresholds();

// A channel's contribution to the cube index for every threshold row and source value, the gamma folded in,
// so that dithering one pixel is three lookups. Rebuilt when a gamma table changes.
struct CubeSteps {
  unsigned generation = ~0u;
  BYTE red[kThresholdRows][256];
  BYTE green[kThresholdRows][256];
  BYTE blue[kThresholdRows][256];
};

BYTE level_of(BYTE value, int t) {
  BYTE level = 0;
  for (int k = 0; k < 5; ++k) level += value >= kThresholds[t][k];
  return level;
}

const CubeSteps& cube_steps() {
  static CubeSteps steps;
  if (steps.generation != gamma_generation()) {
    const GammaTables gamma = gamma_tables();
    for (int t = 0; t < kThresholdRows; ++t) {
      for (int v = 0; v < 256; ++v) {
        steps.red[t][v] = static_cast<BYTE>(36 * level_of(gamma.red[v], t));
        steps.green[t][v] = static_cast<BYTE>(6 * level_of(gamma.green[v], t));
        steps.blue[t][v] = level_of(gamma.blue[v], t);
      }
    }
    steps.generation = gamma_generation();
  }
  return steps;
}

// The cube steps of the row's eight threshold rows, so that a pixel needs no matrix lookup.
struct RowSteps {
  const BYTE* red[8];
  const BYTE* green[8];
  const BYTE* blue[8];
  RowSteps(const MappingSetup& setup, const RowTask& task) {
    const CubeSteps& steps = cube_steps();
    BYTE t[8];
    row_thresholds(setup, task, t);
    for (int k = 0; k < 8; ++k) {
      red[k] = steps.red[t[k]];
      green[k] = steps.green[t[k]];
      blue[k] = steps.blue[t[k]];
    }
  }
};

template <typename Order>
struct DitherColours {
  template <typename Columns>
  static void run(const MappingSetup& setup, const RowTask& task, Columns column) {
    const RowSteps steps(setup, task);
    for (int i = 0; i < task.count; ++i) {
      const BYTE* p = task.source + 3 * column(i);
      const int k = i & 7;
      task.out[i] = steps.red[k][p[Order::kRed]] + steps.green[k][p[1]] + steps.blue[k][p[Order::kBlue]];
    }
  }
};

struct DitherIndexes {
  template <typename Columns>
  static void run(const MappingSetup& setup, const RowTask& task, Columns column) {
    const RowSteps steps(setup, task);
    for (int i = 0; i < task.count; ++i) {
      const RGBQUAD& c = setup.colours[task.source[column(i)]];
      const int k = i & 7;
      task.out[i] = steps.red[k][c.rgbRed] + steps.green[k][c.rgbGreen] + steps.blue[k][c.rgbBlue];
    }
  }
};

RowPlan plan(const MappingSetup& setup) {
  switch (setup.kind) {
    case SourceKind::kBits:
      return {kMapBits<1>, false, 8};
    case SourceKind::kIndexes:
      if (setup.mode == 0 || setup.mode == 1 || setup.mode == 4) return {kCopyIndexes, false, 8};
      if (setup.mode == 2 || setup.mode == 3) return {&map_row<DitherIndexes>, true, 8};
      return {nullptr, false, 8};
    case SourceKind::kRgb:
    case SourceKind::kBgr:
      if (setup.mode == 1) return {threshold_mapper<1>(setup.kind), false, 8};
      if (setup.mode >= 0 && setup.mode <= 4) return {for_order<DitherColours>(setup.kind), true, 8};
      return {nullptr, false, 8};
  }
  return {};
}

const ResourceItem kResources[] = {
    {"PalTab", "IDP_PAL666", kPal666Resource.data(), static_cast<DWORD>(kPal666Resource.size())},
};

}  // namespace

const ColourMapping kColourMapping = {
    .module_name = "SHOW256",
    .palette_resource = "IDP_PAL666",
    .palette_entries = kCubeEntries,
    .padded_size_image = false,
    .plan = &plan,
    .palette = &cube_driver_palette,
};

}  // namespace display

TAVRIN_MODULE(show256, "SHOW256", display::kDriverExports, nullptr, display::kResources);
