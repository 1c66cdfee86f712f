// The view of a document: a repaint is cut into bands of at most 24 rows, one per paint message, so the program
// answers input between bands and a large picture builds up from the top. The first paint message only records.
#include "qimchild_view.h"

#include "GBLDATA.h"
#include "qimchild.h"

namespace {

// A nonzero handle means a repaint is in progress; on_paint chooses between starting and
// continuing by it.
HGLOBAL paint_block(HWND hwnd) { return static_cast<HGLOBAL>(GetWindowWord(hwnd, kViewPaintData)); }

// Harmless when no repaint runs. The block must be unlocked by then, and clearing the word makes
// the next paint message start afresh.
void end_repaint(HWND hwnd) {
  if (const HGLOBAL block = paint_block(hwnd)) GlobalFree(block);
  SetWindowWord(hwnd, kViewPaintData, 0);
}

// Draws r of the view: the document's image from its view origin, at the view's zoom.
void draw_rect(HWND hwnd, HDC hdc, RECT r) {
  const HWND doc = GetParent(hwnd);
  const LPMDIINFO info = lock_mdi_info(doc);
  if (!info) return;
  const int k = static_cast<int16_t>(GetWindowWord(hwnd, kViewZoom));
  int sx, sy;
  // Drawing starts on a whole image pixel: at zoom 3 a left edge of 10 becomes 9, which is column
  // ViewX + 3. At zoom -4 the same edge is column ViewX + 40.
  if (k >= 1) {
    r.left = static_cast<int16_t>(r.left / k * k);
    r.top = static_cast<int16_t>(r.top / k * k);
    sx = info->ViewX + r.left / k;
    sy = info->ViewY + r.top / k;
  } else {
    sx = info->ViewX + r.left * -k;
    sy = info->ViewY + r.top * -k;
  }
  // The last argument forces a background palette for every document but the active one, so only
  // that one claims the system colours first.
  const HPALETTE old = SelectPalette(hdc, info->hPal, doc != hwndActive);
  RealizePalette(hdc);
  if (HandleToDisplay)
    HandleToDisplay(hdc, document_image(doc), static_cast<int16_t>(sx), static_cast<int16_t>(sy), r.left, r.top,
                    static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top),
                    static_cast<int16_t>(k), info->ShowMode, nullptr);
  SelectPalette(hdc, old, TRUE);
  unlock_mdi_info(doc);
}

// The last band may reach below PaintRect. The system clips updates to the client, so what arrives
// still lies inside LastRect.
RECT band_of(const PAINTDATA& pd) {
  RECT band = pd.PaintRect;
  band.bottom = static_cast<int16_t>(band.top + pd.LinePerPaint);
  return band;
}

void start_repaint(HWND hwnd, const PAINTSTRUCT& ps) {
  const HGLOBAL block = GlobalAlloc(GHND, sizeof(PAINTDATA));
  if (!block) {
    // Without room to remember the bands, the area is drawn in one piece.
    draw_rect(hwnd, ps.hdc, ps.rcPaint);
    EndPaint(hwnd, &ps);
    return;
  }
  SetWindowWord(hwnd, kViewPaintData, static_cast<WORD>(block));
  // From here the system regards the whole area as painted, so PaintRect is the only record of
  // what is left to draw.
  EndPaint(hwnd, &ps);
  auto* pd = static_cast<LPPAINTDATA>(GlobalLock(block));
  const int k = static_cast<int16_t>(GetWindowWord(hwnd, kViewZoom));
  pd->LinePerPaint = band_rows(k);
  pd->PaintRect = ps.rcPaint;
  // Bands must begin on an image pixel: at zoom 5 a top of 13 becomes 10, and the 20-row bands
  // start at 10, 30, 50.
  if (k > 1) {
    pd->PaintRect.left = static_cast<int16_t>(pd->PaintRect.left / k * k);
    pd->PaintRect.top = static_cast<int16_t>(pd->PaintRect.top / k * k);
  }
  pd->LastRect = band_of(*pd);
  const RECT band = pd->LastRect;
  GlobalUnlock(block);
  InvalidateRect(hwnd, &band, FALSE);
}

