// The rule behind the 100 level table pairs: the example tables of the JPEG standard scaled by one factor per level.
// Only the rule lives here; the file's bytes are derived from it at build time and never edited by hand.
//
// The rule. Level L stands for quality q = 101 - L on the familiar 1 ... 100 scale of the reference JPEG library,
// and its tables are that library's default tables for quality q: the standard's luminance and chrominance
// examples (Def_Lun, Def_Chr) scaled by s = 5000 / q percent for q below 50 and s = 200 - 2q percent otherwise,
// each entry (e * s + 50) / 100 kept within 1 ... 255. Hence:
// - level 1 (q = 100) quantises every coefficient with step 1, as near to lossless as the DCT gets;
// - level 100 (q = 1) has the coarsest steps a baseline file can hold (255 almost everywhere);
// - no step shrinks from one level to the next and the sum of the steps always grows, so a higher level never
//   compresses less;
// - the steps, and with them the coefficients that reach the entropy coder, are those of the reference encoder
//   with its default tables; as the Huffman tables are the standard's too, a level yields the reference's file
//   size at quality 101 - L (within a few percent) and the rate-distortion curve follows the reference's wherever
//   the codec's fixed-point transform and colour conversion allow (tools/bench/jif_bench.sh measures both).
// Why not tables tuned for a measure such as PSNR: the standard's tables weight the frequencies as the eye does,
// which is what the reference encoder's users judge by, and they keep a level comparable with a quality setting.
#include "level_tables.h"

#include <algorithm>

#include "options.h"
#include "quant.h"

namespace {

int scale_percent(int quality) { return quality < 50 ? 5000 / quality : 200 - 2 * quality; }

std::array<uint8_t, 64> scaled(const uint8_t* example, int percent) {
  std::array<uint8_t, 64> table{};
  for (int k = 0; k < 64; ++k) {
    table[k] = static_cast<uint8_t>(std::clamp((example[k] * percent + 50) / 100, 1, 255));
  }
  return table;
}

}  // namespace

int quality_of_level(int level) { return kLevelCount + 1 - std::clamp(level, 1, kLevelCount); }

LevelTables level_tables(int level) {
  const int percent = scale_percent(quality_of_level(level));
  return {scaled(Def_Lun, percent), scaled(Def_Chr, percent)};
}

std::array<uint8_t, kSettingsFileSize> settings_file_image() {
  std::array<uint8_t, kSettingsFileSize> file{};  // list count 0 and empty entries come from the zero fill
  for (int level = 1; level <= kLevelCount; ++level) {
    const LevelTables tables = level_tables(level);
    uint8_t* pair = file.data() + (level - 1) * kLevelPairSize;
    for (int k = 0; k < 64; ++k) {
      pair[zig_zag[k]] = tables.luminance[k];
      pair[64 + zig_zag[k]] = tables.chrominance[k];
    }
  }
  return file;
}
