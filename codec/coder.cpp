// Coder state shared by the Huffman and arithmetic coders; nothing here may depend on which coder runs.
#include "coder.h"

CODER_THREAD_LOCAL int16_t zz[64];
CODER_THREAD_LOCAL tagPREDICTOR pred;
CODER_THREAD_LOCAL char markersign = 'n';

int16_t& predictor(int component) {
  if (component == 0) return pred.y;
  if (component == 1) return pred.u;
  return pred.v;
}
