// The interface every display driver (SHOWMONO, SHOW16, SHOW256, SHOW16M) exports, by ordinal and by name.
// The program binds these by ordinal, so the ordinals and the argument lists are fixed.
#pragma once

#include "imgbank.h"
#include "windows.h"
#include "wingdi.h"

enum DisplayDriverOrdinal : WORD {
  kOrdDriverWEP = 1,
  kOrdGETHANDLEPALETTE = 2,
  kOrdHANDLETODISPLAY = 3,
  kOrdGETDIBPALETTE = 4,
  kOrdDIBTODISPLAY = 5,
  kOrdGETDSPMSSTATUS = 6,
  kOrdSETDSPMSSTATUS = 7,
  kOrdDIBTODEVICE = 8,
  kOrdHANDLETODEVICE = 9,
};

// Status items of GETDSPMSSTATUS / SETDSPMSSTATUS.
constexpr int16_t kDspRedGamma = 1;      // hundredths; 140 = 1.40
constexpr int16_t kDspGreenGamma = 2;
constexpr int16_t kDspBlueGamma = 3;
constexpr int16_t kDspThreshold = 10;    // black-and-white threshold in percent, low byte used
constexpr int16_t kDspMatrix = 11;       // dither matrix 0..4 used when no pattern is passed

// The device bitmap pair: low word the fixed header block (BITMAPINFOHEADER + 256 palette indexes), high word the
// bits. Both belong to the caller.
constexpr DWORD kDeviceHeaderSize = 552;
inline HGLOBAL device_pair_header(DWORD pair) { return LOWORD(pair); }
inline HGLOBAL device_pair_bits(DWORD pair) { return HIWORD(pair); }

// Signatures, as the program holds them after binding by ordinal.
typedef int(FAR PASCAL* WEPPROC)(int code);
typedef HPALETTE(FAR PASCAL* GETHANDLEPALETTEPROC)(DWORD hImg, int16_t mode);
typedef BOOL(FAR PASCAL* HANDLETODISPLAYPROC)(HDC hdc, DWORD hImg, int16_t xSrc, int16_t ySrc, int16_t xDst,
                                              int16_t yDst, int16_t cx, int16_t cy, int16_t zoom, int16_t mode,
                                              const BYTE FAR* pattern);
typedef HPALETTE(FAR PASCAL* GETDIBPALETTEPROC)(const BITMAPINFO FAR* lpbi, int16_t mode);
typedef BOOL(FAR PASCAL* DIBTODISPLAYPROC)(HDC hdc, const BITMAPINFO FAR* lpbi, const void FAR* lpBits, int16_t xSrc,
                                           int16_t ySrc, int16_t xDst, int16_t yDst, int16_t cx, int16_t cy,
                                           int16_t zoom, int16_t mode, const BYTE FAR* pattern);
typedef int16_t(FAR PASCAL* GETDSPMSSTATUSPROC)(int16_t item);
typedef int16_t(FAR PASCAL* SETDSPMSSTATUSPROC)(int16_t item, int16_t value);
typedef DWORD(FAR PASCAL* DIBTODEVICEPROC)(const BITMAPINFO FAR* lpbi, const void FAR* lpBits, int16_t xSrc,
                                           int16_t ySrc, int16_t cx, int16_t cy, int16_t zoom, int16_t mode,
                                           const BYTE FAR* pattern);
typedef DWORD(FAR PASCAL* HANDLETODEVICEPROC)(DWORD hImg, int16_t xSrc, int16_t ySrc, int16_t cx, int16_t cy,
                                              int16_t zoom, int16_t mode, const BYTE FAR* pattern);
