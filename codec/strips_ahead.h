// Reaching MCU rows ahead of a coder's current one, for coding several rows side by side while the working images'
// strips change in order on the program's thread: the strips beyond the current ones are held locked meanwhile.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "windows.h"

// One working image as a coder walks it by MCU rows.
struct StripWalk {
  int slot;
  int strip;           // the current strip
  BYTE* row;           // where the current MCU row starts
  int rows_left;       // MCU rows from the current one before the strip changes, as the coder counts them
  int rows_per_strip;  // the coder's count for each further strip
  size_t row_bytes;    // bytes of one MCU row
};

// Where an MCU row starts in each of up to four working images.
using RowStarts = std::array<BYTE*, 4>;

// The strips beyond the current ones that rows ahead reach, locked until this goes.
class StripsAhead {
 public:
  StripsAhead() = default;
  StripsAhead(const StripsAhead&) = delete;
  StripsAhead& operator=(const StripsAhead&) = delete;
  ~StripsAhead();

  // Fills starts[0 ... n - 1] for the n MCU rows from the current one of each of `count` walks, with n the most
  // rows up to `wanted` whose strips are in memory, but at least 1; returns n.
  int reach(const StripWalk* walks, int count, int wanted, std::vector<RowStarts>& starts);

 private:
  std::vector<std::pair<int, int>> held_;  // slot, strip
};