void continue_repaint(HWND hwnd, const PAINTSTRUCT& ps) {
  const HGLOBAL block = paint_block(hwnd);
  auto* pd = static_cast<LPPAINTDATA>(GlobalLock(block));
  RECT r;
  // The intersection equals rcPaint only if the update lies wholly inside the band that was asked
  // for.
  IntersectRect(&r, &pd->LastRect, &ps.rcPaint);
  if (!EqualRect(&r, &ps.rcPaint)) {
    // Something else was invalidated meanwhile: start over with all of it and the rest of this repaint.
    const RECT rest = pd->PaintRect;
    GlobalUnlock(block);
    EndPaint(hwnd, &ps);
    InvalidateRect(hwnd, &ps.rcPaint, FALSE);
    InvalidateRect(hwnd, &rest, FALSE);
    // With the block gone, the next paint message goes to start_repaint, which records both areas
    // as one rectangle.
    end_repaint(hwnd);
    return;
  }
  if (!IsRectEmpty(&r)) draw_rect(hwnd, ps.hdc, r);
  EndPaint(hwnd, &ps);

  pd->PaintRect.top = static_cast<int16_t>(pd->PaintRect.top + pd->LinePerPaint);
  // An area of rows 0 to 50 at zoom 1 takes three bands: the top goes 24, 48, 72, and 72 ends it.
  if (pd->PaintRect.top >= pd->PaintRect.bottom) {
    GlobalUnlock(block);
    end_repaint(hwnd);
    return;
  }
  pd->LastRect = band_of(*pd);
  const RECT band = pd->LastRect;
  GlobalUnlock(block);
  InvalidateRect(hwnd, &band, FALSE);
}

// Each branch calls EndPaint once; the helpers do so before they invalidate the next band.
void on_paint(HWND hwnd) {
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  if (paint_block(hwnd)) {
    continue_repaint(hwnd, ps);
  } else if (IsRectEmpty(&ps.rcPaint)) {
    EndPaint(hwnd, &ps);
  } else {
    start_repaint(hwnd, ps);
  }
}

// Turns a running repaint back into an ordinary pending update: all that is unpainted becomes
// invalid and the record is dropped.
void on_cancel_mode(HWND hwnd) {
  const HGLOBAL block = paint_block(hwnd);
  if (!block) return;
  RECT pending;
  if (GetUpdateRect(hwnd, &pending, FALSE)) InvalidateRect(hwnd, &pending, FALSE);
  auto* pd = static_cast<LPPAINTDATA>(GlobalLock(block));
  const RECT rest = pd->PaintRect;
  GlobalUnlock(block);
  InvalidateRect(hwnd, &rest, FALSE);
  end_repaint(hwnd);
}

// The white fill goes out at once, so pixels drawn with the old colours do not linger while the
// bands build up.
void on_palette_changed(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  RECT client;
  GetClientRect(hwnd, &client);
  const HDC hdc = GetDC(hwnd);
  FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(hwnd, hdc);
}

}  // namespace

// Zoom 5 gives 24 / 5 * 5 = 20 rows; zoom 1 and all reductions give the full 24.
WORD band_rows(int k) { return static_cast<WORD>(k > 1 ? kBandRows / k * k : kBandRows); }

// A reduction survives the unsigned word because readers cast it back through int16_t: -4 is
// stored as 0xFFFC. Nothing is repainted here; layout_document invalidates the view itself.
void set_view_zoom(HWND view, int zoom) { SetWindowWord(view, kViewZoom, static_cast<WORD>(zoom)); }

LRESULT CALLBACK PaintWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      SetWindowWord(hwnd, kViewPaintData, 0);
      // Extra bytes start as zero, which is no valid zoom, so 1 stands until layout_document sets
      // the document's own.
      SetWindowWord(hwnd, kViewZoom, 1);
      return 0;
    case WM_DESTROY: end_repaint(hwnd); return 0;
    case WM_PAINT: on_paint(hwnd); return 0;
    // Claiming the erase is done keeps the old picture on screen until the bands replace it,
    // without a white flash.
    case WM_ERASEBKGND: return 1;
    case WM_CANCELMODE: on_cancel_mode(hwnd); return 0;
    case WM_PALETTECHANGED: on_palette_changed(hwnd); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
