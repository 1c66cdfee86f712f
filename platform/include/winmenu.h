// Menus, accelerators and the multiple-document interface of the system layer.
// Flags, message numbers and record layouts are the classic ones: programs test their bits directly.
#pragma once

#include "windef.h"
#include "winuser.h"

extern "C" {

// ---- Menu item flags ---------------------------------------------------------------------
#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080  // in a menu table: the last item of its level

// WM_ENTERIDLE wParam: what kind of modal loop is idle.
#define MSGF_DIALOGBOX 0
#define MSGF_MENU 2

// System bitmaps. OBM_CLOSE holds two system boxes side by side: an overlapped window's and a document window's.
#define OBM_CLOSE 32754
#define OBM_RESTORE 32747
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);  // the system bitmaps above; 0 for others

// ---- Menu tables -------------------------------------------------------------------------
// A menu resource is a constant array of these, found with FindResource(RT_MENU). A popup item (MF_POPUP) is
// followed by its own items; the last item of every level carries MF_END. mtID is unused for popups.
typedef struct MenuTemplate {
  WORD mtOption;
  WORD mtID;
  LPCSTR mtString;
} MenuTemplate;

HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU CreateMenu(void);
HMENU CreatePopupMenu(void);
BOOL DestroyMenu(HMENU menu);  // popups of the menu go with it
BOOL IsMenu(HMENU menu);

// For MF_POPUP items, id is the popup's menu handle.
BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);  // a popup item's menu is destroyed
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // a popup item's menu is kept
BOOL ChangeMenu(HMENU menu, UINT command, LPCSTR text, UINT id, UINT flags);

// The previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED, or MF_CHECKED/MF_UNCHECKED), -1 when there is no such item.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
int CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);

HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);  // -1 for a bad handle
UINT GetMenuItemID(HMENU menu, int position);  // (UINT)-1 for a popup or no item
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // for a popup, the item count in the high byte

HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
void DrawMenuBar(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// ---- Accelerators ------------------------------------------------------------------------
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
#define FACCEL_END 0x80  // the last entry of a table

// An accelerator resource is a constant array of these, found with FindResource(RT_ACCELERATOR). Without
// FVIRTKEY, wEvent is a character code and matches WM_CHAR (WM_SYSCHAR with FALT).
typedef struct AccelTableEntry {
  BYTE fFlags;
  WORD wEvent;
  WORD wId;
} AccelTableEntry;

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg);

// ---- The multiple-document interface -----------------------------------------------------
#define WM_MDICREATE 0x0220
#define WM_MDIDESTROY 0x0221
#define WM_MDIACTIVATE 0x0222
#define WM_MDIRESTORE 0x0223
#define WM_MDINEXT 0x0224
#define WM_MDIMAXIMIZE 0x0225
#define WM_MDITILE 0x0226
#define WM_MDICASCADE 0x0227
#define WM_MDIICONARRANGE 0x0228
#define WM_MDIGETACTIVE 0x0229
#define WM_MDISETMENU 0x0230

// WM_MDITILE wParam
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001

typedef struct tagCLIENTCREATESTRUCT {
  HMENU hWindowMenu;   // the menu that lists the documents, or 0
  UINT idFirstChild;   // the first document's child id and window-menu command
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

typedef struct tagMDICREATESTRUCT {
  LPCSTR szClass;
  LPCSTR szTitle;
  HANDLE hOwner;  // the instance
  int16_t x;      // CW_USEDEFAULT for each of the four: the client places the document
  int16_t y;
  int16_t cx;
  int16_t cy;
  LONG style;
  LPARAM lParam;  // the creation value, for the document's create message
} MDICREATESTRUCT, *LPMDICREATESTRUCT;

LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL TranslateMDISysAccel(HWND mdiClient, LPMSG msg);

}  // extern "C"
