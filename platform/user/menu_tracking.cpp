// The menu loop: the bar (with the system box left of it) and a stack of open popups, driven by mouse and keys.
// It reports as the classic loop does — WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT on every selection and with
// flags 0xFFFF and menu 0 when it closes — then posts WM_COMMAND (WM_SYSCOMMAND for the system menu).
#include "user/menu_tracking.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "backends/backend.h"
#include "backends/input_wait.h"
#include "user/menu_bar.h"
#include "user/menu_popup.h"
#include "user/menu_record.h"
#include "user/menu_system.h"
#include "user/message_queue.h"
#include "user/nonclient.h"
#include "user/window_record.h"

namespace {

// Runs a modal message loop for one owner window. track_menu fills a Tracker on its stack,
// captures the mouse, opens the starting entry and pumps messages until a handler sets done, the
// owner dies or the capture is lost; end_loop then removes the popups and delivers the result. Key
// and mouse handlers move the selection through select_entry for the bar and select_item for
// popups, which keep highlight, open windows and WM_MENUSELECT reports in step. Messages sent to
// the owner run its code, so handles are checked again after those sent before a menu opens.
constexpr int kSystemEntry = -2;  // the system box, before the first item of the bar
constexpr int kNoEntry = -1;

// One open popup. Level 0 hangs from the selected bar entry or the system box, and each further
// level from the selected item of the level before it.
struct Level {
  HMENU menu = 0;
  HWND window = 0;
  int selected = -1;
};

struct Tracker {
  HWND owner = 0;
  HMENU bar = 0;
  HMENU system = 0;
  int entry = kNoEntry;
  // Inverting twice restores the pixels, so the current state has to be remembered to know whether
  // another inversion is due.
  bool system_box_inverted = false;
  std::vector<Level> popups;
  bool done = false;
  // True while Alt was the last key pressed inside the loop; releasing it then closes the menu.
  bool alt_alone = false;
  // What the loop delivers when it ends.
  UINT result_message = 0;
  WPARAM result_id = 0;
  LPARAM result_lparam = 0;
  // The click that opened the loop: a second one on the same box is a double click for the owner.
  int start_hit = 0;
  int start_entry = kNoEntry;
  POINT start_point{};
  DWORD start_time = 0;
  bool double_click = false;
};

// Set while a loop runs, so that a menu command arriving from a nested message cannot start a
// second one.
Tracker* g_tracking = nullptr;
// The counterpart of Tracker::alt_alone for the time when no menu is open; it lets the release of
// Alt open one.
bool g_alt_alone = false;

// Gives null for an unknown menu or an index out of range, so callers may pass -1 or kSystemEntry
// unchecked. The pointer leads into the menu's own vector and can become invalid when items are
// added or removed.
const MenuItem* item_of(HMENU menu, int index) {
  const Menu* m = menu_get(menu);
  return (m && index >= 0 && index < static_cast<int>(m->items.size())) ? &m->items[index] : nullptr;
}

int item_count(HMENU menu) {
  const Menu* m = menu_get(menu);
  return m ? static_cast<int>(m->items.size()) : 0;
}

// Lists the stops of the Left and Right keys in order. With a system menu and a bar of three items
// whose second is a separator, the result is {-2, 0, 2}.
std::vector<int> entries(const Tracker& t) {
  std::vector<int> list;
  if (t.system) list.push_back(kSystemEntry);
  for (int i = 0; i < item_count(t.bar); ++i)
    if (!item_of(t.bar, i)->separator()) list.push_back(i);
  return list;
}

HMENU entry_popup(const Tracker& t, int entry) {
  if (entry == kSystemEntry) return t.system;
  const MenuItem* item = item_of(t.bar, entry);
  return item ? item->popup() : 0;
}

IRect system_box_screen_rect(HWND hwnd) {
  const Window* w = window_get(hwnd);
  if (!w) return {};
  const IRect wr = screen_window_rect(*w);
  // A minimised window has no separate box; its whole icon rectangle acts as one.
  if (w->style & WS_MINIMIZE) return wr;
  return frame_layout(*w).system_box.offset(wr.left, wr.top);
}

IRect entry_screen_rect(const Tracker& t, int entry) {
  return entry == kSystemEntry ? system_box_screen_rect(t.owner) : menu_bar_item_screen_rect(t.owner, entry);
}

void invert_system_box(Tracker& t) {
  const Window* w = window_get(t.owner);
  if (!w || (w->style & WS_MINIMIZE) || !visible_chain(*w)) return;
  const IRect box = frame_layout(*w).system_box;
  if (box.empty()) return;
  // The box lies outside the client area, so this needs the window DC, whose origin is the
  // window's corner; the box rectangle is used without an offset to the screen.
  const HDC hdc = GetWindowDC(t.owner);
  PatBlt(hdc, box.left, box.top, box.width() - 1, box.height() - 1, DSTINVERT);
  ReleaseDC(t.owner, hdc);
  t.system_box_inverted = !t.system_box_inverted;
}

// The system box is inverted on the screen, and only when its state differs. A bar item carries
// its highlight in its own flags, so it must be cleared there before the entry changes.
void highlight_entry(Tracker& t, bool on) {
  if (t.entry == kSystemEntry) {
    if (t.system_box_inverted != on) invert_system_box(t);
    return;
  }
  const MenuItemRef ref = menu_find(t.bar, static_cast<UINT>(t.entry), MF_BYPOSITION);
  if (!ref.item) return;
  ref.item->flags = on ? (ref.item->flags | MF_HILITE) : (ref.item->flags & ~MF_HILITE);
  redraw_menu_bar(t.owner);
}

UINT report_flags(HMENU menu, const MenuItem& item, bool mouse) {
  const Menu* m = menu_get(menu);
  // Only these state bits are passed on. A grayed item picked with the mouse in a system menu is
  // reported as MF_GRAYED, MF_HILITE, MF_MOUSESELECT and MF_SYSMENU together.
  UINT flags = (item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_HELP)) | MF_HILITE;
  if (mouse) flags |= MF_MOUSESELECT;
  if (m && m->system) flags |= MF_SYSMENU;
  return flags;
}

