// SHOW16: the colour mapping of the 16-colour driver: eight on/off colours by T1, grays by T3, fixed "IDP_PAL222".
// Indexes 0–7 are 4 × red + 2 × green + blue; 14 and 15 are the two grays of the fixed palette.
#include <array>

#include "core/driver_exports.h"
#include "core/mono_thresholds.h"
#include "core/palette_entries.h"
#include "core/palette_table.h"
#include "core/row_mappers.h"
#include "module.h"

namespace display {
namespace {

// These values index the fixed palette. Black and white also fall out of the colour formula: no
// channel on gives 0, and all three on give 4 + 2 + 1 = 7.
constexpr BYTE kBlack = 0;
constexpr BYTE kWhite = 7;
constexpr BYTE kGray = 14;
constexpr BYTE kLightGray = 15;

// T3[t] = (16 + (116 × t) div 64, 132 + (56 × t) div 64, 196 + (55 × t) div 64): black, gray and white limits.
struct GrayLimits {
  // A gray below black gives index 0, then up to but not including gray index 14, then up to and
  // including white index 15, and above white index 7.
  BYTE black;
  BYTE gray;
  BYTE white;
};
constexpr std::array<GrayLimits, 64> make_gray_thresholds() {
  std::array<GrayLimits, 64> table{};
  for (int t = 0; t < 64; ++t) {
    // The largest value is 196 + (55 × 63) div 64 = 250, so the casts to BYTE lose nothing.
    table[t] = {static_cast<BYTE>(16 + (116 * t) / 64), static_cast<BYTE>(132 + (56 * t) / 64),
                static_cast<BYTE>(196 + (55 * t) / 64)};
  }
  return table;
}
constexpr auto kGrayThresholds = make_gray_thresholds();

// The T1 limits of the row's eight threshold rows.
struct RowLimits {
  BYTE limit[8];
  RowLimits(const MappingSetup& setup, const RowTask& task) {
    BYTE t[8];
    row_thresholds(setup, task, t);
    // The table lookup is done once per row here, leaving one comparison per channel in the pixel
    // loop.
    for (int k = 0; k < 8; ++k) limit[k] = kMonoThresholds[t[k]];
  }
};

inline BYTE colour_index(const GammaTables& gamma, BYTE red, BYTE green, BYTE blue, BYTE limit) {
  // Each comparison yields 0 or 1, and a channel equal to the limit counts as on. With limit 127,
  // (200, 100, 40) gives 4 + 0 + 0 = 4.
  return static_cast<BYTE>(4 * (gamma.red[red] >= limit) + 2 * (gamma.green[green] >= limit) +
                           (gamma.blue[blue] >= limit));
}

template <typename Order>
struct DitherColours {
  template <typename Columns>
  static void run(const MappingSetup& setup, const RowTask& task, Columns column) {
    const GammaTables gamma = gamma_tables();
    const RowLimits row(setup, task);
    for (int i = 0; i < task.count; ++i) {
      const BYTE* p = task.source + 3 * column(i);
      // Limits repeat every eight result pixels. They already start at the row's first pixel, so i
      // is used without adding x0.
      task.out[i] = colour_index(gamma, p[Order::kRed], p[1], p[Order::kBlue], row.limit[i & 7]);
    }
  }
};

struct DitherIndexes {
  template <typename Columns>
  static void run(const MappingSetup& setup, const RowTask& task, Columns column) {
    const GammaTables gamma = gamma_tables();
    const RowLimits row(setup, task);
    for (int i = 0; i < task.count; ++i) {
      const RGBQUAD& c = setup.colours[task.source[column(i)]];
      task.out[i] = colour_index(gamma, c.rgbRed, c.rgbGreen, c.rgbBlue, row.limit[i & 7]);
    }
  }
};

// Gray pictures keep their four gray steps instead of breaking into colours.
struct DitherGrays {
  template <typename Columns>
  static void run(const MappingSetup& setup, const RowTask& task, Columns column) {
    const GammaTables gamma = gamma_tables();
    BYTE t[8];
    row_thresholds(setup, task, t);
    for (int i = 0; i < task.count; ++i) {
      // Only red is read, through the red gamma, so the green and blue gammas have no effect on
      // gray pictures.
      const BYTE v = gamma.red[setup.colours[task.source[column(i)]].rgbRed];
      const GrayLimits& limits = kGrayThresholds[t[i & 7]];
      // Black must be tested before gray, because a value below the black limit is below the gray
      // limit too.
      task.out[i] = v < limits.black ? kBlack : v > limits.white ? kWhite : v < limits.gray ? kGray : kLightGray;
    }
  }
};

// The flag is true exactly for the mappers that read the dither matrix. A null mapper marks a mode
// outside 0 to 4; 1-bit sources accept every mode.
RowPlan plan(const MappingSetup& setup) {
  switch (setup.kind) {
    case SourceKind::kBits:
      return {kMapBits<kWhite>, false, 8};
    case SourceKind::kIndexes:
      // Copied indexes keep their meaning only under the picture's own colours, so these modes
      // must match the ones palette() tests.
      if (setup.mode == 1 || setup.mode == 4) return {kCopyIndexes, false, 8};
      if (setup.mode == 0 || setup.mode == 2 || setup.mode == 3) {
        return {setup.gray_image ? &map_row<DitherGrays> : &map_row<DitherIndexes>, true, 8};
      }
      return {nullptr, false, 8};
    case SourceKind::kRgb:
    case SourceKind::kBgr:
      if (setup.mode == 1) return {threshold_mapper<kWhite>(setup.kind), false, 8};
      if (setup.mode >= 0 && setup.mode <= 4) return {for_order<DitherColours>(setup.kind), true, 8};
      return {nullptr, false, 8};
  }
  return {};
}

// The picture's own colours only in modes 1 and 4; otherwise the 16 fixed colours, which every other
// conversion of this driver produces.
WORD palette(WORD bit_count, DWORD clr_used, const RGBQUAD* colours, bool from_handle, int mode,
             PALETTEENTRY* entries) {
  DWORD n = clr_used;
  // A colour count of 0 stands for the full table of the depth: 16 or 256 entries. Other depths
  // end up with the fixed palette.
  if (n == 0 || (from_handle && bit_count > 8)) {
    if (bit_count == 4) {
      n = 16;
    } else if (bit_count == 8) {
      n = 256;
    } else {
      mode = 2;
    }
  }
  // 1-bit pixels are mapped to 0 and 7, which a two-entry palette of the picture could not serve.
  if (bit_count == 1) mode = 2;
  if (mode != 1 && mode != 4) {
    table_entries(kFixed16Entries, entries);
    return kFixed16Entries;
  }
  const WORD count = static_cast<WORD>(n < 256 ? n : 256);
  // Gamma comes first, since threshold_entries works in place on the entries written here.
  gamma_entries(colours, count, entries);
  if (mode == 1) {
    // With two colours, position alone decides: entry 0 becomes black and entry 1 white, whatever
    // the picture's colours are.
    if (count == 2) {
      entries[0] = kBlackEntry;
      entries[1] = kWhiteEntry;
    } else {
      threshold_entries(entries, count);
    }
  }
  return count;
}

const ResourceItem kResources[] = {
    {"PalTab", "IDP_PAL222", kPal222Resource.data(), static_cast<DWORD>(kPal222Resource.size())},
};

}  // namespace

// plan and palette have to change together: the indexes one produces are read through the entries
// the other fills in.
const ColourMapping kColourMapping = {
    .module_name = "SHOW16",
    .palette_resource = "IDP_PAL222",
    .palette_entries = kFixed16Entries,
    .padded_size_image = false,
    .plan = &plan,
    .palette = &palette,
};

}  // namespace display

TAVRIN_MODULE(show16, "SHOW16", display::kDriverExports, nullptr, display::kResources);
