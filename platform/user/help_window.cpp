// WinHelp and the help window: one overlapped window showing either the index of a help file (its topic titles)
// or one topic's text, wrapped to the width and scrolled with the window's scroll bar. Everything works from the
// keyboard with the focus on the window: arrows and Enter in the index, arrows and pages in a topic, I for the
// index and Backspace for the topic before.
#include <algorithm>
#include <vector>

#include "user/control_common.h"
#include "user/help_file.h"
#include "user/system_strings.h"
#include "user/window_classes.h"
#include "testing_dialogs.h"
#include "winbase.h"

namespace {

constexpr const char* kHelpClass = "#HelpWindow";
constexpr int kIdIndex = 1, kIdBack = 2;
constexpr int kMargin = 8;

// topic, selected and the history entries are indices into file.topics, with -1 in topic or
// history standing for the index. They mean nothing for another file, so WinHelp resets history
// and selected when it loads one.
struct HelpState {
  std::string path;
  HelpFile file;
  int topic = -1;  // -1: the index
  int selected = 0;
  int scroll = 0;  // pixels
  std::vector<int> history;
};

// Zero while no help window exists. WM_DESTROY clears it, so the next WinHelp call creates a new
// window instead of using a dead handle.
HWND g_help = 0;

HelpState& state() {
  static HelpState s;
  return s;
}

// The system string serves as the format and may take just one string argument. Results longer
// than the buffer are cut.
std::string formatted(UINT id, const std::string& argument) {
  char text[512];
  wnsprintf(text, sizeof text, system_string(id).c_str(), argument.c_str());
  return text;
}

// The 14 pixels beyond the font's height are 6 for the button itself and 4 each above and below
// it: with a 16 pixel font the row is 30 high and create_buttons makes buttons of 22 at y = 4.
int button_row_height(HWND hwnd) {
  const HDC hdc = GetDC(hwnd);
  const HGDIOBJ old = SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  return tm.tmHeight + 14;
}

IRect text_area(HWND hwnd) {
  IRect r = client_irect(hwnd);
  r.top += button_row_height(hwnd);
  return r.inflate(-kMargin, -kMargin / 2);
}

// Never less than 1, because index_row_at divides by it.
int line_height(HDC hdc) {
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  return std::max<int>(1, tm.tmHeight);
}

std::string shown_text(const HelpState& s) {
  if (s.topic >= 0) return s.file.topics[static_cast<size_t>(s.topic)].text;
  return {};
}

// The height of everything shown, for the scroll bar.
int content_height(HWND hwnd, HDC hdc, const HelpState& s) {
  // The two extra lines are the heading's space, which paint also leaves above the rows: 10 topics
  // at 16 pixels make 192.
  if (s.topic < 0) return line_height(hdc) * (static_cast<int>(s.file.topics.size()) + 2);
  RECT r = text_area(hwnd).to_rect();
  // DT_CALCRECT measures without drawing. The caller must have selected the font that paint uses,
  // or the scroll range will not fit the wrapped text.
  DrawText(hdc, shown_text(s).c_str(), -1, &r, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  return (r.bottom - r.top) + 2 * line_height(hdc);
}

// Each change of topic, scroll position or size ends here. The content is measured anew, the
// scroll position is brought back into range, and the scroll bar and Back button are set to match
// before the repaint.
void update_scroll(HWND hwnd) {
  HelpState& s = state();
  const HDC hdc = GetDC(hwnd);
  const HGDIOBJ old = SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
  const int room = text_area(hwnd).height();
  const int most = std::max(0, content_height(hwnd, hdc, s) - room);
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  s.scroll = std::clamp(s.scroll, 0, most);
  SetScrollRange(hwnd, SB_VERT, 0, most, FALSE);
  SetScrollPos(hwnd, SB_VERT, s.scroll, TRUE);
  EnableWindow(GetDlgItem(hwnd, kIdBack), !s.history.empty());
  InvalidateRect(hwnd, nullptr, TRUE);
}

// remember is false when going back and when WinHelp opens a file, since neither step should be
// something Back returns to. Showing the topic already on view adds no entry either.
void show_topic(HWND hwnd, int topic, bool remember) {
  HelpState& s = state();
  if (remember && s.topic != topic) s.history.push_back(s.topic);
  s.topic = topic;
  s.scroll = 0;
  // With no topics the upper bound would be -1; the inner max keeps the range valid and the
  // selection at 0.
  if (topic < 0) s.selected = std::clamp(s.selected, 0, std::max(0, static_cast<int>(s.file.topics.size()) - 1));
  update_scroll(hwnd);
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  const HelpState& s = state();
  const IRect area = text_area(hwnd);
  fill_sys(hdc, {0, area.top - kMargin / 2 - 1, client_irect(hwnd).right, area.top - kMargin / 2}, COLOR_WINDOWFRAME);
  const HGDIOBJ old = SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
  // Scrolled text starts above the area, so without this clip it would be drawn over the button
  // row.
  IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
  SetBkMode(hdc, TRANSPARENT);
  const int h = line_height(hdc);
  int y = area.top - s.scroll;
  // Only the heading uses the system font. regular holds the variable font that was selected
  // before, to be put back for the rows or text below.
  const HGDIOBJ regular = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  const std::string heading = s.topic < 0 ? system_string(kStrHelpIndexHeading) : s.file.topics[static_cast<size_t>(s.topic)].title;
  TextOut(hdc, area.left, y, heading.c_str(), static_cast<int>(heading.size()));
  SelectObject(hdc, regular);
  // index_row_at and content_height count on this same two-line offset.
  y += 2 * h;
  if (s.topic < 0) {
    for (size_t i = 0; i < s.file.topics.size(); ++i, y += h) {
      const IRect row{area.left, y, area.right, y + h};
      const bool selected = static_cast<int>(i) == s.selected;
      if (selected) fill_sys(hdc, row, COLOR_HIGHLIGHT);
      SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      TextOut(hdc, row.left + 4, y, s.file.topics[i].title.c_str(), static_cast<int>(s.file.topics[i].title.size()));
    }
  } else {
    RECT r = IRect{area.left, y, area.right, y + 32000}.to_rect();
    DrawText(hdc, shown_text(s).c_str(), -1, &r, DT_WORDBREAK | DT_NOPREFIX);
  }
  SelectObject(hdc, old);
  EndPaint(hwnd, &ps);
}

// Callers may overshoot either end; update_scroll clamps the sum.
void scroll_by(HWND hwnd, int pixels) {
  HelpState& s = state();
  s.scroll += pixels;
  update_scroll(hwnd);
}

void go_back(HWND hwnd) {
  HelpState& s = state();
  if (s.history.empty()) return;
  const int topic = s.history.back();
  // The entry is removed before show_topic runs, because that call enables or greys the Back
  // button by what is left in the history.
  s.history.pop_back();
  show_topic(hwnd, topic, false);
}

void on_key(HWND hwnd, WPARAM key) {
  HelpState& s = state();
  // A page is 16 pixels short of the visible height, so a strip of the old view stays in sight for
  // the reader.
  const int page = std::max(1, text_area(hwnd).height() - 16), line = 16;
  const int count = static_cast<int>(s.file.topics.size());
  switch (key) {
    case VK_UP:
      if (s.topic < 0) s.selected = std::max(0, s.selected - 1), InvalidateRect(hwnd, nullptr, TRUE);
      else scroll_by(hwnd, -line);
      break;
    case VK_DOWN:
      if (s.topic < 0) s.selected = std::min(count - 1, s.selected + 1), InvalidateRect(hwnd, nullptr, TRUE);
      else scroll_by(hwnd, line);
      break;
    case VK_PRIOR: scroll_by(hwnd, -page); break;
    case VK_NEXT: scroll_by(hwnd, page); break;
    case VK_RETURN:
      // In a file without topics there is no valid index to open, so Enter does nothing.
      if (s.topic < 0 && count > 0) show_topic(hwnd, s.selected, true);
      break;
    case VK_BACK: go_back(hwnd); break;
    case 'I': show_topic(hwnd, -1, true); break;
    case VK_ESCAPE: DestroyWindow(hwnd); break;
    default: break;
  }
}

// The reverse of paint's layout. With the area's top at 34, lines of 16 and no scrolling, y = 70
// gives 36 / 16 = 2, less the two heading lines: row 0. Points on the heading or below the last
// row give -1.
int index_row_at(HWND hwnd, int y) {
  const HDC hdc = GetDC(hwnd);
  const HGDIOBJ old = SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
  const int h = line_height(hdc);
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  const int row = (y - text_area(hwnd).top + state().scroll) / h - 2;
  return row >= 0 && row < static_cast<int>(state().file.topics.size()) ? row : -1;
}

void create_buttons(HWND hwnd, HINSTANCE instance) {
  const int h = button_row_height(hwnd) - 8;
  const HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  const std::string labels[2] = {system_string(kStrHelpIndex), system_string(kStrHelpBack)};
  for (int i = 0; i < 2; ++i) {
    // The second button starts at 4 + 74 = 78, four pixels after the first one ends.
    const HWND b = CreateWindow("BUTTON", labels[i].c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 4 + i * 74, 4, 70, h,
                                hwnd, static_cast<HMENU>(i == 0 ? kIdIndex : kIdBack), instance, nullptr);
    SendMessage(b, WM_SETFONT, font, FALSE);
  }
}

LRESULT CALLBACK HelpWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: create_buttons(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam)->hInstance); return 0;
    case WM_PAINT: paint(hwnd); return 0;
    // A new width wraps the text differently, so the content height and scroll range must be
    // worked out again.
    case WM_SIZE: update_scroll(hwnd); return 0;
    case WM_COMMAND:
      if (wParam == kIdIndex) show_topic(hwnd, -1, true);
      if (wParam == kIdBack) go_back(hwnd);
      SetFocus(hwnd);  // the keys stay with the window, not with the button just pressed
      return 0;
    case WM_KEYDOWN: on_key(hwnd, wParam); return 0;
    case WM_SYSCHAR:
      if (wParam == 'i' || wParam == 'I') return show_topic(hwnd, -1, true), 0;
      if (wParam == 'b' || wParam == 'B') return go_back(hwnd), 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_VSCROLL: {
      const int page = std::max(1, text_area(hwnd).height() - 16);
      switch (wParam) {
        case SB_LINEUP: scroll_by(hwnd, -16); break;
        case SB_LINEDOWN: scroll_by(hwnd, 16); break;
        case SB_PAGEUP: scroll_by(hwnd, -page); break;
        case SB_PAGEDOWN: scroll_by(hwnd, page); break;
        case SB_THUMBTRACK:
        // The thumb's position is absolute while scroll_by takes a distance: dragging to 120 from
        // 50 scrolls by 70.
        case SB_THUMBPOSITION: scroll_by(hwnd, static_cast<int16_t>(LOWORD(lParam)) - state().scroll); break;
        default: break;
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(hwnd);
      HelpState& s = state();
      // Rows exist only in the index; a click in a topic just takes the focus.
      const int row = s.topic < 0 ? index_row_at(hwnd, static_cast<int16_t>(HIWORD(lParam))) : -1;
      if (row < 0) return 0;
      s.selected = row;
      InvalidateRect(hwnd, nullptr, TRUE);
      // The first press of a double click has already arrived as WM_LBUTTONDOWN and selected the
      // row; the second opens it.
      if (msg == WM_LBUTTONDBLCLK) show_topic(hwnd, row, true);
      return 0;
    }
    case WM_DESTROY: g_help = 0; return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Returns the one help window, creating it at need. A window already open keeps its place, size
// and first owner; only its caption changes.
HWND help_window(HWND owner, const std::string& title) {
  if (!find_class(kHelpClass)) {
    WNDCLASS wc{};
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive at all; without it rows could not be opened
    // by mouse.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = HelpWndProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hIcon = LoadIcon(0, IDI_QUESTION);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kHelpClass;
    register_system_class(wc);
  }
  const std::string caption = formatted(kStrHelpCaption, title);
  if (!g_help) {
    // The window sits 20 pixels from the right edge: on a 640 by 480 screen it is 520 wide at x =
    // 100, and 420 high from y = 40. Smaller screens shrink it.
    const int width = std::min(520, GetSystemMetrics(SM_CXSCREEN));
    g_help = CreateWindow(kHelpClass, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VSCROLL,
                          std::max(0, GetSystemMetrics(SM_CXSCREEN) - width - 20), 40, width,
                          std::min(440, GetSystemMetrics(SM_CYSCREEN) - 60), owner, 0, 0, nullptr);
  } else {
    SetWindowText(g_help, caption.c_str());
  }
  return g_help;
}

}  // namespace

// The file is read anew on each call except HELP_QUIT, and before any state changes, so a failed
// load leaves an open help window as it was. Commands other than HELP_KEY and HELP_CONTEXT open
// the index.
extern "C" BOOL WinHelp(HWND owner, LPCSTR help_file, UINT command, uintptr_t data) {
  if (command == HELP_QUIT) {
    if (g_help) DestroyWindow(g_help);
    return TRUE;
  }
  const std::string path = help_file ? help_file : "";
  std::optional<HelpFile> file = load_help_file(path);
  if (!file) {
    MessageBox(owner, formatted(kStrHelpMissingFile, path).c_str(), system_string(kStrHelpBoxCaption).c_str(),
               MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  HelpState& s = state();
  s.path = path;
  s.file = std::move(*file);
  // The old entries index the previous file's topics and could lie outside the new list.
  s.history.clear();
  s.selected = 0;
  int topic = -1;
  if (command == HELP_KEY || command == HELP_CONTEXT) {
    const HelpTopic* found = command == HELP_KEY ? s.file.find_key(data ? reinterpret_cast<LPCSTR>(data) : "")
                                                 : s.file.find_context(static_cast<unsigned long>(data));
    // found points into s.file.topics, so its distance from the start is the topic's index. The
    // search must therefore run on s.file after the move above.
    if (found) topic = static_cast<int>(found - s.file.topics.data());
    else if (command == HELP_KEY)
      MessageBox(owner, formatted(kStrHelpMissingKey, reinterpret_cast<LPCSTR>(data) ? reinterpret_cast<LPCSTR>(data) : "").c_str(),
                 system_string(kStrHelpBoxCaption).c_str(), MB_OK | MB_ICONINFORMATION);
  }
  const HWND hwnd = help_window(owner, s.file.title.empty() ? path : s.file.title);
  if (!hwnd) return FALSE;
  // The topic is set before the window is shown, so that the first painting already has the right
  // content and scroll range.
  show_topic(hwnd, topic, false);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  SetFocus(hwnd);
  UpdateWindow(hwnd);
  return TRUE;
}

namespace tavrin_testing {

HWND help_window_handle() { return g_help; }
// Keeps its last value after the window closes, so it tells what is on view only while
// help_window_handle is not zero.
int help_topic_shown() { return state().topic; }

}  // namespace tavrin_testing
