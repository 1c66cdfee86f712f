// The system class "mdiclient": the window inside a frame that holds the documents and answers the MDI messages.
// Each client keeps one record; documents are created, destroyed, arranged and activated only through it.
#include <algorithm>
#include <map>

#include "user/mdi_record.h"
#include "user/window_classes.h"

namespace {

// Stores the record of each client window and turns MDI messages into calls on it. A document
// enters the record's list in create_document and leaves it in mdi_forget_document, which runs
// when the client receives WM_PARENTNOTIFY for its destruction. Activation, maximising and z-order
// listing accept only windows in that list. Creating or showing a window can run program code that
// destroys the client, so create_document and mdi_maximize look the record up again afterwards.
std::map<HWND, MdiClient>& clients() {
  static std::map<HWND, MdiClient> records;
  return records;
}

bool is_document(const MdiClient& c, HWND hwnd) {
  return std::find(c.documents.begin(), c.documents.end(), hwnd) != c.documents.end();
}

// Creates the window hidden, records it, then sizes, shows and activates it. Returns 0 if creation
// fails or the client or document is gone by the end.
HWND create_document(HWND client, const MDICREATESTRUCT* cs) {
  MdiClient* c = mdi_client_get(client);
  if (!c || !cs || !cs->szClass) return 0;
  const HWND previous = c->active;
  // Read before creation, because the program's handlers may change the active document meanwhile.
  const bool previous_zoomed = previous && IsZoomed(previous);
  const int index = static_cast<int>(c->documents.size());
  // The frame parts are forced on whatever the program asks. The visible, minimised and maximised
  // bits are held back, since those states are applied once the document is in the list.
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                      WS_MAXIMIZEBOX | (static_cast<DWORD>(cs->style) & ~(WS_POPUP | WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE));
  const IRect place = mdi_default_rect(client, index);
  int x = cs->x, y = cs->y, cx = cs->cx, cy = cs->cy;
  // A default x makes the given y irrelevant, and a default cx does the same for cy.
  if (x == CW_USEDEFAULT) x = place.left, y = place.top;
  if (cx == CW_USEDEFAULT) cx = place.width(), cy = place.height();
  // The id follows the position in the list: with a first id of 100 and three documents open, the
  // new one gets 103.
  const WORD id = static_cast<WORD>(c->first_child_id + index);
  // The MDICREATESTRUCT goes along as the creation parameter, so the document can reach it from
  // WM_CREATE.
  const HWND document = CreateWindowEx(0, cs->szClass, cs->szTitle, style, x, y, cx, cy, client, id, cs->hOwner,
                                       const_cast<MDICREATESTRUCT*>(cs));
  if (!document || !(c = mdi_client_get(client))) return 0;
  // Must come before maximising and activating, which ignore windows that are not in the list.
  c->documents.push_back(document);
  // A new document joins a maximised one maximised, as the user works with maximised documents.
  const LONG wanted = cs->style;
  // Joining a maximised document takes precedence over a request to start minimised, but a window
  // without a maximise box is never maximised here.
  if ((previous_zoomed || (wanted & WS_MAXIMIZE)) && (GetWindowLong(document, GWL_STYLE) & WS_MAXIMIZEBOX))
    mdi_maximize(client, document);
  else if (wanted & WS_MINIMIZE)
    ShowWindow(document, SW_SHOWMINNOACTIVE);
  ShowWindow(document, SW_SHOW);
  if (IsWindow(document)) mdi_activate(client, document);
  mdi_refresh_window_menu(client);
  return IsWindow(document) ? document : 0;
}

// Hands activation over while the document still exists, so it can receive its deactivation
// messages. The list entry is not removed here; destroying the window leads to that through
// WM_PARENTNOTIFY.
void destroy_document(HWND client, HWND document) {
  MdiClient* c = mdi_client_get(client);
  if (!c || !is_document(*c, document)) return;
  const bool zoomed = IsZoomed(document);
  if (c->merged == document) mdi_unmerge_boxes(client);
  if (c->active == document) {
    // Icons are candidates too; 0 means no other document, and activating 0 leaves the client with
    // no active one.
    const HWND next = mdi_next_candidate(client, document, false);
    mdi_activate(client, next);
    // A maximised document passes its state to its successor, unless that is an icon.
    if (zoomed && next && !IsIconic(next)) mdi_maximize(client, next);
  }
  DestroyWindow(document);
}

// Refits the maximised document when the client changes size, asking the document itself for its
// maximum position and size so that its own limits are respected.
void fit_maximised(HWND client) {
  MdiClient* c = mdi_client_get(client);
  if (!c || !c->merged || !IsZoomed(c->merged)) return;
  MINMAXINFO info{};
  SendMessage(c->merged, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  MoveWindow(c->merged, info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxSize.x, info.ptMaxSize.y, TRUE);
}

void on_parent_notify(HWND client, WPARAM event, LPARAM lParam) {
  MdiClient* c = mdi_client_get(client);
  if (!c) return;
  if (LOWORD(event) == WM_DESTROY) {
    // For WM_DESTROY the low word of lParam is the child's handle; for mouse buttons lParam holds
    // a point in client coordinates. Children that are not documents, such as icon titles, are
    // ignored by the callee.
    mdi_forget_document(client, LOWORD(lParam));
    return;
  }
  if (LOWORD(event) != WM_LBUTTONDOWN && LOWORD(event) != WM_RBUTTONDOWN && LOWORD(event) != WM_MBUTTONDOWN) return;
  // A click anywhere in a document activates it.
  const POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  HWND hit = ChildWindowFromPoint(client, p);
  // A click on an icon title counts as a click on the document that owns it.
  if (mdi_is_icon_title(hit)) hit = GetWindow(hit, GW_OWNER);
  if (hit && hit != c->active && is_document(*c, hit) && IsWindowEnabled(hit)) mdi_activate(client, hit);
}

// Takes the boxes and the window list out of the old menus before swapping, then puts them into
// the new ones; swapping first would leave them behind in a menu no longer in use. A null handle
// keeps the current menu. Returns the previous frame menu.
HMENU set_menus(HWND client, HMENU frame_menu, HMENU window_menu) {
  MdiClient* c = mdi_client_get(client);
  if (!c) return 0;
  const HMENU old_frame_menu = GetMenu(c->frame);
  const HWND merged = c->merged;
  if (merged) mdi_unmerge_boxes(client);
  mdi_remove_window_list(client);
  if (frame_menu && frame_menu != old_frame_menu) SetMenu(c->frame, frame_menu);
  if (window_menu) c->window_menu = window_menu;
  mdi_refresh_window_menu(client);
  if (merged) mdi_merge_boxes(client, merged);
  DrawMenuBar(c->frame);
  return old_frame_menu;
}

LRESULT CALLBACK MDIClientWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
      // The client's scroll bars stay hidden while every document fits.
      SetScrollRange(hwnd, SB_VERT, 0, 0, FALSE);
      SetScrollRange(hwnd, SB_HORZ, 0, 0, FALSE);
      return result;
    }
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      const auto* ccs = cs ? static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
      // Creates the record; until then mdi_client_get gives null and the MDI functions do nothing
      // for this window.
      MdiClient& c = clients()[hwnd];
      c.frame = GetParent(hwnd);
      c.window_menu = ccs ? ccs->hWindowMenu : 0;
      // Without creation data the child ids start at 0 and there is no window menu.
      c.first_child_id = ccs ? ccs->idFirstChild : 0;
      char title[256];
      GetWindowText(c.frame, title, sizeof title);
      c.frame_title = title;
      return 0;
    }
    case WM_NCDESTROY:
      clients().erase(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_MDICREATE: return create_document(hwnd, reinterpret_cast<const MDICREATESTRUCT*>(lParam));
    case WM_MDIDESTROY: destroy_document(hwnd, static_cast<HWND>(wParam)); return 0;
    case WM_MDIACTIVATE: mdi_switch_to(hwnd, static_cast<HWND>(wParam)); return 0;
    case WM_MDIGETACTIVE: {
      const MdiClient* c = mdi_client_get(hwnd);
      const HWND active = c ? c->active : 0;
      // The low word is the active document, the high word 1 if it is maximised.
      return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(active, active && IsZoomed(active) ? 1 : 0)));
    }
    case WM_MDINEXT: {
      const MdiClient* c = mdi_client_get(hwnd);
      // A wParam of 0 means starting from the active document; a nonzero lParam goes backwards.
      if (c) mdi_next(hwnd, wParam ? static_cast<HWND>(wParam) : c->active, lParam != 0);
      return 0;
    }
    case WM_MDIMAXIMIZE: mdi_maximize(hwnd, static_cast<HWND>(wParam)); return 0;
    case WM_MDIRESTORE: ShowWindow(static_cast<HWND>(wParam), SW_RESTORE); return 0;
    case WM_MDITILE: mdi_tile(hwnd, static_cast<UINT>(wParam)); return 0;
    case WM_MDICASCADE: mdi_cascade(hwnd); return 0;
    case WM_MDIICONARRANGE: mdi_arrange_icons(hwnd); return 0;
    case WM_MDISETMENU:
      return set_menus(hwnd, LOWORD(lParam), HIWORD(lParam));
    case WM_PARENTNOTIFY: on_parent_notify(hwnd, wParam, lParam); return 0;
    case WM_SIZE: fit_maximised(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS: {
      const MdiClient* c = mdi_client_get(hwnd);
      // An icon does not take the focus; the client keeps it, matching what mdi_activate does for
      // a minimised document.
      if (c && c->active && !IsIconic(c->active)) SetFocus(c->active);
      return 0;
    }
    case WM_NCACTIVATE: {
      // The frame passes its activation on, so that the active document's caption follows the frame's.
      const MdiClient* c = mdi_client_get(hwnd);
      if (c && c->active) SendMessage(c->active, WM_NCACTIVATE, wParam, lParam);
      return TRUE;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void register_mdi_client_class() {
  WNDCLASS wc{};
  wc.lpfnWndProc = MDIClientWndProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = "mdiclient";
  register_system_class(wc);
}

// Null for a window that is not an MDI client. Map entries do not move, so the pointer holds until
// that client's WM_NCDESTROY.
MdiClient* mdi_client_get(HWND client) {
  auto& records = clients();
  const auto it = records.find(client);
  return it == records.end() ? nullptr : &it->second;
}

HWND mdi_client_of_document(HWND hwnd) {
  const HWND parent = GetParent(hwnd);
  const MdiClient* c = mdi_client_get(parent);
  if (!c || !(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) || mdi_is_icon_title(hwnd)) return 0;
  return parent;
}

// Topmost first. Hidden and disabled documents are left out, as are icon titles, which are
// children but not in the list.
std::vector<HWND> mdi_documents_in_z_order(HWND client, bool include_iconic) {
  std::vector<HWND> list;
  const MdiClient* c = mdi_client_get(client);
  if (!c) return list;
  for (HWND h = GetWindow(client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (!is_document(*c, h) || !IsWindowVisible(h) || !IsWindowEnabled(h)) continue;
    if (!include_iconic && IsIconic(h)) continue;
    list.push_back(h);
  }
  return list;
}

void mdi_maximize(HWND client, HWND document) {
  MdiClient* c = mdi_client_get(client);
  if (!c || !is_document(*c, document)) return;
  // A copy, because showing a window sends messages that may change the list during the loop.
  const std::vector<HWND> documents = c->documents;
  for (HWND other : documents)
    if (other != document && IsZoomed(other)) ShowWindow(other, SW_SHOWNOACTIVATE);
  // The others are restored first, so that two documents are not maximised together.
  ShowWindow(document, SW_SHOWMAXIMIZED);
  if (mdi_client_get(client) && IsWindow(document)) mdi_activate(client, document);
}

void mdi_forget_document(HWND client, HWND document) {
  MdiClient* c = mdi_client_get(client);
  if (!c) return;
  const auto it = std::find(c->documents.begin(), c->documents.end(), document);
  if (it == c->documents.end()) return;
  const size_t index = static_cast<size_t>(it - c->documents.begin());
  c->documents.erase(it);
  // The last document takes the freed child id, so that the ids stay consecutive from the first one.
  if (index < c->documents.size()) {
    const HWND last = c->documents.back();
    c->documents.pop_back();
    c->documents.insert(c->documents.begin() + static_cast<long>(index), last);
    // With ids 100 to 103, removing 101 moves the last document from index 3 to 1 and renames it
    // from 103 to 101, leaving 100 to 102.
    SetWindowWord(last, GWW_ID, static_cast<WORD>(c->first_child_id + index));
  }
  if (c->active == document) c->active = 0;
  if (c->merged == document) mdi_unmerge_boxes(client);
  // The title is a separate child of the client, so it has to be removed along with its document.
  mdi_remove_icon_title(document);
  mdi_refresh_window_menu(client);
}
