// The keyboard interface of dialogs: IsDialogMessage with Tab, arrows within groups, Enter, Esc and "&" mnemonics,
// and the tab and group walks. Controls are walked in z-order, which is template order; disabled or hidden ones
// are never stopped at.
#include <cctype>
#include <vector>

#include "user/control_common.h"
#include "user/dialog_manager.h"

namespace {

std::vector<HWND> controls_of(HWND dialog) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
  return out;
}

// A control's own style decides, so that the walk works before the dialog is shown.
bool can_stop_at(HWND h) { return (window_style(h) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

LRESULT dialog_code(HWND control, LPMSG msg) {
  return control ? SendMessage(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)) : 0;
}

// The control a mnemonic selects: after the focus, wrapping round, the first whose text has that "&" letter.
// A static or group box passes the focus on to the next control that can take it.
HWND control_for_mnemonic(HWND dialog, char key, bool& is_label) {
  const std::vector<HWND> all = controls_of(dialog);
  if (all.empty()) return 0;
  size_t start = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == GetFocus() || IsChild(all[i], GetFocus())) start = i + 1;
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
  for (size_t n = 0; n < all.size(); ++n) {
    const HWND h = all[(start + n) % all.size()];
    const LRESULT code = dialog_code(h, nullptr);
    if ((code & DLGC_STATIC) && (window_style(h) & SS_NOPREFIX)) continue;
    if (!(window_style(h) & WS_VISIBLE) || mnemonic_of(window_text(h)) != wanted) continue;
    is_label = (code & DLGC_STATIC) || (style_type(h) == BS_GROUPBOX && (code & DLGC_BUTTON));
    if (!is_label) return IsWindowEnabled(h) ? h : 0;
    for (size_t k = 1; k < all.size(); ++k) {
      const HWND next = all[(start + n + k) % all.size()];
      const LRESULT next_code = dialog_code(next, nullptr);
      if (!(next_code & DLGC_STATIC) && can_stop_at(next) && !(style_type(next) == BS_GROUPBOX && (next_code & DLGC_BUTTON)))
        return next;
    }
    return 0;
  }
  return 0;
}

bool handle_mnemonic(HWND dialog, char key) {
  bool is_label = false;
  const HWND target = control_for_mnemonic(dialog, key, is_label);
  if (!target) return false;
  const LRESULT code = dialog_code(target, nullptr);
  if (!is_label && (code & DLGC_BUTTON)) {
    dialog_set_focus(dialog, target);
    click_button(target);
  } else {
    dialog_set_focus(dialog, target);
  }
  return true;
}

void on_arrow(HWND dialog, HWND focus, bool previous) {
  const HWND next = GetNextDlgGroupItem(dialog, focus, previous);
  if (!next || next == focus) return;
  dialog_set_focus(dialog, next);
  // Moving onto an automatic radio button checks it, as a click would.
  if ((dialog_code(next, nullptr) & DLGC_RADIOBUTTON) && style_type(next) == BS_AUTORADIOBUTTON) click_button(next);
}

void on_return(HWND dialog, HWND focus) {
  if (focus && (dialog_code(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsChild(dialog, focus)) {
    click_button(focus);
    return;
  }
  const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  send_button_command(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
}

bool handle_key_down(HWND dialog, LPMSG msg, HWND focus, LRESULT code) {
  if (code & DLGC_WANTMESSAGE) return false;
  const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  switch (msg->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      const HWND next = GetNextDlgTabItem(dialog, focus, shift);
      if (next) dialog_set_focus(dialog, next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) return false;
      on_arrow(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
      return true;
    case VK_RETURN:
      on_return(dialog, focus);
      return true;
    case VK_ESCAPE:
      send_button_command(dialog, IDCANCEL);
      return true;
    default: return false;
  }
}

}  // namespace

// The group of a control: from the nearest sibling at or before it that has WS_GROUP, up to the next one.
std::vector<HWND> group_of(HWND control) {
  const std::vector<HWND> all = controls_of(GetParent(control));
  size_t index = all.size();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == control) index = i;
  if (index == all.size()) return {};
  size_t start = index;
  while (start > 0 && !(window_style(all[start]) & WS_GROUP)) --start;
  std::vector<HWND> group{all[start]};
  for (size_t i = start + 1; i < all.size() && !(window_style(all[i]) & WS_GROUP); ++i) group.push_back(all[i]);
  return group;
}

extern "C" {

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || !dialog || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
  const HWND focus = GetFocus();
  const HWND focus_in_dialog = (focus && (focus == dialog || IsChild(dialog, focus))) ? focus : 0;
  const LRESULT code = dialog_code(focus_in_dialog == dialog ? 0 : focus_in_dialog, msg);
  switch (msg->message) {
    case WM_KEYDOWN:
      if (handle_key_down(dialog, msg, focus_in_dialog == dialog ? 0 : focus_in_dialog, code)) return TRUE;
      break;
    case WM_CHAR:
      // Enter, Esc and Tab have done their work as keys; a plain letter is a mnemonic where the focus types nothing.
      if (msg->wParam == '\r' || msg->wParam == 27 || msg->wParam == '\t') {
        if (!(code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS))) return TRUE;
        break;
      }
      if (!(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) && std::isprint(static_cast<int>(msg->wParam))) {
        if (!handle_mnemonic(dialog, static_cast<char>(msg->wParam))) MessageBeep(0);
        return TRUE;
      }
      break;
    case WM_SYSCHAR:
      if (std::isalnum(static_cast<int>(msg->wParam)) && handle_mnemonic(dialog, static_cast<char>(msg->wParam)))
        return TRUE;
      break;
    default: break;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> all = controls_of(dialog);
  if (all.empty()) return 0;
  const int n = static_cast<int>(all.size());
  int from = previous ? n : -1;
  for (int i = 0; i < n; ++i)
    if (all[i] == control) from = i;
  for (int step = 1; step <= n; ++step) {
    const HWND h = all[((from + (previous ? -step : step)) % n + n) % n];
    if (can_stop_at(h) && (window_style(h) & WS_TABSTOP)) return h;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!control || GetParent(control) != dialog) return 0;
  const std::vector<HWND> group = group_of(control);
  const int n = static_cast<int>(group.size());
  int at = 0;
  for (int i = 0; i < n; ++i)
    if (group[i] == control) at = i;
  for (int step = 1; step < n; ++step) {
    const HWND h = group[((at + (previous ? -step : step)) % n + n) % n];
    if (can_stop_at(h)) return h;
  }
  return control;
}

}  // extern "C"
