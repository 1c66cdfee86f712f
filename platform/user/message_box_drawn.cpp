// The drawn message box: a modal dialog with the style's icon, the wrapped text and its button set, sized to its
// text and centred on the screen. Task- and system-modal boxes disable every other top-level window meanwhile.
// It presents only where someone can answer (a real display, or tests that ask for it); otherwise the box keeps
// the stderr form, so headless runs never wait.
#include <algorithm>
#include <string>
#include <vector>

#include "backends/backend.h"
#include "backends/input_wait.h"
#include "testing_dialogs.h"
#include "user/control_common.h"
#include "user/dialog_manager.h"
#include "user/message_box.h"
#include "user/system_strings.h"

namespace {

constexpr int kMargin = 12, kGap = 10;
bool g_forced = false;

struct BoxRequest {
  LPCSTR text;
  UINT style;
  ButtonSet buttons;
};

int icon_id(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return 32513;
    case MB_ICONQUESTION: return 32514;
    case MB_ICONEXCLAMATION: return 32515;
    case MB_ICONASTERISK: return 32516;
    default: return 0;
  }
}

HWND add_control(HWND box, LPCSTR cls, const std::string& text, DWORD style, const IRect& r, int id) {
  const HWND control = CreateWindow(cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.width(),
                                    r.height(), box, static_cast<HMENU>(id), 0, nullptr);
  SendMessage(control, WM_SETFONT, GetStockObject(SYSTEM_FONT), FALSE);
  // Creation order is the tab order, as for the items of a template.
  SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  return control;
}

SIZE measure(HDC hdc, const std::string& text, int width, UINT format) {
  RECT r{0, 0, static_cast<int16_t>(width), 0};
  DrawText(hdc, text.c_str(), -1, &r, format | DT_CALCRECT);
  return SIZE{static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top)};
}

// Lays out icon, text and buttons, sizes the box around them and centres it; the default button takes the focus.
void lay_out(HWND box, const BoxRequest& request) {
  const HDC hdc = GetDC(box);
  const HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  const SIZE text = measure(hdc, request.text, GetSystemMetrics(SM_CXSCREEN) * 5 / 8, DT_WORDBREAK | DT_NOPREFIX);
  int button_width = 6 * tm.tmAveCharWidth + 24;
  std::vector<std::string> labels;
  for (int i = 0; i < request.buttons.count; ++i) {
    labels.push_back(system_string(kStrButtonBase + request.buttons.answers[i]));
    button_width = std::max<int>(button_width, measure(hdc, labels.back(), 1000, DT_SINGLELINE).cx + 16);
  }
  SelectObject(hdc, old);
  ReleaseDC(box, hdc);

  const int icon = icon_id(request.style);
  const int icon_size = icon ? GetSystemMetrics(SM_CXICON) : 0;
  const int text_left = kMargin + (icon ? icon_size + kMargin : 0);
  const int content_height = std::max<int>(icon_size, text.cy);
  if (icon) add_control(box, "STATIC", "#" + std::to_string(icon), SS_ICON, {kMargin, kMargin, kMargin + icon_size, kMargin + icon_size}, -1);
  const int text_top = kMargin + (content_height - text.cy) / 2;
  add_control(box, "STATIC", request.text, SS_LEFT | SS_NOPREFIX, {text_left, text_top, text_left + text.cx + 2, text_top + text.cy}, 0xFFFF);

  const int button_height = tm.tmHeight + 10;
  const int row_width = request.buttons.count * button_width + (request.buttons.count - 1) * kGap;
  const int width = std::max(text_left + text.cx + kMargin, row_width + 2 * kMargin);
  const int row_top = kMargin + content_height + kMargin + 4;
  const int default_index = std::max(0, static_cast<int>(std::find(request.buttons.answers, request.buttons.answers + request.buttons.count,
                                                                  default_message_box_answer(request.style)) - request.buttons.answers));
  int x = (width - row_width) / 2;
  HWND default_button = 0;
  for (int i = 0; i < request.buttons.count; ++i, x += button_width + kGap) {
    const bool is_default = i == default_index;
    const HWND b = add_control(box, "BUTTON", labels[static_cast<size_t>(i)],
                               WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                               {x, row_top, x + button_width, row_top + button_height}, request.buttons.answers[i]);
    if (is_default) default_button = b;
  }
  SendMessage(box, DM_SETDEFID, static_cast<WPARAM>(request.buttons.answers[default_index]), 0);

  RECT frame{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(row_top + button_height + kMargin)};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLong(box, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLong(box, GWL_EXSTYLE)));
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  SetWindowPos(box, 0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  SetFocus(default_button);
}

bool has_answer(const ButtonSet& set, int id) { return std::find(set.answers, set.answers + set.count, id) != set.answers + set.count; }

BOOL CALLBACK MessageBoxDlgProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
  static std::vector<const BoxRequest*> requests;  // one per open box, innermost last
  switch (msg) {
    case WM_INITDIALOG:
      requests.push_back(reinterpret_cast<const BoxRequest*>(lParam));
      // Unanswered, the box gives its default button rather than Cancel.
      if (DialogState* s = dialog_state(box)) s->cancel_when_unattended = false;
      lay_out(box, *requests.back());
      return FALSE;
    case WM_COMMAND: {
      if (requests.empty()) return FALSE;
      const ButtonSet& set = requests.back()->buttons;
      int id = static_cast<int>(wParam);
      // Esc and the close box answer Cancel where there is one, and OK for a box that has only OK.
      if (id == IDCANCEL && !has_answer(set, IDCANCEL)) id = set.count == 1 ? set.answers[0] : 0;
      if (has_answer(set, id)) EndDialog(box, id);
      return TRUE;
    }
    case WM_DESTROY: requests.pop_back(); return FALSE;
    default: return FALSE;
  }
}

// Task- and system-modal boxes keep every other top-level window from taking input until they are answered.
std::vector<HWND> disable_other_windows() {
  std::vector<HWND> disabled;
  EnumWindows(
      [](HWND h, LPARAM out) -> BOOL {
        if (IsWindowVisible(h) && IsWindowEnabled(h)) reinterpret_cast<std::vector<HWND>*>(out)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&disabled));
  for (HWND h : disabled) EnableWindow(h, FALSE);
  return disabled;
}

int present_drawn_message_box(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  if (!g_forced && !input_can_come()) return answer_unshown(text, caption, style);
  MessageBeep(style & MB_ICONMASK);
  const BoxRequest request{text, style, buttons_of(style)};
  const UINT mode = style & MB_MODEMASK;
  DialogTemplate t{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 100, 40, caption, nullptr, 0, nullptr, 0};
  const std::vector<HWND> disabled = mode != MB_APPLMODAL ? disable_other_windows() : std::vector<HWND>{};
  const int answer = DialogBoxIndirectParam(0, &t, mode == MB_APPLMODAL ? owner : 0, MessageBoxDlgProc,
                                            reinterpret_cast<LPARAM>(&request));
  for (HWND h : disabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  if (owner && IsWindow(owner) && mode != MB_APPLMODAL) SetActiveWindow(owner);
  // A box nobody answered gives its default button, as the unshown box does.
  return has_answer(request.buttons, answer) ? answer : default_message_box_answer(style);
}

}  // namespace

void install_drawn_message_boxes() {
  if (input_can_come()) set_message_box_presenter(present_drawn_message_box);
}

namespace tavrin_testing {

void draw_message_boxes(bool on) {
  g_forced = on;
  set_message_box_presenter(on ? present_drawn_message_box : nullptr);
}

}  // namespace tavrin_testing
