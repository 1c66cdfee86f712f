// SHOW16M: the colour mapping of the true-colour driver: gamma-corrected 24-bit results, no dithering.
// A true-colour result is 24 bits deep with rows padded to 4 bytes; everything else is one index byte per pixel.
#include "core/driver_exports.h"
#include "core/palette_entries.h"
#include "core/palette_table.h"
#include "core/row_mappers.h"
#include "module.h"

namespace display {
namespace {

constexpr WORD kTrueColourBits = 24;

// Each result pixel is blue, green, red through their gamma tables.
template <typename Order>
struct GammaCopy {
  template <typename Columns>
  static void run(const MappingSetup&, const RowTask& task, Columns column) {
    const GammaTables gamma = gamma_tables();
    BYTE* out = task.out;
    for (int i = 0; i < task.count; ++i, out += 3) {
      const BYTE* p = task.source + 3 * column(i);
      out[0] = gamma.blue[p[Order::kBlue]];
      out[1] = gamma.green[p[1]];
      out[2] = gamma.red[p[Order::kRed]];
    }
  }
};

// Black-and-white mode on a true-colour display: the threshold rule, written as 24-bit black or white, so that
// the result needs no palette and its header stays true to its depth.
template <typename Order>
struct ThresholdColour {
  template <typename Columns>
  static void run(const MappingSetup& setup, const RowTask& task, Columns column) {
    ThresholdKernel<Order, 0xFF>::run(setup, task, column);
    // Spread one byte per pixel to three, from the right so that no byte is overwritten before it is read.
    for (int i = task.count - 1; i >= 0; --i) {
      const BYTE v = task.out[i];
      task.out[3 * i] = task.out[3 * i + 1] = task.out[3 * i + 2] = v;
    }
  }
};

RowPlan plan(const MappingSetup& setup) {
  switch (setup.kind) {
    case SourceKind::kBits:
      return {kMapBits<1>, false, 8};
    case SourceKind::kIndexes:
      return {kCopyIndexes, false, 8};
    case SourceKind::kRgb:
    case SourceKind::kBgr:
      if (setup.mode == 1) return {for_order<ThresholdColour>(setup.kind), false, kTrueColourBits};
      if (setup.mode >= 0 && setup.mode <= 4) return {for_order<GammaCopy>(setup.kind), false, kTrueColourBits};
      return {nullptr, false, kTrueColourBits};
  }
  return {};
}

const ResourceItem kResources[] = {
    {"PalTab", "IDP_PAL666", kPal666Resource.data(), static_cast<DWORD>(kPal666Resource.size())},
};

}  // namespace

const ColourMapping kColourMapping = {
    .module_name = "SHOW16M",
    .palette_resource = "IDP_PAL666",
    .palette_entries = kCubeEntries,
    .padded_size_image = true,
    .plan = &plan,
    .palette = &cube_driver_palette,
};

}  // namespace display

TAVRIN_MODULE(show16m, "SHOW16M", display::kDriverExports, nullptr, display::kResources);
