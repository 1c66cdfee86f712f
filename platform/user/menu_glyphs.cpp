// The small pictures of menus and the system bitmaps built from them (LoadBitmap of OBM_CLOSE, OBM_RESTORE).
// The system bitmaps must measure what programs expect: OBM_CLOSE is two boxes wide and one box high.
#include "user/menu_glyphs.h"

#include "user/system_look.h"
#include "winmenu.h"

namespace {

void fill_rgb(HDC hdc, const IRect& r, COLORREF c) {
  const RECT rc = r.to_rect();
  HBRUSH b = CreateSolidBrush(c);
  FillRect(hdc, &rc, b);
  DeleteObject(b);
}

// The bar of an overlapped window's system box: long, white with a shadow.
void draw_window_system_box(HDC hdc, const IRect& box) {
  fill_sys_color(hdc, box, COLOR_BTNFACE);
  const int mid = (box.top + box.bottom) / 2;
  fill_sys_color(hdc, {box.left + 3, mid - 1, box.right - 2, mid + 2}, COLOR_BTNSHADOW);
  fill_sys_color(hdc, {box.left + 2, mid - 2, box.right - 3, mid + 1}, COLOR_BTNHIGHLIGHT);
  const RECT outline = IRect{box.left + 2, mid - 2, box.right - 2, mid + 2}.to_rect();
  FrameRect(hdc, &outline, sys_color_brush(COLOR_WINDOWFRAME));
}

}  // namespace

void fill_sys_color(HDC hdc, const IRect& r, int sys_color) {
  const RECT rc = r.to_rect();
  FillRect(hdc, &rc, sys_color_brush(sys_color));
}

// A document's system box shows a short bar, so that it is told apart from the frame's own.
void draw_document_system_box(HDC hdc, const IRect& box) {
  fill_sys_color(hdc, box, COLOR_BTNFACE);
  const int mid = (box.top + box.bottom) / 2;
  const int cx = (box.left + box.right) / 2;
  fill_sys_color(hdc, {cx - 4, mid - 1, cx + 6, mid + 2}, COLOR_BTNSHADOW);
  fill_sys_color(hdc, {cx - 5, mid - 2, cx + 5, mid + 1}, COLOR_BTNHIGHLIGHT);
  const RECT outline = IRect{cx - 5, mid - 2, cx + 5, mid + 2}.to_rect();
  FrameRect(hdc, &outline, sys_color_brush(COLOR_WINDOWFRAME));
}

void draw_restore_box(HDC hdc, const IRect& box, bool pressed) {
  fill_sys_color(hdc, box, COLOR_BTNFACE);
  const int shift = pressed ? 1 : 0;
  if (pressed) {
    fill_sys_color(hdc, {box.left, box.top, box.right, box.top + 1}, COLOR_BTNSHADOW);
    fill_sys_color(hdc, {box.left, box.top, box.left + 1, box.bottom}, COLOR_BTNSHADOW);
  } else {
    fill_sys_color(hdc, {box.left, box.top, box.right - 1, box.top + 1}, COLOR_BTNHIGHLIGHT);
    fill_sys_color(hdc, {box.left, box.top, box.left + 1, box.bottom - 1}, COLOR_BTNHIGHLIGHT);
    fill_sys_color(hdc, {box.left, box.bottom - 1, box.right, box.bottom}, COLOR_BTNSHADOW);
    fill_sys_color(hdc, {box.right - 1, box.top, box.right, box.bottom}, COLOR_BTNSHADOW);
  }
  // An up arrow above a down arrow, as on the restore box of a caption.
  const int cx = (box.left + box.right) / 2 + shift, cy = (box.top + box.bottom) / 2 + shift;
  for (int i = 0; i < 3; ++i) {
    fill_sys_color(hdc, {cx - i, cy - 5 + i, cx + i + 1, cy - 4 + i}, COLOR_BTNTEXT);
    fill_sys_color(hdc, {cx - i, cy + 4 - i, cx + i + 1, cy + 5 - i}, COLOR_BTNTEXT);
  }
}

void draw_check_mark(HDC hdc, int x, int y, COLORREF colour) {
  // A tick seven pixels wide, two pixels thick.
  static const int kRows[7] = {4, 5, 6, 5, 4, 3, 2};
  for (int i = 0; i < 7; ++i) fill_rgb(hdc, {x + i, y + kRows[i], x + i + 1, y + kRows[i] + 2}, colour);
}

void draw_submenu_arrow(HDC hdc, int x, int y, COLORREF colour) {
  for (int i = 0; i < 4; ++i) fill_rgb(hdc, {x + i, y + i, x + i + 1, y + 7 - i}, colour);
}

extern "C" HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  if (instance || !IS_INTRESOURCE(name)) return 0;
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  if (id != OBM_CLOSE && id != OBM_RESTORE) return 0;
  const int box_w = GetSystemMetrics(SM_CXSIZE), box_h = GetSystemMetrics(SM_CYSIZE);
  const int width = id == OBM_CLOSE ? 2 * box_w : box_w;
  const HDC screen = GetDC(0);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, box_h);
  ReleaseDC(0, screen);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  if (id == OBM_CLOSE) {
    draw_window_system_box(memory, {0, 0, box_w, box_h});
    draw_document_system_box(memory, {box_w, 0, 2 * box_w, box_h});
  } else {
    draw_restore_box(memory, {0, 0, box_w, box_h}, false);
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  return bitmap;
}
