// The program's icon (icon resource 3): a framed landscape under a magnifying glass.
#pragma once

#include <cstdint>

// Its resource number, which the frame's class names.
constexpr uint16_t kProgramIcon = 3;

// 32 rows of 32 pixels, top row first. Each pixel is a hex digit '0'–'F' indexing the 16 classic VGA colours
// (0 black, 1 dark red, 2 dark green, 3 dark yellow, 4 dark blue, 5 dark magenta, 6 dark cyan, 7 light gray,
// 8 dark gray, 9 red, A green, B yellow, C blue, D magenta, E cyan, F white) or '.' for transparent.
extern const char* const kProgramIconRows[32];
