// GET_DEFCOLTAB: the colour table a picture gets when it has none of its own.
// True colour gets the 3-3-2 table, whose 256 entries spread evenly over the colour cube.
#include "format.h"

extern "C" int GET_DEFCOLTAB(WORD wImageType, RGBQUAD FAR* lpColTab) {
  static constexpr BYTE kClassic[16][3] = {
      {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},   {128, 0, 128},
      {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
      {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  if (!lpColTab) return 0;
  for (unsigned i = 0; i < 256; ++i) {
    BYTE r = 0, g = 0, b = 0;
    switch (wImageType) {
      case 0: r = g = b = i == 1 ? 255 : 0; break;
      case 1: r = g = b = i < 4 ? BYTE(i * 85) : 0; break;
      case 2: if (i < 16) { r = kClassic[i][0]; g = kClassic[i][1]; b = kClassic[i][2]; } break;
      case 3: r = g = b = i < 16 ? BYTE(i * 17) : 0; break;
      case 5: r = g = b = BYTE(i); break;
      default:
        r = BYTE((i >> 5) * 255 / 7);
        g = BYTE(((i >> 2) & 7) * 255 / 7);
        b = BYTE((i & 3) * 255 / 3);
    }
    lpColTab[i] = RGBQUAD{b, g, r, 0};
  }
  return 1;
}
