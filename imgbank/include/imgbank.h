// Public interface of the image store IMGBANK: swappable memory blocks, image objects, rectangle transfer.
// The records that live inside blocks keep their exact byte layout; results carry errors as 0x8000 in the high word.
#pragma once

#include <cstddef>

#include "windows.h"

#include "wingdi.h"

static_assert(sizeof(RGBQUAD) == 4);
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// ---- Results and error codes ---------------------------------------------------------------
// A negative result is an error: high word 0x8000, low word the code; it has already been reported through MSG.
constexpr LONG imgbank_error(WORD code) { return (LONG)(0x80000000u | code); }
constexpr bool imgbank_failed(LONG result) { return result < 0; }
constexpr WORD imgbank_error_code(LONG result) { return LOWORD(result); }

constexpr WORD kGmErrRead = 2;               // reading a temporary file failed (text: file name)
constexpr WORD kGmErrCreate = 3;             // the temporary file cannot be created (text: file name)
constexpr WORD kGmErrWrite = 4;              // writing or filling a temporary file failed (text: file name)
constexpr WORD kGmErrDirectory = 6;          // a directory typed in dialog 1028 is refused (text: as typed)
constexpr WORD kGmErrNoMemory = 16;          // memory exhausted; also the unreported result of cancelling 1028
constexpr WORD kGmErrResize = 17;            // a resize failed
constexpr WORD kGmErrExtend = 18;            // a new temporary file cannot be extended to its size
constexpr WORD kGmErrNoBlock = 4097;         // all block numbers in use
constexpr WORD kGmErrNoLockSlot = 4098;      // all chunk-lock slots in use
constexpr WORD kGmErrLocked = 4099;          // freeing or resizing a block while one of its chunks is locked
constexpr WORD kGmErrBadLockId = 4100;       // chunk-lock id above 300, or a line lock that does not exist
constexpr WORD kGmErrBadHandle = 4101;       // invalid memory handle, or the block is not allocated
constexpr WORD kGmErrUnsupported = 4102;     // unsupported bits per pixel or picture size
constexpr WORD kGmErrNoLineLock = 4103;      // all 30 line-lock ids in use
constexpr WORD kGmErrNoTempDir = 4104;       // no temporary directory has room or can be written, and no dialog
                                             // may ask for another (text: the directories tried)

// ---- Swappable memory ----------------------------------------------------------------------
// Memory handle: low word = block number 0..300, high word = kGmFileBlock or kGmMemoryBlock.
constexpr WORD kGmBlocks = 301;
constexpr WORD kGmLockSlots = 301;
constexpr WORD kGmFileBlock = 1;
constexpr WORD kGmMemoryBlock = 2;
constexpr WORD kGmZeroInit = 0x40;     // GM_ALLOC flag: zero-filled block
constexpr WORD kGmNoLock = 0xFFFF;     // lock id meaning "nothing was locked"
constexpr DWORD kGmReserve = 0x60000;  // memory that must stay free beside a block kept in memory

// Filled by GM_LOCK: the chunk-lock id, the requested byte, and the bytes from it to the end of its chunk.
typedef struct tag_GmLock {
  WORD h;
  LPBYTE lpMem;
  WORD wLen;
} GMLOCK, FAR* LPGMLOCK;

// ---- Image objects -------------------------------------------------------------------------
#pragma pack(push, 1)
typedef struct tagImgHeader {
  WORD wiXdpi;          // dots per inch, 0 = not given
  WORD wiYdpi;
  WORD wiFilebpp;       // 1, 2, 4, 8, 12, 15, 16, 18 or 24
  WORD wiWidth;
  WORD wiHeight;
  WORD wiWidthBytes;    // bytes per stored row; set by ALLOC_IMG
  DWORD dwiImgSize;     // wiHeight × wiWidthBytes
  WORD wiClrUsed;
  WORD wiClrImportant;
  WORD wiImgAttr;       // bit 15: gray image
  WORD wiFileType;      // origin's file-type code, never interpreted here
  WORD wiMembpp;        // 1, 8 or 24; set by ALLOC_IMG
  LONG mhRester;        // memory handle of the raster block
  WORD wReserved1;      // rows per raster chunk
} IMGHEADER, FAR* LPIMGHEADER;

typedef struct tag_ImgInfo {
  tagImgHeader ImgHd;
  RGBQUAD ColTab[256];
} IMGINFO, FAR* LPIMGINFO;
#pragma pack(pop)

static_assert(sizeof(tagImgHeader) == 32);
static_assert(offsetof(tagImgHeader, dwiImgSize) == 12);
static_assert(offsetof(tagImgHeader, wiClrUsed) == 16);
static_assert(offsetof(tagImgHeader, wiMembpp) == 24);
static_assert(offsetof(tagImgHeader, mhRester) == 26);
static_assert(offsetof(tagImgHeader, wReserved1) == 30);
static_assert(sizeof(tag_ImgInfo) == 1056);
static_assert(offsetof(tag_ImgInfo, ColTab) == 32);

