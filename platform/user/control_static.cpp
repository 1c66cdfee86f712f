// The static control: text left, centred or right (word-wrapped unless SS_LEFTNOWORDWRAP or SS_SIMPLE), filled
// rectangles, frames and an icon. It never takes the focus; a "&" in its text is the mnemonic of the next control.
#include <cstdlib>

#include "user/control_common.h"
#include "user/system_look.h"

namespace {

// The text of an icon static names a system icon as "#32513" (IDI_HAND) and so on.
HICON icon_named(const std::string& text) {
  if (text.size() < 2 || text[0] != '#') return 0;
  return LoadIcon(0, MAKEINTRESOURCE(std::atoi(text.c_str() + 1)));
}

void paint_static(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  const IRect r = client_irect(hwnd);
  const DWORD style = window_style(hwnd);
  const int type = static_cast<int>(style & 0x0F);
  switch (type) {
    case SS_BLACKRECT: fill_sys(hdc, r, COLOR_WINDOWFRAME); break;
    case SS_GRAYRECT: fill_sys(hdc, r, COLOR_BTNSHADOW); break;
    case SS_WHITERECT: fill_sys(hdc, r, COLOR_WINDOW); break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
      const int color = type == SS_BLACKFRAME ? COLOR_WINDOWFRAME : type == SS_GRAYFRAME ? COLOR_BTNSHADOW : COLOR_WINDOW;
      const RECT rc = r.to_rect();
      FrameRect(hdc, &rc, sys_color_brush(color));
      break;
    }
    case SS_ICON:
      DrawIcon(hdc, 0, 0, icon_named(window_text(hwnd)));
      break;
    default: {
      const HBRUSH brush = control_colors(hwnd, hdc, CTLCOLOR_STATIC);
      const RECT rc = r.to_rect();
      if (type != SS_SIMPLE) FillRect(hdc, &rc, brush);
      UINT format = DT_EXPANDTABS;
      if (type == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
      else if (type == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
      else if (type == SS_LEFT) format |= DT_WORDBREAK;
      else format |= DT_SINGLELINE;
      if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
      draw_control_text(hwnd, hdc, window_text(hwnd), r, format, IsWindowEnabled(hwnd));
      break;
    }
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (font_message(hwnd, msg, wParam, lParam, result)) return result;
  switch (msg) {
    case WM_CREATE:
      // An icon static takes the icon's size, whatever size it was made with.
      if (style_type(hwnd) == SS_ICON)
        SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
      return 0;
    case WM_PAINT: paint_static(hwnd); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills the whole control
    case WM_SETTEXT:
      DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST: return HTTRANSPARENT;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
