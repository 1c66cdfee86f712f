// The single-line edit control: typing within its limit, caret and selection by keys (Shift extends) and by
// mouse, horizontal auto-scroll, EN_ notifications, and the EM_ messages programs use. The text it shows is its
// own; a window text of the record is never consulted, so WM_GETTEXT always answers what was typed.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "backends/backend.h"
#include "user/control_common.h"
#include "user/edit_text.h"

namespace {

// Turns the messages of an edit window into changes of an EditText model and paints the result.
// EditWndProc looks up the window's EditState and passes it to a handler. Typed, pasted and
// replaced text goes through type_text, which checks width and limit; an edit then ends in
// text_changed, and a move of the caret or selection in selection_moved, while WM_SETTEXT has its
// own path. Both endings bring the caret into view and invalidate the window, so drawing is left
// to WM_PAINT. The state is made on WM_CREATE and erased on WM_NCDESTROY.
constexpr int kMargin = 2;  // pixels between the border and the text

struct EditState {
  EditText model;
  int scroll = 0;  // pixels of text hidden on the left
  bool focused = false;
  // Set by an edit, cleared by WM_SETTEXT, and open to the program through EM_SETMODIFY.
  bool modified = false;
  bool dragging = false;
  char password = 0;
};

ControlStore<EditState>& states() {
  static ControlStore<EditState> store;
  return store;
}

EditState& state_of(HWND hwnd) {
  EditState* s = states().get(hwnd);
  // A message that arrives before WM_CREATE gets a default state, so callers need no null check.
  return s ? *s : states().make(hwnd);
}

std::string shown_text(const EditState& s) {
  // The mask is as long as the text, so offsets measured on it serve for positions in the model
  // too.
  return s.password ? std::string(s.model.text().size(), s.password) : s.model.text();
}

// offsets[i] is the pixel position of character i from the start of the text; offsets[length] is the width.
std::vector<int> char_offsets(HWND hwnd, const std::string& text) {
  const HDC hdc = GetDC(hwnd);
  const HFONT font = control_font(hwnd);
  const HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
  std::vector<int> offsets(text.size() + 1, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    SIZE size{};
    // Characters are measured one by one: widths 7 and 5 give the offsets 0, 7, 12.
    GetTextExtentPoint(hdc, &text[i], 1, &size);
    offsets[i + 1] = offsets[i] + size.cx;
  }
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  return offsets;
}

int text_width(HWND hwnd) { return std::max(1, client_irect(hwnd).width() - 2 * kMargin); }

int position_at(HWND hwnd, const EditState& s, int x) {
  const std::vector<int> offsets = char_offsets(hwnd, shown_text(s));
  const int target = x - kMargin + s.scroll;
  // A click goes to the nearer edge: for a character from 10 to 18 the middle is 14, so 13 lands
  // before it and 14 after it. Past the last one, or in an empty text, the result is the text's
  // length.
  for (size_t i = 0; i + 1 < offsets.size(); ++i)
    if (target < (offsets[i] + offsets[i + 1] + 1) / 2) return static_cast<int>(i);
  return static_cast<int>(offsets.size()) - 1;
}

// Keeps the caret in view, jumping a third of the width at a time as the classic edit does.
void scroll_to_caret(HWND hwnd, EditState& s) {
  const std::vector<int> offsets = char_offsets(hwnd, shown_text(s));
  const int width = text_width(hwnd);
  const int caret_x = offsets[static_cast<size_t>(s.model.caret())];
  // With a width of 90 and scroll 0, a caret at 120 sets scroll to 120 - 60 = 60 and stands two
  // thirds across. Moving back to 50 sets it to 50 - 30 = 20, one third across.
  if (caret_x < s.scroll) s.scroll = std::max(0, caret_x - width / 3);
  else if (caret_x > s.scroll + width - 1) s.scroll = caret_x - width * 2 / 3;
  s.scroll = std::clamp(s.scroll, 0, std::max(0, offsets.back() - width / 3));
  if (caret_x < s.scroll) s.scroll = caret_x;
}

// Repainted from the queue, after any repaint of the parent that would cover it.
void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  const EditState& s = state_of(hwnd);
  const IRect r = client_irect(hwnd);
  const HBRUSH back = control_colors(hwnd, hdc, CTLCOLOR_EDIT);
  // Read after control_colors has had the DC, so that colours set in it by then are used; a
  // disabled control takes grey for its text whatever they are.
  const COLORREF text_color = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
  const COLORREF back_color = GetBkColor(hdc);
  const RECT all = r.to_rect();
  FillRect(hdc, &all, back);

