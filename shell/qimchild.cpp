// The document window: creation, layout of the view and scroll bars, scrolling, palette, the minimised picture
// and closing. Positions are image pixels throughout; only the view's size and the scroll moves are screen pixels.
#include "qimchild.h"

#include <algorithm>

#include "GBLDATA.h"
#include "JPEG.h"
#include "imgbank.h"
#include "menu.h"
#include "message.h"

namespace {

// Implements the window procedure of a document, which owns an image, a palette and a view record
// from creation to destruction. The image handle and the record's handle live in the window's
// extra bytes, and the handlers reach the record through lock_mdi_info, pairing each successful
// lock with unlock_mdi_info. Scrolling changes the origin in the record and then shifts the pixels
// of the child view, which repaints just what was uncovered. Activation and closing also keep
// hwndActive, the frame menu and the progressive view's hwndTmp in step.
constexpr int kMsgOutOfMemory = 10009;
constexpr int kMsgProgressiveSwitch = 10038;
constexpr int kMsgProgressiveClose = 10039;
constexpr int kLineStep = 8;   // image pixels per line scroll
constexpr int kPageStep = 32;  // image pixels per page scroll
constexpr WPARAM kSizeMaxHide = 4;  // hidden because another document was maximised

HGLOBAL info_block(HWND hwnd) { return static_cast<HGLOBAL>(GetWindowWord(hwnd, kDocInfo)); }

HWND view_of(HWND hwnd) { return GetDlgItem(hwnd, kViewId); }

// Puts the old palette back before releasing the DC, because a palette still selected into a DC
// must not be deleted, and the document deletes its own later.
void realize_document_palette(HWND hwnd, HPALETTE palette, BOOL background) {
  const HDC hdc = GetDC(hwnd);
  const HPALETTE old = SelectPalette(hdc, palette, background);
  RealizePalette(hdc);
  SelectPalette(hdc, old, background);
  ReleaseDC(hwnd, hdc);
}

LRESULT on_create(HWND hwnd, const CREATESTRUCT* cs) {
  const auto* mdi = static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams);
  const DWORD image = static_cast<DWORD>(mdi->lParam);
  SetMDITitle(hwnd, 1);
  // Stored before anything can fail: when creation returns -1 the window is destroyed, and
  // on_destroy finds the image here and frees it.
  SetWindowLong(hwnd, kDocImage, static_cast<LONG>(image));
  SetWindowWord(hwnd, kDocWordZero, 0);

  // Without its view record a document could not lay out, scroll or paint: refuse it rather than run on nothing.
  const HGLOBAL block = GlobalAlloc(GHND, sizeof(MDIINFO));
  BITMAPINFOHEADER bi{};
  // A set top bit in the result means the header could not be read. The block is not yet stored in
  // the window, so it has to be freed here.
  if (!block || GET_BMPINFOHEADER(image, &bi) & 0x80000000L) {
    if (block) GlobalFree(block);
    MPError(kMsgOutOfMemory);
    return -1;
  }
  SetWindowWord(hwnd, kDocInfo, static_cast<WORD>(block));
  const LPMDIINFO info = lock_mdi_info(hwnd);
  // GHND zeroed the block, so the view starts at origin 0, 0 and only the nonzero fields need
  // setting.
  info->SBH = info->SBV = 1;
  // A zoom of 1 or more multiplies, so 2 gives two screen pixels per image pixel; -2 or less
  // divides, so -3 shows every third image pixel.
  info->zoom = 1;
  info->imgWidth = LOWORD(bi.biWidth);
  info->imgHeight = LOWORD(bi.biHeight);
  info->hPal = GetHandlePalette ? GetHandlePalette(image, info->ShowMode) : 0;
  unlock_mdi_info(hwnd);

  // The view starts with no size; it must exist before MoveWindow below, whose WM_SIZE lays it
  // out.
  CreateWindow("qimPaint", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, hwnd,
               static_cast<HMENU>(kViewId), hInst, nullptr);
  RECT r;
  CalcMDIPos(hwnd, &r, FALSE);
  MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
  return 0;
}

void on_destroy(HWND hwnd) {
  if (const DWORD image = document_image(hwnd)) FREE_IMG(image);
  if (const HGLOBAL block = info_block(hwnd)) {
    if (const LPMDIINFO info = lock_mdi_info(hwnd)) {
      if (info->hPal) DeleteObject(info->hPal);
      unlock_mdi_info(hwnd);
    }
    GlobalFree(block);
    // From here on lock_mdi_info returns null, so a late message cannot reach the freed record.
    SetWindowWord(hwnd, kDocInfo, 0);
  }
  if (hwnd == hwndActive) hwndActive = 0;
  if (!hwndActive) Select_FrameMenu(0);
}

