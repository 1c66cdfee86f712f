// The drawing window: stock and hatch brushes, pen styles, an ellipse, fonts, DrawText, a memory bitmap copied
// with BitBlt and enlarged with StretchBlt, and an inverted rectangle.
#include "demo.h"

namespace {

// Repaints a fixed picture at every WM_PAINT by passing one device context through four drawing
// routines, each with its own area of the window. No state is kept between paints; what one
// routine leaves selected in the context is seen by the next. Pens, brushes, fonts and bitmaps
// created here are selected out before they are deleted, because an object must not be deleted
// while a context holds it. Stock objects are not deleted.
void draw_brushes(HDC hdc) {
  static const int kStock[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH};
  for (int i = 0; i < 5; ++i) {
    SelectObject(hdc, GetStockObject(kStock[i]));
    Rectangle(hdc, 10 + i * 36, 10, 42 + i * 36, 42);
  }
  SetBkColor(hdc, RGB(255, 255, 255));
  // The hatch style doubles as the column number: HS_HORIZONTAL is 0 and starts at x 10,
  // HS_DIAGCROSS is 5 and starts at x 190.
  for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
    HBRUSH brush = CreateHatchBrush(hatch, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(hdc, brush);
    Rectangle(hdc, 10 + hatch * 36, 50, 42 + hatch * 36, 82);
    SelectObject(hdc, old);
    DeleteObject(brush);
  }
}

void draw_pens(HDC hdc) {
  // The style also sets the row, from y 96 for PS_SOLID to 128 for PS_DASHDOTDOT. The width stays
  // 1 because wider pens of this kind draw dashes as solid lines.
  for (int style = PS_SOLID; style <= PS_DASHDOTDOT; ++style) {
    HPEN pen = CreatePen(style, 1, RGB(0, 0, 128));
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveTo(hdc, 10, 96 + style * 8);
    LineTo(hdc, 220, 96 + style * 8);
    SelectObject(hdc, old);
    DeleteObject(pen);
  }
  HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 128, 0));
  HGDIOBJ old = SelectObject(hdc, wide);
  MoveTo(hdc, 10, 140);
  LineTo(hdc, 220, 170);
  SelectObject(hdc, old);
  DeleteObject(wide);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  old = SelectObject(hdc, red);
  Ellipse(hdc, 240, 10, 330, 80);
  SelectObject(hdc, old);
  DeleteObject(red);
}

void draw_text(HDC hdc) {
  SetBkMode(hdc, TRANSPARENT);
  SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  TextOut(hdc, 240, 92, DemoText(IDS_TITLE_SHAPES), -1);
  SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
  TextOut(hdc, 240, 110, DemoText(IDS_TITLE_SHAPES), -1);
  SelectObject(hdc, GetStockObject(ANSI_FIXED_FONT));
  TextOut(hdc, 240, 128, DemoText(IDS_TITLE_SHAPES), -1);
  // A negative height asks for a character height of 16 rather than a cell height; TRUE makes the
  // font italic.
  HFONT serif = CreateFont(-16, 0, 0, 0, FW_NORMAL, TRUE, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_ROMAN, "Tms Rmn");
  HGDIOBJ old = SelectObject(hdc, serif);
  TextOut(hdc, 240, 146, DemoText(IDS_TITLE_SHAPES), -1);
  SelectObject(hdc, old);
  DeleteObject(serif);
  SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
  RECT box{10, 180, 220, 210};
  FrameRect(hdc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // DrawText shows the label's double ampersand as a single one.
  DrawText(hdc, DemoText(IDS_SHAPES_LABEL), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void draw_bitmaps(HDC hdc) {
  HDC memory = CreateCompatibleDC(hdc);
  // Made compatible with the window's context, since a new memory context holds a monochrome
  // bitmap.
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, 32, 32);
  HGDIOBJ old = SelectObject(memory, bitmap);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) SetPixel(memory, x, y, RGB(x * 8, y * 8, 128));
  BitBlt(hdc, 240, 180, 32, 32, memory, 0, 0, SRCCOPY);
  StretchBlt(hdc, 290, 170, 96, 64, memory, 0, 0, 32, 32, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  RECT inverted{400, 170, 440, 234};
  InvertRect(hdc, &inverted);
}

}  // namespace

LRESULT CALLBACK ShapesWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      draw_brushes(hdc);
      draw_pens(hdc);
      draw_text(hdc);
      draw_bitmaps(hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefMDIChildProc(hwnd, msg, wParam, lParam);
  }
}
