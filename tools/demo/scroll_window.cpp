// The scrolling window: a hundred lines of text with both scroll bars; scrolling moves the pixels (ScrollWindow)
// and paints only the uncovered strip.
#include <algorithm>
#include <cstdio>

#include "demo.h"

namespace {

// Keeps one shared scroll position for the window class and turns it into scroll bar settings,
// pixel moves and painted lines. WM_CREATE measures the font, WM_SIZE derives the page and the
// ranges from it, and scroll messages and arrow or page keys all end in on_scroll. The vertical
// position counts lines while the horizontal one counts pixels, so only the vertical one is
// multiplied by the line height.
struct ScrollState {
  int line_height = 16;
  int char_width = 8;
  int top = 0, left = 0;  // first line shown, first column shown (pixels)
  int lines_per_page = 1;
  int width = 0;
};
ScrollState g_scroll;
constexpr int kDocumentWidth = 700;

void on_create(HWND hwnd) {
  HDC hdc = GetDC(hwnd);
  SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  ReleaseDC(hwnd, hdc);
  g_scroll.line_height = tm.tmHeight + tm.tmExternalLeading + 2;
  g_scroll.char_width = tm.tmAveCharWidth;
}

void on_size(HWND hwnd, int cx, int cy) {
  g_scroll.lines_per_page = std::max(1, cy / g_scroll.line_height);
  g_scroll.width = cx;
  // The last position still fills the page: with 100 lines and 20 to a page it is 80. A window
  // that grows can lower this limit, so the current position is clamped to it.
  const int max_top = std::max(0, kScrollLines - g_scroll.lines_per_page);
  g_scroll.top = std::min(g_scroll.top, max_top);
  SetScrollRange(hwnd, SB_VERT, 0, max_top, FALSE);
  SetScrollPos(hwnd, SB_VERT, g_scroll.top, TRUE);
  const int max_left = std::max(0, kDocumentWidth - cx);
  g_scroll.left = std::min(g_scroll.left, max_left);
  SetScrollRange(hwnd, SB_HORZ, 0, max_left, FALSE);
  SetScrollPos(hwnd, SB_HORZ, g_scroll.left, TRUE);
}

int new_position(int code, int pos, int current, int line, int page, int max) {
  switch (code) {
    case SB_LINEUP: return std::max(0, current - line);
    case SB_LINEDOWN: return std::min(max, current + line);
    case SB_PAGEUP: return std::max(0, current - page);
    case SB_PAGEDOWN: return std::min(max, current + page);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return pos;
    case SB_TOP: return 0;
    case SB_BOTTOM: return max;
    default: return current;
  }
}

void on_scroll(HWND hwnd, bool vertical, int code, int pos) {
  int min = 0, max = 0;
  GetScrollRange(hwnd, vertical ? SB_VERT : SB_HORZ, &min, &max);
  if (vertical) {
    const int next = new_position(code, pos, g_scroll.top, 1, g_scroll.lines_per_page, max);
    if (next == g_scroll.top) return;
    ScrollWindow(hwnd, 0, (g_scroll.top - next) * g_scroll.line_height, nullptr, nullptr);
    g_scroll.top = next;
    SetScrollPos(hwnd, SB_VERT, next, TRUE);
  } else {
    // A horizontal page keeps 20 pixels of the old view, but moves by at least one pixel.
    const int next = new_position(code, pos, g_scroll.left, g_scroll.char_width, std::max(1, g_scroll.width - 20), max);
    if (next == g_scroll.left) return;
    ScrollWindow(hwnd, g_scroll.left - next, 0, nullptr, nullptr);
    g_scroll.left = next;
    SetScrollPos(hwnd, SB_HORZ, next, TRUE);
  }
  // Paints the uncovered strip at once; the position must already be the new one, since on_paint
  // reads it.
  UpdateWindow(hwnd);
}

void on_paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
  SetBkMode(hdc, TRANSPARENT);
  // Only lines touching the damaged rectangle are drawn. With top 13 and 16-pixel lines, a strip
  // from 272 to 320 gives indexes 30 to 33.
  const int first = g_scroll.top + ps.rcPaint.top / g_scroll.line_height;
  const int last = std::min(kScrollLines - 1, g_scroll.top + ps.rcPaint.bottom / g_scroll.line_height);
  char line[160];
  for (int i = first; i <= last; ++i) {
    const int y = (i - g_scroll.top) * g_scroll.line_height;
    SetTextColor(hdc, i % 10 == 0 ? RGB(128, 0, 0) : RGB(0, 0, 0));
    std::snprintf(line, sizeof(line), DemoText(IDS_LINE_FORMAT), i + 1);
    TextOut(hdc, 4 - g_scroll.left, y + 1, line, -1);
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK ScrollWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: on_create(hwnd); return 0;
    case WM_SIZE:
      // DefMDIChildProc must see WM_SIZE as well.
      on_size(hwnd, LOWORD(lParam), HIWORD(lParam));
      return DefMDIChildProc(hwnd, msg, wParam, lParam);
    case WM_VSCROLL: on_scroll(hwnd, true, static_cast<int>(wParam), static_cast<int16_t>(LOWORD(lParam))); return 0;
    case WM_HSCROLL: on_scroll(hwnd, false, static_cast<int>(wParam), static_cast<int16_t>(LOWORD(lParam))); return 0;
    case WM_KEYDOWN:
      if (wParam == VK_DOWN) on_scroll(hwnd, true, SB_LINEDOWN, 0);
      if (wParam == VK_UP) on_scroll(hwnd, true, SB_LINEUP, 0);
      if (wParam == VK_NEXT) on_scroll(hwnd, true, SB_PAGEDOWN, 0);
      if (wParam == VK_PRIOR) on_scroll(hwnd, true, SB_PAGEUP, 0);
      return 0;
    case WM_PAINT: on_paint(hwnd); return 0;
    default: return DefMDIChildProc(hwnd, msg, wParam, lParam);
  }
}