// While the progressive view is open only that document may close. Clearing hwndTmp is what ends
// the message loop in TmpFile.
LRESULT on_close(HWND hwnd) {
  if (!QueryCloseChild(hwnd)) return 0;
  if (hwnd == hwndTmp) {
    hwndTmp = 0;
  } else if (hwndTmp) {
    MPError(kMsgProgressiveClose, SaveName);
    return 0;
  }
  return DefMDIChildProc(hwnd, WM_CLOSE, 0, 0);
}

LRESULT on_query_open(HWND hwnd) {
  hwndActive = hwnd;
  Select_FrameMenu(hwnd);
  if (const LPMDIINFO info = lock_mdi_info(hwnd)) {
    // The handle is copied out so that the record is not held locked while the palette is
    // realized.
    const HPALETTE palette = info->hPal;
    unlock_mdi_info(hwnd);
    if (palette) realize_document_palette(hwnd, palette, FALSE);
  }
  return 1;
}

void on_mdi_activate(HWND hwnd, BOOL becoming_active) {
  if (IsIconic(hwnd)) return;
  if (becoming_active) {
    // Activation takes the same path as restoring from an icon, so on_query_open alone sets
    // hwndActive, the menu and the palette.
    SendMessage(hwnd, WM_QUERYOPEN, 0, 0);
    return;
  }
  if (hwnd == hwndTmp) MPError(kMsgProgressiveSwitch, SaveName);
  hwndActive = 0;
}

void on_erase_background(HDC hdc) {
  RECT box;
  GetClipBox(hdc, &box);
  const HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
  FillRect(hdc, &box, hatch);
  DeleteObject(hatch);
}

void on_paint_icon(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  const LPMDIINFO info = lock_mdi_info(hwnd);
  if (info && HandleToDisplay) {
    // The client of a minimised window is the icon; the system layer still reports the restored client there.
    const int icon_width = GetSystemMetrics(SM_CXICON), icon_height = GetSystemMetrics(SM_CYICON);
    // The smaller ratio makes the picture fill the icon both ways, with the excess cut off. A 640
    // by 480 image and a 32-pixel icon give min(15, 20) = 15, passed as zoom -15; an image smaller
    // than the icon gives 0, raised to 1.
    const int f = std::max(1, std::min(info->imgHeight / icon_height, info->imgWidth / icon_width));
    const HPALETTE old = SelectPalette(hdc, info->hPal, hwnd != hwndActive);
    RealizePalette(hdc);
    HandleToDisplay(hdc, document_image(hwnd), 0, 0, 0, 0, static_cast<int16_t>(icon_width),
                    static_cast<int16_t>(icon_height), static_cast<int16_t>(-f), info->ShowMode, nullptr);
    SelectPalette(hdc, old, TRUE);
  }
  if (info) unlock_mdi_info(hwnd);
  EndPaint(hwnd, &ps);
}

int scroll_step(WORD code, int thumb, int current) {
  switch (code) {
    case SB_LINEUP: return -kLineStep;
    case SB_LINEDOWN: return kLineStep;
    case SB_PAGEUP: return -kPageStep;
    case SB_PAGEDOWN: return kPageStep;
    case SB_THUMBPOSITION:
    // The thumb position is absolute; subtracting the current origin makes it a step like the
    // others.
    case SB_THUMBTRACK: return thumb - current;
    default: return 0;
  }
}

void on_scroll(HWND hwnd, int bar, WORD code, int thumb) {
  const LPMDIINFO info = lock_mdi_info(hwnd);
  if (!info) return;
  // The record is packed: its fields are read and written by value, never bound to references.
  const int k = info->zoom;
  const int current = bar == SB_HORZ ? info->ViewX : info->ViewY;
  int low = 0, high = 0;
  GetScrollRange(hwnd, bar, &low, &high);
  // max keeps the bounds in order, since std::clamp requires low not to exceed high.
  int next = std::clamp(current + scroll_step(code, thumb, current), low, std::max(low, high));
  // Reductions show every m-th pixel, so the origin stays on a multiple of m and a move is whole screen pixels.
  if (k <= -2) next = (next - k - 1) / -k * -k;
  const int d = current - next;
  if (d != 0) {
    if (bar == SB_HORZ) info->ViewX = static_cast<uint16_t>(next);
    else info->ViewY = static_cast<uint16_t>(next);
    SetScrollPos(hwnd, bar, next, TRUE);
  }
  unlock_mdi_info(hwnd);
  if (d == 0) return;
  // The picture moves against the origin. At zoom 2 a line down gives d = -8 and a move of -16
  // screen pixels; at zoom -4 a page down gives -32 / 4 = -8.
  const int screen = k >= 1 ? d * k : d / -k;
  NoChildScroll(view_of(hwnd), bar == SB_HORZ ? screen : 0, bar == SB_HORZ ? 0 : screen);
}

