// Coder state shared by the Huffman and arithmetic coders: the block in zig-zag order, the DC predictors and the
// decoders' marker flag. One job codes at a time; the scan coders reset this state at every restart interval.
// The block, the predictors and the flag belong to each thread, so that restart intervals can be coded side by side.
#pragma once

#include <cstdint>

#include "threads.h"

struct tagPREDICTOR {
  int16_t y;
  int16_t u;
  int16_t v;
};

extern CODER_THREAD_LOCAL int16_t zz[64];
extern CODER_THREAD_LOCAL tagPREDICTOR pred;
extern CODER_THREAD_LOCAL char markersign;  // 'n' while data is read, 'y' once a decoder has met a marker

// The DC predictor of component 0 (y), 1 (u) or 2 (v); any other index is taken as v.
int16_t& predictor(int component);