void report_item(const Tracker& t, HMENU menu, const MenuItem& item, bool mouse) {
  const WPARAM id = item.popup() ? item.popup() : item.id;
  SendMessage(t.owner, WM_MENUSELECT, id, MAKELPARAM(report_flags(menu, item, mouse), menu));
}

void report_entry(const Tracker& t, bool mouse) {
  if (t.entry == kSystemEntry) {
    const UINT flags = MF_POPUP | MF_SYSMENU | MF_HILITE | (mouse ? MF_MOUSESELECT : 0);
    SendMessage(t.owner, WM_MENUSELECT, t.system, MAKELPARAM(flags, t.system));
  } else if (const MenuItem* item = item_of(t.bar, t.entry)) {
    report_item(t, t.bar, *item, mouse);
  }
}

// Closes from the innermost popup outwards until `keep` levels remain. Each level leaves the stack
// before its window is destroyed, so messages sent by the destruction do not find a dying window
// there.
void close_popups(Tracker& t, size_t keep) {
  while (t.popups.size() > keep) {
    const HWND window = t.popups.back().window;
    t.popups.pop_back();
    DestroyWindow(window);
  }
}

// Opens `popup` beside or below the anchor rectangle (screen coordinates) as the next level.
void open_popup(Tracker& t, HMENU popup, int index_in_parent, const IRect& anchor, bool below) {
  const Menu* m = menu_get(popup);
  if (!m) return;
  const bool system = m->system;
  // The standard graying comes before WM_INITMENUPOPUP, so that changes the owner makes in its
  // handler are not overwritten.
  if (system) refresh_system_menu(system_menu_window(popup), popup);
  SendMessage(t.owner, WM_INITMENUPOPUP, popup, MAKELPARAM(index_in_parent, system ? 1 : 0));
  // The owner's handler may have destroyed the window or the menu.
  if (!IsWindow(t.owner) || !menu_get(popup)) return;
  // A submenu overlaps its parent by two pixels.
  const int x = below ? anchor.left : anchor.right - 2;
  const int y = below ? anchor.bottom : anchor.top;
  const HWND window = popup_window_create(t.owner, popup, x, y);
  // The level is added only when the window exists, so callers compare the size of the stack to
  // learn whether the popup opened.
  if (window) t.popups.push_back({popup, window, -1});
}