void on_rebuild_palette(HWND hwnd) {
  const LPMDIINFO info = lock_mdi_info(hwnd);
  if (!info) return;
  // The palette depends on the image and ShowMode, so it is replaced whole; the old one is deleted
  // first because the record holds its only handle here.
  if (info->hPal) DeleteObject(info->hPal);
  info->hPal = GetHandlePalette ? GetHandlePalette(document_image(hwnd), info->ShowMode) : 0;
  unlock_mdi_info(hwnd);
  InvalidateRect(view_of(hwnd), nullptr, TRUE);
}

}  // namespace

// Returns null when the window has no record, before on_create has stored it or after on_destroy;
// callers must test for that.
LPMDIINFO lock_mdi_info(HWND hwnd) {
  const HGLOBAL block = info_block(hwnd);
  return block ? static_cast<LPMDIINFO>(GlobalLock(block)) : nullptr;
}

void unlock_mdi_info(HWND hwnd) {
  if (const HGLOBAL block = info_block(hwnd)) GlobalUnlock(block);
}

DWORD document_image(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, kDocImage)); }

void NoChildScroll(HWND hwnd, int x, int y) {
  RECT client;
  GetClientRect(hwnd, &client);
  const HRGN client_region = CreateRectRgnIndirect(&client);
  const HRGN pending = CreateRectRgn(0, 0, 0, 0);
  // Areas still waiting for paint hold stale pixels, and ScrollDC moves those too. The update
  // region is therefore shifted by the same amount and clipped to the client, or the moved stale
  // pixels would never be repainted.
  if (GetUpdateRgn(hwnd, pending, FALSE) > NULLREGION) {
    ValidateRect(hwnd, nullptr);
    OffsetRgn(pending, x, y);
    CombineRgn(pending, pending, client_region, RGN_AND);
    InvalidateRgn(hwnd, pending, FALSE);
  }
  DeleteObject(pending);
  DeleteObject(client_region);

  const HDC hdc = GetDC(hwnd);
  RECT uncovered{};
  ScrollDC(hdc, x, y, &client, &client, 0, &uncovered);
  ReleaseDC(hwnd, hdc);
  // Only the strip laid bare is added: a move of y = -16 leaves the bottom 16 rows to paint.
  InvalidateRect(hwnd, &uncovered, FALSE);
}

LRESULT CALLBACK QIMMDIChildWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      // Returning -1 without the default procedure makes the window creation fail.
      if (on_create(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam)) == -1) return -1;
      break;
    case WM_DESTROY: on_destroy(hwnd); break;
    case WM_SIZE:
      // The system layer leaves the children of a minimised window on the screen; the layout step shows the view
      // again when the document is restored.
      if (wParam == SIZE_MINIMIZED) ShowWindow(view_of(hwnd), SW_HIDE);
      else if (wParam != kSizeMaxHide) layout_document(hwnd, LOWORD(lParam), HIWORD(lParam));
      break;
    case kMsgLayout: layout_document(hwnd, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_CLOSE: return on_close(hwnd);
    // Here 0 means the document may close and 1 is a refusal.
    case WM_QUERYENDSESSION: return QueryCloseChild(hwnd) ? 0 : 1;
    case WM_QUERYOPEN: return on_query_open(hwnd);
    case WM_MDIACTIVATE: on_mdi_activate(hwnd, static_cast<BOOL>(wParam)); break;
    case WM_ERASEBKGND: on_erase_background(static_cast<HDC>(wParam)); return 0;
    case WM_PAINTICON: on_paint_icon(hwnd); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      on_scroll(hwnd, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, static_cast<WORD>(wParam), LOWORD(lParam));
      return 0;
    case WM_PALETTECHANGED: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case kMsgRebuildPalette: on_rebuild_palette(hwnd); break;
    default: break;
  }
  return DefMDIChildProc(hwnd, msg, wParam, lParam);
}
