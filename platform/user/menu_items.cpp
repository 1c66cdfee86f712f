// Building and querying menus: create, destroy, append, insert, modify, delete, enable, check and the queries.
// Menus can be nested by programs in any way, even into themselves; every walk is depth-limited so none loops.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "user/menu_bar.h"
#include "user/menu_record.h"

namespace {

// Every menu lives in one handle table, and popups are linked by handle, so each step down a tree
// looks the handle up again and a destroyed popup simply ends the walk. Most calls resolve a
// position or command with menu_find and then work on the item it points to. That pointer leads
// into the owning menu's vector and is valid only until items are inserted or erased there. New
// items pass through make_item, which checks them before any menu is changed.
constexpr int kMaxDepth = 16;  // deeper nesting than any program uses; stops a menu that contains itself

HandleTable<Menu>& menus() {
  static HandleTable<Menu> table;
  return table;
}

// The search goes depth first in item order, so the first of several items with the same command
// wins. A popup is searched but never matches itself. Only the low 16 bits of the command count:
// 0x10064 finds the item with id 0x0064.
MenuItemRef find_command(HMENU menu, UINT command, int depth) {
  Menu* m = menu_get(menu);
  if (!m || depth > kMaxDepth) return {};
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& item = m->items[i];
    if (item.popup()) {
      const MenuItemRef inner = find_command(item.popup(), command, depth + 1);
      if (inner.item) return inner;
    } else if (!item.separator() && item.id == static_cast<WORD>(command)) {
      return {menu, static_cast<int>(i), &item};
    }
  }
  return {};
}

MenuItemRef find_parent(HMENU menu, HMENU popup, int depth) {
  Menu* m = menu_get(menu);
  if (!m || depth > kMaxDepth) return {};
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& item = m->items[i];
    if (!item.popup()) continue;
    if (item.popup() == popup) return {menu, static_cast<int>(i), &item};
    const MenuItemRef inner = find_parent(item.popup(), popup, depth + 1);
    if (inner.item) return inner;
  }
  return {};
}

void destroy_tree(HMENU menu, int depth) {
  Menu* m = menu_get(menu);
  if (!m || depth > kMaxDepth) return;
  // The items are taken out and the handle is erased before descending, so a menu that contains
  // itself is no longer found on the second visit.
  const std::vector<MenuItem> items = std::move(m->items);
  menus().erase(menu);
  for (const MenuItem& item : items)
    if (item.popup()) destroy_tree(item.popup(), depth + 1);
}

// The item a program describes with flags, id and text.
bool make_item(UINT flags, UINT id, LPCSTR text, MenuItem& item) {
  // The mask drops bits that only say how to find the item, such as MF_BYPOSITION, since callers
  // pass both kinds in one word.
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_MENUBARBREAK |
                        MF_MENUBREAK | MF_HELP | MF_HILITE);
  item.id = static_cast<WORD>(id);
  // This test needs the flags and id set above. A popup whose handle names no menu makes the whole
  // call fail.
  if (item.popup() && !menu_get(item.popup())) return false;
  if (!item.separator()) item.text = text ? text : "";
  if (item.separator()) item.flags &= ~(MF_POPUP | MF_CHECKED);
  return true;
}

int insert_at(HMENU menu, int index, UINT flags, UINT id, LPCSTR text) {
  Menu* m = menu_get(menu);
  MenuItem item;
  if (!m || !make_item(flags, id, text, item)) return FALSE;
  index = std::clamp(index, 0, static_cast<int>(m->items.size()));
  m->items.insert(m->items.begin() + index, std::move(item));
  return TRUE;
}

BOOL take_out(HMENU menu, UINT position, UINT flags, bool destroy_popup) {
  const MenuItemRef ref = menu_find(menu, position, flags);
  if (!ref.item) return FALSE;
  // The popup handle is read first because erasing the item invalidates ref.item.
  const HMENU popup = ref.item->popup();
  // The owner may be a submenu of the menu passed in, as a search by command descends into popups.
  Menu* owner = menu_get(ref.menu);
  owner->items.erase(owner->items.begin() + ref.index);
  if (destroy_popup && popup) DestroyMenu(popup);
  return TRUE;
}

}  // namespace

Menu* menu_get(HMENU menu) { return menus().find(menu); }

HMENU menu_create(bool system) {
  Menu m;
  m.system = system;
  return menus().insert(std::move(m));
}

// A position refers to this menu alone, while a command is also looked for in its submenus. With
// three items, position 3 gives an empty reference.
MenuItemRef menu_find(HMENU menu, UINT item, UINT flags) {
  if (flags & MF_BYPOSITION) {
    Menu* m = menu_get(menu);
    if (!m || item >= m->items.size()) return {};
    return {menu, static_cast<int>(item), &m->items[item]};
  }
  return find_command(menu, item, 0);
}

MenuItemRef menu_find_parent(HMENU menu, HMENU popup) { return find_parent(menu, popup, 0); }

// "Save &As" gives 'A', and "R&&D &x" gives 'X' because a doubled marker is a literal one and both
// are skipped. A marker at the very end is ignored, and 0 means no mnemonic.
char menu_mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