void open_entry_popup(Tracker& t) {
  const HMENU popup = entry_popup(t, t.entry);
  const MenuItem* item = item_of(t.bar, t.entry);
  // The system box has no item in the bar, so only real bar items are tested for being grayed or
  // disabled.
  if (!popup || (item && !item->choosable())) return;
  open_popup(t, popup, t.entry == kSystemEntry ? 0 : t.entry, entry_screen_rect(t, t.entry), true);
}

void select_entry(Tracker& t, int entry, bool open, bool mouse) {
  // Popups of the old entry close before the highlight moves. Selecting the current entry again
  // sends no second report, but can still open its popup when none is open.
  if (entry != t.entry) {
    close_popups(t, 0);
    highlight_entry(t, false);
    t.entry = entry;
    highlight_entry(t, true);
    report_entry(t, mouse);
  }
  if (open && t.popups.empty()) open_entry_popup(t);
}

void select_item(Tracker& t, size_t level, int index, bool mouse) {
  if (level >= t.popups.size()) return;
  const MenuItem* item = item_of(t.popups[level].menu, index);
  // A separator counts as no selection, so moving onto one clears the highlight and reports
  // nothing.
  if (item && item->separator()) index = -1, item = nullptr;
  if (t.popups[level].selected == index) return;
  // Deeper popups belong to the item that was selected before, so they go, while this level stays.
  close_popups(t, level + 1);
  Level& l = t.popups[level];
  l.selected = index;
  popup_window_select(l.window, index);
  if (item) report_item(t, l.menu, *item, mouse);
}

void open_submenu(Tracker& t, size_t level) {
  // Only the innermost level may open a submenu. Mouse moves over an item whose submenu is already
  // open therefore do not open it again.
  if (level + 1 != t.popups.size()) return;
  const Level& l = t.popups[level];
  const MenuItem* item = item_of(l.menu, l.selected);
  if (!item || !item->popup() || !item->choosable()) return;
  const Window* w = window_get(l.window);
  if (!w) return;
  const PopupLayout layout = popup_layout(l.menu);
  const IRect client = screen_client_rect(*w);
  // The layout is in client coordinates; the offset turns the row into a screen rectangle. The
  // anchor below stretches to the window's outer right edge, so that the submenu starts beside the
  // frame.
  const IRect anchor = layout.items[l.selected].offset(client.left, client.top);
  open_popup(t, item->popup(), l.selected, {client.left, anchor.top, screen_window_rect(*w).right, anchor.bottom}, false);
}

// Moves the selection of a popup by one item, skipping separators and wrapping around.
void step_item(Tracker& t, size_t level, int direction) {
  const Level& l = t.popups[level];
  const int n = item_count(l.menu);
  int index = l.selected;
  // At most n steps, so a menu made up of separators alone ends the search with the selection
  // unchanged.
  for (int tries = 0; tries < n; ++tries) {
    // With five items, 4 steps down to 0 and 0 steps up to 4. With no selection, down starts at 0
    // and up at 4.
    index = index < 0 ? (direction > 0 ? 0 : n - 1) : (index + direction + n) % n;
    if (!item_of(l.menu, index)->separator()) {
      select_item(t, level, index, false);
      return;
    }
  }
}

void step_entry(Tracker& t, int direction) {
  const std::vector<int> list = entries(t);
  if (list.empty()) return;
  size_t at = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == t.entry) at = i;
  // Read before select_entry, which closes the popups of the old entry. An open menu stays open on
  // the neighbouring entry, a closed one stays closed.
  const bool was_open = !t.popups.empty();
  // Adding the size first keeps a step to the left from going below zero: at 0 of 3 entries, (0 +
  // 3 - 1) % 3 = 2.
  const int next = list[(at + list.size() + direction) % list.size()];
  select_entry(t, next, was_open, false);
  if (was_open && !t.popups.empty()) step_item(t, 0, 1);
}

