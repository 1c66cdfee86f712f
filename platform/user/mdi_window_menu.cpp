// The documents listed at the end of the window menu, the maximised document's boxes in the frame's menu bar
// and the frame's title while a document is maximised. The list is rebuilt whole whenever anything changes.
#include <cstdio>

#include "module.h"
#include "user/mdi_record.h"
#include "user/menu_record.h"
#include "user/menu_system.h"

namespace {

// Two records drive everything here: the documents vector supplies the window menu's list, and
// merged with merged_bar remember which boxes were put into which bar. A refresh strips the old
// entries and appends new ones whose ids count up from first_child_id, the numbering by which
// frame_command finds the document again. Merging first undoes an earlier merge, and both
// directions end by composing the title, which reads merged, so that field must be set or cleared
// beforehand.
enum : WORD { kListEntry = 1, kListEntryNoMnemonic, kMaximisedTitle };
const ResourceString kStrings[] = {
    {kListEntry, "&%d %s"},
    {kListEntryNoMnemonic, "%d %s"},
    {kMaximisedTitle, "%s - [%s]"},
};

const char* text(WORD id) {
  for (const ResourceString& s : kStrings)
    if (s.id == id) return s.text;
  return "";
}

std::string title_of(HWND hwnd) {
  char buffer[256];
  GetWindowText(hwnd, buffer, sizeof buffer);
  return buffer;
}

bool in_list_range(const MdiClient& c, const MenuItem& item) {
  return !item.popup() && !item.separator() && item.id >= c.first_child_id;
}

void set_glyph(HMENU menu, UINT position, MenuGlyph glyph) {
  const MenuItemRef ref = menu_find(menu, position, MF_BYPOSITION);
  if (ref.item) ref.item->glyph = glyph;
}

}  // namespace

void mdi_remove_window_list(HWND client) {
  const MdiClient* c = mdi_client_get(client);
  Menu* menu = c ? menu_get(c->window_menu) : nullptr;
  if (!menu) return;
  bool removed = false;
  // Stripping works backwards from the end until an item is not in the list's range, so it does
  // not depend on how many documents there are now.
  while (!menu->items.empty() && in_list_range(*c, menu->items.back())) {
    menu->items.pop_back();
    removed = true;
  }
  // The separator goes only together with entries; one that the program itself put last stays when
  // no list was there.
  if (removed && !menu->items.empty() && menu->items.back().separator()) menu->items.pop_back();
}

void mdi_refresh_window_menu(HWND client) {
  mdi_remove_window_list(client);
  const MdiClient* c = mdi_client_get(client);
  if (!c || !menu_get(c->window_menu) || c->documents.empty()) return;
  AppendMenu(c->window_menu, MF_SEPARATOR, 0, nullptr);
  for (size_t i = 0; i < c->documents.size(); ++i) {
    char entry[300];
    const int number = static_cast<int>(i) + 1;
    // From 10 on there is no mnemonic, because "&10" would claim the key 1 a second time.
    std::snprintf(entry, sizeof entry, text(number <= 9 ? kListEntry : kListEntryNoMnemonic), number,
                  title_of(c->documents[i]).c_str());
    const UINT check = c->documents[i] == c->active ? MF_CHECKED : MF_UNCHECKED;
    // With first_child_id 100, the third document gets id 102, and 102 - 100 leads back to
    // documents[2].
    AppendMenu(c->window_menu, MF_STRING | check, c->first_child_id + static_cast<UINT>(i), entry);
  }
}

void mdi_merge_boxes(HWND client, HWND document) {
  MdiClient* c = mdi_client_get(client);
  if (!c) return;
  const HMENU bar = GetMenu(c->frame);
  // The bar is compared too, since the program may have given the frame another menu while the
  // document stayed maximised.
  if (c->merged == document && c->merged_bar == bar) return;
  if (c->merged) mdi_unmerge_boxes(client);
  const HMENU system = window_system_menu(document);
  if (bar && system) {
    // The item refers to the document's own system menu, not to a copy.
    InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP, system, "");
    set_glyph(bar, 0, MenuGlyph::SystemBox);
    // MF_HELP makes the bar's layout push this box to the right end; the SC_RESTORE id reaches
    // frame_command as a system command.
    AppendMenu(bar, MF_STRING | MF_HELP, SC_RESTORE, "");
    set_glyph(bar, static_cast<UINT>(GetMenuItemCount(bar) - 1), MenuGlyph::RestoreBox);
    c->merged = document;
    c->merged_bar = bar;
    DrawMenuBar(c->frame);
  }
  mdi_update_frame_title(client);
}

void mdi_unmerge_boxes(HWND client) {
  MdiClient* c = mdi_client_get(client);
  if (!c || !c->merged) return;
  if (Menu* bar = menu_get(c->merged_bar)) {
    // Boxes are recognised by their glyph, as the program may have added items around them.
    // Erasing directly, not through DeleteMenu, keeps the document's system menu alive, and going
    // backwards keeps the remaining indexes valid.
    for (size_t i = bar->items.size(); i-- > 0;)
      if (bar->items[i].glyph != MenuGlyph::None) bar->items.erase(bar->items.begin() + static_cast<long>(i));
    if (GetMenu(c->frame) == c->merged_bar) DrawMenuBar(c->frame);
  }
  c->merged = 0;
  c->merged_bar = 0;
  mdi_update_frame_title(client);
}

void mdi_update_frame_title(HWND client) {
  const MdiClient* c = mdi_client_get(client);
  if (!c || !IsWindow(c->frame)) return;
  std::string title = c->frame_title;
  // "Editor" with the document "notes.txt" becomes "Editor - [notes.txt]".
  if (c->merged && IsZoomed(c->merged)) {
    char combined[600];
    std::snprintf(combined, sizeof combined, text(kMaximisedTitle), c->frame_title.c_str(), title_of(c->merged).c_str());
    title = combined;
  }
  // Straight to the default procedure: the frame's own title stays what the program last set.
  DefWindowProc(c->frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
}
