// The code buffer: one 64 KB block whose first 65,280 bytes are a window onto the JIF file, plus 256 spare bytes.
// Every coded byte of a job passes through here; the window is written or refilled only when it is full or used up.
#pragma once

#include <cstdint>

#include "windows.h"

constexpr WORD kCodeWindow = 0xFF00;       // bytes of file data the buffer holds at once
constexpr DWORD kCodeBufferSize = 0x10000;  // the window and the spare room behind it

extern HGLOBAL Codeh;        // the buffer's global memory block, owned by the driver of the job
extern BYTE* pCode;          // the locked buffer as the drivers and the header code address it
extern WORD Off;             // the drivers' position
extern BYTE* Codep;          // the locked buffer as the entropy coders address it
extern WORD CodeBufPoint;    // the coders' position: next free byte (encoder) or next byte to read (decoder)
extern DWORD ComSize;        // bytes written to the JIF file during this job
extern BYTE beef;            // the byte last stored or fetched

// Writes the first CodeBufPoint bytes of the buffer to the file: 1, or 0 after message 10024.
WORD buffer_out();
// Reads the next 65,280 bytes of the file into the window and sets CodeBufPoint to 0.
void data_get();
// As data_get, but the window bytes from `keep_from` on move to its start first and the read fills in behind
// them. Decoders use it so that a marker whose 0xFF ends a window is still found where it stands. Returns the
// bytes read, or (UINT)-1 on a read error. What the file cannot supply is filled with end-of-image markers.
UINT refill_code_window(WORD keep_from);
// How many bytes at the start of the window came from the file (65,280 unless the file has ended).
WORD code_window_filled();
// Whether the file ends before a whole marker at window position `position`: it was cut short there.
bool code_cut_short(WORD position);
// Makes sure the `count` bytes at CodeBufPoint are file bytes of the window (refilling as above); the scan
// decoders call it before they look for a marker there.
void ensure_code_bytes(WORD count);

// The byte in front of CodeBufPoint: the window's, or the last one written to the file when the window is empty.
BYTE byte_before_point();

// Stores one coded byte, writing the window out first when it is full: 1, or 0 when that write failed.
// The window is written only when the next byte arrives, so the byte stored last always stays in the buffer
// where a carry of the arithmetic coder or the 0xFF test can still reach it.
WORD put_code_byte(BYTE byte);
// As put_code_byte for each of `count` bytes, a window's worth at a time.
WORD put_code_bytes(const BYTE* bytes, size_t count);
// Stores a marker (0xFF and its code) with the same window test; markers may run into the spare room.
WORD put_code_marker(BYTE code);
