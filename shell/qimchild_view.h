// The view inside a document ("qimPaint"), which paints the visible part of the image in bands, and the logo
// window, a document without frame that waits for a key or a click.
#pragma once

#include "windows.h"

constexpr int kViewExtraBytes = 4;
constexpr int kViewPaintData = 0;  // 16 bits: the tagPAINTDATA block while a repaint runs, else 0
constexpr int kViewZoom = 2;       // 16 bits: the document's zoom
constexpr int kBandRows = 24;

typedef struct tagPAINTDATA {
  WORD LinePerPaint;  // rows per band: 24, or the largest multiple of the zoom not above it
  RECT PaintRect;     // what is still to paint; its top moves down a band at a time
  RECT LastRect;      // the band invalidated last, expected in the next paint message
} PAINTDATA, *LPPAINTDATA;

LRESULT CALLBACK PaintWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void set_view_zoom(HWND view, int zoom);
// Rows per band at zoom k, so that no image pixel is split between two bands.
WORD band_rows(int k);

// Shows the picture file lpName centred over the MDI client until a key or mouse button; 1 after the wait,
// 0 when the class cannot be registered or the file cannot be read (a missing file shows nothing at all).
int ShowLogo(LPCSTR lpName);
LRESULT CALLBACK QIMLogoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
