// Acquisition through the source manager, as the frame, the menu and the main loop call it. One acquisition runs
// at a time: the manager and the source are opened for it and closed again after its image.
#pragma once

#include "twain_protocol.h"
#include "windows.h"

// Sent to the frame during a transfer: wParam 1, a memory strip has arrived; wParam 0, the image is complete and
// lParam carries it (a DIB handle, the strip buffer, or an image object, by mechanism).
constexpr UINT kMsgTwainData = 1324;

void DCInitialize(const TW_IDENTITY* identity, HWND window);
WORD DCOpenDSM();
WORD DCCloseDSM();
WORD DCOpenDS();
void DCCloseDS();
WORD DCEnableDS();
void DCDisableDS();
void DCTerminate();
TW_UINT16 DCSelectDS();
LONG DCGetXferMech();
TW_UINT16 DCSetXferMech(TW_UINT16 item_type, TW_UINT32 value);
TW_UINT16 DCSetXferCount(TW_UINT16 item_type, TW_UINT32 value);
WORD DCAcquire(WORD flag);
BOOL ProcessDCMessage(LPMSG message, HWND window);
void DCTransferImage(HWND window);
TW_UINT16 GetCompleteImage(HWND window);
void TWAIN_Input(DWORD handle);
LONG DIB_To_MHANDLE(HGLOBAL dib);
LONG Alloc_MHANDLE(const TW_IMAGEINFO* info);
WORD Update_MHANDLE();
void GreyMenu(WORD flag);
void Explain_Error(HWND window);
