// The record of each MDI client window and the operations its files share.
// Documents are kept in the order of their child ids, which is also the order of the window menu's list.
#pragma once

#include <string>
#include <vector>

#include "user/window_record.h"
#include "winmenu.h"

struct MdiClient {
  HWND frame = 0;
  HMENU window_menu = 0;
  UINT first_child_id = 0;
  std::vector<HWND> documents;  // documents[i] has child id first_child_id + i
  HWND active = 0;
  HWND merged = 0;              // the maximised document whose boxes stand in the frame's menu bar
  HMENU merged_bar = 0;         // the bar they stand in
  std::string frame_title;      // the frame's own title, without a maximised document's name
};

// Registers the system class "mdiclient"; called once before the first class lookup.
void register_mdi_client_class();
MdiClient* mdi_client_get(HWND client);
// Documents of a client in z-order, topmost first, that are shown and enabled.
std::vector<HWND> mdi_documents_in_z_order(HWND client, bool include_iconic);
// The MDI client of a document window, or 0 when the window is no document.
HWND mdi_client_of_document(HWND hwnd);

// Maximises a document; one that was maximised before returns to its normal size first.
void mdi_maximize(HWND client, HWND document);
// Forgets a document that is being destroyed: the last one takes its child id, the window menu follows.
void mdi_forget_document(HWND client, HWND document);

// Activation (mdi_activation.cpp).
void mdi_activate(HWND client, HWND document);
// Activates a document as the user switches to it: a maximised document hands its state over.
void mdi_switch_to(HWND client, HWND document);
void mdi_next(HWND client, HWND from, bool previous);
// Picks another document after `leaving` was minimised or is going away; 0 when none is left.
HWND mdi_next_candidate(HWND client, HWND leaving, bool skip_iconic);

// The window menu's list (mdi_window_menu.cpp).
void mdi_refresh_window_menu(HWND client);
void mdi_remove_window_list(HWND client);
// The maximised document's system box and restore box in the frame's menu bar, and the frame's title.
void mdi_merge_boxes(HWND client, HWND document);
void mdi_unmerge_boxes(HWND client);
void mdi_update_frame_title(HWND client);

// Arrangement (mdi_arrange.cpp).
IRect mdi_default_rect(HWND client, int index);
void mdi_tile(HWND client, UINT how);
void mdi_cascade(HWND client);
void mdi_arrange_icons(HWND client);

// Icon titles (mdi_icon_title.cpp): the caption text beneath a minimised document.
void mdi_show_icon_title(HWND document);
void mdi_remove_icon_title(HWND document);
bool mdi_is_icon_title(HWND hwnd);
void mdi_redraw_icon_title(HWND document);
