// The button control: push and default push buttons, check boxes and radio buttons (plain and automatic, and
// three-state), and the group box. A click is a press and a release inside the button, by mouse or Space.
#include <algorithm>

#include "user/control_common.h"
#include "user/dialog_manager.h"
#include "user/system_look.h"

namespace {

// Runs the button window class: ButtonWndProc turns mouse, keyboard and BM_ messages into changes
// of a per-window ButtonState, and the paint functions draw from that state. Handlers change the
// state and invalidate; the drawing waits for WM_PAINT. A press sets tracking and pressed;
// on_release clears both and, if the button was still pressed, calls clicked, which updates
// automatic marks and then sends BN_CLICKED. The kind of button is read from the style for each
// message, so BM_SETSTYLE can change it on a live window.
struct ButtonState {
  // Stays within 0 to 2 (unchecked, checked, indeterminate): BM_SETCHECK and the three-state cycle
  // both reduce modulo 3.
  UINT check = BST_UNCHECKED;
  bool pressed = false;   // drawn pushed in
  // Kept apart from pressed: dragging out of the button clears pressed but not tracking, so
  // dragging back in pushes it down again.
  bool tracking = false;  // the mouse or Space holds it
  bool focused = false;
};

ControlStore<ButtonState>& states() {
  static ControlStore<ButtonState> store;
  return store;
}

// Creates a default state when there is none yet, so a message sent before WM_CREATE is served
// too. WM_CREATE then calls make, which replaces such an entry and ends references to it.
ButtonState& state_of(HWND hwnd) {
  ButtonState* s = states().get(hwnd);
  return s ? *s : states().make(hwnd);
}

bool is_push(int type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON; }
bool is_radio(int type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// The text height clamped to 10..13 pixels: a 16-pixel font gives a 13-pixel box, an 8-pixel font
// a 10-pixel one. The font has to be selected first, because GetTextMetrics measures what the DC
// holds.
int box_size(HWND hwnd, HDC hdc) {
  const HGDIOBJ old = SelectObject(hdc, control_font(hwnd) ? control_font(hwnd) : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SelectObject(hdc, old);
  return std::max(10, std::min<int>(13, tm.tmHeight));
}

void paint_push(HWND hwnd, HDC hdc, const ButtonState& s, int type) {
  const IRect r = client_irect(hwnd);
  // The corners outside the rounded outline show the parent's background.
  const HBRUSH back = control_colors(hwnd, hdc, CTLCOLOR_BTN);
  const RECT all = r.to_rect();
  FillRect(hdc, &all, back);
  draw_button_face(hdc, r, s.pressed, type == BS_DEFPUSHBUTTON);
  // Must follow control_colors, which leaves the parent's or the window text colour in the DC. A
  // disabled label still turns gray inside draw_control_text.
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  const IRect text = s.pressed ? r.offset(1, 1) : r;
  draw_control_text(hwnd, hdc, window_text(hwnd), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, IsWindowEnabled(hwnd));
  if (s.focused) {
    const RECT focus = r.inflate(-4, -4).offset(s.pressed ? 1 : 0, s.pressed ? 1 : 0).to_rect();
    DrawFocusRect(hdc, &focus);
  }
}

void paint_mark(HDC hdc, const ButtonState& s, int type, const IRect& box) {
  // The thicker frame is the pressed look of check boxes and radio buttons; their label does not
  // shift as a push button's does.
  const int frame = s.pressed ? 2 : 1;
  if (is_radio(type)) {
    const HGDIOBJ old_brush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    const HPEN pen = CreatePen(PS_SOLID, frame, GetSysColor(COLOR_WINDOWFRAME));
    const HGDIOBJ old_pen = SelectObject(hdc, pen);
    Ellipse(hdc, box.left, box.top, box.right, box.bottom);
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
    if (s.check) {
      SelectObject(hdc, GetStockObject(BLACK_BRUSH));
      SelectObject(hdc, GetStockObject(NULL_PEN));
      Ellipse(hdc, box.left + 3, box.top + 3, box.right - 2, box.bottom - 2);
    }
    SelectObject(hdc, old_brush);
    return;
  }
  fill_sys(hdc, box, COLOR_WINDOWFRAME);
  // Filling the inside over a solid box leaves a frame of that many pixels. The indeterminate
  // state shows as a face-coloured box without a cross.
  fill_sys(hdc, box.inflate(-frame, -frame), s.check == BST_INDETERMINATE ? COLOR_BTNFACE : COLOR_WINDOW);
  if (s.check != BST_CHECKED) return;
  // The classic check mark is a cross from corner to corner of the box.
  const IRect in = box.inflate(-frame, -frame);
  // Relies on the box being square, since i steps through columns and rows together. With a
  // 13-pixel box and a one-pixel frame the inside is 11 wide: i = 0 sets both top corners, and at
  // i = 5 the diagonals meet in the middle.
  for (int i = 0; i < in.width(); ++i) {
    fill_sys(hdc, {in.left + i, in.top + i, in.left + i + 1, in.top + i + 1}, COLOR_WINDOWFRAME);
    fill_sys(hdc, {in.right - 1 - i, in.top + i, in.right - i, in.top + i + 1}, COLOR_WINDOWFRAME);
  }
}

void paint_check_or_radio(HWND hwnd, HDC hdc, const ButtonState& s, int type) {
  const IRect r = client_irect(hwnd);
  const HBRUSH back = control_colors(hwnd, hdc, CTLCOLOR_BTN);
  const RECT all = r.to_rect();
  FillRect(hdc, &all, back);
  const int size = box_size(hwnd, hdc);
  const bool text_left = window_style(hwnd) & BS_LEFTTEXT;
  const int top = r.top + (r.height() - size) / 2;
  const IRect box = text_left ? IRect{r.right - size, top, r.right, top + size} : IRect{r.left, top, r.left + size, top + size};
  paint_mark(hdc, s, type, box);
  IRect text = text_left ? IRect{r.left, r.top, box.left - 4, r.bottom} : IRect{box.right + 4, r.top, r.right, r.bottom};
  const std::string label = window_text(hwnd);
  draw_control_text(hwnd, hdc, label, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, IsWindowEnabled(hwnd));
  if (s.focused && !label.empty()) {
    const HFONT font = control_font(hwnd);
    const HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
    RECT measure = text.to_rect();
    // DT_CALCRECT draws nothing; it only shrinks measure to the label, so the focus rectangle hugs
    // the text and not the whole control.
    DrawText(hdc, label.c_str(), -1, &measure, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    SelectObject(hdc, old);
    const int height = measure.bottom - measure.top;
    // Repeats the vertical centring of the label with one pixel of margin: a 14-pixel text in a
    // 20-pixel control gets a rectangle from 2 to 18. The right edge is held inside the client
    // area for long labels.
    const RECT focus = IRect{text.left - 1, text.top + (text.height() - height) / 2 - 1,
                             std::min<int>(measure.right + 1, r.right), text.top + (text.height() + height) / 2 + 1}.to_rect();
    DrawFocusRect(hdc, &focus);
  }
}

void paint_group(HWND hwnd, HDC hdc) {
  const IRect r = client_irect(hwnd);
  const HBRUSH back = control_colors(hwnd, hdc, CTLCOLOR_BTN);
  const std::string label = window_text(hwnd);
  const HFONT font = control_font(hwnd);
  const HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
  RECT measure{0, 0, static_cast<int16_t>(r.width()), 0};
  // An empty title is measured as a space, so the frame still starts half a text line down.
  DrawText(hdc, label.empty() ? " " : label.c_str(), -1, &measure, DT_SINGLELINE | DT_CALCRECT);
  SelectObject(hdc, old);
  const int text_height = measure.bottom - measure.top;
  const RECT frame = IRect{r.left, r.top + text_height / 2, r.right, r.bottom}.to_rect();
  FrameRect(hdc, &frame, sys_color_brush(COLOR_WINDOWFRAME));
  if (label.empty()) return;
  const IRect text{r.left + 8, r.top, std::min<int>(r.left + 8 + measure.right + 4, r.right), r.top + text_height};
  const RECT text_rc = text.to_rect();
  // Has to come between the frame and the title: it wipes the piece of the top line that would run
  // through the text. The inside of the group is left unpainted.
  FillRect(hdc, &text_rc, back);
  draw_control_text(hwnd, hdc, label, text.offset(2, 0), DT_LEFT | DT_SINGLELINE, IsWindowEnabled(hwnd));
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  const ButtonState& s = state_of(hwnd);
  const int type = style_type(hwnd);
  if (type == BS_GROUPBOX) paint_group(hwnd, hdc);
  else if (is_push(type)) paint_push(hwnd, hdc, s, type);
  else paint_check_or_radio(hwnd, hdc, s, type);
  EndPaint(hwnd, &ps);
}

// Repainted from the queue, after any repaint of the parent that would cover it.
void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Does nothing when the state is unchanged, so mouse moves within a held button cause no repaints.
void set_pressed(HWND hwnd, ButtonState& s, bool pressed) {
  if (s.pressed == pressed) return;
  s.pressed = pressed;
  redraw(hwnd);
}

// Sends no notification, so a program that sets a mark with BM_SETCHECK gets no BN_CLICKED back.
void set_check(HWND hwnd, UINT check) {
  ButtonState& s = state_of(hwnd);
  if (s.check == check) return;
  s.check = check;
  redraw(hwnd);
}

// What a completed click does: automatic buttons change their own mark, then the parent hears BN_CLICKED.
void clicked(HWND hwnd) {
  const int type = style_type(hwnd);
  if (type == BS_AUTOCHECKBOX) set_check(hwnd, state_of(hwnd).check ? BST_UNCHECKED : BST_CHECKED);
  // Cycles unchecked, checked, indeterminate: 0, 1, 2, then 0 again.
  if (type == BS_AUTO3STATE) set_check(hwnd, (state_of(hwnd).check + 1) % 3);
  if (type == BS_AUTORADIOBUTTON) {
    // Clears only the other automatic radio buttons of the group; plain ones in it keep their
    // mark.
    for (HWND other : group_of(hwnd))
      if (other != hwnd && style_type(other) == BS_AUTORADIOBUTTON) SendMessage(other, BM_SETCHECK, 0, 0);
    set_check(hwnd, BST_CHECKED);
  }
  // Comes last, so the parent reads the new mark while handling BN_CLICKED. The parent may also
  // destroy the button there, so no state is touched afterwards.
  notify_parent(hwnd, BN_CLICKED);
}

LRESULT dialog_code(int type) {
  if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (is_push(type)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (is_radio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  return DLGC_BUTTON;
}

void on_button_down(HWND hwnd) {
  ButtonState& s = state_of(hwnd);
  if (GetFocus() != hwnd) SetFocus(hwnd);
  SetCapture(hwnd);
  s.tracking = true;
  set_pressed(hwnd, s, true);
}

void on_mouse_move(HWND hwnd, LPARAM lParam) {
  ButtonState& s = state_of(hwnd);
  // A press made with Space holds no capture, so mouse moves do not disturb it.
  if (!s.tracking || GetCapture() != hwnd) return;
  // The signed casts matter under capture: a pointer 5 pixels left of the button arrives as 0xFFFB
  // and must read as -5, not 65531.
  set_pressed(hwnd, s, client_irect(hwnd).contains(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))));
}

// Shared end of a mouse and a Space press. Tracking is cleared before clicked runs, so a second
// release arriving during the parent's handler does nothing.
void on_release(HWND hwnd) {
  ButtonState& s = state_of(hwnd);
  if (!s.tracking) return;
  s.tracking = false;
  const bool inside = s.pressed;
  set_pressed(hwnd, s, false);
  if (inside) clicked(hwnd);
}

}  // namespace

void click_button(HWND button) { SendMessage(button, kBmClick, 0, 0); }

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (font_message(hwnd, msg, wParam, lParam, result)) return result;
  const int type = style_type(hwnd);
  switch (msg) {
    case WM_CREATE: states().make(hwnd); return 0;
    case WM_NCDESTROY: states().erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return dialog_code(type);
    // Lets the mouse reach the windows that lie under the group box.
    case WM_NCHITTEST: return type == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETTEXT:
      DefWindowProc(hwnd, msg, wParam, lParam);
      redraw(hwnd);
      return TRUE;
    case WM_ENABLE: redraw(hwnd); return 0;
    case WM_SETFOCUS:
      state_of(hwnd).focused = true;
      redraw(hwnd);
      return 0;
    case WM_KILLFOCUS: {
      ButtonState& s = state_of(hwnd);
      s.focused = false;
      // Losing the focus cancels a Space press, whose key-up would go elsewhere. A mouse press
      // survives, because the capture still brings its release here.
      if (s.tracking && GetCapture() != hwnd) {
        s.tracking = false;
        s.pressed = false;
      }
      redraw(hwnd);
      return 0;
    }
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; treating it as a press makes
    // both clicks count.
    case WM_LBUTTONDBLCLK:
      if (type != BS_GROUPBOX) on_button_down(hwnd);
      return 0;
    case WM_MOUSEMOVE: on_mouse_move(hwnd, lParam); return 0;
    case WM_LBUTTONUP:
      // Released before the click is reported, so the parent's handler runs with the mouse free.
      if (GetCapture() == hwnd) ReleaseCapture();
      on_release(hwnd);
      return 0;
    case WM_KEYDOWN:
      // The tracking test drops the repeated WM_KEYDOWN messages of a held key.
      if (wParam == VK_SPACE && type != BS_GROUPBOX && !state_of(hwnd).tracking) {
        state_of(hwnd).tracking = true;
        set_pressed(hwnd, state_of(hwnd), true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) on_release(hwnd);
      return 0;
    case WM_CHAR: return 0;
    case BM_GETCHECK: return is_push(type) ? 0 : state_of(hwnd).check;
    case BM_SETCHECK:
      if (!is_push(type) && type != BS_GROUPBOX) set_check(hwnd, static_cast<UINT>(wParam) % 3);
      return 0;
    case BM_GETSTATE: {
      const ButtonState& s = state_of(hwnd);
      // Packs the mark into the low two bits: a checked button with the focus returns 1 | 8 = 9.
      return s.check | (s.pressed ? 4 : 0) | (s.focused ? 8 : 0);
    }
    case BM_SETSTATE: set_pressed(hwnd, state_of(hwnd), wParam != 0); return 0;
    case BM_SETSTYLE:
      // Swaps only the four type bits and keeps the rest of the style, such as visibility and
      // WS_TABSTOP.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((window_style(hwnd) & ~0x0FUL) | (wParam & 0x0F)));
      if (lParam) redraw(hwnd);
      return 0;
    case kBmClick:
      // Runs the click directly, without capture, focus change or pressed look.
      if (type != BS_GROUPBOX) clicked(hwnd);
      return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
