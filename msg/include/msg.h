// MSG: the error report of the image store, one message box per reported error.
// Imported by ordinal 2; the call only has to return, its result is not used.
#pragma once

#include "windows.h"

constexpr WORD kOrdERROR_MSG = 2;

extern "C" {
// Shows a plain sentence for `code`, naming `text` (a file or directory, or null) where the code has one;
// `module` is the reporting library's module name. Returns the message box's answer.
int ERROR_MSG(WORD code, LPCSTR text, LPCSTR module);
}
