// Public interface of the FORMAT library: reading, writing and describing TIFF, TARGA, BMP, PCX and GIF files.
// Every failure is reported to the user here, once; callers show nothing of their own.
//
// Decisions of this library:
// - A file's format is recognised by its content (TIFF, GIF, BMP and PCX signatures, then a plausibility test of
//   the TARGA header); the name's extension is never looked at.
// - Read pictures keep their file's depth where the image store has it: bilevel → 1, 2-bit → 2, 4-bit → 4, 8-bit
//   → 8, 15- and 16-bit colour → 15 or 16 (5-6-5 bitmaps), everything else (24/32-bit, 16 bits per sample, CMYK,
//   YCbCr, …) → 24. Gray flag: TIFF min-is-black/white of 4 and 8 bits (16 reduced to 8), TARGA gray, and an
//   8-bit PCX without its palette. Bilevel and 2-bit gray stay indexed with a gray palette.
// - wiFileType of a read picture is a file type word that writes the picture back in its own format; a TIFF in a
//   scheme this library does not write (Deflate, JPEG, …) gets LZW, which loses nothing.
// - The compression byte of GET_FILEINFO for TIFF: 0 none, 2 any CCITT scheme, 3 PackBits, 4 LZW, 5 Deflate,
//   6 JPEG, 7 anything else. TARGA 0/1, PCX 3 (0 for the rare unencoded file), GIF 4, BMP 0.
// - tagFILEINFO.colorplane is the file's number of planes or samples per pixel; `software` is the TIFF Software
//   tag (empty for the other formats); `bmpinfo` and `dibdata` are always 0 (no preview is made).
// - A GIF's picture is its first frame's rectangle; a multi-page TIFF gives its first page.
// - Written files: BMP as an uncompressed DIB (1, 4, 8 or 24 bits); PCX version 5 run-length (2 or 4 planes of
//   1 bit, 8 bits with the trailing palette, 24 bits as three planes; bilevel pictures as 8 bits, because readers
//   disagree on the colours of one-plane bilevel files); TARGA bottom-up, colour-mapped (indexed),
//   gray or 24-bit; TIFF CCITT means Group 4, min-is-white, for bilevel pictures only; GIF holds at most 256
//   colours, so a true-colour picture is refused rather than quantised.
// - A save writes a temporary file beside the target and renames it over the target only when it is complete.
// - GET_DEFCOLTAB: type 6 (and 4, 7–11) gives the 3-3-2 table: entry i is red (i >> 5) × 255 / 7, green
//   ((i >> 2) & 7) × 255 / 7, blue (i & 3) × 255 / 3, which spreads 256 colours evenly over the cube. Type 0 gives
//   black and white, 1 four gray levels, 2 the 16 classic colours, 3 sixteen gray levels, 5 the 256-level ramp.
// - Progress: the status texts are sent by pointer, the meter runs in percent (total 100) and ends with 101; Esc
//   is polled between rows only when a status window is given, and ends the job without a message.
#pragma once

#include "imgbank.h"
#include "windows.h"

// Low byte of the file type word: the format.
constexpr WORD kFileBmp = 0;
constexpr WORD kFileGif = 2;
constexpr WORD kFilePcx = 3;
constexpr WORD kFileTiff = 4;
constexpr WORD kFileTga = 5;
constexpr WORD kFileJif = 6;  // never reaches this library

// The file type words a save may ask for.
constexpr WORD kTypeTiffNone = 0x0004;
constexpr WORD kTypeTiffLzw = 0x0404;
constexpr WORD kTypeTiffCcitt = 0x0204;
constexpr WORD kTypeTiffPackBits = 0x0304;
constexpr WORD kTypeTgaNone = 0x0005;
constexpr WORD kTypeTgaRle = 0x0105;
constexpr WORD kTypeBmp = 0x0000;
constexpr WORD kTypePcx = 0x0303;
constexpr WORD kTypeGif = 0x0402;

// Passed between the program and this library only, so it keeps its field order with natural alignment.
typedef struct tagFILEINFO {
  LPSTR filename;      // set by the caller
  WORD date;           // the file's modification date in the classic packed form: (year − 1980) << 9 | month << 5 | day
  WORD filetype;       // format set by the caller; the compression byte filled here
  char software[128];
  DWORD imagewidth;
  DWORD imageheight;
  WORD imagetype;      // 0..11
  BYTE colorplane;
  WORD xresolution;    // dots per inch, 0 when not given
  WORD yresolution;
  DWORD filesize;
  HGLOBAL bmpinfo;     // always 0
  HGLOBAL dibdata;     // always 0
} FILEINFO, FAR* LPFILEINFO;

enum FormatOrdinal : WORD { kOrdREAD_IMAGEFILE = 2, kOrdWRITE_IMAGEFILE, kOrdGET_FILEINFO, kOrdGET_DEFCOLTAB };

extern "C" {

// A new image object, or a negative value after the failure was shown.
LONG READ_IMAGEFILE(LPCSTR lpPath, HWND hwndStatus);
// 1 when the file was written; anything else is a failure that was shown (or an Esc abort).
int WRITE_IMAGEFILE(HWND hwndStatus, LONG mhImg, WORD wFileType, LPCSTR lpPath);
// Nonzero when the file is of the format in the low byte of lpInfo->filetype; shows no message.
BOOL GET_FILEINFO(LPFILEINFO lpInfo);
// Fills 256 entries; returns 1.
int GET_DEFCOLTAB(WORD wImageType, RGBQUAD FAR* lpColTab);

}  // extern "C"
