// User part of the system layer: windows, messages, dialogs, controls, menus, message boxes.
#pragma once

#include "windef.h"
#include "wingdi.h"

extern "C" {

// ---- Message boxes -----------------------------------------------------------------------
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
// The button set is a number, not a set of bits, so mask the style before comparing. With style
// 0x0124, style & MB_TYPEMASK gives 4 (MB_YESNO), the icon mask gives 0x20 (MB_ICONQUESTION) and
// MB_DEFMASK gives 0x0100, the second button.
#define MB_TYPEMASK 0x000F
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
// Icons are numbers too: MB_ICONHAND | MB_ICONQUESTION equals 0x30, which is MB_ICONEXCLAMATION.
// Compare the masked value for equality instead of testing single bits.
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_MODEMASK 0x3000

// MessageBox answers with one of these. They are ordinary command ids as well, so a dialog that
// gives its buttons the same ids can share the handling.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
void MessageBeep(UINT type);

// ---- Rectangles --------------------------------------------------------------------------
void SetRect(LPRECT rect, int left, int top, int right, int bottom);
void SetRectEmpty(LPRECT rect);
void CopyRect(LPRECT dest, const RECT* source);
// Each side moves outwards, so the width grows by twice dx: left 10, right 20 with dx 3 becomes 7
// and 23. Negative values shrink the rectangle.
void InflateRect(LPRECT rect, int dx, int dy);
void OffsetRect(LPRECT rect, int dx, int dy);
BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* rect);
// The left and top edges belong to the rectangle, the right and bottom edges do not. For 0,0,10,10
// the point 9,9 is inside and 10,10 is outside, so adjoining rectangles never both claim a point.
BOOL PtInRect(const RECT* rect, POINT point);
BOOL EqualRect(const RECT* a, const RECT* b);

// ---- Window classes ----------------------------------------------------------------------
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

typedef struct tagWNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;  // a brush, or a system colour index + 1
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASS, *LPWNDCLASS;

BOOL RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS wc);
int GetClassName(HWND hwnd, LPSTR buffer, int size);

// Negative indices name the built-in fields; zero and up address the cbClsExtra bytes. The prefix
// tells the width: GCL_ values go through GetClassLong, GCW_ values through GetClassWord. The
// offsets leave room for this, as GCL_WNDPROC at -24 takes four bytes, up to GCW_CBCLSEXTRA at
// -20.
#define GCL_MENUNAME (-8)
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCW_STYLE (-26)
WORD GetClassWord(HWND hwnd, int index);
WORD SetClassWord(HWND hwnd, int index, WORD value);
LONG GetClassLong(HWND hwnd, int index);
LONG SetClassLong(HWND hwnd, int index, LONG value);

// ---- Window styles -----------------------------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
// This is the top bit of a 32-bit style. Once the style is held in a signed LONG, as in
// CREATESTRUCT, a popup's style is negative, so test it with & and not with a greater-than
// comparison.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// A caption is WS_BORDER and WS_DLGFRAME together. A plain non-zero test of style & WS_CAPTION
// also succeeds for a window with just a border; compare the result with WS_CAPTION itself.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// The two box styles reuse the bits of WS_GROUP and WS_TABSTOP. The meaning depends on the window:
// on a control in a dialog they steer keyboard movement, on a captioned frame they add the boxes.
// Check which kind of window it is before testing them.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
// The sum is 0x00CF0000. WS_OVERLAPPED contributes nothing because it is zero, so it can't be
// tested with &; an overlapped window is one with neither WS_POPUP nor WS_CHILD.
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L

// The inner cast turns 0x8000 into -32768 and the outer one widens it with its sign. The constant
// therefore equals what an int16_t field such as CREATESTRUCT's x holds after promotion. A bare
// 0x8000 would be 32768 and would never match such a field.
#define CW_USEDEFAULT ((int)(int16_t)0x8000)

