// Kernel part of the system layer: global and local memory, files, modules, resources, formatting, clocks.
// Every function keeps its classic name and semantics; memory is counted against TAVRIN_GLOBAL_HEAP.
#pragma once

#include <cstdarg>

#include "windef.h"

extern "C" {

// ---- Global and local memory -------------------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_DISCARDED 0x4000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
HGLOBAL GlobalFree(HGLOBAL mem);  // 0 on success, the handle on failure
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);  // nonzero while still locked
DWORD GlobalSize(HGLOBAL mem);
UINT GlobalFlags(HGLOBAL mem);
HGLOBAL GlobalHandle(const void* pointer);
DWORD GlobalCompact(DWORD min_free);  // the largest block the budget still allows

HLOCAL LocalAlloc(UINT flags, UINT bytes);
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
HLOCAL LocalFree(HLOCAL mem);
LPVOID LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
UINT LocalSize(HLOCAL mem);
UINT LocalFlags(HLOCAL mem);

// ---- Files -------------------------------------------------------------------------------
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

#define HFILE_ERROR ((HFILE)-1)
#define READ 0
#define WRITE 1
#define READ_WRITE 2

#define OFS_MAXPATHNAME 128

// The path field is wider than the classic 128 bytes because Linux paths are; the byte count says how much is used.
typedef struct tagOFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  WORD nErrCode;
  BYTE reserved[4];
  char szPathName[4096];
} OFSTRUCT, *LPOFSTRUCT;

HFILE OpenFile(LPCSTR name, LPOFSTRUCT of, UINT style);  // HFILE_ERROR on failure
HFILE _lopen(LPCSTR name, int mode);
HFILE _lcreat(LPCSTR name, int attribute);
UINT _lread(HFILE file, LPVOID buffer, UINT bytes);    // (UINT)-1 on failure
UINT _lwrite(HFILE file, const void* buffer, UINT bytes);
LONG _llseek(HFILE file, LONG offset, int origin);     // -1 on failure
HFILE _lclose(HFILE file);                             // 0 on success

// Long reads and writes for buffers past 64 KB.
LONG _hread(HFILE file, LPVOID buffer, LONG bytes);
LONG _hwrite(HFILE file, const void* buffer, LONG bytes);

// Copies the path, cut to size - 1 characters, and returns the characters copied.
UINT GetModuleFileName(HINSTANCE module, LPSTR buffer, int size);
int GetModuleUsage(HINSTANCE module);
// These return the length without the NUL, or, when the buffer is too small, the size needed and copy nothing.
UINT GetWindowsDirectory(LPSTR buffer, UINT size);  // the libraries' folder, no '/': built bin/, installed lib/tavrin/
UINT GetSystemDirectory(LPSTR buffer, UINT size);   // the same
// The program's directory, ending in '/'. Installed (share/tavrin/ beside bin/): always $XDG_DATA_HOME/tavrin/, seeded
// with the shipped files it lacks. Built: the executable's directory, or the per-user one when that is read-only.
UINT GetProgramDirectory(LPSTR buffer, UINT size);
// Bytes free to the user on the file system that holds dir, capped at 0xFFFFFFFF; 0 when dir cannot be examined.
DWORD DirectoryFreeSpace(LPCSTR dir);

// ---- Modules and resources ---------------------------------------------------------------
HINSTANCE LoadLibrary(LPCSTR name);  // a value below 32 is an error code
void FreeLibrary(HINSTANCE module);
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);  // MAKEINTRESOURCE(n) asks by ordinal
HMODULE GetModuleHandle(LPCSTR name);

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
LPVOID LockResource(HGLOBAL resource);
BOOL FreeResource(HGLOBAL resource);  // 0 once released, as classic
#define UnlockResource(resource) GlobalUnlock(resource)
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);

// ---- Formatting, clocks, environment -----------------------------------------------------
// Classic conversions %s %c %d %i %u %x %X with '-', '0', '#', width and precision. An 'l' (%ld, %lu, %lx ...)
// reads a 32-bit LONG or DWORD, as it did on the classic system; pass LONG/DWORD, never a 64-bit `long`.
// The output, NUL included, never passes 1024 bytes; the result is the number of characters stored.
#define WSPRINTF_LIMIT 1024
int wsprintf(LPSTR out, LPCSTR format, ...);
int wvsprintf(LPSTR out, LPCSTR format, va_list args);
// The same into a buffer of size bytes (NUL included).
int wnsprintf(LPSTR out, int size, LPCSTR format, ...);
int wvnsprintf(LPSTR out, int size, LPCSTR format, va_list args);

#define WF_PMODE 0x0001
#define WF_CPU286 0x0002
#define WF_CPU386 0x0004
#define WF_CPU486 0x0008
#define WF_STANDARD 0x0010
#define WF_ENHANCED 0x0020
DWORD GetWinFlags(void);
DWORD GetTickCount(void);
DWORD GetCurrentTime(void);

}  // extern "C"
