// Kernel-internal access to global memory: handles that show read-only data owned by a module (resources).
// Such a handle is not counted against the budget and its bytes must never be written.
#pragma once

#include "windef.h"

HGLOBAL global_wrap_static(const void* data, DWORD size);
// The data a handle from global_wrap_static shows, or nullptr when the handle is no longer such a handle.
const void* global_static_data(HGLOBAL mem);