// Only records the result. end_loop posts it once the popups and the highlight are gone.
void finish(Tracker& t, UINT message, WPARAM id, LPARAM lParam) {
  t.result_message = message;
  t.result_id = id;
  t.result_lparam = lParam;
  t.done = true;
}

// Chooses a command item: grayed and disabled items are never chosen.
bool choose(Tracker& t, HMENU menu, const MenuItem& item, LPARAM point) {
  if (!item.choosable() || item.popup()) return false;
  // A system command carries the mouse position, or 0 when chosen with the keyboard.
  if (menu == t.system) finish(t, WM_SYSCOMMAND, item.id, point);
  else finish(t, WM_COMMAND, item.id, 0);
  return true;
}

// Enter, or a mnemonic, on the item at `index` of the innermost level.
void activate_item(Tracker& t, int index) {
  if (t.popups.empty()) {
    const MenuItem* item = item_of(t.bar, index);
    select_entry(t, index, true, false);
    // A popup opened from the keyboard starts with its first item that is not a separator
    // selected. An entry without a popup is a command in the bar and is chosen directly.
    if (!t.popups.empty()) step_item(t, 0, 1);
    else if (item && !item->popup()) choose(t, t.bar, *item, 0);
    return;
  }
  const size_t level = t.popups.size() - 1;
  select_item(t, level, index, false);
  const Level& l = t.popups[level];
  const MenuItem* item = item_of(l.menu, index);
  if (!item) return;
  if (item->popup()) {
    open_submenu(t, level);
    if (t.popups.size() > level + 1) step_item(t, level + 1, 1);
  } else {
    // The result is ignored, so a grayed item leaves the menu open here, whereas releasing the
    // mouse on one closes it.
    choose(t, l.menu, *item, 0);
  }
}

int find_mnemonic(HMENU menu, char c, int after) {
  const int n = item_count(menu);
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int k = 1; k <= n; ++k) {
    // The search starts after the current item and reaches that item last, so pressing the same
    // letter again cycles through items sharing it. With n = 4 and after = 1 the order is 2, 3, 0,
    // 1; with no current item it is 0, 1, 2, 3.
    const int i = ((after < 0 ? -1 : after) + k) % n;
    const MenuItem* item = item_of(menu, i);
    if (item->glyph == MenuGlyph::SystemBox ? wanted == '-' : (!item->separator() && menu_mnemonic(item->text) == wanted))
      return i;
  }
  return -1;
}

void on_char(Tracker& t, char c) {
  // Space opens the system menu only from the bar; inside a popup it is looked up as a mnemonic
  // like other characters.
  if (c == ' ' && t.popups.empty() && t.system) {
    select_entry(t, kSystemEntry, true, false);
    if (!t.popups.empty()) step_item(t, 0, 1);
    return;
  }
  const HMENU menu = t.popups.empty() ? t.bar : t.popups.back().menu;
  const int current = t.popups.empty() ? t.entry : t.popups.back().selected;
  const int found = find_mnemonic(menu, c, current);
  if (found < 0) {
    MessageBeep(0);
    return;
  }
  activate_item(t, found);
}

