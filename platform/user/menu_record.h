// The menu manager's records: menus as ordered item lists behind 16-bit handles, and item lookups.
// A popup item holds its popup's handle in `id`, as the classic item record does; lookups must never loop.
#pragma once

#include <string>
#include <vector>

#include "kernel/handle_table.h"
#include "winmenu.h"

// Items the multiple-document interface puts into a frame's menu bar for a maximised document.
enum class MenuGlyph { None, SystemBox, RestoreBox };

struct MenuItem {
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP, MF_HILITE, MF_HELP, breaks
  WORD id = 0;     // the command, or the popup's menu handle
  std::string text;
  MenuGlyph glyph = MenuGlyph::None;

  HMENU popup() const { return (flags & MF_POPUP) ? id : 0; }
  bool separator() const { return (flags & MF_SEPARATOR) != 0; }
  bool choosable() const { return !(flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }
};

struct Menu {
  std::vector<MenuItem> items;
  bool system = false;  // a window's system menu: its items are reported with MF_SYSMENU
};

Menu* menu_get(HMENU menu);
HMENU menu_create(bool system);

// Where an item lives: by position in `menu`, or by command anywhere below it (popups searched depth first).
struct MenuItemRef {
  HMENU menu = 0;
  int index = -1;
  MenuItem* item = nullptr;
};
MenuItemRef menu_find(HMENU menu, UINT item, UINT flags);

// The menu bar item that opens `popup`, searched below `menu`; {0, -1} when there is none.
MenuItemRef menu_find_parent(HMENU menu, HMENU popup);

// The character after the '&' of an item's text, in upper case; 0 when there is none.
char menu_mnemonic(const std::string& text);
