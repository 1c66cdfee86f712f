// Helpers on document windows: the zoom title, placement and fit in window, the broadcast to all documents and
// the close queries. Rectangles are in MDI client coordinates; a window never ends up larger than the client.
#include <cstdio>
#include <cstring>
#include <string>

#include "GBLDATA.h"
#include "file_commands.h"
#include "message.h"
#include "qimchild.h"

namespace {

constexpr int kMsgChanged = 7;
constexpr int kMaxFit = 16;
constexpr int kTitleChars = 63;  // what the close query reads of a title

RECT mdi_client_rect() {
  RECT client;
  GetClientRect(hwndMDIClient, &client);
  return client;
}

// The window rectangle, at the document's current place, whose client area is width x height.
RECT window_rect_for_client(HWND hwnd, int width, int height) {
  RECT now;
  GetWindowRect(hwnd, &now);
  POINT origin{now.left, now.top};
  ScreenToClient(hwndMDIClient, &origin);
  RECT r{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
  AdjustWindowRect(&r, static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)), FALSE);
  OffsetRect(&r, origin.x - r.left, origin.y - r.top);
  return r;
}

// Intersects with the client; when cut at the right or bottom, moves left and up and intersects again.
// Whether the result is uncut.
bool fit_by_moving(RECT& r, const RECT& client, RECT& result) {
  IntersectRect(&result, &r, &client);
  if (EqualRect(&result, &r)) return true;
  int dx = 0, dy = 0;
  if (r.right > client.right) dx = client.right - r.right;
  if (r.bottom > client.bottom) dy = client.bottom - r.bottom;
  OffsetRect(&r, dx, dy);
  IntersectRect(&result, &r, &client);
  return EqualRect(&result, &r);
}

bool is_document_class(HWND hwnd) {
  char name[31] = {};
  GetClassName(hwnd, name, sizeof name);
  return std::strcmp(name, "qimchild") == 0;
}

void send_to_children(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessage(child, msg, wParam, lParam);
}

}  // namespace

void SetMDITitle(HWND hwnd, int zm) {
  const int length = GetWindowTextLength(hwnd);
  if (length <= 0) return;
  std::string title(static_cast<size_t>(length) + 1, '\0');
  GetWindowText(hwnd, title.data(), length + 1);
  title.resize(std::strlen(title.c_str()));
  if (const size_t cut = title.find(" ["); cut != std::string::npos) title.resize(cut);
  const int a = zm > 0 ? zm : 1;
  const int b = zm > 0 ? 1 : -zm;
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, " [%d:%d]", a, b);
  SetWindowText(hwnd, (title + suffix).c_str());
}

int CalcMDIPos(HWND hwnd, LPRECT lprect, BOOL FitWindow) {
  const LPMDIINFO info = lock_mdi_info(hwnd);
  if (!info) return 1;
  const int width = info->imgWidth, height = info->imgHeight;
  unlock_mdi_info(hwnd);
  const RECT client = mdi_client_rect();

  if (FitWindow) {
    int f = 1;
    for (;; ++f) {
      RECT r = window_rect_for_client(hwnd, (width + f - 1) / f, (height + f - 1) / f);
      if (fit_by_moving(r, client, *lprect) || f == kMaxFit) break;
    }
    return f == 1 ? 1 : -f;
  }

  RECT r = window_rect_for_client(hwnd, width, height);
  if (fit_by_moving(r, client, *lprect)) return 1;
  // Larger than the client area: whichever way the picture is cut needs the other direction's scroll bar room.
  RECT grown = *lprect;
  if (lprect->top != r.top) grown.right = static_cast<int16_t>(grown.right + Scroll_Width);
  if (lprect->left != r.left) grown.bottom = static_cast<int16_t>(grown.bottom + Scroll_Height);
  fit_by_moving(grown, client, *lprect);
  return 1;
}

void Boardcast_MDI(UINT msg, WPARAM wParam, LPARAM lParam, int target) {
  for (HWND doc = hwndActive; doc; doc = GetWindow(doc, GW_HWNDNEXT)) {
    if (!is_document_class(doc)) continue;
    if (target != 2) SendMessage(doc, msg, wParam, lParam);
    if (target != 0) send_to_children(doc, msg, wParam, lParam);
  }
}

int QueryCloseChild(HWND hwnd) {
  const WORD flags = GetWindowWord(hwnd, kDocFlags);
  if (!(flags & kDocModified)) return 1;
  char title[kTitleChars + 1] = {};
  GetWindowText(hwnd, title, sizeof title);
  switch (MPError(kMsgChanged, title)) {
    case IDYES:
      if (flags & kDocNoFile) f_saveas(hwnd);
      else f_save(hwnd);
      // A save that failed or was cancelled leaves the document changed; it stays open rather than lose the work.
      return !(GetWindowWord(hwnd, kDocFlags) & kDocModified);
    case IDCANCEL: return 0;
    default: return 1;
  }
}

int QueryCloseAllChildren() {
  for (HWND child = GetWindow(hwndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindow(child, GW_OWNER)) continue;  // icon titles
    if (SendMessage(child, WM_QUERYENDSESSION, 0, 0)) return 0;
  }
  return 1;
}
