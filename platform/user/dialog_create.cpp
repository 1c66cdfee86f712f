// Making a dialog from its template: the font and its base units, the frame, the controls in template order and
// WM_INITDIALOG with its focus rule. Template order must end up as z-order, because z-order is the tab order.
#include <strings.h>

#include <algorithm>

#include "user/control_common.h"
#include "user/dialog_manager.h"
#include "user/window_manager.h"
#include "winbase.h"

namespace {

bool is_ui_font_name(LPCSTR name) {
  return name && (strcasecmp(name, "Helv") == 0 || strcasecmp(name, "MS Sans Serif") == 0);
}

constexpr WORD kUiFontPoints = 8;

// The font a template names. The UI font at its own size is the shared stock font; other fonts belong to the dialog.
HFONT template_font(const DialogTemplate& t, bool& owned) {
  // Stays false for no font and for the stock font, which must not be deleted with the dialog.
  owned = false;
  if (!t.font_name || !t.font_name[0]) return 0;
  const WORD points = t.point_size ? t.point_size : kUiFontPoints;
  if (is_ui_font_name(t.font_name) && points == kUiFontPoints) return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  // Adding 36, half of 72, rounds to the nearest pixel: 8 points give 804 / 72 = 11. The minus
  // sign asks for a character height rather than a cell height.
  const int height = -((points * 96 + 36) / 72);  // points at 96 pixels per inch
  owned = true;
  return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                    is_ui_font_name(t.font_name) ? "Helv" : t.font_name);
}

// Measures the font on a screen DC, with the system font standing in for 0. The old font is
// selected back before the DC is released. Both units are at least 1, so a failed measurement
// cannot shrink every control to nothing.
void base_units_of(HFONT font, int& base_x, int& base_y) {
  const HDC hdc = GetDC(0);
  const HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  base_x = std::max<int>(1, tm.tmAveCharWidth);
  base_y = std::max<int>(1, tm.tmHeight);
}

// A horizontal unit is a quarter of the average character width and a vertical one an eighth of
// the height. With base units 6 and 13, 50 across is 75 pixels and 14 down is 182 / 8 = 22, the
// fraction being dropped.
int to_pixels_x(int units, int base_x) { return units * base_x / 4; }
int to_pixels_y(int units, int base_y) { return units * base_y / 8; }

bool create_items(HWND dialog, HINSTANCE instance, const DialogTemplate& t, const DialogState& state) {
  for (WORD i = 0; i < t.item_count; ++i) {
    const DialogItemTemplate& item = t.items[i];
    const HWND control = CreateWindowEx(
        0, item.class_name, item.text ? item.text : "", item.style | WS_CHILD, to_pixels_x(item.x, state.base_x),
        to_pixels_y(item.y, state.base_y), to_pixels_x(item.cx, state.base_x), to_pixels_y(item.cy, state.base_y),
        dialog, item.id, instance, nullptr);
    // Controls made so far are left in place; the caller destroys the dialog and them with it.
    if (!control) return false;
    // A new child starts at the top of the z-order, which would reverse the template. Sending each
    // one to the bottom as it is made leaves the first item first in the tab order.
    SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    SendMessage(control, WM_SETFONT, state.font, FALSE);
  }
  return true;
}

// The low four bits of a button's style are its type, so they are compared apart from the other
// flags. The first match wins, and IDOK serves when there is none.
WORD first_default_button(const DialogTemplate& t) {
  for (WORD i = 0; i < t.item_count; ++i)
    if (t.items[i].class_name && strcasecmp(t.items[i].class_name, "BUTTON") == 0 &&
        (t.items[i].style & 0x0F) == BS_DEFPUSHBUTTON)
      return t.items[i].id;
  return IDOK;
}

const DialogTemplate* find_template(HINSTANCE instance, LPCSTR name) {
  const HRSRC found = FindResource(instance, name, RT_DIALOG);
  // The resource is used in place as a DialogTemplate, so one smaller than that structure is
  // refused. The null result is passed on, and CreateDialogIndirectParam answers it with 0.
  if (!found || SizeofResource(instance, found) < sizeof(DialogTemplate)) return nullptr;
  return static_cast<const DialogTemplate*>(LockResource(LoadResource(instance, found)));
}

}  // namespace

