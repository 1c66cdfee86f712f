// Making and releasing blocks, shared by allocation, resizing and freeing.
#pragma once

#include "gm_tables.h"

// A new file block of `size` bytes in chunks of `chunk` bytes, zero-filled; reports its own failures.
LONG gm_alloc_file(DWORD size, WORD chunk);
// Releases everything a block holds and marks its entry free; the caller has checked it has no locks.
void gm_release(tag_GmBlock& block);
