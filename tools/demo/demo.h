// The demo of the system layer: its string ids, window classes and the procedures of its four windows.
#pragma once

#include "module.h"
#include "windows.h"

enum DemoString : UINT {
  IDS_TITLE_SCROLL = 1,
  IDS_TITLE_SHAPES,
  IDS_TITLE_PALETTE,
  IDS_TITLE_CLOCK,
  IDS_LINE_FORMAT,
  IDS_TICKS_FORMAT,
  IDS_SHAPES_LABEL,
  IDS_PALETTE_LABEL,
  IDS_SCREENSHOT_WRITTEN,
  IDS_SCREENSHOT_FAILED,
  IDS_USAGE,
  IDS_TITLE_FRAME,
  IDS_ABOUT,
  IDS_PNG_MAXIMISED,
};

// The frame's menu and accelerator tables (demo_resources.cpp) and their commands.
enum DemoResource : WORD { IDR_FRAME_MENU = 1, IDR_FRAME_ACCEL = 2 };
enum DemoCommand : WORD {
  IDM_TEXT = 100, IDM_DRAWING, IDM_PALETTE, IDM_TIMER, IDM_SAVE, IDM_CLOSE, IDM_EXIT,
  IDM_CASCADE, IDM_TILE, IDM_ARRANGE, IDM_ABOUT,
  IDM_FIRSTCHILD = 200,
};
extern const ResourceItem kDemoResources[];
extern const size_t kDemoResourceCount;

extern HINSTANCE hInstDemo;
HINSTANCE RegisterDemoModule();
// The string with the id from the demo's table (an empty string when missing).
const char* DemoText(UINT id);

LRESULT CALLBACK ScrollWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ShapesWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PaletteWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ClockWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The dialog with every control kind and a button per message box style (controls_dialog.cpp), opened modal
// by the File menu's Controls item. Its strings follow the others in the demo's table.
constexpr WORD IDM_CONTROLS = 150;
enum ControlsDialogString : UINT {
  IDS_BOX_TEXT = 60,
  IDS_BOX_CAPTION,
  IDS_BOX_ANSWER,
  IDS_ANSWER_FIRST,  // one per answer IDOK … IDNO
  IDS_ANSWER_LAST = IDS_ANSWER_FIRST + 6,
  IDS_FORMAT_FIRST,
  IDS_FORMAT_LAST = IDS_FORMAT_FIRST + 5,
  IDS_HELP_FILE,
};
int ShowControlsDialog(HWND owner);
// The demo's help file, beside the program.
const char* DemoHelpPath();

// The MDI frame that holds the four windows as documents (demo_frame.cpp). With a picture path, it tours its
// menus once with injected keys, writes the screen at each open menu and ends the program.
BOOL RegisterDemoFrame();
HWND CreateDemoFrame(const char* png_path, int clock_ticks);
HWND DemoMDIClient();

constexpr int kScrollLines = 100;
