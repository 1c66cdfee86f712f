// What the acquisition modules share while one acquisition runs.
#pragma once

#include "twain_protocol.h"
#include "windows.h"

extern TW_IDENTITY appID;
extern TW_IDENTITY dsID;
extern HWND hWnd;  // the frame: parent of the source's dialog, receiver of kMsgTwainData
extern DSMENTRYPROC lpDSM_Entry;
extern HINSTANCE hDSMDLL;
extern WORD DCDSMOpen;
extern WORD DCDSOpen;
extern WORD fIsVORTASource;
extern BYTE bXferMech;
extern LONG lCapArray[5];  // [0]: values in the last capability answer; [1..4]: the values
extern TW_IMAGEINFO dcImageInfo;
extern TW_IMAGEMEMXFER dcImageMemXfer;
extern HGLOBAL hBuffer;
extern LONG mhImage;

// One exchange with the manager (destination null) or the open source.
TW_UINT16 to_manager(TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF data);
TW_UINT16 to_source(TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF data);

// The capability containers: a TW_ONEVALUE or TW_ENUMERATION in a movable global block.
HGLOBAL BuildUpOneValue(TW_UINT16 item_type, TW_UINT32 value);
// Reads a TW_ONEVALUE container into lCapArray; the last value, or -1 for an unreadable container.
LONG ExtractOneValue(HGLOBAL container);
// Reads the first NumItems values of a TW_ENUMERATION (at most 4) into lCapArray; the last one, or -1.
LONG ExtractEnumerationValue(HGLOBAL container);
