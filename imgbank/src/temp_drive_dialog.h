// Dialog 1028 "Set Drives and Directories": its template as a resource table, its control ids and its procedure.
// The table keeps the classic positions in dialog units; the dialogs of the system layer turn it into windows.
#pragma once

#include "imgbank.h"
#include "module.h"

constexpr WORD kIdTempDir1 = 100;  // static showing entry 1
constexpr WORD kIdTempDir2 = 101;  // edit for entry 2
constexpr WORD kIdTempDir3 = 102;  // edit for entry 3

extern const DialogTemplate kTempDriveTemplate;
extern const ResourceItem kTempDriveResources[1];
