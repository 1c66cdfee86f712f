// Icon titles: the text beneath a minimised document, a small child window of the MDI client owned by the
// document (so that programs walking the client's children can tell it apart). Double-clicking it restores.
#include <algorithm>
#include <map>

#include "user/mdi_record.h"
#include "user/system_look.h"
#include "user/window_classes.h"

namespace {

// Links each minimised document to a small window that draws the document's text.
// mdi_show_icon_title creates the title or moves the existing one, and the other functions find it
// through the shared map. The title keeps no text of its own: each paint reads the document's text
// and whether it is active, so a change in either only needs mdi_redraw_icon_title.
constexpr char kTitleClass[] = "#32772";
// Pixels between the bottom of the icon and its title.
constexpr int kGap = 2;

std::map<HWND, HWND>& titles() {  // document -> its icon title
  static std::map<HWND, HWND> map;
  return map;
}

bool document_is_active(HWND document) {
  const MdiClient* c = mdi_client_get(GetParent(document));
  return c && c->active == document;
}

std::string text_of(HWND hwnd) {
  char buffer[256];
  GetWindowText(hwnd, buffer, sizeof buffer);
  return buffer;
}

// The title's rectangle in the client: centred under the icon, wrapped to the icon spacing.
IRect title_rect(HWND document) {
  RECT icon;
  GetWindowRect(document, &icon);
  // The icon's lower left corner, in screen coordinates until the conversion below.
  POINT origin{icon.left, icon.bottom};
  ScreenToClient(GetParent(document), &origin);
  const int width = GetSystemMetrics(SM_CXICONSPACING) - 2;
  const HDC hdc = GetDC(0);
  const HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  RECT r{0, 0, static_cast<int16_t>(width), 0};
  const std::string text = text_of(document);
  // Only measures: the rectangle shrinks or grows to the wrapped text and nothing is drawn.
  DrawText(hdc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  // Four pixels of margin, capped at the wrap width. With a spacing of 75 the cap is 73; text 40
  // wide gives 44, and under a 36-pixel icon at x 100 the title runs from 96 to 140.
  const int w = std::min(width, r.right - r.left + 4), h = r.bottom - r.top;
  const int centre = origin.x + (icon.right - icon.left) / 2;
  return {centre - w / 2, origin.y + kGap, centre - w / 2 + w, origin.y + kGap + h};
}

LRESULT CALLBACK IconTitleWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const HWND document = GetWindow(hwnd, GW_OWNER);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC hdc = BeginPaint(hwnd, &ps);
      const bool active = document_is_active(document);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(hdc, &r, sys_color_brush(active ? COLOR_ACTIVECAPTION : COLOR_APPWORKSPACE));
      SetBkMode(hdc, TRANSPARENT);
      SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
      const HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
      const std::string text = text_of(document);
      DrawText(hdc, text.c_str(), -1, &r, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
      SelectObject(hdc, old);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // Painting fills the whole window, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDBLCLK:
      // Sent as a system command, so the document can handle the restore as it would from its own
      // menu.
      if (document) SendMessage(document, WM_SYSCOMMAND, SC_RESTORE, 0);
      return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

bool register_title_class() {
  // The initialiser runs once, on the first title shown; later calls return the remembered result.
  static const bool registered = [] {
    WNDCLASS wc{};
    // Without this style the window would never receive WM_LBUTTONDBLCLK.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = IconTitleWndProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kTitleClass;
    return register_system_class(wc);
  }();
  return registered;
}

}  // namespace

void mdi_show_icon_title(HWND document) {
  if (!register_title_class() || !IsIconic(document)) return;
  const IRect r = title_rect(document);
  auto& map = titles();
  // Tests with count first, since indexing alone would add an empty entry for the document.
  HWND title = map.count(document) ? map[document] : 0;
  // Covers both a document without a title and one whose title window has been destroyed.
  if (!IsWindow(title)) {
    title = CreateWindowEx(0, kTitleClass, "", WS_CHILD | WS_CLIPSIBLINGS, r.left, r.top, r.width(),
                           r.height(), GetParent(document), 0, 0, nullptr);
    if (!title) return;
    // Owned by its document, so that the client's children that have an owner are known to be titles.
    window_get(title)->owner = document;
    map[document] = title;
  } else {
    MoveWindow(title, r.left, r.top, r.width(), r.height(), TRUE);
  }
  // Shows the title without activating it, so the user's active window is undisturbed.
  ShowWindow(title, SW_SHOWNA);
  InvalidateRect(title, nullptr, TRUE);
}

void mdi_remove_icon_title(HWND document) {
  auto& map = titles();
  const auto it = map.find(document);
  if (it == map.end()) return;
  const HWND title = it->second;
  // Erased before the window is destroyed, so that messages sent meanwhile no longer find it as a
  // title.
  map.erase(it);
  if (IsWindow(title)) DestroyWindow(title);
}

// Searches by value, because the map is keyed by document.
bool mdi_is_icon_title(HWND hwnd) {
  for (const auto& [document, title] : titles())
    if (title == hwnd) return true;
  return false;
}

// Does nothing for a document without a title, so mdi_activate can call it for documents that are
// not minimised.
void mdi_redraw_icon_title(HWND document) {
  const auto it = titles().find(document);
  if (it != titles().end() && IsWindow(it->second)) InvalidateRect(it->second, nullptr, TRUE);
}
