// The formats of the file dialogs' format lists. Entry i of a list shows string 10140 + i and browses with the
// pattern of string 10150 + i; the order is fixed, because remembered choices and file type words use the index.
#pragma once

#include <string>

#include "GBLDATA.h"
#include "windows.h"

constexpr int kFormatCount = 6;
constexpr int kTiffFormat = 0;
constexpr int kJifFormat = 5;

constexpr UINT kFormatNameString = 10140;     // + index: the list's text
constexpr UINT kFormatPatternString = 10150;  // + index: "*.tif" ...
constexpr UINT kCompressionString = 10160;    // + 8 × index: the first compression of the format
constexpr UINT kFormatTextString = 10400;     // + index: the format named in message 10027 (not JIF)

// The file type code (low byte of the file type word) of each index, as Open reports it.
constexpr BYTE kOpenCode[kFormatCount] = {4, 5, 0, 3, 2, 6};

// The buffer size of every path the file dialogs take or return: the longest path the system opens, with its NUL.
constexpr int kFilePathSize = sizeof(OFSTRUCT{}.szPathName);

// String `id` of the program's table ("" when it has none).
inline std::string program_text(UINT id) {
  char text[256] = {};
  LoadString(hInst, id, text, sizeof text);
  return text;
}
