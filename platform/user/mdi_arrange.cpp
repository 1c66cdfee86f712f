// Where documents go: the default place of a new document, cascading, tiling and lining up the icons.
// Cascade and default placement share one staircase, so a cascaded document sits where a new one would.
#include <algorithm>
#include <cmath>

#include "user/mdi_record.h"
#include "user/window_manager.h"

namespace {

bool has_icons(HWND client) {
  for (HWND h : mdi_documents_in_z_order(client, true))
    if (IsIconic(h)) return true;
  return false;
}

// The client area that documents may fill: without the row of icons at the bottom when there are icons.
IRect document_area(HWND client) {
  RECT r;
  GetClientRect(client, &r);
  IRect area = IRect::from(r);
  if (has_icons(client)) area.bottom = std::max(area.top + 1, area.bottom - GetSystemMetrics(SM_CYICONSPACING));
  return area;
}

void restore_maximised(HWND client) {
  const MdiClient* c = mdi_client_get(client);
  if (c && c->active && IsZoomed(c->active)) ShowWindow(c->active, SW_SHOWNOACTIVATE);
}

void place(HWND hwnd, const IRect& r) {
  SetWindowPos(hwnd, 0, r.left, r.top, r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

IRect mdi_default_rect(HWND client, int index) {
  const IRect area = document_area(client);
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // As many steps as fit in a third of the height; the document's size leaves room for all of them.
  const int steps = std::max(1, area.height() / (3 * step));
  const int at = step * (std::max(0, index) % (steps + 1));
  return {area.left + at, area.top + at, area.left + at + std::max(1, area.width() - steps * step),
          area.top + at + std::max(1, area.height() - steps * step)};
}

void mdi_cascade(HWND client) {
  restore_maximised(client);
  if (has_icons(client)) mdi_arrange_icons(client);
  const std::vector<HWND> order = mdi_documents_in_z_order(client, false);
  // The bottom document takes the first step, so that the active one ends on top of the staircase.
  int index = 0;
  for (auto it = order.rbegin(); it != order.rend(); ++it) place(*it, mdi_default_rect(client, index++));
}

void mdi_tile(HWND client, UINT how) {
  restore_maximised(client);
  if (has_icons(client)) mdi_arrange_icons(client);
  const std::vector<HWND> order = mdi_documents_in_z_order(client, false);
  if (order.empty()) return;
  const IRect area = document_area(client);
  const int total = static_cast<int>(order.size());
  // Groups of equal size; the last group takes the windows left over. Vertical tiling makes the groups
  // columns side by side, horizontal tiling makes them rows one above the other.
  const int per_group = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(total))));
  const int groups = std::max(1, total / per_group);
  const bool horizontal = how & MDITILE_HORIZONTAL;
  const int across = horizontal ? area.height() : area.width();
  const int along = horizontal ? area.width() : area.height();
  int next = 0;
  for (int g = 0; g < groups; ++g) {
    const int in_group = g == groups - 1 ? total - next : per_group;
    const int size_across = across / groups, size_along = along / in_group;
    for (int k = 0; k < in_group; ++k, ++next) {
      const int a = g * size_across, b = k * size_along;
      const IRect r = horizontal ? IRect{area.left + b, area.top + a, area.left + b + size_along, area.top + a + size_across}
                                 : IRect{area.left + a, area.top + b, area.left + a + size_across, area.top + b + size_along};
      place(order[static_cast<size_t>(next)], r);
    }
  }
}

void mdi_arrange_icons(HWND client) {
  const MdiClient* c = mdi_client_get(client);
  if (!c) return;
  RECT r;
  GetClientRect(client, &r);
  int slot = 0;
  for (HWND h : c->documents) {
    if (!IsIconic(h) || !IsWindowVisible(h)) continue;
    place(h, icon_slot_rect(IRect::from(r), slot++));
  }
}
