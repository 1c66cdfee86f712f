// LoadMenu: builds a menu from a module's menu table (an array of MenuTemplate found with RT_MENU).
// The table's size bounds every read: a level without MF_END simply ends with the table.
#include "user/menu_record.h"
#include "winbase.h"

namespace {

constexpr int kMaxDepth = 16;

struct TableReader {
  const MenuTemplate* items;
  size_t count;
  size_t next = 0;
};

// Appends the items of one level to `menu`; false when the table is malformed beyond repair (too deep).
bool read_level(TableReader& table, HMENU menu, int depth) {
  if (depth > kMaxDepth) return false;
  while (table.next < table.count) {
    const MenuTemplate& entry = table.items[table.next++];
    const UINT flags = entry.mtOption & ~MF_END;
    if (flags & MF_POPUP) {
      const HMENU popup = CreatePopupMenu();
      if (!popup) return false;
      const bool ok = read_level(table, popup, depth + 1);
      if (!ok || !AppendMenu(menu, flags, popup, entry.mtString)) {
        DestroyMenu(popup);
        return false;
      }
    } else if (!AppendMenu(menu, flags, entry.mtID, entry.mtString)) {
      return false;
    }
    if (entry.mtOption & MF_END) return true;
  }
  return true;
}

}  // namespace

extern "C" HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  const HRSRC found = FindResource(instance, name, RT_MENU);
  if (!found) return 0;
  const HGLOBAL loaded = LoadResource(instance, found);
  const auto* items = static_cast<const MenuTemplate*>(LockResource(loaded));
  const DWORD size = SizeofResource(instance, found);
  HMENU menu = 0;
  if (items && size >= sizeof(MenuTemplate)) {
    TableReader table{items, size / sizeof(MenuTemplate)};
    menu = CreateMenu();
    if (menu && !read_level(table, menu, 0)) {
      DestroyMenu(menu);
      menu = 0;
    }
  }
  if (loaded) {
    GlobalUnlock(loaded);
    FreeResource(loaded);
  }
  return menu;
}
