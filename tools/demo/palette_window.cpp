// The palette window: a 256-entry logical palette of colour ramps, and a picture whose pixels are indexes into it
// (DIB_PAL_COLORS), stretched over the client area. At depth 8 it realises its palette as a palette program must.
#include <vector>

#include "demo.h"

namespace {

HPALETTE g_palette = 0;

struct PictureDib {
  BITMAPINFOHEADER header;
  WORD indexes[256];
};
PictureDib g_dib;
std::vector<BYTE> g_bits;

// Four ramps of 64 shades: red, green, blue and gray.
PALETTEENTRY ramp_entry(int i) {
  const BYTE level = static_cast<BYTE>((i % 64) * 255 / 63);
  switch (i / 64) {
    case 0: return {level, 0, 0, 0};
    case 1: return {0, level, 0, 0};
    case 2: return {0, 0, level, 0};
    default: return {level, level, level, 0};
  }
}

void on_create() {
  std::vector<BYTE> storage(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
  log->palVersion = 0x300;
  log->palNumEntries = 256;
  for (int i = 0; i < 256; ++i) log->palPalEntry[i] = ramp_entry(i);
  g_palette = CreatePalette(log);
  g_dib.header = {sizeof(BITMAPINFOHEADER), 64, 4, 1, 8, BI_RGB, 64 * 4, 0, 0, 256, 0};
  for (int i = 0; i < 256; ++i) g_dib.indexes[i] = static_cast<WORD>(i);
  g_bits.resize(64 * 4);
  for (int row = 0; row < 4; ++row)
    for (int x = 0; x < 64; ++x) g_bits[row * 64 + x] = static_cast<BYTE>((3 - row) * 64 + x);  // DIB rows go up
}

UINT realise(HWND hwnd, BOOL background) {
  HDC hdc = GetDC(hwnd);
  HPALETTE old = SelectPalette(hdc, g_palette, background);
  const UINT changed = RealizePalette(hdc);
  SelectPalette(hdc, old, TRUE);
  ReleaseDC(hwnd, hdc);
  return changed;
}

void on_paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  HPALETTE old = SelectPalette(hdc, g_palette, FALSE);
  RealizePalette(hdc);
  RECT r;
  GetClientRect(hwnd, &r);
  StretchDIBits(hdc, 8, 8, r.right - 16, r.bottom - 40, 0, 0, 64, 4, g_bits.data(),
                reinterpret_cast<const BITMAPINFO*>(&g_dib), DIB_PAL_COLORS, SRCCOPY);
  SetBkMode(hdc, TRANSPARENT);
  SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
  RECT label{8, static_cast<int16_t>(r.bottom - 28), static_cast<int16_t>(r.right - 8), static_cast<int16_t>(r.bottom - 4)};
  DrawText(hdc, DemoText(IDS_PALETTE_LABEL), -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectPalette(hdc, old, TRUE);
  EndPaint(hwnd, &ps);
}

// Minimised, the picture itself, shrunk to the icon, is drawn over the class icon.
void on_paint_icon(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  HPALETTE old = SelectPalette(hdc, g_palette, TRUE);
  RealizePalette(hdc);
  RECT r;
  GetClientRect(hwnd, &r);
  StretchDIBits(hdc, 0, 0, r.right, r.bottom, 0, 0, 64, 4, g_bits.data(), reinterpret_cast<const BITMAPINFO*>(&g_dib),
                DIB_PAL_COLORS, SRCCOPY);
  SelectPalette(hdc, old, TRUE);
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK PaletteWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: on_create(); return 0;
    case WM_PAINT: on_paint(hwnd); return 0;
    case WM_PAINTICON: on_paint_icon(hwnd); return 0;
    case WM_QUERYNEWPALETTE:
      if (realise(hwnd, FALSE)) InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case WM_PALETTECHANGED:
      if (static_cast<HWND>(wParam) != hwnd) {
        realise(hwnd, TRUE);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_DESTROY:
      DeleteObject(g_palette);
      return 0;
    default: return DefMDIChildProc(hwnd, msg, wParam, lParam);
  }
}