void on_key_down(Tracker& t, int vk) {
  t.alt_alone = vk == VK_MENU;
  switch (vk) {
    case VK_F10: t.done = true; break;
    case VK_ESCAPE:
      // Escape goes back one step: it closes a submenu, then the first popup while its bar entry
      // stays selected and is reported again. Without a bar there is nothing to go back to, so the
      // loop ends.
      if (t.popups.size() > 1) close_popups(t, t.popups.size() - 1);
      else if (!t.popups.empty() && t.bar) close_popups(t, 0), report_entry(t, false);
      else t.done = true;
      break;
    case VK_LEFT:
      if (t.popups.size() > 1) close_popups(t, t.popups.size() - 1);
      else step_entry(t, -1);
      break;
    // Opens the submenu of the selected item if it has one that may be opened; otherwise moves on
    // to the next entry of the bar.
    case VK_RIGHT: {
      if (!t.popups.empty()) {
        const size_t level = t.popups.size() - 1;
        const MenuItem* item = item_of(t.popups[level].menu, t.popups[level].selected);
        if (item && item->popup() && item->choosable()) {
          open_submenu(t, level);
          if (t.popups.size() > level + 1) step_item(t, level + 1, 1);
          break;
        }
      }
      step_entry(t, 1);
      break;
    }
    case VK_UP:
    case VK_DOWN:
      if (t.popups.empty()) {
        open_entry_popup(t);
        if (!t.popups.empty()) step_item(t, 0, vk == VK_DOWN ? 1 : -1);
      } else {
        step_item(t, t.popups.size() - 1, vk == VK_DOWN ? 1 : -1);
      }
      break;
    case VK_RETURN:
      if (t.popups.empty()) activate_item(t, t.entry);
      else if (t.popups.back().selected >= 0) activate_item(t, t.popups.back().selected);
      break;
    default: break;
  }
}

// Where a screen point lies: a popup item (level, index), an entry of the bar, or nowhere.
struct Place {
  int level = -1;  // popup level, or -1
  int index = -1;  // item of that popup
  int entry = kNoEntry;
  bool on_popup() const { return level >= 0; }
};

Place place_at(const Tracker& t, POINT p) {
  Place place;
  // Searched from the innermost level outwards, because later popups overlap earlier ones. A point
  // on a popup's border still counts as on the popup, with index -1, and does not fall through to
  // the bar.
  for (int level = static_cast<int>(t.popups.size()) - 1; level >= 0; --level) {
    const Window* w = window_get(t.popups[level].window);
    if (w && screen_window_rect(*w).contains(p.x, p.y)) {
      place.level = level;
      place.index = popup_item_at(t.popups[level].window, p.x, p.y);
      return place;
    }
  }
  if (t.bar) place.entry = menu_bar_item_at(t.owner, p.x, p.y);
  if (place.entry == kNoEntry && t.system && system_box_screen_rect(t.owner).contains(p.x, p.y)) place.entry = kSystemEntry;
  return place;
}

