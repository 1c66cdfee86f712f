// Dialog 1028 "Set Drives and Directories": its template as a resource table, its control ids and its procedure.
// The table keeps the classic positions in dialog units; the dialogs layer turns it into windows.
#pragma once

#include "imgbank.h"
#include "module.h"

constexpr WORD kIdTempDir1 = 100;  // static showing entry 1
constexpr WORD kIdTempDir2 = 101;  // edit for entry 2
constexpr WORD kIdTempDir3 = 102;  // edit for entry 3

enum class DialogItemKind : WORD { Static, Edit, PushButton, DefPushButton };

// Edit controls of this dialog scroll sideways; statics are left-aligned text.
constexpr DWORD kItemScrollsSideways = 0x0001;

struct DialogItemTemplate {
  WORD wId;
  DialogItemKind kind;
  DWORD dwStyle;  // WS_ bits, plus kItemScrollsSideways
  int16_t x, y, cx, cy;
  const char* szText;
};

struct DialogTemplateTable {
  DWORD dwStyle;
  int16_t x, y, cx, cy;
  const char* szCaption;
  const char* szFont;
  WORD wPointSize;
  const DialogItemTemplate* items;
  WORD wItems;
};

extern const DialogTemplateTable kTempDriveTemplate;
extern const ResourceItem kTempDriveResources[1];
