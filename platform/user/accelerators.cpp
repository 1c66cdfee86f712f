// Accelerator tables (LoadAccelerators) and TranslateAccelerator. A key whose command is a grayed or disabled
// item of the window's menu is swallowed without a command, as the classic system does.
#include <vector>

#include "kernel/handle_table.h"
#include "user/menu_record.h"
#include "user/menu_system.h"
#include "user/menu_tracking.h"
#include "winbase.h"

namespace {

using AcceleratorTable = std::vector<AccelTableEntry>;

HandleTable<AcceleratorTable>& tables() {
  static HandleTable<AcceleratorTable> t;
  return t;
}

bool key_down(int vk) { return GetKeyState(vk) < 0; }

bool matches(const AccelTableEntry& e, const MSG& msg) {
  const bool alt = (msg.lParam & (1L << 29)) != 0;
  if (e.fFlags & FVIRTKEY) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if ((msg.wParam & 0xFF) != (e.wEvent & 0xFF)) return false;
    return key_down(VK_SHIFT) == ((e.fFlags & FSHIFT) != 0) && key_down(VK_CONTROL) == ((e.fFlags & FCONTROL) != 0) &&
           alt == ((e.fFlags & FALT) != 0);
  }
  if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
  return (msg.wParam & 0xFF) == (e.wEvent & 0xFF) && alt == ((e.fFlags & FALT) != 0);
}

// Sends the menu messages a menu choice would send, then tells whether the command's item may be chosen.
bool command_allowed(HWND hwnd, WORD command, bool& system) {
  system = false;
  const HMENU bar = GetMenu(hwnd);
  const HMENU sys = window_system_menu(hwnd);
  MenuItemRef ref;
  if (sys && (ref = menu_find(sys, command, MF_BYCOMMAND)).item) {
    system = true;
    SendMessage(hwnd, WM_INITMENU, sys, 0);
  } else if (bar && (ref = menu_find(bar, command, MF_BYCOMMAND)).item) {
    SendMessage(hwnd, WM_INITMENU, bar, 0);
    const MenuItemRef parent = menu_find_parent(bar, ref.menu);
    if (parent.item) SendMessage(hwnd, WM_INITMENUPOPUP, ref.menu, MAKELPARAM(parent.index, 0));
  } else {
    return true;  // a key without a menu item always sends its command
  }
  // The item may have gone or changed while the program prepared its menus.
  ref = menu_find(system ? sys : bar, command, MF_BYCOMMAND);
  return !ref.item || ref.item->choosable();
}

}  // namespace

extern "C" {

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  const HRSRC found = FindResource(instance, name, RT_ACCELERATOR);
  if (!found) return 0;
  const HGLOBAL loaded = LoadResource(instance, found);
  const auto* entries = static_cast<const AccelTableEntry*>(LockResource(loaded));
  const size_t count = SizeofResource(instance, found) / sizeof(AccelTableEntry);
  AcceleratorTable table;
  for (size_t i = 0; entries && i < count; ++i) {
    table.push_back(entries[i]);
    if (entries[i].fFlags & FACCEL_END) break;
  }
  if (loaded) {
    GlobalUnlock(loaded);
    FreeResource(loaded);
  }
  return table.empty() ? 0 : tables().insert(std::move(table));
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg) {
  const AcceleratorTable* table = tables().find(accel);
  if (!table || !msg || !IsWindow(hwnd)) return 0;
  for (const AccelTableEntry& e : *table) {
    if (!matches(e, *msg)) continue;
    menu_forget_alt_alone();
    bool system = false;
    if (command_allowed(hwnd, e.wId, system) && IsWindow(hwnd))
      SendMessage(hwnd, system ? WM_SYSCOMMAND : WM_COMMAND, e.wId, system ? 0 : MAKELPARAM(0, 1));
    return 1;
  }
  return 0;
}

}  // extern "C"