// ---- Creating and destroying -------------------------------------------------------------
typedef struct tagCREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  // The four fields run in the reverse of CreateWindow's x, y, width, height, so a positional
  // initialiser in argument order would mix them up. They are 16 bits wide while the arguments are
  // int: values beyond -32768 to 32767 do not fit.
  int16_t cy;
  int16_t cx;
  int16_t y;
  int16_t x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCT, *LPCREATESTRUCT;

// For a WS_CHILD window the menu argument carries the child id, the one GetDlgCtrlID reads back,
// and not a menu. The window procedure already runs during this call, for WM_NCCREATE and
// WM_CREATE, so whatever it needs from param must be ready beforehand. The result is 0 when
// creation fails.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND hwnd);

// ---- The window tree ---------------------------------------------------------------------
#define GW_HWNDFIRST 0
// These are relations for GetWindow, numbered in sequence and not combinable. GetNextWindow is
// meant for GW_HWNDNEXT and GW_HWNDPREV.
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND parent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT relation);
HWND GetDesktopWindow(void);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);
// The callback returns non-zero to go on and zero to stop. Grandchildren are visited as well as
// direct children, so a callback that wants one level must check GetParent.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM param);

// ---- Window words, text and state --------------------------------------------------------
#define GWL_WNDPROC (-4)
// As with classes, negative indices are built-in fields and zero and up reach the cbWndExtra
// bytes. Use GWW_ values with the Word functions and GWL_ values with the Long functions.
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

// GWL_WNDPROC reads and writes a 32-bit token that stands for the procedure (pointers are wider than LONG).
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
// A subclassing procedure passes on here the messages it doesn't handle itself. What GetWindowLong
// returns for GWL_WNDPROC is a token and not an address, so it must never be called directly as a
// function.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
int GetDlgCtrlID(HWND hwnd);

void SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);

BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // whether the window was disabled before

// ---- Position and size -------------------------------------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
// Commands are plain numbers, not flags, and can't be combined. Several differ just in activation:
// SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE and SW_SHOWNA leave the active window as it is.
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// Most of these switch something off, so flags of 0 ask for a move, a resize and a new stacking
// place at once. To have just the frame recalculated after a style change, pass SWP_NOMOVE |
// SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED, which is 0x0027.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define HWND_TOP ((HWND)0)
// These stand in for a window handle in the after argument of SetWindowPos. They are markers and
// not windows, so don't pass them to functions that expect a real one.
#define HWND_BOTTOM ((HWND)1)

BOOL ShowWindow(HWND hwnd, int command);  // whether the window was visible before
void MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
void BringWindowToTop(HWND hwnd);
void GetClientRect(HWND hwnd, LPRECT rect);
void GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
// Takes the wanted client rectangle and grows it to the window rectangle around it. Left and top
// often become negative; pass right - left and bottom - top as the size to CreateWindow. A menu
// bar is counted as a single row even if it wraps.
void AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
void AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
void ClientToScreen(HWND hwnd, LPPOINT point);
void ScreenToClient(HWND hwnd, LPPOINT point);

