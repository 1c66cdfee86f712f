// Drawing a device bitmap pair into a device context, the last step of the two TODISPLAY functions.
// The pair is always freed, drawn or not: it belongs to this step once handed over.
#include "core/to_display.h"

#include "display_driver.h"

namespace display {

BOOL draw_device_pair(HDC hdc, DWORD pair, int x, int y) {
  const HGLOBAL header = device_pair_header(pair);
  const HGLOBAL bits = device_pair_bits(pair);
  const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(header));
  const void* data = GlobalLock(bits);
  BOOL drawn = FALSE;
  if (info && data) {
    const HDC memory = CreateCompatibleDC(hdc);
    const HBITMAP bitmap =
        memory ? CreateDIBitmap(hdc, &info->bmiHeader, CBM_INIT, data, info, DIB_PAL_COLORS) : 0;
    if (bitmap) {
      // The blit covers the result as clipped to the picture, never more than the bitmap holds.
      const HGDIOBJ previous = SelectObject(memory, bitmap);
      drawn = BitBlt(hdc, x, y, info->bmiHeader.biWidth, info->bmiHeader.biHeight, memory, 0, 0, SRCCOPY);
      SelectObject(memory, previous);
      DeleteObject(bitmap);
    }
    if (memory) DeleteDC(memory);
  }
  if (info) GlobalUnlock(header);
  if (data) GlobalUnlock(bits);
  GlobalFree(bits);
  GlobalFree(header);
  return drawn ? TRUE : FALSE;
}

}  // namespace display
