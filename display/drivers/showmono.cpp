// SHOWMONO: the colour mapping of the monochrome driver: luminance dithered against threshold table T1.
// Only palette entries 0 (black) and 1 (white) are ever produced by a conversion.
#include <array>

#include "core/driver_exports.h"
#include "core/mono_thresholds.h"
#include "core/palette_entries.h"
#include "core/row_mappers.h"
#include "module.h"

namespace display {
namespace {

// Luminance (3 × R′ + 6 × G′ + B′) div 10 reaches T1[t] exactly when the undivided sum reaches 10 × T1[t];
// the weights carry the gamma so that a pixel costs three lookups.
struct LuminanceWeights {
  unsigned generation = ~0u;
  uint16_t red[256];
  uint16_t green[256];
  uint16_t blue[256];
};

constexpr std::array<uint16_t, 64> make_luminance_limits() {
  std::array<uint16_t, 64> limits{};
  for (int t = 0; t < 64; ++t) limits[t] = static_cast<uint16_t>(10 * kMonoThresholds[t]);
  return limits;
}
constexpr auto kLuminanceLimits = make_luminance_limits();

const LuminanceWeights& luminance_weights() {
  static LuminanceWeights weights;
  if (weights.generation != gamma_generation()) {
    const GammaTables gamma = gamma_tables();
    for (int v = 0; v < 256; ++v) {
      weights.red[v] = static_cast<uint16_t>(3 * gamma.red[v]);
      weights.green[v] = static_cast<uint16_t>(6 * gamma.green[v]);
      weights.blue[v] = gamma.blue[v];
    }
    weights.generation = gamma_generation();
  }
  return weights;
}

// The luminance limits of the row's eight threshold rows.
struct RowLimits {
  uint16_t limit[8];
  RowLimits(const MappingSetup& setup, const RowTask& task) {
    BYTE t[8];
    row_thresholds(setup, task, t);
    for (int k = 0; k < 8; ++k) limit[k] = kLuminanceLimits[t[k]];
  }
};

template <typename Order>
struct DitherColours {
  template <typename Columns>
  static void run(const MappingSetup& setup, const RowTask& task, Columns column) {
    const LuminanceWeights& w = luminance_weights();
    const RowLimits row(setup, task);
    for (int i = 0; i < task.count; ++i) {
      const BYTE* p = task.source + 3 * column(i);
      const int sum = w.red[p[Order::kRed]] + w.green[p[1]] + w.blue[p[Order::kBlue]];
      task.out[i] = sum >= row.limit[i & 7] ? 1 : 0;
    }
  }
};

struct DitherIndexes {
  template <typename Columns>
  static void run(const MappingSetup& setup, const RowTask& task, Columns column) {
    const LuminanceWeights& w = luminance_weights();
    const RowLimits row(setup, task);
    for (int i = 0; i < task.count; ++i) {
      const RGBQUAD& c = setup.colours[task.source[column(i)]];
      const int sum = w.red[c.rgbRed] + w.green[c.rgbGreen] + w.blue[c.rgbBlue];
      task.out[i] = sum >= row.limit[i & 7] ? 1 : 0;
    }
  }
};

RowPlan plan(const MappingSetup& setup) {
  switch (setup.kind) {
    case SourceKind::kBits:
      return {kMapBits<1>, false, 8};
    case SourceKind::kIndexes:
      if (setup.mode == 1 || setup.mode == 4) return {kCopyIndexes, false, 8};
      if (setup.mode == 0 || setup.mode == 2 || setup.mode == 3) return {&map_row<DitherIndexes>, true, 8};
      return {nullptr, false, 8};
    case SourceKind::kRgb:
    case SourceKind::kBgr:
      if (setup.mode == 1) return {threshold_mapper<1>(setup.kind), false, 8};
      if (setup.mode >= 0 && setup.mode <= 4) return {for_order<DitherColours>(setup.kind), true, 8};
      return {nullptr, false, 8};
  }
  return {};
}

// One fixed palette for every picture: black, white, black, black, white, black, white, black.
WORD palette(WORD, DWORD, const RGBQUAD*, bool, int, PALETTEENTRY* entries) {
  constexpr PALETTEENTRY kFixed[8] = {kBlackEntry, kWhiteEntry, kBlackEntry, kBlackEntry,
                                      kWhiteEntry, kBlackEntry, kWhiteEntry, kBlackEntry};
  for (int i = 0; i < 8; ++i) entries[i] = kFixed[i];
  return 8;
}

}  // namespace

const ColourMapping kColourMapping = {
    .module_name = "SHOWMONO",
    .palette_resource = nullptr,
    .palette_entries = 0,
    .padded_size_image = false,
    .plan = &plan,
    .palette = &palette,
};

}  // namespace display

TAVRIN_MODULE(showmono, "SHOWMONO", display::kDriverExports, nullptr, nullptr);
