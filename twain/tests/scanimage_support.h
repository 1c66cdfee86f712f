// What scanimage makes of SANE's test backend at the settings the scanner tests use, as an outside reference.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

// The rows scanimage reads from the test backend (SANE_CONFIG_DIR as set) in the mode given in its own words
// ("Color", "Gray", "Gray --depth 1"), at 50 dpi, 40 x 30 mm from the corner, in the sources' row form: top-down,
// RGB for colour, lineart bits with 1 white, padded to 4 bytes. Empty when scanimage is not installed.
std::vector<BYTE> scanimage_rows(const std::string& folder, const char* mode, int* width, int* height);
