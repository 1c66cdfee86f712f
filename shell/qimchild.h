// Document windows ("qimchild"): their window words, the view record tagMDIINFO, the private messages they answer
// and the helpers other modules use on them. A document owns its image object and frees it when destroyed.
#pragma once

#include <cstdint>

#include "windows.h"

// Window extra bytes of a document window.
constexpr int kDocExtraBytes = 14;
constexpr int kDocWordZero = 0;   // 16 bits, 0
constexpr int kDocImage = 2;      // 32 bits: the image handle
constexpr int kDocFlags = 6;      // 16 bits: kDocModified | kDocNoFile
constexpr int kDocInfo = 8;       // 16 bits: the tagMDIINFO block
constexpr WORD kDocModified = 1;  // changed since it was last saved
constexpr WORD kDocNoFile = 2;    // no file of its own: Save acts as Save As

constexpr int kViewId = 3244;  // the view's child id inside its document
constexpr DWORD styleDefault = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;

// Private messages of the documents.
constexpr UINT kMsgLayout = 1224;          // wParam 0, lParam client width (low) and height (high)
constexpr UINT kMsgRebuildPalette = 1227;  // the gamma changed

#pragma pack(push, 1)
typedef struct tagMDIINFO {
  uint8_t isSizing;  // 1 while the layout step runs
  uint8_t SBH;       // the horizontal scroll bar is shown
  uint8_t SBV;       // the vertical scroll bar is shown
  uint16_t ViewX;    // image column at the view's left edge
  uint16_t ViewY;    // image row at the view's top edge
  uint16_t imgWidth;
  uint16_t imgHeight;
  int16_t zoom;  // k >= 1: k x k screen pixels per image pixel; k <= -2: every |k|-th image pixel
  uint16_t ShowMode;
  uint16_t Pattern;
  HPALETTE hPal;
} MDIINFO, *LPMDIINFO;
#pragma pack(pop)

// The document's view record, locked for the caller's use, or null for a window without one. The block is
// moveable memory, so the pointer holds only until unlock_mdi_info.
LPMDIINFO lock_mdi_info(HWND hwnd);
void unlock_mdi_info(HWND hwnd);
// The document's image handle (window word 2).
DWORD document_image(HWND hwnd);

LRESULT CALLBACK QIMMDIChildWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The layout step of a document for a client of W0 x H0: scroll bars, view origin and the view's size.
void layout_document(HWND hwnd, WORD W0, WORD H0);

// The title "name [a:b]" for zoom zm; a window without a title keeps it empty.
void SetMDITitle(HWND hwnd, int zm);
// A window rectangle in MDI client coordinates for the document (FitWindow 0: placement at 1:1; 1: the smallest
// reduction that fits). Returns 1, or -f for a fit that needs the reduction 1:f.
int CalcMDIPos(HWND hwnd, LPRECT lprect, BOOL FitWindow);
// Sends a message to the active document and every later document of the MDI client: target 0 the document,
// 1 the document and its children, 2 its children only.
void Boardcast_MDI(UINT msg, WPARAM wParam, LPARAM lParam, int target);
// Moves what the view shows by x, y screen pixels, keeping pending repaints in step.
void NoChildScroll(HWND hwnd, int x, int y);
// Whether the document may close (nonzero) after asking to save a modified one.
int QueryCloseChild(HWND hwnd);
// 1 when every document agrees to close, 0 when one refuses.
int QueryCloseAllChildren();
