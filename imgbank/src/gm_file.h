// Temporary files of file blocks: their names, and reads, writes and resizes that open the file for one
// operation only, so that no file handle stays in use between calls.
#pragma once

#include "gm_tables.h"

// Room for a directory entry, the private folder inside it and "TMPIDnnn.$$$".
constexpr DWORD kGmNameSize = 320;

enum class TempName { Chosen, Cancelled, Unusable };

// Builds the name of block `number`'s file in a directory with room for `size` + 200 bytes. Unusable: the
// directory cannot take the library's private folder; `name` then holds the name that could not be created.
TempName gm_temp_file_name(WORD number, DWORD size, char* name);

// The name kept in a file block's name object, copied to `name` (kGmNameSize bytes).
void gm_block_file_name(const tag_GmBlock& block, char* name);

// Bytes transferred, or -1 when the file cannot be opened or the transfer fails.
LONG gm_file_read(const char* name, DWORD offset, void* buffer, DWORD count);
LONG gm_file_write(const char* name, DWORD offset, const void* buffer, DWORD count);
bool gm_file_set_length(const char* name, DWORD size);
void gm_file_delete(const char* name);
