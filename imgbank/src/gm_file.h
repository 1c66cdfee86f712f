// Temporary files of file blocks: their names, and reads, writes and resizes that open the file for one
// operation only, so that no file handle stays in use between calls.
#pragma once

#include "gm_tables.h"

// Room for a directory entry, the private folder inside it and "TMPIDnnn.$$$".
constexpr DWORD kGmNameSize = 320;

enum class TempFile { Created, Cancelled, Reported };

// Creates block `number`'s file of `size` bytes with its space reserved on the disk, in the first temporary
// directory that has room for `size` + 200 bytes and really gives it; a directory whose reservation fails is passed
// over for the next. Cancelled: dialog 1028 was cancelled (nothing reported). Reported: `error` holds the result.
TempFile gm_create_temp_file(WORD number, DWORD size, char* name, LONG& error);

// The name kept in a file block's name object, copied to `name` (kGmNameSize bytes).
void gm_block_file_name(const tag_GmBlock& block, char* name);

// Bytes transferred, or -1 when the file cannot be opened or the transfer fails.
LONG gm_file_read(const char* name, DWORD offset, void* buffer, DWORD count);
LONG gm_file_write(const char* name, DWORD offset, const void* buffer, DWORD count);
// Truncates or extends the file; extended bytes are zero and their space is reserved.
bool gm_file_set_length(const char* name, DWORD size);
void gm_file_delete(const char* name);
