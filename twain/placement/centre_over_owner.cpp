// Centring a dialog over its owner, kept on the screen.
#include "centre_over_owner.h"

#include <algorithm>

namespace {

// The start of a span of `size` centred on [first, last), then moved inside [0, screen) as far as it fits.
int centred_on_screen(int first, int last, int size, int screen) {
  const int centred = first + (last - first - size) / 2;
  return std::max(0, std::min(centred, screen - size));
}

}  // namespace

void centre_over_owner(HWND dialog) {
  if (!IsWindow(dialog)) return;
  RECT box;
  GetWindowRect(dialog, &box);
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  RECT area{0, 0, static_cast<int16_t>(screen_width), static_cast<int16_t>(screen_height)};
  const HWND owner = GetWindow(dialog, GW_OWNER);
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
  const int left = centred_on_screen(area.left, area.right, box.right - box.left, screen_width);
  const int top = centred_on_screen(area.top, area.bottom, box.bottom - box.top, screen_height);
  SetWindowPos(dialog, 0, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
