// Activation among documents. The document losing activation hears WM_NCACTIVATE and WM_MDIACTIVATE first,
// then the one gaining it hears WM_CHILDACTIVATE, WM_NCACTIVATE, the focus and WM_MDIACTIVATE; programs keep
// their "active document" variables by this order.
#include <algorithm>

#include "user/mdi_record.h"

void mdi_activate(HWND client, HWND document) {
  MdiClient* c = mdi_client_get(client);
  if (!c) return;
  const HWND previous = IsWindow(c->active) ? c->active : 0;
  if (document && std::find(c->documents.begin(), c->documents.end(), document) == c->documents.end()) return;
  if (document == previous) return;
  const bool frame_active = GetActiveWindow() && GetActiveWindow() == top_level_of(client);
  if (previous) {
    SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
    SendMessage(previous, WM_MDIACTIVATE, FALSE, MAKELPARAM(document, previous));
    mdi_redraw_icon_title(previous);
  }
  if (!(c = mdi_client_get(client))) return;
  c->active = IsWindow(document) ? document : 0;
  mdi_refresh_window_menu(client);
  if (!c->active) {
    if (frame_active && GetFocus() && IsChild(client, GetFocus())) SetFocus(client);
    return;
  }
  SetWindowPos(document, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessage(document, WM_CHILDACTIVATE, 0, 0);
  if (frame_active) {
    SendMessage(document, WM_NCACTIVATE, TRUE, 0);
    SetFocus(IsIconic(document) ? client : document);
  }
  if (IsWindow(document)) SendMessage(document, WM_MDIACTIVATE, TRUE, MAKELPARAM(document, previous));
  mdi_redraw_icon_title(document);
}

void mdi_switch_to(HWND client, HWND document) {
  const MdiClient* c = mdi_client_get(client);
  if (!c || !document) return;
  const bool hand_over = c->active && c->active != document && IsZoomed(c->active) &&
                         (GetWindowLong(document, GWL_STYLE) & WS_MAXIMIZEBOX);
  mdi_activate(client, document);
  if (hand_over) mdi_maximize(client, document);
}

HWND mdi_next_candidate(HWND client, HWND leaving, bool skip_iconic) {
  for (HWND h : mdi_documents_in_z_order(client, !skip_iconic))
    if (h != leaving) return h;
  return 0;
}

void mdi_next(HWND client, HWND from, bool previous) {
  const std::vector<HWND> order = mdi_documents_in_z_order(client, true);
  if (order.size() < 2) return;
  const auto at = std::find(order.begin(), order.end(), from);
  HWND target;
  if (previous) target = order.back();
  else target = (at == order.end() || at + 1 == order.end()) ? order.front() : *(at + 1);
  mdi_switch_to(client, target);
  // Moving on sends the document left behind to the bottom, so that repeating the key visits every document.
  if (!previous && IsWindow(from) && from != target)
    SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
