// Files dragged from the desktop onto a window: a window that accepts them gets WM_DROPFILES with a handle to the
// list, reads the names with DragQueryFile and frees the list with DragFinish, as on the classic system.
#pragma once

#include "windef.h"

typedef HANDLE HDROP;

#define WS_EX_ACCEPTFILES 0x00000010L  // set by DragAcceptFiles
#define WM_DROPFILES 0x0233            // wParam: the HDROP, which the receiver frees with DragFinish

extern "C" {

// Sets or clears WS_EX_ACCEPTFILES. A drop goes to the window under the pointer, or else to the nearest parent
// that accepts files; a drop where none does, or on a disabled window (a modal dialog is open), is refused.
void DragAcceptFiles(HWND hwnd, BOOL accept);
// With file 0xFFFF (or (UINT)-1): the number of files. With buffer 0: the length of name `file` without the NUL.
// Otherwise copies that name, cut to size - 1 characters, and returns the characters copied; 0 for a bad index or
// handle. Names are the file system's bytes, as a command line gives them.
UINT DragQueryFile(HDROP drop, UINT file, LPSTR buffer, UINT size);
// The drop point in the client coordinates of the receiving window; TRUE when it lies in the client area.
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
void DragFinish(HDROP drop);

}  // extern "C"
