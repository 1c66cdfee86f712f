// Where a stretched blit reads: along each axis a destination offset picks one source index, independently of the
// other axis. Every path of the blits maps through here, so they agree on each pixel, rounding included.
#pragma once

#include <cstdint>
#include <vector>

struct AxisMap {
  int dest_extent = 1, source_extent = 1;  // both positive
  int source_offset = 0;                   // source index of the first destination pixel (the last when mirrored)
  bool mirror = false;
  int valid_first = 0, valid_end = 0;  // source indexes that exist; others leave the destination alone

  // The source index for destination offset d (0 <= d < dest_extent); it may lie outside the valid range.
  int source(int d) const {
    const int q = static_cast<int>(static_cast<int64_t>(d) * source_extent / dest_extent);
    return source_offset + (mirror ? source_extent - 1 - q : q);
  }
  bool valid(int s) const { return s >= valid_first && s < valid_end; }
  // One destination pixel per source pixel in the same order: runs of columns are plain copies.
  bool one_to_one() const { return dest_extent == source_extent && !mirror; }
};

// The source columns of a run of destination pixels: first, first + 1, … when map is null, else map[0], map[1], ….
struct ColumnRun {
  int first = 0;
  const int* map = nullptr;
};

// out[i] = read(column i of the run) for i < count; the branch on the run's kind is taken once per run.
template <typename Read>
inline void read_run(const ColumnRun& run, int count, uint32_t* out, Read read) {
  if (run.map) {
    for (int i = 0; i < count; ++i) out[i] = read(run.map[i]);
  } else {
    for (int i = 0; i < count; ++i) out[i] = read(run.first + i);
  }
}

// The destination columns left..right-1 of a blit whose area starts at area_left: which of them have a source
// column (always one run, since the map only ever moves one way) and the column runs to read for them.
class ColumnPlan {
 public:
  ColumnPlan(const AxisMap& columns, int area_left, int left, int right);
  int first() const { return m_first; }
  int end() const { return m_end; }  // first == end when no column has a source
  ColumnRun run_from(int x) const;   // for first() <= x < end()

 private:
  const AxisMap& m_columns;
  int m_area_left;
  int m_first = 0, m_end = 0;
  std::vector<int> m_map;  // source columns of first()..end()-1, unless the columns are one to one
};
