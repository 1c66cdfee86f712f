// The window manager's records: classes, windows and the one state record of the layer's single thread.
// Window and client rectangles are kept in the parent's client coordinates, as SetWindowPos takes them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gdi/region.h"
#include "kernel/handle_table.h"
#include "winuser.h"

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  std::vector<uint8_t> class_extra;
  int window_extra = 0;
  HINSTANCE instance = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::string menu_name;  // "#n" for a numeric menu id
  LPCSTR menu_name_given = nullptr;  // as registered: the id itself, or a copy kept for the program's life
  bool system = false;    // system classes outlive every program and cannot be unregistered
  int windows = 0;
};

struct ScrollBarState {
  int min = 0, max = 0, pos = 0;
};

struct Window {
  HWND handle = 0;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0, ex_style = 0;
  HWND parent = 0;  // 0 only for the desktop; top-level windows are the desktop's children
  HWND owner = 0;
  std::vector<HWND> children;  // z-order, topmost first
  IRect rect;                  // window rectangle in parent client coordinates
  IRect client;                // client rectangle in parent client coordinates
  IRect normal_rect;           // where a minimised or maximised window returns to
  std::string text;
  WORD id = 0;  // child id, or the menu handle of a top-level window
  HINSTANCE instance = 0;
  std::vector<uint8_t> extra;

  Region update;  // client coordinates
  bool erase_pending = false;
  bool frame_dirty = false;
  bool destroying = false;
  bool caption_active = false;  // drawn as active, as the last WM_NCACTIVATE said

  ScrollBarState hscroll, vscroll;
};

struct Timer {
  HWND hwnd = 0;
  UINT id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  DWORD due = 0;
};

struct UserState {
  HandleTable<Window> windows;
  std::vector<std::shared_ptr<WindowClass>> classes;
  HWND desktop = 0;
  HWND active = 0;
  HWND focus = 0;
  HWND capture = 0;
  HCURSOR cursor = 0;
  unsigned layout_generation = 0;
  std::vector<Timer> timers;
  int cascade_step = 0;
};

UserState& user_state();  // creates the desktop on first use
Window* window_get(HWND hwnd);

// ---- Geometry -----------------------------------------------------------------------------
IRect screen_window_rect(const Window& w);
IRect screen_client_rect(const Window& w);
int client_origin_x(const Window& w);  // screen position of client (0, 0)
int client_origin_y(const Window& w);
bool is_top_level(const Window& w);
bool visible_chain(const Window& w);  // visible together with every ancestor
HWND top_level_of(HWND hwnd);
void layout_changed();

// The region (screen coordinates) a DC of the window may draw in, after clipping by ancestors, siblings
// above it and, for client DCs of WS_CLIPCHILDREN windows, its children.
Region visible_region(const Window& w, bool client_only);

// Depth-first, parent before children, siblings front to back, starting with the desktop.
std::vector<HWND> windows_in_paint_order();
// Called by the backend when the screen changed size.
void user_screen_resized(int width, int height);
// Gives the OS window the title of the active program window when it changed (cheap enough for every poll).
void desktop_title_follow_active();

// ---- Calling window procedures ------------------------------------------------------------
LRESULT send_to(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
