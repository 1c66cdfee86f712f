// Kernel-internal hook of the resource tables, called when a library leaves memory.
#pragma once

#include "windef.h"

// Drops the resource handles of a module whose data is about to be unmapped.
void release_module_resources(HINSTANCE module);
