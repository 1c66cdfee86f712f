// Row mappers that several drivers share (bit copies, index copies, the black-and-white threshold) and the
// column walk every mapper runs on. Inner loops run once per displayed pixel: nothing the row decides is repeated.
#pragma once

#include "core/colour_mapping.h"
#include "core/driver_status.h"

namespace display {

// Byte offsets of red and blue within a true-colour source pixel.
struct RgbOrder {
  static constexpr int kRed = 0;
  static constexpr int kBlue = 2;
};
struct BgrOrder {
  static constexpr int kRed = 2;
  static constexpr int kBlue = 0;
};

// The source column of result pixel i: consecutive at 1:1, so that those loops need no table, else from the table.
struct ConsecutiveColumns {
  int32_t first;
  int32_t operator()(int i) const { return first + i; }
};
struct TableColumns {
  const int32_t* columns;
  int32_t operator()(int i) const { return columns[i]; }
};

// A mapper is a Kernel with `template <class Columns> static void run(setup, task, columns)`; this picks the walk.
template <typename Kernel>
void map_row(const MappingSetup& setup, const RowTask& task) {
  if (task.consecutive) {
    Kernel::run(setup, task, ConsecutiveColumns{task.columns[0]});
  } else {
    Kernel::run(setup, task, TableColumns{task.columns});
  }
}

// The eight dither thresholds of a row, starting at the row's first pixel: entry i & 7 serves pixel i.
inline void row_thresholds(const MappingSetup& setup, const RowTask& task, BYTE out[8]) {
  const BYTE* row = (*setup.matrix)[task.y & 7];
  for (int k = 0; k < 8; ++k) out[k] = row[(task.x0 + k) & 7];
}

// 1-bit sources: bit 7 of a byte is its leftmost pixel; a set bit becomes kSet, a clear bit 0.
template <BYTE kSet>
struct BitsKernel {
  template <typename Columns>
  static void run(const MappingSetup&, const RowTask& task, Columns column) {
    for (int i = 0; i < task.count; ++i) {
      const int32_t c = column(i);
      task.out[i] = ((task.source[c >> 3] >> (7 - (c & 7))) & 1) ? kSet : 0;
    }
  }
};

struct CopyIndexesKernel {
  template <typename Columns>
  static void run(const MappingSetup&, const RowTask& task, Columns column) {
    for (int i = 0; i < task.count; ++i) task.out[i] = task.source[column(i)];
  }
};

// (2 × R′ + G′) × 3 + B′ above the threshold gives kWhite, else 0.
template <typename Order, BYTE kWhite>
struct ThresholdKernel {
  template <typename Columns>
  static void run(const MappingSetup&, const RowTask& task, Columns column) {
    const GammaTables gamma = gamma_tables();
    const int limit = threshold_limit();
    for (int i = 0; i < task.count; ++i) {
      const BYTE* p = task.source + 3 * column(i);
      const int sum = (2 * gamma.red[p[Order::kRed]] + gamma.green[p[1]]) * 3 + gamma.blue[p[Order::kBlue]];
      task.out[i] = sum > limit ? kWhite : 0;
    }
  }
};

template <BYTE kSet>
constexpr RowMapper kMapBits = &map_row<BitsKernel<kSet>>;
constexpr RowMapper kCopyIndexes = &map_row<CopyIndexesKernel>;
// The mapper of a true-colour kernel for the source's byte order.
template <template <typename> class Kernel>
RowMapper for_order(SourceKind kind) {
  return kind == SourceKind::kRgb ? &map_row<Kernel<RgbOrder>> : &map_row<Kernel<BgrOrder>>;
}
template <BYTE kWhite>
RowMapper threshold_mapper(SourceKind kind) {
  return kind == SourceKind::kRgb ? &map_row<ThresholdKernel<RgbOrder, kWhite>>
                                  : &map_row<ThresholdKernel<BgrOrder, kWhite>>;
}

}  // namespace display