extern "C" {

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param) {
  if (!t || (t->item_count && !t->items)) return 0;
  cancel_mode();
  // The font and base units are needed to size the window, so the state is filled in here and
  // attached once the window exists.
  DialogState prepared;
  prepared.proc = proc;
  prepared.font = template_font(*t, prepared.owns_font);
  base_units_of(prepared.font, prepared.base_x, prepared.base_y);
  prepared.default_id = first_default_button(*t);

  // The dialog is created hidden, so that its controls and WM_INITDIALOG are done before anything
  // shows; the template's WS_VISIBLE is honoured at the end.
  const DWORD style = t->style & ~WS_VISIBLE;
  RECT r{0, 0, static_cast<int16_t>(to_pixels_x(t->cx, prepared.base_x)),
         static_cast<int16_t>(to_pixels_y(t->cy, prepared.base_y))};
  const DWORD ex_style = (t->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  // Grows the client rectangle by the frame. Left and top can become negative, which is why the
  // size is taken below as differences.
  AdjustWindowRectEx(&r, style, FALSE, ex_style);
  POINT origin{static_cast<int16_t>(to_pixels_x(t->x, prepared.base_x)),
               static_cast<int16_t>(to_pixels_y(t->y, prepared.base_y))};
  // Positions are taken from the owner's client area, unless the template asks for the screen.
  if (owner && !(t->style & (DS_ABSALIGN | WS_CHILD))) ClientToScreen(owner, &origin);
  const HWND dialog = CreateWindowEx(ex_style, kDialogClass, t->caption ? t->caption : "", style, origin.x, origin.y,
                                     r.right - r.left, r.bottom - r.top, owner, 0, instance, nullptr);
  if (!dialog) {
    // No dialog state holds the font yet, so it has to be deleted here.
    if (prepared.owns_font) DeleteObject(prepared.font);
    return 0;
  }
  DialogState& state = make_dialog_state(dialog);
  state = prepared;
  if (!create_items(dialog, instance, *t, state)) {
    DestroyWindow(dialog);
    return 0;
  }
  // Starting from 0 gives the first visible, enabled tab stop, or 0 if there is none.
  const HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
  const LRESULT wants_default_focus = SendMessage(dialog, WM_INITDIALOG, first, param);
  // The dialog procedure may have destroyed the dialog during WM_INITDIALOG, so the state is
  // fetched again and the earlier reference is not used past this point.
  DialogState* after = dialog_state(dialog);
  if (!after) return 0;
  // Nonzero leaves the focus to the first tab stop. Zero means the procedure has set it, and that
  // control is remembered if it lies inside the dialog.
  if (wants_default_focus) {
    after->focus_saved = first;
  } else if (const HWND focus = GetFocus(); focus && IsChild(dialog, focus)) {
    after->focus_saved = focus;
  }
  update_default_button(dialog);
  // A dialog already ended during WM_INITDIALOG is never shown.
  if ((t->style & WS_VISIBLE) && !after->ended) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : 0;
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return CreateDialogIndirectParam(instance, find_template(instance, name), owner, proc, param);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, name, owner, proc, 0);
}

// A template that is not found goes on as null; no dialog is created and the result is -1.
int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return DialogBoxIndirectParam(instance, find_template(instance, name), owner, proc, param);
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, name, owner, proc, 0);
}

// Uses the system font, not that of any dialog: width in the low word, height in the high word.
LONG GetDialogBaseUnits(void) {
  int base_x, base_y;
  base_units_of(0, base_x, base_y);
  return MAKELONG(base_x, base_y);
}

// Converts in place with the dialog's own base units; a window without dialog state leaves the
// rectangle untouched.
void MapDialogRect(HWND dialog, LPRECT rect) {
  const DialogState* state = dialog_state(dialog);
  if (!state || !rect) return;
  rect->left = static_cast<int16_t>(to_pixels_x(rect->left, state->base_x));
  rect->right = static_cast<int16_t>(to_pixels_x(rect->right, state->base_x));
  rect->top = static_cast<int16_t>(to_pixels_y(rect->top, state->base_y));
  rect->bottom = static_cast<int16_t>(to_pixels_y(rect->bottom, state->base_y));
}

}  // extern "C"
