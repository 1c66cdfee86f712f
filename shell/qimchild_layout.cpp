// The layout step of a document window: which scroll bars it needs, where the view starts in the image and how
// large the view is. The view never grows past the visible part of the image; the rest is the cross-hatch.
#include <algorithm>

#include "GBLDATA.h"
#include "qimchild.h"
#include "qimchild_view.h"

namespace {

struct Extents {
  uint32_t Wn, Hn;  // image pixels that fit without scroll bars
  uint32_t Ws, Hs;  // ... with the other direction's scroll bar present
};

// A window narrower or lower than a scroll bar has room for nothing beside that bar.
uint32_t less_bar(uint32_t size, uint32_t bar) { return size > bar ? size - bar : 0; }

Extents fitting_extents(uint32_t W, uint32_t H, int k) {
  const uint32_t Wbar = less_bar(W, Scroll_Width), Hbar = less_bar(H, Scroll_Height);
  if (k >= 1) {
    const uint32_t u = static_cast<uint32_t>(k);
    return {(W + u - 1) / u, (H + u - 1) / u, (Wbar + u - 1) / u, (Hbar + u - 1) / u};
  }
  const uint32_t m = static_cast<uint32_t>(-k);
  return {W * m, H * m, Wbar * m, Hbar * m};
}

}  // namespace

void layout_document(HWND hwnd, WORD W0, WORD H0) {
  const LPMDIINFO info = lock_mdi_info(hwnd);
  if (!info) return;
  if (info->isSizing) {
    unlock_mdi_info(hwnd);
    return;
  }
  info->isSizing = 1;
  if (info->zoom == 0 || info->zoom == -1) info->zoom = 1;
  const int k = info->zoom;
  const uint32_t W = W0 + (info->SBV ? Scroll_Width : 0);
  const uint32_t H = H0 + (info->SBH ? Scroll_Height : 0);

  const HWND view = GetDlgItem(hwnd, kViewId);
  set_view_zoom(view, k);
  ShowWindow(view, SW_SHOW);
  EnableWindow(view, TRUE);

  const Extents e = fitting_extents(W, H, k);
  const uint32_t iw = info->imgWidth, ih = info->imgHeight;
  uint32_t vw = std::min(iw, e.Wn), vh = std::min(ih, e.Hn);
  info->SBH = info->SBV = 0;
  if (iw > vw) {
    info->SBH = 1;
    vh = std::min(ih, e.Hs);
    if (ih > vh) {
      info->SBV = 1;
      vw = std::min(iw, e.Ws);
    }
  } else if (ih > vh) {
    info->SBV = 1;
    vw = std::min(iw, e.Ws);
    if (iw > vw) {
      info->SBH = 1;
      vh = std::min(ih, e.Hs);
    }
  }
  if (iw - info->ViewX < vw) info->ViewX = static_cast<uint16_t>(iw - vw);
  if (ih - info->ViewY < vh) info->ViewY = static_cast<uint16_t>(ih - vh);

  const int view_x = info->ViewX, view_y = info->ViewY;
  const bool bar_h = info->SBH, bar_v = info->SBV;
  unlock_mdi_info(hwnd);

  // Setting a range can show or hide a bar, and the system then sends another size message: isSizing drops it.
  SetScrollRange(hwnd, SB_HORZ, 0, static_cast<int>(iw - vw), FALSE);
  SetScrollRange(hwnd, SB_VERT, 0, static_cast<int>(ih - vh), FALSE);
  SetScrollPos(hwnd, SB_HORZ, view_x, bar_h);
  SetScrollPos(hwnd, SB_VERT, view_y, bar_v);
  InvalidateRect(hwnd, nullptr, TRUE);

  uint32_t width, height;
  if (k >= 1) {
    width = vw * static_cast<uint32_t>(k);
    height = vh * static_cast<uint32_t>(k);
  } else {
    const uint32_t m = static_cast<uint32_t>(-k);
    width = (vw + m - 1) / m;
    height = (vh + m - 1) / m;
  }
  MoveWindow(view, 0, 0, static_cast<int>(std::min<uint32_t>(width, 0x7FFF)),
             static_cast<int>(std::min<uint32_t>(height, 0x7FFF)), FALSE);
  InvalidateRect(view, nullptr, TRUE);

  if (const LPMDIINFO again = lock_mdi_info(hwnd)) {
    again->isSizing = 0;
    unlock_mdi_info(hwnd);
  }
}