typedef struct tagMINMAXINFO {
  POINT ptReserved;
  // The two Max fields describe the maximized window, while the two Track fields limit dragging of
  // the border. A WM_GETMINMAXINFO handler changes just the fields it cares about, since the rest
  // arrive filled in.
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO, *LPMINMAXINFO;

typedef struct tagNCCALCSIZE_PARAMS {
  // With a non-zero wParam in WM_NCCALCSIZE, the first rectangle enters as the proposed window
  // rectangle and leaves as the client rectangle. The other two describe the old window and old
  // client area.
  RECT rgrc[3];
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

// ---- Focus, activation, capture ----------------------------------------------------------
HWND SetFocus(HWND hwnd);
HWND GetFocus(void);
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow(void);
HWND SetCapture(HWND hwnd);
void ReleaseCapture(void);
HWND GetCapture(void);

// WM_ACTIVATE carries this in wParam. Test for non-zero to learn about activation, because a mouse
// click gives 2 and not 1.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3

// ---- Messages ----------------------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_WININICHANGE 0x001A
#define WM_ACTIVATEAPP 0x001C
#define WM_FONTCHANGE 0x001D
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
// Each non-client mouse message lies 0x0160 below its client counterpart: 0x00A1 + 0x0160 is
// 0x0201, WM_LBUTTONDOWN. Keep both runs in the same order if code converts between them.
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
// WM_KEYFIRST and WM_KEYLAST are bounds for the first and last arguments of GetMessage and
// PeekMessage, as WM_MOUSEFIRST and WM_MOUSELAST are for the mouse. They are not messages of their
// own.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
// The system variants, sent for keys pressed with Alt, lie 4 above the plain ones: WM_KEYDOWN
// 0x0100 becomes 0x0104 and WM_CHAR 0x0102 becomes 0x0106.
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_PARENTNOTIFY 0x0210
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTEISCHANGING 0x0310
#define WM_PALETTECHANGED 0x0311
// Values from here up belong to the window class that receives them. The same number can mean
// different things to two classes, so don't send one without knowing the class.
#define WM_USER 0x0400

// WM_SIZE wParam
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZENORMAL SIZE_RESTORED
#define SIZEICONIC SIZE_MINIMIZED
#define SIZEFULLSCREEN SIZE_MAXIMIZED

// Mouse key flags
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// Hit-test codes
#define HTERROR (-2)
// Hit-test codes are signed. Compare them as signed values, or -1 and -2 turn into large positive
// numbers.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTSIZE 4
#define HTGROWBOX HTSIZE
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTREDUCE 8
#define HTMINBUTTON HTREDUCE
#define HTZOOM 9
#define HTMAXBUTTON HTZOOM
#define HTLEFT 10
// The codes 10 to 17 are the eight sizing edges and corners in one unbroken run, so a range test
// from HTLEFT to HTBOTTOMRIGHT finds the sizing border. HTBORDER, 18, falls outside it.
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18

// System commands
#define SC_SIZE 0xF000
// The low four bits of a WM_SYSCOMMAND wParam are used internally, so mask with 0xFFF0 before
// comparing: 0xF012 & 0xFFF0 is 0xF010, SC_MOVE. A program's own system menu ids should keep those
// bits clear and stay below 0xF000.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_ICON SC_MINIMIZE
#define SC_MAXIMIZE 0xF030
#define SC_ZOOM SC_MAXIMIZE
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130

// Scroll bar codes
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SB_LINEUP 0
// Horizontal bars use the same codes, with up meaning left and down meaning right. These are
// requests: the window moves the thumb itself with SetScrollPos, otherwise it springs back after
// the drag.
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8

// WM_ACTIVATE, WM_SHOWWINDOW lParam
#define SW_PARENTCLOSING 1
// These share the SW_ prefix with the ShowWindow commands but are a separate set: 2 here is
// SW_OTHERZOOM, while to ShowWindow it means SW_SHOWMINIMIZED.
#define SW_OTHERZOOM 2
#define SW_PARENTOPENING 3
#define SW_OTHERUNZOOM 4

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  // Screen coordinates, whereas the lParam of a client mouse message is relative to the client
  // area.
  POINT pt;
} MSG, *LPMSG;

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Returns zero for WM_QUIT, which ends the usual loop; TranslateMessage and then DispatchMessage
// follow for other messages. First and last both 0 mean no filtering.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Puts the message in the queue and returns at once, so a pointer in lParam must still be valid
// when the message is finally handled. SendMessage waits for the procedure's result, which makes
// pointers to locals usable there.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostAppMessage(HANDLE task, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DispatchMessage(const MSG* msg);
BOOL TranslateMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
void WaitMessage(void);
BOOL InSendMessage(void);
DWORD GetMessagePos(void);
LONG GetMessageTime(void);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define HWND_BROADCAST ((HWND)0xFFFF)

// ---- Painting ----------------------------------------------------------------------------
typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
} PAINTSTRUCT, *LPPAINTSTRUCT;

