// Drawing part of the system layer: device contexts, drawing objects, bitmaps, device-independent bitmaps,
// regions, palettes and text. Numbers and record layouts are the classic ones; coordinates are 16-bit.
#pragma once

#include "windef.h"

extern "C" {

// ---- Records -----------------------------------------------------------------------------
typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

// Used for the colour table behind a BITMAPCOREHEADER. Entries are 3 bytes, not the 4 of RGBQUAD,
// so a 16-colour table takes 48 bytes here and 64 there.
typedef struct tagRGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
} RGBTRIPLE;

// The fields add up to 40 bytes without padding, so the record can be read from a file as it
// stands. biSize tells it from the 12-byte BITMAPCOREHEADER and has to be checked before the other
// fields are trusted.
typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // Positive when the bottom row is stored first. Stored rows are padded to 4 bytes: 5 pixels at
  // 24 bits are 15 bytes and take 16.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Stands for a table of variable length, so sizeof(BITMAPINFO) covers one colour only. With 256
  // colours the record needs 40 + 256 * 4 = 1064 bytes.
  RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

#pragma pack(push, 2)
// Packed to 2 bytes so that bfSize sits at offset 2 and the record is the 14 bytes found in a
// file. With natural alignment bfSize would move to offset 4 and the record would grow to 16.
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  // Counted from the start of the file, so it includes this header: 14 + 40 + 1024 = 1078 for an
  // uncompressed 256-colour picture with a full table.
  DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagBITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
} BITMAPCOREHEADER, *LPBITMAPCOREHEADER;

#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L

// Describes a bitmap in memory, not in a file: bmBits is a native pointer. Rows are padded to 2
// bytes, unlike the 4 of a DIB, so a monochrome row of 9 pixels takes 2 bytes here and 4 there.
typedef struct tagBITMAP {
  int16_t bmType;
  int16_t bmWidth;
  int16_t bmHeight;
  int16_t bmWidthBytes;
  BYTE bmPlanes;
  BYTE bmBitsPixel;
  void* bmBits;
} BITMAP, *LPBITMAP;

// Red comes first, while RGBQUAD starts with blue. Going from a DIB colour table to a palette
// therefore needs a copy field by field, not of the raw bytes.
typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  // The real length is palNumEntries. A palette of 256 colours needs 4 + 256 * 4 = 1028 bytes, not
  // sizeof(LOGPALETTE).
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE;

#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

typedef struct tagLOGPEN {
  UINT lopnStyle;
  // Only x is the pen width; y is not used.
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Its meaning follows lbStyle: an HS_ number for BS_HATCHED, a bitmap handle for BS_PATTERN.
  intptr_t lbHatch;
} LOGBRUSH, *LPLOGBRUSH;

#define LF_FACESIZE 32
typedef struct tagLOGFONT {
  // Negative asks for a character height, positive for a cell height that includes the internal
  // leading. At 96 dots per inch, 9 points is -(9 * 96 / 72) = -12.
  int16_t lfHeight;
  int16_t lfWidth;
  int16_t lfEscapement;
  int16_t lfOrientation;
  int16_t lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
} LOGFONT, *LPLOGFONT;

typedef struct tagTEXTMETRIC {
  // Ascent plus descent, internal leading included. The external leading lies outside it, so lines
  // are spaced tmHeight + tmExternalLeading apart.
  int16_t tmHeight;
  int16_t tmAscent;
  int16_t tmDescent;
  int16_t tmInternalLeading;
  int16_t tmExternalLeading;
  int16_t tmAveCharWidth;
  int16_t tmMaxCharWidth;
  int16_t tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  int16_t tmOverhang;
  int16_t tmDigitizedAspectX;
  int16_t tmDigitizedAspectY;
} TEXTMETRIC, *LPTEXTMETRIC;

// ---- Device contexts and capabilities ----------------------------------------------------
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init);
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init);
// A new memory DC holds a monochrome bitmap of one pixel, so a bitmap has to be selected before
// drawing into it is of use.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);  // -1 restores the last saved state

// These are indexes for GetDeviceCaps, not bits to combine. The colour depth is BITSPIXEL times
// PLANES, since either may hold the larger share.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108

#define DT_RASDISPLAY 1

// Bits of the RASTERCAPS answer, to be tested with &.
#define RC_BITBLT 0x0001
#define RC_BANDING 0x0002
#define RC_SCALING 0x0004
#define RC_BITMAP64 0x0008
#define RC_GDI20_OUTPUT 0x0010
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000

int GetDeviceCaps(HDC hdc, int index);

// ---- Objects -----------------------------------------------------------------------------
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