  const HFONT font = control_font(hwnd);
  const HGDIOBJ old_font = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  const std::string text = shown_text(s);
  const std::vector<int> offsets = char_offsets(hwnd, text);
  const int top = r.top + std::max(0, (r.height() - tm.tmHeight) / 2);
  const int x0 = r.left + kMargin - s.scroll;
  // Scrolled text runs past both sides, and the clip keeps it out of the margins but for one pixel
  // on each.
  IntersectClipRect(hdc, r.left + kMargin - 1, r.top, r.right - kMargin + 1, r.bottom);
  SetBkMode(hdc, OPAQUE);
  const bool show_selection = s.focused || (window_style(hwnd) & ES_NOHIDESEL);
  const int a = show_selection ? s.model.selection_start() : 0, b = show_selection ? s.model.selection_end() : 0;
  // Three runs: before, inside and after the selection, the middle one in the highlight colours.
  const int bounds[4] = {0, a, b, static_cast<int>(text.size())};
  // With "hello" and 1 to 3 selected the runs are "h", "el" and "lo". A hidden selection is 0 to
  // 0, which leaves all the text to the third run.
  for (int run = 0; run < 3; ++run) {
    const int from = bounds[run], to = bounds[run + 1];
    if (to <= from) continue;
    const bool selected = run == 1;
    SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_color);
    SetBkColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHT) : back_color);
    TextOut(hdc, x0 + offsets[static_cast<size_t>(from)], top, text.c_str() + from, to - from);
  }
  // The caret is part of the picture and not a system caret, so a move of it or of the focus shows
  // only after a redraw.
  if (s.focused) {
    const int cx = x0 + offsets[static_cast<size_t>(s.model.caret())];
    fill_sys(hdc, {cx, top, cx + 1, top + tm.tmHeight}, COLOR_WINDOWTEXT);
  }
  SelectObject(hdc, old_font);
  EndPaint(hwnd, &ps);
}

// After the text changed: EN_UPDATE before it shows, EN_CHANGE after, as the classic edit sends them.
void text_changed(HWND hwnd, EditState& s) {
  // Set before the parent is told, so that EM_GETMODIFY sent from its handler already answers
  // TRUE.
  s.modified = true;
  scroll_to_caret(hwnd, s);
  notify_parent(hwnd, EN_UPDATE);
  redraw(hwnd);
  notify_parent(hwnd, EN_CHANGE);
}

void selection_moved(HWND hwnd, EditState& s) {
  const int before = s.scroll;
  scroll_to_caret(hwnd, s);
  if (before != s.scroll) notify_parent(hwnd, EN_HSCROLL);
  redraw(hwnd);
}

// Without ES_AUTOHSCROLL the text may not grow wider than the control.
bool fits(HWND hwnd, const EditState& s, const std::string& typed) {
  if (window_style(hwnd) & ES_AUTOHSCROLL) return true;
  // The edit is tried on a copy, limit included, so the width is measured on what would really be
  // kept.
  EditText trial = s.model;
  bool unused;
  trial.replace_selection(typed, unused);
  const std::string shown = s.password ? std::string(trial.text().size(), s.password) : trial.text();
  return char_offsets(hwnd, shown).back() <= text_width(hwnd);
}

