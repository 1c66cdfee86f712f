// System cursors (shown by the backend) and system icons (drawn with the layer's own GDI at 32 x 32).
// Only the system's own cursors and icons exist; a program's cursor or icon resource is not loaded.
#include <cstdint>

#include "backends/backend.h"
#include "user/cursors.h"
#include "user/window_record.h"

namespace {

constexpr HCURSOR kCursorBase = 0x7F00;
constexpr HICON kIconBase = 0x7E00;

struct CursorName {
  uintptr_t id;
  CursorShape shape;
};

const CursorName kCursors[] = {
    {32512, CursorShape::Arrow},   {32513, CursorShape::IBeam},    {32514, CursorShape::Wait},
    {32515, CursorShape::Cross},   {32516, CursorShape::UpArrow},  {32640, CursorShape::SizeAll},
    {32641, CursorShape::SizeAll}, {32642, CursorShape::SizeNWSE}, {32643, CursorShape::SizeNESW},
    {32644, CursorShape::SizeWE},  {32645, CursorShape::SizeNS},
};
constexpr int kCursorCount = sizeof(kCursors) / sizeof(kCursors[0]);

HCURSOR handle_of(CursorShape shape) {
  for (int i = 0; i < kCursorCount; ++i)
    if (kCursors[i].shape == shape) return static_cast<HCURSOR>(kCursorBase + i + 1);
  return 0;
}

void fill(HDC hdc, int l, int t, int r, int b, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  const RECT rc{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)};
  FillRect(hdc, &rc, brush);
  DeleteObject(brush);
}

// A round sign with a letter: the hand (stop), question and information icons.
void sign(HDC hdc, int x, int y, COLORREF face, COLORREF ink, const char* letter) {
  HBRUSH brush = CreateSolidBrush(face);
  HGDIOBJ old_brush = SelectObject(hdc, brush);
  HGDIOBJ old_pen = SelectObject(hdc, GetStockObject(BLACK_PEN));
  Ellipse(hdc, x + 2, y + 2, x + 30, y + 30);
  SelectObject(hdc, old_pen);
  SelectObject(hdc, old_brush);
  DeleteObject(brush);
  HFONT font = CreateFont(-18, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_ROMAN, "Tms Rmn");
  HGDIOBJ old_font = SelectObject(hdc, font);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, ink);
  RECT r{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + 32), static_cast<int16_t>(y + 32)};
  DrawText(hdc, letter, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(hdc, old_font);
  DeleteObject(font);
}

}  // namespace

HCURSOR cursor_for_hit(int hit) {
  switch (hit) {
    case HTLEFT: case HTRIGHT: return handle_of(CursorShape::SizeWE);
    case HTTOP: case HTBOTTOM: return handle_of(CursorShape::SizeNS);
    case HTTOPLEFT: case HTBOTTOMRIGHT: case HTGROWBOX: return handle_of(CursorShape::SizeNWSE);
    case HTTOPRIGHT: case HTBOTTOMLEFT: return handle_of(CursorShape::SizeNESW);
    default: return handle_of(CursorShape::Arrow);
  }
}

extern "C" {

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance || !IS_INTRESOURCE(name)) return 0;
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  for (int i = 0; i < kCursorCount; ++i)
    if (kCursors[i].id == id) return static_cast<HCURSOR>(kCursorBase + i + 1);
  return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  UserState& s = user_state();
  const HCURSOR previous = s.cursor;
  s.cursor = cursor;
  const int index = cursor - kCursorBase - 1;
  if (cursor > kCursorBase && index < kCursorCount) backend().set_cursor(kCursors[index].shape);
  return previous;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (instance || !IS_INTRESOURCE(name)) return 0;
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  return (id >= 32512 && id <= 32516) ? static_cast<HICON>(kIconBase + (id - 32512) + 1) : 0;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  switch (icon - kIconBase) {
    case 1:  // application: a small window
      fill(hdc, x + 2, y + 4, x + 30, y + 28, RGB(0, 0, 0));
      fill(hdc, x + 3, y + 5, x + 29, y + 27, RGB(255, 255, 255));
      fill(hdc, x + 3, y + 5, x + 29, y + 10, RGB(0, 0, 128));
      return TRUE;
    case 2: sign(hdc, x, y, RGB(255, 0, 0), RGB(255, 255, 255), "X"); return TRUE;
    case 3: sign(hdc, x, y, RGB(255, 255, 255), RGB(0, 0, 128), "?"); return TRUE;
    case 4: sign(hdc, x, y, RGB(255, 255, 0), RGB(0, 0, 0), "!"); return TRUE;
    case 5: sign(hdc, x, y, RGB(255, 255, 255), RGB(0, 0, 128), "i"); return TRUE;
    default: return FALSE;
  }
}

}  // extern "C"
