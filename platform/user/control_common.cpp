// Shared pieces of the controls: class registration, parent notification, colours, fonts and 3-D drawing.
// Controls draw only through the public GDI, so they look the same on every backend and at every depth.
#include "user/control_common.h"

#include <cctype>

#include "user/system_look.h"
#include "user/window_classes.h"
#include "user/window_record.h"

namespace {

// Gives the control procedures their common services: class registration, WM_COMMAND and
// WM_CTLCOLOR traffic with the parent, a font per control, and drawing helpers built on system
// colours. control_colors leaves its colours in the DC for the text that follows, so it runs
// before draw_control_text, which puts back the DC settings it changes. A control's font is stored
// on WM_SETFONT and dropped when WM_NCDESTROY passes through font_message.
ControlStore<ControlFont>& fonts() {
  static ControlStore<ControlFont> store;
  return store;
}

bool register_one(LPCSTR name, WNDPROC proc, UINT style, int extra, LPCSTR cursor) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra;
  wc.hCursor = LoadCursor(0, cursor);
  wc.lpszClassName = name;
  return register_system_class(wc);
}

}  // namespace

void register_control_classes() {
  // CS_DBLCLKS is what makes a quick second press arrive as WM_LBUTTONDBLCLK; STATIC goes without
  // it. Only the dialog class reserves extra window bytes.
  register_one("BUTTON", ButtonWndProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_ARROW);
  register_one("STATIC", StaticWndProc, CS_PARENTDC, 0, IDC_ARROW);
  register_one("EDIT", EditWndProc, CS_DBLCLKS, 0, IDC_IBEAM);
  register_one("LISTBOX", ListBoxWndProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_ARROW);
  register_one("COMBOBOX", ComboBoxWndProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_ARROW);
  register_one("SCROLLBAR", ScrollBarWndProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_ARROW);
  register_one(kDialogClass, DialogWndProc, CS_SAVEBITS, DLGWINDOWEXTRA, IDC_ARROW);
  install_drawn_message_boxes();
}

void notify_parent(HWND control, int code) {
  const HWND parent = GetParent(control);
  if (!parent) return;
  // SendMessage returns only after the parent has handled the code, so the control may be changed
  // or destroyed by the time the caller goes on.
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
              MAKELPARAM(control, static_cast<WORD>(code)));
}

HBRUSH control_colors(HWND control, HDC hdc, int type) {
  // Defaults go in before the parent is asked, so a parent that sets no colours leaves the window
  // colours in place. A brush of 0 likewise falls back to the window brush.
  SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  const HWND parent = GetParent(control);
  const HBRUSH brush = parent ? static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, hdc, MAKELPARAM(control, type))) : 0;
  return brush ? brush : sys_color_brush(COLOR_WINDOW);
}

HFONT control_font(HWND control) {
  const ControlFont* f = fonts().get(control);
  return f ? f->font : 0;
}

void set_control_font(HWND control, HFONT font, bool redraw) {
  // Stores the handle only; the font stays the property of whoever created it. A font of 0 brings
  // back the system font.
  fonts().make(control).font = font;
  if (redraw) InvalidateRect(control, nullptr, TRUE);
}

void forget_control_font(HWND control) { fonts().erase(control); }

bool font_message(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (msg == WM_SETFONT) {
    set_control_font(control, static_cast<HFONT>(wParam), lParam != 0);
    result = 0;
    return true;
  }
  if (msg == WM_GETFONT) {
    result = control_font(control);
    return true;
  }
  // Returns false on purpose here, so the control's own WM_NCDESTROY handling still runs.
  if (msg == WM_NCDESTROY) forget_control_font(control);
  return false;
}

DWORD window_style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

int style_type(HWND control) { return static_cast<int>(window_style(control) & 0x0F); }

IRect client_irect(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return IRect::from(r);
}

