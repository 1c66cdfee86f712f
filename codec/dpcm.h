// The lossless process: each sample predicted by its left neighbour (a row's first by the one above), the
// differences coded as DC values, one restart interval per row. Exact for the working images.
#pragma once

#include <cstdint>

#include "windows.h"

WORD dpcmm(int16_t* bResult);
WORD idpcm(int16_t* bResult);
