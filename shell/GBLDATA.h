// The shell's global data: one instance of each, for the life of the program.
// Handles are 0 until the step of start-up that makes them has run.
#pragma once

#include <cstdint>

#include "display_driver.h"
#include "windows.h"

extern HINSTANCE hInst;     // this instance of the program; its module holds the string table
extern HWND hwndFrame;      // the frame window; owner of every message box
extern HWND hwndMDIClient;  // the MDI client inside the frame
extern HWND hwndStatusBar;  // the status bar; 0 while there is none, and then status messages go nowhere
extern HWND hwndActive;     // the active document window, 0 when no document is active
extern HWND hwndTmp;        // the progressive view's temporary document while a progressive job shows one
extern HMENU hMainMenu;     // the frame's menu
extern HACCEL hAccel;       // accelerator table 2
extern HINSTANCE hdsplib;   // the loaded display driver

// The display driver's exports, bound by ordinal at start-up.
extern GETHANDLEPALETTEPROC GetHandlePalette;
extern HANDLETODISPLAYPROC HandleToDisplay;
extern GETDIBPALETTEPROC GetDIBPalette;
extern DIBTODISPLAYPROC DIBToDisplay;
extern GETDSPMSSTATUSPROC GetDspmsStatus;
extern SETDSPMSSTATUSPROC SetDspmsStatus;

extern WORD Status_Height;  // menu-bar height + 6 borders
extern WORD Scroll_Width;   // vertical scroll bar width - 1
extern WORD Scroll_Height;  // horizontal scroll bar height - 1

// The program's directory, ending in '/': the settings file, the swap files and the table folders live there.
// Empty until start-up (or the command-line tool) sets it; the codec then takes the executable's directory.
extern char TavrinPath[128];

// The recently-opened list: entry 0 is the most recent; it is written to the settings file byte for byte.
constexpr int kMaxOpenedFiles = 5;
typedef struct tagOPENEDFILE {
  char Filename[128];
} OPENEDFILE;
typedef struct tagINITDATASTUCT {
  uint8_t NumOpenedFile;
} INITDATASTUCT;
extern OPENEDFILE stOpened[kMaxOpenedFiles];
extern int16_t NumOpenedFile;
extern INITDATASTUCT stInitData;

extern float ftGamma;  // monitor gamma in force; 1.4 at every start
extern WORD msgbox;    // set by cancel mode, cleared by the next deactivation of the frame