bool is_second_click(const Tracker& t, const MSG& msg, const Place& place) {
  // start_hit is set only when the loop was opened on a system box, so ordinary bar items do not
  // take part. The time difference is unsigned and stays right when the tick counter wraps.
  return t.start_hit && place.entry == t.start_entry && msg.time - t.start_time <= GetDoubleClickTime() &&
         std::abs(msg.pt.x - t.start_point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
         std::abs(msg.pt.y - t.start_point.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
}

void on_mouse(Tracker& t, const MSG& msg) {
  const bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDOWN;
  const bool up = msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP;
  const bool pressed = GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
  const Place place = place_at(t, msg.pt);
  const LPARAM point = MAKELPARAM(msg.pt.x, msg.pt.y);
  if (down && is_second_click(t, msg, place)) {
    t.double_click = true;
    t.done = true;
    return;
  }
  if (place.on_popup()) {
    const size_t level = static_cast<size_t>(place.level);
    // Presses and moves alike select the item and open its submenu. A release is what chooses, so
    // a press on the bar can be dragged to a command.
    if (!up) {
      select_item(t, level, place.index, true);
      open_submenu(t, level);
      return;
    }
    const MenuItem* item = item_of(t.popups[level].menu, place.index);
    if (item && !item->popup() && !item->separator() && !choose(t, t.popups[level].menu, *item, point))
      t.done = true;  // releasing on a grayed item closes the menu without a command
    return;
  }
  if (place.entry != kNoEntry) {
    if (down && place.entry == t.entry && !t.popups.empty()) {
      t.done = true;  // a click on the open entry closes the menu
    } else if (down || (msg.message == WM_MOUSEMOVE && place.entry != t.entry && (pressed || !t.popups.empty()))) {
      select_entry(t, place.entry, true, true);
    } else if (up && place.entry == t.entry && !entry_popup(t, t.entry)) {
      // The selected bar item has no popup, so releasing on it chooses it as a command; a grayed
      // one just closes the menu.
      const MenuItem* item = item_of(t.bar, t.entry);
      if (!item || !choose(t, t.bar, *item, point)) t.done = true;
    }
    return;
  }
  // A press outside the menu closes it, while a release there leaves it open.
  if (down) t.done = true;
}

void run_loop(Tracker& t) {
  bool idle_reported = false;
  MSG msg;
  while (!t.done && IsWindow(t.owner)) {
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      // WM_ENTERIDLE is sent once for each idle stretch. The queue is then read again before
      // waiting, because the owner's handler may have posted something.
      if (!idle_reported) {
        idle_reported = true;
        const HWND shown = t.popups.empty() ? t.owner : t.popups.back().window;
        SendMessage(t.owner, WM_ENTERIDLE, MSGF_MENU, shown);
        continue;
      }
      // Headless with nothing more injected, no key or click could ever end the menu: it closes instead.
      if (!input_can_come() || !wait_for_input(timer_wait_ms())) break;
      continue;
    }
    idle_reported = false;
    if (msg.message == WM_QUIT) {
      // The loop has taken WM_QUIT off the queue, so it is posted again for the application's own
      // message loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Client and non-client mouse messages are handled alike, since on_mouse works from msg.pt in
    // screen coordinates.
    if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
        (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK)) {
      on_mouse(t, msg);
    } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      // Produces the character message that on_char later matches against the mnemonics.
      TranslateMessage(&msg);
      on_key_down(t, static_cast<int>(msg.wParam));
    } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
      if (msg.wParam == VK_MENU && t.alt_alone) t.done = true;
    } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
      on_char(t, static_cast<char>(msg.wParam));
    } else {
      // Timers, paints and other messages still reach their windows while the menu is open.
      DispatchMessage(&msg);
    }
    // Something else took or released the capture, so the menu can no longer see the mouse and
    // closes.
    if (GetCapture() != t.owner) break;
  }
}

void end_loop(Tracker& t) {
  // Runs even when the owner is gone, so popups and capture are cleaned up first; only the
  // messages below need a living owner.
  close_popups(t, 0);
  highlight_entry(t, false);
  if (GetCapture() == t.owner) ReleaseCapture();
  if (!IsWindow(t.owner)) return;
  SendMessage(t.owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
  // Posted rather than sent, so the command is handled after the loop has unwound and another menu
  // may be tracked.
  if (t.result_message) PostMessage(t.owner, t.result_message, t.result_id, t.result_lparam);
  if (t.double_click)
    SendMessage(t.owner, WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(t.start_hit), MAKELPARAM(t.start_point.x, t.start_point.y));
}

// The entry a loop opened by the mouse starts on, and the hit code a double click there reports.
bool mouse_start(Tracker& t, POINT p, int& entry) {
  const Window* w = window_get(t.owner);
  entry = t.bar ? menu_bar_item_at(t.owner, p.x, p.y) : kNoEntry;
  if (entry != kNoEntry) {
    const MenuItem* item = item_of(t.bar, entry);
    // Other bar items leave start_hit at 0, which turns the double-click test off for them.
    if (item && item->glyph == MenuGlyph::SystemBox) t.start_hit = HTMENU;
  } else if (t.system && system_box_screen_rect(t.owner).contains(p.x, p.y)) {
    entry = kSystemEntry;
    t.start_hit = (w->style & WS_MINIMIZE) ? HTCAPTION : HTSYSMENU;
  } else {
    return false;
  }
  t.start_entry = entry;
  t.start_point = p;
  t.start_time = static_cast<DWORD>(GetMessageTime());
  return true;
}

}  // namespace

