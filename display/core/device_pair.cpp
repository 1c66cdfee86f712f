// The device bitmap pair: a fixed header block (BITMAPINFOHEADER + 256 palette indexes) and a moveable bits block.
// Both handles go to the caller, who frees them; on any failure nothing may stay allocated.
#include "core/device_pair.h"

#include "display_driver.h"

namespace display {

bool allocate_device_pair(int cx, int cy, WORD bit_count, bool padded_size_image, DevicePair& pair) {
  const DWORD stride = ((static_cast<DWORD>(bit_count) * cx + 31) / 32) * 4;
  const DWORD bytes = stride * static_cast<DWORD>(cy);
  pair = DevicePair{};
  pair.header = GlobalAlloc(GMEM_FIXED, kDeviceHeaderSize);
  if (!pair.header) return false;
  pair.bits = GlobalAlloc(GMEM_MOVEABLE, bytes);
  pair.info = static_cast<BITMAPINFOHEADER*>(GlobalLock(pair.header));
  pair.data = pair.bits ? static_cast<BYTE*>(GlobalLock(pair.bits)) : nullptr;
  if (!pair.info || !pair.data) {
    free_device_pair(pair);
    return false;
  }
  pair.stride = stride;
  *pair.info = BITMAPINFOHEADER{.biSize = sizeof(BITMAPINFOHEADER),
                                .biWidth = cx,
                                .biHeight = cy,
                                .biPlanes = 1,
                                .biBitCount = bit_count,
                                .biCompression = BI_RGB,
                                .biSizeImage = padded_size_image ? bytes : static_cast<DWORD>(cx) * cy,
                                .biXPelsPerMeter = 0,
                                .biYPelsPerMeter = 0,
                                .biClrUsed = 0,
                                .biClrImportant = 0};
  // The colour table holds palette indexes 0..255, for DIB_PAL_COLORS.
  auto* indexes = reinterpret_cast<WORD*>(pair.info + 1);
  for (WORD i = 0; i < 256; ++i) indexes[i] = i;
  return true;
}

DWORD release_device_pair(DevicePair& pair) {
  GlobalUnlock(pair.header);
  GlobalUnlock(pair.bits);
  const DWORD result = static_cast<DWORD>(MAKELONG(pair.header, pair.bits));
  pair = DevicePair{};
  return result;
}

void free_device_pair(DevicePair& pair) {
  if (pair.info) GlobalUnlock(pair.header);
  if (pair.data) GlobalUnlock(pair.bits);
  if (pair.bits) GlobalFree(pair.bits);
  if (pair.header) GlobalFree(pair.header);
  pair = DevicePair{};
}

}  // namespace display
