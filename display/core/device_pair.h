// The device bitmap pair: a fixed header block (BITMAPINFOHEADER + 256 palette indexes) and a moveable bits block.
// Both handles go to the caller, who frees them; on any failure nothing may stay allocated.
#pragma once

#include "windows.h"
#include "wingdi.h"

namespace display {

struct DevicePair {
  HGLOBAL header = 0;
  HGLOBAL bits = 0;
  BITMAPINFOHEADER* info = nullptr;  // locked while the pair is being filled
  BYTE* data = nullptr;
  DWORD stride = 0;  // bytes per row, a multiple of 4
};

// Allocates and locks both blocks and fills the header; false, with nothing allocated, when memory runs out.
bool allocate_device_pair(int cx, int cy, WORD bit_count, bool padded_size_image, DevicePair& pair);
// Unlocks both blocks and returns the pair as the 32-bit result (header in the low word).
DWORD release_device_pair(DevicePair& pair);
void free_device_pair(DevicePair& pair);

}  // namespace display