// Belongs in the WM_PAINT handler and must be matched by EndPaint. It also empties the update
// region; a handler that skips it without validating keeps getting WM_PAINT.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// Give the context back with ReleaseDC, not EndPaint. Drawing done this way doesn't touch the
// update region.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // a null rect means the whole client area
void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
void ValidateRgn(HWND hwnd, HRGN region);
// Call it before BeginPaint, which validates the area and would leave nothing to report.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
void UpdateWindow(HWND hwnd);
// Reports the uncovered area through update and updateRect but does not invalidate it; the caller
// has to repaint. ScrollWindow invalidates the uncovered part by itself.
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect);
void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
BOOL LockWindowUpdate(HWND hwnd);

// ---- Scroll bars -------------------------------------------------------------------------
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);  // the previous position
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max);
void ShowScrollBar(HWND hwnd, int bar, BOOL show);

// ---- Timers ------------------------------------------------------------------------------
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT, DWORD);
// With a null proc the timer arrives as WM_TIMER with the id in wParam. Setting the same id again
// for the same window replaces the timer. A result of 0 means no timer was made.
UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT id);

// ---- Keyboard and mouse ------------------------------------------------------------------
#define VK_LBUTTON 0x01
// Key codes are not characters: VK_DELETE, 0x2E, is also the code of a full stop, and VK_F1, 0x70,
// that of a small p. Compare them with the wParam of key messages, not of WM_CHAR. Letter and
// digit keys use the codes of 'A' to 'Z' and '0' to '9'.
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// The keypad digits are consecutive, so the digit is the code minus VK_NUMPAD0: 0x67 gives 7.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91

int GetKeyState(int virtualKey);       // high bit: down; low bit: toggled
// Reads the key as it is now, while GetKeyState reflects the moment of the last message taken from
// the queue. Use GetKeyState when handling a key message.
int GetAsyncKeyState(int virtualKey);
BOOL GetCursorPos(LPPOINT point);
void SetCursorPos(int x, int y);
UINT GetDoubleClickTime(void);

// ---- Cursors and icons -------------------------------------------------------------------
#define IDC_ARROW MAKEINTRESOURCE(32512)
// The name here is a number packed into a pointer, not text. Code that receives it must check for
// that before reading it as a string.
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)

// Icon numbers overlap the cursor numbers: 32512 is IDI_APPLICATION to LoadIcon and IDC_ARROW to
// LoadCursor. The function called decides which is meant.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);  // the system cursors; 0 for others
HCURSOR SetCursor(HCURSOR cursor);                    // the previous cursor
HCURSOR GetCursor(void);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);      // the system icons; 0 for others
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

// ---- System metrics and colours ----------------------------------------------------------
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_RESERVED1 24
#define SM_RESERVED2 25
#define SM_RESERVED3 26
#define SM_RESERVED4 27
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_PENWINDOWS 41
#define SM_DBCSENABLED 42
// The count of the indices above, not a metric: valid indices run from 0 to 42. Raise it when
// adding one.
#define SM_CMETRICS 43
int GetSystemMetrics(int index);

#define COLOR_SCROLLBAR 0
// For hbrBackground add 1 to the index, so COLOR_WINDOW is stored as 6. Without the shift,
// COLOR_SCROLLBAR would be 0 and look like no brush at all.
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
COLORREF GetSysColor(int index);

// ---- Drawing helpers of the window manager -----------------------------------------------
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
// Inverting the same rectangle twice restores the pixels, which makes it usable for temporary
// highlights.
void InvertRect(HDC hdc, const RECT* rect);

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
// Vertical centring and DT_BOTTOM take effect just with DT_SINGLELINE.
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
// Measures without drawing: the rectangle is adjusted to the text instead. With DT_WORDBREAK the
// given width is kept and the bottom moves, so set the width first.
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);  // the height of the text

}  // extern "C"
