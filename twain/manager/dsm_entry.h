// The manager's one entry point, exported as ordinal 1 under the name DSM_Entry.
#pragma once

#include "twain_protocol.h"

extern "C" TW_UINT16 FAR PASCAL DSM_Entry(pTW_IDENTITY pOrigin, pTW_IDENTITY pDest, TW_UINT32 DG, TW_UINT16 DAT,
                                          TW_UINT16 MSG, TW_MEMREF pData);
