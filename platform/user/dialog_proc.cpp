// The dialog class: its window procedure (the program's dialog procedure first, then DefDlgProc), the default
// handling of a dialog, EndDialog, and the default-button and focus rules of the dialog manager.
#include "user/control_common.h"
#include "user/dialog_manager.h"

namespace {

// Runs a dialog's messages in two stages: DialogWndProc offers a message to the program's
// procedure, and what that declines goes to DefDlgProc and from there, where it has no rule of its
// own, to DefWindowProc. The per-window store is shared by all of it, and having an entry there is
// what makes a window a dialog, until WM_NCDESTROY erases it. Focus moves made here go through
// dialog_set_focus, so that the default button is worked out again after each.
ControlStore<DialogState>& states() {
  static ControlStore<DialogState> store;
  return store;
}

// Messages whose answer is the dialog procedure's return value itself rather than DWL_MSGRESULT.
bool answers_directly(UINT msg) {
  switch (msg) {
    case WM_CTLCOLOR:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG: return true;
    default: return false;
  }
}

bool is_push_button(HWND hwnd) {
  return hwnd && (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

void restore_focus(HWND dialog, DialogState& s) {
  HWND target = s.focus_saved;
  // One comparison asks for visible and not disabled: with both bits set the masked value differs
  // from WS_VISIBLE. A saved control that is gone, hidden or disabled gives way to the first tab
  // stop.
  if (!target || !IsChild(dialog, target) || (window_style(target) & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE)
    target = GetNextDlgTabItem(dialog, 0, FALSE);
  if (target) dialog_set_focus(dialog, target);
}

LRESULT on_erase(HWND dialog, HDC hdc) {
  HBRUSH brush = static_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLOR, hdc, MAKELPARAM(dialog, CTLCOLOR_DLG)));
  if (!brush) brush = static_cast<HBRUSH>(DefWindowProc(dialog, WM_CTLCOLOR, hdc, MAKELPARAM(dialog, CTLCOLOR_DLG)));
  RECT r;
  GetClientRect(dialog, &r);
  FillRect(hdc, &r, brush);
  return 1;
}

void on_next_control(HWND dialog, WPARAM wParam, LPARAM lParam) {
  // A nonzero low word makes wParam a window handle; otherwise wParam is a direction, nonzero for
  // the previous tab stop.
  if (LOWORD(lParam)) {
    dialog_set_focus(dialog, static_cast<HWND>(wParam));
    return;
  }
  const HWND next = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
  if (next) dialog_set_focus(dialog, next);
}

}  // namespace

DialogState* dialog_state(HWND dialog) { return states().get(dialog); }
DialogState& make_dialog_state(HWND dialog) { return states().make(dialog); }
void forget_dialog_state(HWND dialog) { states().erase(dialog); }

bool is_dialog(HWND hwnd) { return dialog_state(hwnd) != nullptr; }

HWND dialog_of(HWND hwnd) {
  while (hwnd) {
    if (is_dialog(hwnd)) return hwnd;
    // Stops at the first window that is not a child, since GetParent would go on from a popup to
    // its owner.
    if (!(window_style(hwnd) & WS_CHILD)) return 0;
    hwnd = GetParent(hwnd);
  }
  return 0;
}

void dialog_set_focus(HWND dialog, HWND control) {
  if (!control) return;
  if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  SetFocus(control);
  // Must follow SetFocus, because the choice is made from GetFocus.
  update_default_button(dialog);
}

void update_default_button(HWND dialog) {
  DialogState* s = dialog_state(dialog);
  if (!s) return;
  const HWND focus = GetFocus();
  // A push button is the default while it has the focus; otherwise the control with default_id is,
  // if it is a push button.
  HWND want = (focus && IsChild(dialog, focus) && is_push_button(focus)) ? focus : 0;
  if (!want) {
    const HWND by_id = GetDlgItem(dialog, s->default_id);
    want = is_push_button(by_id) ? by_id : 0;
  }
  if (want == s->default_shown) return;
  if (s->default_shown && IsWindow(s->default_shown)) SendMessage(s->default_shown, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (want) SendMessage(want, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  s->default_shown = want;
}

void send_button_command(HWND dialog, int id) {
  const HWND button = GetDlgItem(dialog, id);
  // A missing button does not stop the command: closing a dialog without an IDCANCEL button still
  // sends WM_COMMAND with IDCANCEL. Only a disabled one does.
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
}

LRESULT CALLBACK DialogWndProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  const DialogState* s = dialog_state(dialog);
  if (s && s->proc) {
    const BOOL handled = s->proc(dialog, msg, wParam, lParam);
    // The procedure may have destroyed the dialog, and then neither its window words nor its state
    // can be read any more.
    if (!IsWindow(dialog)) return handled;
    if (handled) return answers_directly(msg) ? handled : GetWindowLong(dialog, DWL_MSGRESULT);
  }
  return DefDlgProc(dialog, msg, wParam, lParam);
}

extern "C" {

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogState* s = dialog_state(dialog);
  switch (msg) {
    case WM_ERASEBKGND: return on_erase(dialog, static_cast<HDC>(wParam));
    case WM_ACTIVATE:
      if (!s) break;
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) s->focus_saved = focus;
      } else if (!IsIconic(dialog)) {
        restore_focus(dialog, *s);
      }
      return 0;
    case WM_SETFOCUS:
      if (s) restore_focus(dialog, *s);
      return 0;
    case WM_CLOSE: send_button_command(dialog, IDCANCEL); return 0;
    case WM_NEXTDLGCTL: on_next_control(dialog, wParam, lParam); return 0;
    case DM_GETDEFID: return s ? MAKELONG(s->default_id, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (!s) return FALSE;
      s->default_id = static_cast<WORD>(wParam);
      update_default_button(dialog);
      return TRUE;
    case WM_NCDESTROY:
      if (s && s->owns_font) DeleteObject(s->font);
      forget_dialog_state(dialog);
      break;
    default: break;
  }
  return DefWindowProc(dialog, msg, wParam, lParam);
}

void EndDialog(HWND dialog, int result) {
  DialogState* s = dialog_state(dialog);
  if (!s) return;
  // Only records the end and the result; the window still exists when the call returns.
  s->ended = true;
  s->result = result;
}

}  // extern "C"
