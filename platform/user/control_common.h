// What every control of the layer shares: per-window state, notifications to the parent, colours, fonts and the
// classic 3-D drawing. Control state lives beside the window record and dies with WM_NCDESTROY.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "gdi/region.h"
#include "windlg.h"

// The state of each control of one class, keyed by window handle.
template <typename State>
class ControlStore {
 public:
  State* get(HWND hwnd) {
    auto it = m_states.find(hwnd);
    return it == m_states.end() ? nullptr : it->second.get();
  }
  State& make(HWND hwnd) { return *(m_states[hwnd] = std::make_unique<State>()); }
  void erase(HWND hwnd) { m_states.erase(hwnd); }

 private:
  std::unordered_map<HWND, std::unique_ptr<State>> m_states;
};

// Registers BUTTON, STATIC, EDIT, LISTBOX, COMBOBOX, SCROLLBAR and the dialog class once, on first class lookup,
// and with them the drawn message boxes.
void register_control_classes();
LRESULT CALLBACK ButtonWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK DialogWndProc(HWND, UINT, WPARAM, LPARAM);
constexpr const char* kDialogClass = "#32770";

// Private messages between the layer's own controls, above the classic numbers of each class.
constexpr UINT kBmClick = WM_USER + 0x60;          // a button pressed and released
constexpr UINT kLbItemFromPoint = WM_USER + 0x61;  // lParam MAKELONG(x, y) in the list: the item there, or -1

// Boxes are drawn wherever someone can answer them: installs the drawn presenter when the backend takes input.
void install_drawn_message_boxes();

// WM_COMMAND to the parent in the 16-bit form: wParam the id, lParam MAKELONG(control, code).
void notify_parent(HWND control, int code);
// Asks the parent for the colours of a control (WM_CTLCOLOR); sets them in hdc and returns the background brush.
HBRUSH control_colors(HWND control, HDC hdc, int type);

// Each control remembers the font WM_SETFONT gave it (0: the system font).
struct ControlFont {
  HFONT font = 0;
};
HFONT control_font(HWND control);
void set_control_font(HWND control, HFONT font, bool redraw);
void forget_control_font(HWND control);
// Handles WM_SETFONT and WM_GETFONT for a control procedure; false for other messages.
bool font_message(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

int style_type(HWND control);  // the low four bits of the style: the kind of button, static or combo box
DWORD window_style(HWND hwnd);
IRect client_irect(HWND hwnd);
// The character of a "&" mnemonic in text, lower-cased; 0 when there is none.
char mnemonic_of(const std::string& text);
std::string window_text(HWND hwnd);

// Classic 3-D drawing: a raised gray face (sunken when pressed) inside a black frame with trimmed corners.
void fill_sys(HDC hdc, const IRect& r, int sys_color);
void draw_button_face(HDC hdc, const IRect& r, bool pressed, bool thick_border);
// Draws text with the control's font in the colour already set, gray when disabled.
void draw_control_text(HWND control, HDC hdc, const std::string& text, IRect r, UINT format, bool enabled);
// An arrow pointing down, centred in r (the combo box button).
void draw_down_arrow(HDC hdc, const IRect& r, bool pressed);
