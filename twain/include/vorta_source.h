// A VORTA source: recognised by its manufacturer text, it creates the image object itself during a memory-style
// transfer and hands the object's handle back in BytesWritten.
#pragma once

#include "twain_protocol.h"

constexpr char kVortaManufacturer[] = "VORTA Imaging";
constexpr TW_UINT16 kVortaXferMech = 3;        // the value of ICAP_XFERMECH that asks for it
constexpr TW_UINT32 kVortaMemoryFlags = 0x20;  // Memory.Flags of each transfer request