void type_text(HWND hwnd, EditState& s, std::string typed) {
  const DWORD style = window_style(hwnd);
  for (char& c : typed) {
    if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  bool hit_limit = false;
  // Tested before the model is touched, so a refusal leaves text and selection as they were, and
  // after the change of case, which can change the width.
  if (!fits(hwnd, s, typed)) {
    MessageBeep(0);
    return;
  }
  // What fits is kept even at the limit: with a limit of 5, "abc" and "xyz" typed at its end give
  // "abcxy", with EN_MAXTEXT first and EN_UPDATE and EN_CHANGE after it.
  const bool changed = s.model.replace_selection(typed, hit_limit);
  if (hit_limit) {
    MessageBeep(0);
    notify_parent(hwnd, EN_MAXTEXT);
  }
  if (changed) text_changed(hwnd, s);
}

// The clipboard holds the selection; a password is never handed out. Pasted text keeps its first line only,
// without control characters, since the edit has one line.
void copy_selection(const EditState& s) {
  const EditText& m = s.model;
  if (s.password || !m.has_selection()) return;
  backend().set_clipboard_text(m.text().substr(m.selection_start(), m.selection_end() - m.selection_start()));
}

void cut_selection(HWND hwnd, EditState& s) {
  // Asked here too, because copy_selection would only do nothing for a password and the deletion
  // below would still run.
  if (s.password || !s.model.has_selection()) return;
  copy_selection(s);
  type_text(hwnd, s, "");
}

void clear_selection(HWND hwnd, EditState& s) {
  if (s.model.has_selection()) type_text(hwnd, s, "");
}

void paste(HWND hwnd, EditState& s) {
  std::string text = backend().clipboard_text();
  // "one\r\ntwo" becomes "one"; a text that starts with a line break becomes empty and leaves the
  // selection alone.
  text = text.substr(0, text.find_first_of("\r\n"));
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  if (!text.empty()) type_text(hwnd, s, text);
}

void on_key(HWND hwnd, EditState& s, WPARAM key) {
  const bool shift = GetKeyState(VK_SHIFT) & 0x8000, control = GetKeyState(VK_CONTROL) & 0x8000;
  EditText& m = s.model;
  switch (key) {
    case VK_LEFT:
      m.move_caret(control ? m.word_start_before(m.caret()) : m.caret() - 1, shift);
      break;
    case VK_RIGHT:
      m.move_caret(control ? m.word_end_after(m.caret()) : m.caret() + 1, shift);
      break;
    case VK_HOME: m.move_caret(0, shift); break;
    case VK_END: m.move_caret(m.length(), shift); break;
    case VK_DELETE:
      if (shift) cut_selection(hwnd, s);
      else if (m.delete_forward()) text_changed(hwnd, s);
      return;
    case VK_INSERT:
      if (shift) paste(hwnd, s);
      else if (control) copy_selection(s);
      return;
    default: return;
  }
  selection_moved(hwnd, s);
}

void on_char(HWND hwnd, EditState& s, WPARAM ch) {
  switch (ch) {
    case '\b':
      if (s.model.delete_backward()) text_changed(hwnd, s);
      return;
    // Ctrl+C arrives as the character 3, which is 'C' (67) less '@' (64).
    case 'C' - '@': copy_selection(s); return;
    case 'V' - '@': paste(hwnd, s); return;
    case 'X' - '@': cut_selection(hwnd, s); return;
    default: break;
  }
  if (ch < 0x20 || ch == 0x7F) return;
  type_text(hwnd, s, std::string(1, static_cast<char>(ch)));
}

void on_mouse(HWND hwnd, EditState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Signed, since with the mouse captured x can lie left of the window: 0xFFF6 is -10.
  const int x = static_cast<int16_t>(LOWORD(lParam));
  switch (msg) {
    case WM_LBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      s.model.move_caret(position_at(hwnd, s, x), (wParam & MK_SHIFT) != 0);
      s.dragging = true;
      SetCapture(hwnd);
      selection_moved(hwnd, s);
      break;
    case WM_MOUSEMOVE:
      if (!s.dragging || GetCapture() != hwnd) return;
      // Dragging past either side scrolls the text along with the selection.
      s.model.move_caret(position_at(hwnd, s, x), true);
      selection_moved(hwnd, s);
      break;
    case WM_LBUTTONUP:
      if (!s.dragging) return;
      s.dragging = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      break;
    case WM_LBUTTONDBLCLK: {
      const int at = position_at(hwnd, s, x);
      // The + 1 makes the search start behind the clicked character, so a click on the first
      // letter of "two" in "one two" finds 4 and not 0. Blanks after the word are selected with
      // it: a click in "one" selects 0 to 4.
      s.model.select(s.model.word_start_before(std::min(at + 1, s.model.length())), s.model.word_end_after(at));
      selection_moved(hwnd, s);
      break;
    }
    default: break;
  }
}

void set_selection(HWND hwnd, EditState& s, LPARAM lParam) {
  const WORD start = LOWORD(lParam), end = HIWORD(lParam);
  // A start of -1 removes the selection; an end of -1 means the end of the text.
  if (start == 0xFFFF) s.model.move_caret(s.model.caret(), false);
  else s.model.select(start, end == 0xFFFF ? s.model.length() : end);
  selection_moved(hwnd, s);
}

LRESULT get_text(const EditState& s, WPARAM size, LPARAM buffer) {
  if (!size || !buffer) return 0;
  // The size counts the NUL: 4 bytes for "hello" take "hel" and return 3. Size 0 has returned
  // above, so the subtraction cannot wrap.
  const size_t n = std::min(static_cast<size_t>(size) - 1, s.model.text().size());
  std::memcpy(reinterpret_cast<char*>(buffer), s.model.text().data(), n);
  reinterpret_cast<char*>(buffer)[n] = 0;
  return static_cast<LRESULT>(n);
}

void set_text(HWND hwnd, EditState& s, LPCSTR text) {
  s.model.set_text(text ? text : "");
  s.scroll = 0;
  // The reason for not using text_changed, which would mark the text as modified. The parent still
  // gets EN_CHANGE, so a handler that sets the text itself comes back here and has to stop the
  // recursion.
  s.modified = false;
  notify_parent(hwnd, EN_UPDATE);
  redraw(hwnd);
  notify_parent(hwnd, EN_CHANGE);
}

}  // namespace

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (font_message(hwnd, msg, wParam, lParam, result)) return result;
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      EditState& s = states().make(hwnd);
      // Straight into the model, so creation sends no EN_ notifications.
      s.model.set_text(cs && cs->lpszName ? cs->lpszName : "");
      if (window_style(hwnd) & ES_PASSWORD) s.password = '*';
      return 0;
    }
    case WM_NCDESTROY: states().erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: paint(hwnd); return 0;
    // paint fills the whole client area, so erasing it first would only flicker.
    case WM_ERASEBKGND: return 1;
    // DLGC_WANTARROWS keeps the arrow keys from the dialog manager, and DLGC_HASSETSEL makes
    // dialog_set_focus select the whole text.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: set_text(hwnd, state_of(hwnd), reinterpret_cast<LPCSTR>(lParam)); return TRUE;
    case WM_GETTEXT: return get_text(state_of(hwnd), wParam, lParam);
    case WM_GETTEXTLENGTH: return state_of(hwnd).model.length();
    case WM_SETFOCUS:
      state_of(hwnd).focused = true;
      redraw(hwnd);
      notify_parent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state_of(hwnd).focused = false;
      redraw(hwnd);
      notify_parent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE: redraw(hwnd); return 0;
    case WM_KEYDOWN: on_key(hwnd, state_of(hwnd), wParam); return 0;
    case WM_CHAR: on_char(hwnd, state_of(hwnd), wParam); return 0;
    case WM_CUT: cut_selection(hwnd, state_of(hwnd)); return 0;
    case WM_COPY: copy_selection(state_of(hwnd)); return 0;
    case WM_PASTE: paste(hwnd, state_of(hwnd)); return 0;
    case WM_CLEAR: clear_selection(hwnd, state_of(hwnd)); return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: on_mouse(hwnd, state_of(hwnd), msg, wParam, lParam); return 0;
    case EM_GETSEL: return MAKELONG(state_of(hwnd).model.selection_start(), state_of(hwnd).model.selection_end());
    case EM_SETSEL: set_selection(hwnd, state_of(hwnd), lParam); return 0;
    case EM_LIMITTEXT: state_of(hwnd).model.set_limit(static_cast<int>(wParam)); return 0;
    // Treated like typing: case styles, width, limit and notifications apply, and a null text
    // stands for an empty one.
    case EM_REPLACESEL: type_text(hwnd, state_of(hwnd), lParam ? reinterpret_cast<LPCSTR>(lParam) : ""); return 0;
    case EM_GETMODIFY: return state_of(hwnd).modified;
    case EM_SETMODIFY: state_of(hwnd).modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: return 1;
    case EM_LINELENGTH: return state_of(hwnd).model.length();
    case EM_GETRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r) *r = client_irect(hwnd).inflate(-kMargin, 0).to_rect();
      return 0;
    }
    case EM_SETPASSWORDCHAR:
      state_of(hwnd).password = static_cast<char>(wParam);
      redraw(hwnd);
      return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
