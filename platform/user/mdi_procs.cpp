// DefFrameProc, DefMDIChildProc and TranslateMDISysAccel: the default behaviour of a frame and its documents.
// A maximised document has no caption of its own: its system and restore boxes stand in the frame's menu bar
// and its system commands arrive there as WM_COMMAND, which the frame passes back to the document.
#include "user/mdi_record.h"
#include "user/nonclient.h"

namespace {

HWND active_document(HWND client) {
  const MdiClient* c = mdi_client_get(client);
  return c && IsWindow(c->active) ? c->active : 0;
}

LRESULT frame_command(HWND hwnd, HWND client, WPARAM wParam, LPARAM lParam) {
  const MdiClient* c = mdi_client_get(client);
  const UINT id = LOWORD(wParam);
  if (!c) return DefWindowProc(hwnd, WM_COMMAND, wParam, lParam);
  if (id >= 0xF000) {  // a system command of the maximised document, chosen in the frame's menu bar
    if (const HWND document = active_document(client)) SendMessage(document, WM_SYSCOMMAND, id, lParam);
    return 0;
  }
  if (id >= c->first_child_id && id - c->first_child_id < c->documents.size()) {
    const HWND document = c->documents[id - c->first_child_id];
    mdi_switch_to(client, document);
    if (IsIconic(document)) ShowWindow(document, SW_RESTORE);
  }
  return 0;
}

// The rectangle a maximised document takes: its frame and caption outside the client's client area.
void maximised_geometry(HWND hwnd, MINMAXINFO* info) {
  RECT client;
  GetClientRect(GetParent(hwnd), &client);
  const Window* w = window_get(hwnd);
  if (!w || !info) return;
  Window probe = *w;
  probe.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  const FrameLayout f = frame_layout(probe, 1000, 1000);
  // Only the frame and the caption go beyond the edges; the document's scroll bars stay inside.
  const int left = f.client.left, top = f.client.top;
  info->ptMaxPosition = {static_cast<int16_t>(-left), static_cast<int16_t>(-top)};
  info->ptMaxSize = {static_cast<int16_t>(client.right + left + f.edge), static_cast<int16_t>(client.bottom + top + f.edge)};
  info->ptMaxTrackSize = info->ptMaxSize;
}

void child_sized(HWND hwnd, WPARAM kind) {
  const HWND client = mdi_client_of_document(hwnd);
  MdiClient* c = mdi_client_get(client);
  if (!c) return;
  if (kind == SIZE_MAXIMIZED) {
    mdi_remove_icon_title(hwnd);
    mdi_merge_boxes(client, hwnd);
    return;
  }
  if (c->merged == hwnd) mdi_unmerge_boxes(client);
  if (kind == SIZE_MINIMIZED) {
    mdi_show_icon_title(hwnd);
    // The active document hands activation to the next one that is not an icon, if there is one.
    if (c->active == hwnd)
      if (const HWND next = mdi_next_candidate(client, hwnd, true)) mdi_activate(client, next);
  } else {
    mdi_remove_icon_title(hwnd);
  }
}

}  // namespace

extern "C" {

LRESULT DefFrameProc(HWND hwnd, HWND client, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!mdi_client_get(client)) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_COMMAND: return frame_command(hwnd, client, wParam, lParam);
    case WM_NCACTIVATE: SendMessage(client, WM_NCACTIVATE, wParam, lParam); break;
    case WM_SETFOCUS: SetFocus(client); return 0;
    case WM_SIZE: {
      RECT r;
      GetClientRect(hwnd, &r);
      MoveWindow(client, 0, 0, r.right, r.bottom, TRUE);
      return 0;
    }
    case WM_SETTEXT: {
      MdiClient* c = mdi_client_get(client);
      c->frame_title = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      mdi_update_frame_title(client);
      return TRUE;
    }
    case WM_SYSCOMMAND:
      // Alt+'-' opens the active document's system menu; in the bar when the document is maximised.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == '-') {
        const HWND document = active_document(client);
        if (document && !IsZoomed(document)) return SendMessage(document, WM_SYSCOMMAND, wParam, lParam);
      }
      break;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const HWND client = mdi_client_of_document(hwnd);
  if (!client) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
      mdi_refresh_window_menu(client);
      mdi_update_frame_title(client);
      if (IsIconic(hwnd)) mdi_show_icon_title(hwnd);
      return result;
    }
    case WM_GETMINMAXINFO:
      DefWindowProc(hwnd, msg, wParam, lParam);
      maximised_geometry(hwnd, reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_CLOSE: SendMessage(client, WM_MDIDESTROY, hwnd, 0); return 0;
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
      if (active_document(client) != hwnd) mdi_activate(client, hwnd);
      if (msg == WM_SETFOCUS) return DefWindowProc(hwnd, msg, wParam, lParam);
      return 0;
    case WM_NCLBUTTONDOWN:
      if (active_document(client) != hwnd) mdi_activate(client, hwnd);
      break;
    case WM_SIZE: child_sized(hwnd, wParam); break;
    case WM_MOVE:
      if (IsIconic(hwnd)) mdi_show_icon_title(hwnd);
      break;
    case WM_DESTROY: mdi_forget_document(client, hwnd); break;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
          mdi_maximize(client, hwnd);
          return 0;
        case SC_RESTORE: {
          const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
          if (IsWindow(hwnd) && !IsIconic(hwnd)) mdi_activate(client, hwnd);
          return result;
        }
        case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, hwnd, 0); return 0;
        case SC_PREVWINDOW: SendMessage(client, WM_MDINEXT, hwnd, 1); return 0;
        case SC_KEYMENU:
        case SC_MOUSEMENU:
          // A maximised document's system menu is in the frame's bar.
          if (IsZoomed(hwnd)) {
            const MdiClient* c = mdi_client_get(client);
            return SendMessage(c->frame, WM_SYSCOMMAND, SC_KEYMENU, '-');
          }
          break;
        default: break;
      }
      break;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND client, LPMSG msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const HWND document = active_document(client);
  if (!document || !IsWindowEnabled(document)) return FALSE;
  if (GetKeyState(VK_CONTROL) >= 0 || (msg->lParam & (1L << 29))) return FALSE;
  UINT command;
  switch (msg->wParam) {
    case VK_F4: command = SC_CLOSE; break;
    case VK_F6: command = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW; break;
    default: return FALSE;
  }
  SendMessage(document, WM_SYSCOMMAND, command, static_cast<LPARAM>(msg->wParam));
  return TRUE;
}

}  // extern "C"