extern "C" {

HMENU CreateMenu(void) { return menu_create(false); }
HMENU CreatePopupMenu(void) { return menu_create(false); }

BOOL DestroyMenu(HMENU menu) {
  if (!menu_get(menu)) return FALSE;
  // Windows let go of the menu before its handle leaves the table, so none keeps a dead handle as
  // its bar. Popups below it are destroyed with it.
  menu_forget(menu);
  destroy_tree(menu, 0);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return menu_get(menu) != nullptr; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text) {
  const Menu* m = menu_get(menu);
  return m ? insert_at(menu, static_cast<int>(m->items.size()), flags, id, text) : FALSE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
  const Menu* m = menu_get(menu);
  if (!m) return FALSE;
  // Position -1, or one past the end, appends; by command the new item goes before the one with that command.
  if ((flags & MF_BYPOSITION) && (position == 0xFFFF || position == static_cast<UINT>(-1) || position >= m->items.size()))
    return insert_at(menu, static_cast<int>(m->items.size()), flags, id, text);
  const MenuItemRef ref = menu_find(menu, position, flags);
  if (!ref.item) return FALSE;
  // A command found in a submenu puts the new item into that submenu, hence ref.menu and not menu.
  return insert_at(ref.menu, ref.index, flags, id, text);
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
  const MenuItemRef ref = menu_find(menu, position, flags);
  MenuItem item;
  if (!ref.item || !make_item(flags, id, text, item)) return FALSE;
  const HMENU old_popup = ref.item->popup();
  // The glyph is carried over because mdi_unmerge_boxes recognises its boxes by it; without it a
  // modified box would stay in the bar.
  item.glyph = ref.item->glyph;
  *ref.item = std::move(item);
  // A popup replaced by something else is destroyed, as the classic ModifyMenu does.
  if (old_popup && old_popup != ref.item->popup()) DestroyMenu(old_popup);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return take_out(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return take_out(menu, position, flags, false); }

BOOL ChangeMenu(HMENU menu, UINT command, LPCSTR text, UINT id, UINT flags) {
  // The action bits are separated from the item's flags. No action bit, or several together, match
  // none of the tests and end in an insertion.
  const UINT kind = flags & (MF_APPEND | MF_DELETE | MF_CHANGE | MF_REMOVE);
  const UINT item_flags = flags & ~(MF_APPEND | MF_DELETE | MF_CHANGE | MF_REMOVE);
  if (kind == MF_APPEND) return AppendMenu(menu, item_flags, id, text);
  if (kind == MF_DELETE) return DeleteMenu(menu, command, item_flags);
  if (kind == MF_REMOVE) return RemoveMenu(menu, command, item_flags);
  if (kind == MF_CHANGE) return ModifyMenu(menu, command, item_flags, id, text);
  return InsertMenu(menu, command, item_flags, id, text);
}

int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  const MenuItemRef ref = menu_find(menu, item, flags);
  if (!ref.item) return -1;
  const int previous = static_cast<int>(ref.item->flags & (MF_GRAYED | MF_DISABLED));
  // Both bits are replaced together, so flags without either enable the item. Only the record
  // changes; a visible bar shows it after DrawMenuBar.
  ref.item->flags = (ref.item->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

int CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  const MenuItemRef ref = menu_find(menu, item, flags);
  if (!ref.item) return -1;
  const int previous = static_cast<int>(ref.item->flags & MF_CHECKED);
  ref.item->flags = (ref.item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags) {
  const MenuItemRef ref = menu_find(menu, item, flags);
  if (!ref.item) return FALSE;
  ref.item->flags = (ref.item->flags & ~MF_HILITE) | (flags & MF_HILITE);
  // Only an item directly in the bar causes a redraw; if menu is a popup, the window is left
  // alone.
  if (GetMenu(hwnd) == menu) DrawMenuBar(hwnd);
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
  const MenuItemRef ref = menu_find(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return (position >= 0 && ref.item) ? ref.item->popup() : 0;
}

int GetMenuItemCount(HMENU menu) {
  const Menu* m = menu_get(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  const MenuItemRef ref = menu_find(menu, static_cast<UINT>(position), MF_BYPOSITION);
  // A popup has no command and gives -1, the same as a bad position, whereas a separator gives 0.
  if (position < 0 || !ref.item || ref.item->popup()) return static_cast<UINT>(-1);
  return ref.item->separator() ? 0 : ref.item->id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  const MenuItemRef ref = menu_find(menu, item, flags);
  if (!ref.item) return 0;
  const std::string& text = ref.item->text;
  // Without a usable buffer the result is the full text length, to which a caller adds one for the
  // terminator.
  if (!buffer || size <= 0) return static_cast<int>(text.size());
  // With size 5, "Options" is cut to "Opti" and the result is 4.
  const int n = std::min(size - 1, static_cast<int>(text.size()));
  std::memcpy(buffer, text.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const MenuItemRef ref = menu_find(menu, item, flags);
  if (!ref.item) return static_cast<UINT>(-1);
  // For a popup the high byte carries its item count, capped at 255 to fit: three items add
  // 0x0300. The state is therefore limited to the low byte to keep other flags out of the count.
  const UINT state = ref.item->flags & 0xFF & ~MF_POPUP;
  if (const Menu* popup = menu_get(ref.item->popup()))
    return MF_POPUP | state | (static_cast<UINT>(std::min<size_t>(popup->items.size(), 255)) << 8);
  return ref.item->flags & ~MF_HELP;
}

}  // extern "C"
