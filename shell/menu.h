// Commands of the frame: their numbers (each is also the number of its help string), the command handler, the
// menu state for the active document, and the frame's menu and accelerator resources.
#pragma once

#include "module.h"
#include "windows.h"

enum Command : WORD {
  IDM_OPEN = 10200,
  IDM_CLOSE = 10201,
  IDM_SAVE = 10202,
  IDM_SAVEAS = 10203,
  IDM_ACQUIRE = 10204,
  IDM_SELECTSOURCE = 10205,
  IDM_GAMMA = 10206,
  IDM_EXIT = 10207,
  IDM_OPENED_FIRST = 10208,  // the recently-opened entries 1-5
  IDM_OPENED_LAST = 10212,
  IDM_LOSSY = 10225,
  IDM_PROGRESSIVE = 10226,
  IDM_LOSSLESS = 10227,
  IDM_ZOOM_OUT_16 = 10230,  // 1:16; 1:n is IDM_ZOOM_BASE - n
  IDM_ZOOM_BASE = 10246,
  IDM_ZOOM_IN_16 = 10262,   // 16:1; n:1 is IDM_ZOOM_BASE + n
  IDM_ZOOM_OUT_STEP = 10263,
  IDM_FIT = 10264,
  IDM_CASCADE = 10265,
  IDM_TILE = 10266,
  IDM_ARRANGE = 10267,
  IDM_ZOOM_IN_STEP = 10268,
  IDM_IMAGEINFO = 10277,
  IDM_HELP_INDEX = 10291,
  IDM_HELP_KEYBOARD = 10292,
  IDM_HELP_MENUS = 10293,
  IDM_HELP_PROCEDURES = 10294,
  IDM_HELP_HELP = 10295,
  IDM_ABOUT = 10296,
  // The documents of the Window menu take the numbers from here up, one each. The classic 10269 gave the ninth
  // document 10277, Image Info; here they lie above every command and string, and the layer's window table holds
  // too few windows for them to reach the system commands at 0xF000.
  IDM_FIRSTCHILD = 20000,
};

constexpr WORD kFrameMenuResource = 1;
constexpr WORD kAcceleratorResource = 2;
constexpr int kFileMenuPos = 0;  // the File popup, where the recently-opened entries are appended
extern const ResourceItem kShellResources[];
extern const size_t kShellResourceCount;

// Runs command wParam of the frame with its help string in the status bar, then shows "Ready".
void CommandHandler(HWND hwnd, WPARAM wParam, LPARAM lParam);
// Grays and enables the menus for document hwnd (0: no document) and checks its zoom.
void Select_FrameMenu(HWND hwnd);
// The zoom z (-16..-1, 1..16) for the active document, with the check marks.
void zoom_active_document(int z);
// The position on the menu bar of the popup that holds `command`, or -1.
int popup_position_of(HMENU menu, UINT command);
