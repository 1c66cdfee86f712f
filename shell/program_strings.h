// The program's string table: every text the program shows, looked up by number through LoadString.
// Sorted by number with no number twice; a message string keeps its three-letter style code in front.
#pragma once

#include <cstddef>

#include "module.h"

extern const ResourceString kProgramStrings[];
extern const size_t kProgramStringCount;