// Skips "&&", which stands for a literal ampersand, and ignores a lone "&" at the end: "Save &&
// E&xit" gives 'x'.
char mnemonic_of(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    // tolower is undefined for negative values, hence the unsigned cast for characters above 127.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

std::string window_text(HWND hwnd) {
  const int length = GetWindowTextLength(hwnd);
  // GetWindowText counts the terminating null in its limit: a text of 4 characters needs room for
  // 5, and the resize then cuts the string to the characters really copied.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowText(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(0, got)));
  return text;
}

void fill_sys(HDC hdc, const IRect& r, int sys_color) {
  if (r.empty()) return;
  const RECT rc = r.to_rect();
  FillRect(hdc, &rc, sys_color_brush(sys_color));
}

void draw_button_face(HDC hdc, const IRect& r, bool pressed, bool thick_border) {
  if (r.width() < 4 || r.height() < 4) return;
  // The black outline leaves its four corner pixels out, which rounds the button as the classic one is.
  fill_sys(hdc, {r.left + 1, r.top, r.right - 1, r.top + 1}, COLOR_WINDOWFRAME);
  fill_sys(hdc, {r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, COLOR_WINDOWFRAME);
  fill_sys(hdc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, COLOR_WINDOWFRAME);
  fill_sys(hdc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, COLOR_WINDOWFRAME);
  IRect face = r.inflate(-1, -1);
  // The default button's second black frame takes one more pixel from each side of the face.
  if (thick_border) {
    const RECT inner = face.to_rect();
    FrameRect(hdc, &inner, sys_color_brush(COLOR_WINDOWFRAME));
    face = face.inflate(-1, -1);
  }
  fill_sys(hdc, face, COLOR_BTNFACE);
  if (pressed) {
    // Pressed, the face has a shadow on the top and left only; raised, it has a one-pixel
    // highlight there and a two-pixel shadow at the bottom and right.
    fill_sys(hdc, {face.left, face.top, face.right, face.top + 1}, COLOR_BTNSHADOW);
    fill_sys(hdc, {face.left, face.top, face.left + 1, face.bottom}, COLOR_BTNSHADOW);
    return;
  }
  fill_sys(hdc, {face.left, face.top, face.right - 1, face.top + 1}, COLOR_BTNHIGHLIGHT);
  fill_sys(hdc, {face.left, face.top, face.left + 1, face.bottom - 1}, COLOR_BTNHIGHLIGHT);
  fill_sys(hdc, {face.left, face.bottom - 1, face.right, face.bottom}, COLOR_BTNSHADOW);
  fill_sys(hdc, {face.right - 1, face.top, face.right, face.bottom}, COLOR_BTNSHADOW);
  fill_sys(hdc, {face.left + 1, face.bottom - 2, face.right - 1, face.bottom - 1}, COLOR_BTNSHADOW);
  fill_sys(hdc, {face.right - 2, face.top + 1, face.right - 1, face.bottom - 1}, COLOR_BTNSHADOW);
}

void draw_control_text(HWND control, HDC hdc, const std::string& text, IRect r, UINT format, bool enabled) {
  const HFONT font = control_font(control);
  const HGDIOBJ old_font = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
  // Transparent mode keeps the text from painting its own background over the face or fill
  // beneath.
  const int old_mode = SetBkMode(hdc, TRANSPARENT);
  COLORREF old_color = 0;
  if (!enabled) old_color = SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  RECT rc = r.to_rect();
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &rc, format);
  if (!enabled) SetTextColor(hdc, old_color);
  SetBkMode(hdc, old_mode);
  SelectObject(hdc, old_font);
}

void draw_down_arrow(HDC hdc, const IRect& r, bool pressed) {
  const int shift = pressed ? 1 : 0;
  const int cx = (r.left + r.right) / 2 + shift, cy = (r.top + r.bottom) / 2 + shift;
  // Four rows of 7, 5, 3 and 1 pixels, each one pixel shorter at both ends than the row above.
  for (int i = 0; i < 4; ++i) fill_sys(hdc, {cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i}, COLOR_BTNTEXT);
}

extern "C" void DrawFocusRect(HDC hdc, const RECT* rect) {
  if (!rect) return;
  // A dotted outline drawn by inversion, so drawing it twice takes it away again.
  const IRect r = IRect::from(*rect);
  for (int x = r.left; x < r.right; x += 2) {
    PatBlt(hdc, x, r.top, 1, 1, DSTINVERT);
    // In a rectangle one pixel high both edges are the same row, and a second inversion would
    // erase the first. The vertical edges have the same guard.
    if (r.bottom - 1 > r.top) PatBlt(hdc, x, r.bottom - 1, 1, 1, DSTINVERT);
  }
  // Starts below the top row and stops before the bottom one, so no corner pixel is inverted
  // twice.
  for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
    PatBlt(hdc, r.left, y, 1, 1, DSTINVERT);
    if (r.right - 1 > r.left) PatBlt(hdc, r.right - 1, y, 1, 1, DSTINVERT);
  }
}