void track_menu(HWND owner, UINT command, LPARAM lParam) {
  const Window* w = window_get(owner);
  // Refuses a second loop while one runs, and a disabled owner.
  if (g_tracking || !w || (w->style & WS_DISABLED)) return;
  Tracker t;
  t.owner = owner;
  if (!(w->style & (WS_CHILD | WS_MINIMIZE)) && item_count(GetMenu(owner)) > 0) t.bar = GetMenu(owner);
  // WS_CAPTION consists of two bits, so both must be compared; a plain test would also accept a
  // window that has just a border.
  if (((w->style & WS_CAPTION) == WS_CAPTION || (w->style & WS_MINIMIZE))) t.system = window_system_menu(owner);
  if (!t.bar && !t.system) return;

  // The low four bits of a system command are not part of its code: 0xF093 & 0xFFF0 gives 0xF090,
  // SC_MOUSEMENU.
  const bool mouse = (command & 0xFFF0) == SC_MOUSEMENU;
  const char key = static_cast<char>(lParam & 0xFF);
  int entry = kNoEntry;
  bool open = true, first_item = !mouse;
  if (mouse) {
    // The signed casts keep positions left of or above the screen's origin: 0xFFFE becomes -2.
    if (!mouse_start(t, POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))}, entry)) return;
  } else if (key == 0) {
    const std::vector<int> list = entries(t);
    // The system box comes first in the list, so finding it last as well means it is the only
    // entry. Otherwise the first item of the bar is taken, and it is highlighted without opening
    // its popup.
    entry = list.back() == kSystemEntry ? kSystemEntry : list[t.system ? 1 : 0];
    open = first_item = false;
  } else if ((key == ' ' || (key == '-' && (w->style & WS_CHILD))) && t.system) {
    entry = kSystemEntry;
  } else if ((entry = find_mnemonic(t.bar, key, -1)) < 0) {
    MessageBeep(0);
    return;
  }

  g_tracking = &t;
  SetCapture(owner);
  // Sent before anything is selected or opened, so that the owner can still adjust its menu.
  SendMessage(owner, WM_INITMENU, entry == kSystemEntry || !t.bar ? t.system : t.bar, 0);
  if (IsWindow(owner)) {
    if (!mouse && key != 0) {
      activate_item(t, entry);
    } else {
      select_entry(t, entry, open, mouse);
      if (first_item && !t.popups.empty()) step_item(t, 0, 1);
    }
    // A mnemonic of a command in the bar has already set done, so no messages are pumped for it.
    if (!t.done) run_loop(t);
  }
  end_loop(t);
  g_tracking = nullptr;
}

void menu_forget_alt_alone() { g_alt_alone = false; }

// True means the message is finished with and `result` holds its answer; false leaves it to the
// caller, even when the Alt state was updated here.
bool menu_default_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  const Window* w = window_get(hwnd);
  if (!w) return false;
  switch (msg) {
    // Bit 30 of lParam says the key was already down, so the auto-repeat of a held Alt does not
    // set the flag again.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Alt opens the menu when it is released with no other key pressed meanwhile.
      if (wParam != VK_MENU) g_alt_alone = false;
      else if (!(lParam & (1L << 30))) g_alt_alone = true;
      return false;
    case WM_SYSKEYUP:
      // Both keys send SC_KEYMENU with character 0, which selects the first bar entry without
      // opening it.
      if ((wParam == VK_MENU && g_alt_alone) || wParam == VK_F10) {
        g_alt_alone = false;
        if (const HWND top = top_level_of(hwnd)) SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
      }
      return false;
    case WM_SYSCHAR: {
      g_alt_alone = false;
      if (wParam == VK_RETURN && (w->style & WS_MINIMIZE)) {
        PostMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        return true;
      }
      // Bit 29 says that Alt was held; a system character without it is swallowed.
      if (!(lParam & (1L << 29))) return true;
      // Alt+'-' opens a document's own system menu; everything else goes to the top-level window.
      const bool own = wParam == '-' && (w->style & WS_CHILD) && (w->style & WS_SYSMENU);
      const HWND target = own ? hwnd : top_level_of(hwnd);
      // The character travels in lParam and becomes the key that track_menu looks up as a
      // mnemonic.
      if (target) SendMessage(target, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return true;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_MOUSEMENU) {
        track_menu(hwnd, static_cast<UINT>(wParam), lParam);
        return true;
      }
      return false;
    default: return false;
  }
}