HGDIOBJ GetStockObject(int index);
// Otherwise returns the object it replaces. Keep that handle and select it back before
// DeleteObject, because an object still selected is not deleted.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);  // for a region: SIMPLEREGION etc., ERROR on failure
BOOL DeleteObject(HGDIOBJ object);               // stock objects and selected objects are not deleted
int GetObject(HGDIOBJ object, int size, void* buffer);
BOOL UnrealizeObject(HGDIOBJ object);

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);

// Button styles in windlg.h share this prefix and overlap in value: BS_PATTERN and BS_AUTOCHECKBOX
// are both 3, so the compiler will not notice a mix-up.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
DWORD SetBrushOrg(HDC hdc, int x, int y);

// ---- Attributes --------------------------------------------------------------------------
#define TRANSPARENT 1
#define OPAQUE 2

// Each code minus 1 is a truth table in which bit (2 * pen + destination) gives the result.
// R2_XORPEN is 7 - 1 = 0110 in binary: set where exactly one of the two is set.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3

#define MM_TEXT 1

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int SetMapMode(HDC hdc, int mode);  // only MM_TEXT exists here
// A device x is the logical x minus the window origin plus the viewport origin: 15 with origins 10
// and 100 lands on 105. The packed result needs a cast to int16_t for each half, or -1 reads as
// 65535.
DWORD SetViewportOrg(HDC hdc, int x, int y);
DWORD SetWindowOrg(HDC hdc, int x, int y);
DWORD GetViewportOrg(HDC hdc);
DWORD GetWindowOrg(HDC hdc);
DWORD GetDCOrg(HDC hdc);
COLORREF GetNearestColor(HDC hdc, COLORREF color);

// ---- Lines, shapes, fills and blits ------------------------------------------------------
DWORD MoveTo(HDC hdc, int x, int y);  // the previous position, x in the low word
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
DWORD GetCurrentPosition(HDC hdc);
// Draws up to the end point but not the point itself, and makes it the current position, so joined
// lines do not draw a corner twice.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
// Right and bottom are exclusive: left 0 and right 10 cover columns 0 to 9.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);  // CLR_INVALID outside the clip
// Cannot be mistaken for a colour made by RGB, whose top byte is 0.
#define CLR_INVALID 0xFFFFFFFF

// The third byte from the right is a truth table, found by applying the operation to pattern 0xF0,
// source 0xCC and destination 0xAA. SRCAND is 0xCC & 0xAA = 0x88, and PATINVERT is 0xF0 ^ 0xAA =
// 0x5A.
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// There is no source here, so only codes that do not use one fit, such as PATCOPY, PATINVERT,
// DSTINVERT, BLACKNESS and WHITENESS.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);

// ---- Bitmaps -----------------------------------------------------------------------------
#define CBM_INIT 0x04L
#define DIB_RGB_COLORS 0
// The colour table then holds WORD indexes into the DC's selected palette instead of RGBQUADs: 16
// entries take 32 bytes, not 64.
#define DIB_PAL_COLORS 1

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Takes its format from the DC. A fresh memory DC still holds its monochrome bitmap, so pass the
// screen or window DC to get a colour bitmap.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// The bitmap must not be selected into a DC during the call.
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

// ---- Regions and clipping ----------------------------------------------------------------
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
void SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// dest must already be a region, whose content is replaced. RGN_DIFF keeps source1 without
// source2, so their order matters; RGN_COPY uses source1 alone.
int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL EqualRgn(HRGN a, HRGN b);
int GetRgnBox(HRGN region, LPRECT box);
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
BOOL InvertRgn(HDC hdc, HRGN region);
int SelectClipRgn(HDC hdc, HRGN region);  // a copy is kept; 0 removes the clip
// Can only narrow the clip. To widen it again, bracket the change with SaveDC and RestoreDC or set
// a new clip region.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, LPRECT box);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);

// ---- Palettes ----------------------------------------------------------------------------
HPALETTE CreatePalette(const LOGPALETTE* palette);
// Selecting alone does not touch the system palette; RealizePalette has to follow before drawing.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc);  // how many entries of the system palette changed
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);

// ---- Text --------------------------------------------------------------------------------
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
// The pitch sits in the low bits and the family in the high four, so they are combined with |:
// FF_SWISS | VARIABLE_PITCH is 0x22.
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT* font);
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics);
int GetTextFace(HDC hdc, int size, LPSTR face);
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);  // width in the low word, height in the high word
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size);

// Not all of these are single bits: TA_CENTER (6) contains TA_RIGHT (2), and TA_BASELINE (24)
// contains TA_BOTTOM (8). Mask and compare, as in (align & TA_CENTER) == TA_CENTER.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
// dx gives the advance of each character, so it needs count entries; null uses the font's own
// widths.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx);

}  // extern "C"