constexpr WORD kImgGray = 0x8000;  // wiImgAttr bit of a gray image
constexpr WORD kImgInfoSize = sizeof(tag_ImgInfo);
constexpr WORD kImgHeaderSize = sizeof(tagImgHeader);
constexpr WORD kLineLocks = 30;

// Line-lock records filled by LOCK_LINES. Both have the same head; the caller passes a record with room for as many
// row pointers as it asks rows (tag_LnLock918 holds 16).
typedef struct tag_LnLock1 {
  WORD h;        // line-lock id 0..29, or 0xFFFF when nothing was locked
  WORD LnNum;    // rows locked
  LPBYTE LnTab[1];
} LNLOCK1, FAR* LPLNLOCK1;

typedef struct tag_LnLock918 {
  WORD h;
  WORD LnNum;
  LPBYTE LnTab[16];
} LNLOCK918, FAR* LPLNLOCK918;

static_assert(offsetof(tag_LnLock1, LnTab) == offsetof(tag_LnLock918, LnTab));

// ---- Rectangle transfer modes (the caller's pixel format) ---------------------------------
constexpr WORD kRectStorage = 0;    // as stored
constexpr WORD kRectPacked = 2;     // packed at the picture's own depth
constexpr WORD kRectFullRange = 4;  // one byte per sample, 0..255
constexpr WORD kRectSample = 8;     // one byte per sample at the picture's precision

// ---- Dialog 1028 "Set Drives and Directories" ----------------------------------------------
constexpr WORD kTempDriveDialog = 1028;

// ---- Ordinals of the exports ---------------------------------------------------------------
enum ImgbankOrdinal : WORD {
  kOrdWEP = 1,
  kOrdGM_ALLOC, kOrdGM_REALLOC, kOrdGM_FREE, kOrdGM_SEEK, kOrdGM_READ, kOrdGM_WRITE, kOrdGM_LOCK, kOrdGM_UNLOCK,
  kOrdALLOC_IMG, kOrdFREE_IMG, kOrdSET_IMGINFO, kOrdGET_IMGINFO, kOrdSET_IMGHEADER, kOrdGET_IMGHEADER,
  kOrdSET_COLTAB, kOrdGET_COLTAB, kOrdGET_BMPINFOHEADER, kOrdREALLOC_IMG, kOrdLOCK_LINES, kOrdUNLOCK_LINES,
  kOrdREAD_RECT, kOrdWRITE_RECT, kOrdTEMPDRIVEDLGPROC,
};

extern "C" {

// Swappable memory.
LONG GM_ALLOC(DWORD size, WORD chunk, WORD flags);
LONG GM_REALLOC(DWORD handle, DWORD newSize);
WORD GM_FREE(DWORD handle);
LONG GM_SEEK(DWORD handle, LONG offset, WORD origin);
LONG GM_READ(DWORD handle, WORD count, LPVOID buffer);
LONG GM_WRITE(DWORD handle, WORD count, const void FAR* buffer);
LONG GM_LOCK(DWORD handle, DWORD offset, LPGMLOCK lpLock);
WORD GM_UNLOCK(WORD id, WORD fUnchanged);
int WEP(int nParameter);

// Image objects.
LONG ALLOC_IMG(LPIMGINFO lpInfo);
LONG FREE_IMG(DWORD mhImg);
LONG SET_IMGINFO(DWORD mhImg, LPIMGINFO lpInfo);
LONG GET_IMGINFO(DWORD mhImg, LPIMGINFO lpInfo);
LONG SET_IMGHEADER(DWORD mhImg, LPIMGHEADER lpHdr);
LONG GET_IMGHEADER(DWORD mhImg, LPIMGHEADER lpHdr);
LONG SET_COLTAB(DWORD mhImg, WORD first, WORD count, const RGBQUAD FAR* lpColors);
LONG GET_COLTAB(DWORD mhImg, WORD first, WORD count, RGBQUAD FAR* lpColors);
LONG GET_BMPINFOHEADER(DWORD mhImg, LPBITMAPINFOHEADER lpbi);
LONG REALLOC_IMG(DWORD mhImg, int16_t nRows);
// lpLock: a tag_LnLock1, a tag_LnLock918 or any record of the same head with room for `count` row pointers.
LONG LOCK_LINES(DWORD mhImg, WORD first, WORD count, LPVOID lpLock);
LONG UNLOCK_LINES(WORD hLock, WORD fUnchanged);

// Rectangle transfer; the caller's buffer holds height × (row length rounded up to 4) bytes.
LONG READ_RECT(DWORD mhImg, LPCRECT lpRect, LPVOID lpBuf, WORD mode);
LONG WRITE_RECT(DWORD mhImg, LPCRECT lpRect, const void FAR* lpBuf, WORD mode, const BYTE FAR* lpMask);

// Dialog procedure of dialog 1028.
BOOL TEMPDRIVEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

}  // extern "C"

// Called once at start by a program that cannot show dialog 1028 (a command-line tool): when no temporary
// directory has room or can be written, the allocation then fails with error 4104, reported once, naming the
// directories tried.
void imgbank_without_dialogs();
