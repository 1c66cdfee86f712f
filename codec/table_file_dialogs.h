// The file dialogs of the table editors (10508 load, 10514 save) and the transfers built on them. They list the
// table folder of the program directory and put the current directory and the browsing pattern back as they were.
#pragma once

#include <cstddef>
#include <cstdint>

#include "browse.h"
#include "windows.h"

struct tagJPEGLOADSTRUCT {
  uint8_t bWhich;          // 0 quantisation table, 1 band table
  HFILE hFile;             // the opened file, or HFILE_ERROR
  char szFile[kPathChars];  // its full path, for the caller's messages
};

constexpr uint8_t kQuantTableFile = 0;
constexpr uint8_t kBandTableFile = 1;

// 1 with the chosen file opened for reading (Dlg_Load) or created empty (Dlg_Save) in hFile, 0 on Cancel. A file
// that cannot be opened is reported (10014) and the dialog stays.
WORD Dlg_Load(HWND owner, tagJPEGLOADSTRUCT* load);
WORD Dlg_Save(HWND owner, tagJPEGLOADSTRUCT* save);

enum class TableRead { Cancelled, Read, WrongSize };
// Lets the user choose a table file and reads it whole into `bytes` when it has exactly `size` bytes.
TableRead read_table_file(HWND owner, uint8_t which, uint8_t* bytes, size_t size);
// Lets the user choose a file and writes `size` bytes into it. A failed write is reported (10014) and the partial
// file removed. True when the file was written.
bool write_table_file(HWND owner, uint8_t which, const uint8_t* bytes, size_t size);
