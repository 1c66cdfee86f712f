// The image-acquisition protocol (version 1.x): constants, records and entry points, as its standard publishes them.
// Records keep the standard's 2-byte packing; handles are the system layer's 16-bit handles, pointers native.
#pragma once

#include <cstddef>
#include <cstdint>

#include "windef.h"

// ---- Basic types -------------------------------------------------------------------------
typedef int8_t TW_INT8;
typedef int16_t TW_INT16;
typedef int32_t TW_INT32;
typedef uint8_t TW_UINT8;
typedef uint16_t TW_UINT16;
typedef uint32_t TW_UINT32;
typedef uint16_t TW_BOOL;
typedef void* TW_MEMREF;
typedef HANDLE TW_HANDLE;
// Each string type has room for its named length plus a terminating null, rounded up to an even
// size: 32 + 1 becomes 34 and 64 + 1 becomes 66, while 255 + 1 is already even.
typedef char TW_STR32[34];
typedef char TW_STR64[66];
typedef char TW_STR128[130];
typedef char TW_STR255[256];

#pragma pack(push, 2)

// A fixed-point number, Whole + Frac / 65536. 72.5 is Whole 72, Frac 32768; -1.5 is Whole -2, Frac
// 32768, because the fraction is always added.
typedef struct {
  TW_INT16 Whole;
  TW_UINT16 Frac;
} TW_FIX32, *pTW_FIX32;

typedef struct {
  TW_UINT16 MajorNum;
  TW_UINT16 MinorNum;
  TW_UINT16 Language;
  TW_UINT16 Country;
  TW_STR32 Info;
} TW_VERSION, *pTW_VERSION;

// The manager matches the open source by Id alone; Id 0 with an empty ProductName asks MSG_OPENDS
// for the default source.
typedef struct {
  TW_UINT32 Id;
  TW_VERSION Version;
  TW_UINT16 ProtocolMajor;
  TW_UINT16 ProtocolMinor;
  TW_UINT32 SupportedGroups;
  TW_STR32 Manufacturer;
  TW_STR32 ProductFamily;
  TW_STR32 ProductName;
} TW_IDENTITY, *pTW_IDENTITY;

typedef struct {
  TW_BOOL ShowUI;
  TW_BOOL ModalUI;
  TW_HANDLE hParent;
} TW_USERINTERFACE, *pTW_USERINTERFACE;

// pEvent points to the window message being offered to the source. The source writes TWMessage,
// and the manager reads it after the call to learn that a transfer is ready.
typedef struct {
  TW_MEMREF pEvent;
  TW_UINT16 TWMessage;
} TW_EVENT, *pTW_EVENT;

// hContainer holds the TWON_ container named by ConType, so ConType must be read before the memory
// is interpreted.
typedef struct {
  TW_UINT16 Cap;
  TW_UINT16 ConType;
  TW_HANDLE hContainer;
} TW_CAPABILITY, *pTW_CAPABILITY;

// Item is always four bytes; a shorter type uses only part of it, and a TW_FIX32 fills it with its
// bits.
typedef struct {
  TW_UINT16 ItemType;
  TW_UINT32 Item;
} TW_ONEVALUE, *pTW_ONEVALUE;

typedef struct {
  TW_UINT16 ItemType;
  TW_UINT32 NumItems;
  TW_UINT32 CurrentIndex;
  TW_UINT32 DefaultIndex;
  // The list runs on past the record: allocate offset 14 plus NumItems times the item size, so
  // three TW_UINT16 items need 20 bytes, whatever sizeof says.
  TW_UINT8 ItemList[1];
} TW_ENUMERATION, *pTW_ENUMERATION;

typedef struct {
  TW_FIX32 XResolution;
  TW_FIX32 YResolution;
  TW_INT32 ImageWidth;
  TW_INT32 ImageLength;
  TW_INT16 SamplesPerPixel;
  TW_INT16 BitsPerSample[8];
  TW_INT16 BitsPerPixel;
  TW_BOOL Planar;
  TW_INT16 PixelType;
  TW_UINT16 Compression;
} TW_IMAGEINFO, *pTW_IMAGEINFO;

typedef struct {
  TW_UINT32 MinBufSize;
  TW_UINT32 MaxBufSize;
  TW_UINT32 Preferred;
} TW_SETUPMEMXFER, *pTW_SETUPMEMXFER;

// Flags combines one owner bit with one kind bit, for instance TWMF_APPOWNS | TWMF_POINTER =
// 0x0009; the kind tells whether TheMem is a pointer or a handle.
typedef struct {
  TW_UINT32 Flags;
  TW_UINT32 Length;
  TW_MEMREF TheMem;
} TW_MEMORY, *pTW_MEMORY;

// One piece of an image: Columns by Rows pixels placed at XOffset, YOffset. BytesPerRow may exceed
// the pixel data because of row padding.
typedef struct {
  TW_UINT16 Compression;
  TW_UINT32 BytesPerRow;
  TW_UINT32 Columns;
  TW_UINT32 Rows;
  TW_UINT32 XOffset;
  TW_UINT32 YOffset;
  TW_UINT32 BytesWritten;
  TW_MEMORY Memory;
} TW_IMAGEMEMXFER, *pTW_IMAGEMEMXFER;

typedef struct {
  TW_UINT16 ConditionCode;
  TW_UINT16 Reserved;
} TW_STATUS, *pTW_STATUS;

// After MSG_ENDXFER any nonzero Count means another image waits, including 0xFFFF, which stands
// for an unknown number.
typedef struct {
  TW_UINT16 Count;
  TW_UINT32 EOJ;
} TW_PENDINGXFERS, *pTW_PENDINGXFERS;

#pragma pack(pop)

// These fix the layout at compile time: without the 2-byte packing TW_ONEVALUE would grow from 6
// to 8 bytes and Item would move from offset 2 to 4, and modules built differently would misread
// each other's records.
static_assert(sizeof(TW_IDENTITY) == 156);
static_assert(offsetof(TW_IDENTITY, Manufacturer) == 54);
static_assert(sizeof(TW_ONEVALUE) == 6);
static_assert(offsetof(TW_ENUMERATION, ItemList) == 14);
static_assert(sizeof(TW_IMAGEINFO) == 42);
static_assert(offsetof(TW_IMAGEMEMXFER, Memory) == 26);
static_assert(sizeof(TW_STATUS) == 4);

// ---- Entry points ------------------------------------------------------------------------
// The manager's one entry; pDest is null for the manager itself.
typedef TW_UINT16(FAR PASCAL* DSMENTRYPROC)(pTW_IDENTITY pOrigin, pTW_IDENTITY pDest, TW_UINT32 DG, TW_UINT16 DAT,
                                             TW_UINT16 MSG, TW_MEMREF pData);
// A source's one entry; the manager calls it with the program's identity as origin.
typedef TW_UINT16(FAR PASCAL* DSENTRYPROC)(pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                                            TW_MEMREF pData);

// ---- Protocol version, countries, languages ----------------------------------------------
#define TWON_PROTOCOLMAJOR 1
#define TWON_PROTOCOLMINOR 9
#define TWLG_ENGLISH 2
#define TWLG_USA 13
#define TWCY_USA 1

// ---- Item types --------------------------------------------------------------------------
#define TWTY_INT8 0x0000
#define TWTY_INT16 0x0001
#define TWTY_INT32 0x0002
#define TWTY_UINT8 0x0003
#define TWTY_UINT16 0x0004
#define TWTY_UINT32 0x0005
#define TWTY_BOOL 0x0006
#define TWTY_FIX32 0x0007
#define TWTY_FRAME 0x0008
#define TWTY_STR32 0x0009
#define TWTY_STR64 0x000a
#define TWTY_STR128 0x000b
#define TWTY_STR255 0x000c

// ---- Containers --------------------------------------------------------------------------
#define TWON_ARRAY 3
#define TWON_ENUMERATION 4
#define TWON_ONEVALUE 5
#define TWON_RANGE 6
#define TWON_DONTCARE16 0xffff

// ---- Data groups -------------------------------------------------------------------------
#define DG_CONTROL 0x0001L
// Groups are bits, so SupportedGroups can hold both: 0x0001 | 0x0002 = 0x0003.
#define DG_IMAGE 0x0002L

// ---- Data argument types -----------------------------------------------------------------
#define DAT_NULL 0x0000
#define DAT_CAPABILITY 0x0001
#define DAT_EVENT 0x0002
#define DAT_IDENTITY 0x0003
#define DAT_PARENT 0x0004
#define DAT_PENDINGXFERS 0x0005
#define DAT_SETUPMEMXFER 0x0006
#define DAT_SETUPFILEXFER 0x0007
#define DAT_STATUS 0x0008
#define DAT_USERINTERFACE 0x0009
#define DAT_XFERGROUP 0x000a
#define DAT_IMAGEINFO 0x0101
#define DAT_IMAGELAYOUT 0x0102
#define DAT_IMAGEMEMXFER 0x0103
#define DAT_IMAGENATIVEXFER 0x0104
#define DAT_IMAGEFILEXFER 0x0105

// ---- Messages ----------------------------------------------------------------------------
#define MSG_NULL 0x0000
#define MSG_GET 0x0001
#define MSG_GETCURRENT 0x0002
#define MSG_GETDEFAULT 0x0003
#define MSG_GETFIRST 0x0004
#define MSG_GETNEXT 0x0005
#define MSG_SET 0x0006
#define MSG_RESET 0x0007
#define MSG_QUERYSUPPORT 0x0008
// This and the next two are notices that travel back to the program in TWMessage of TW_EVENT, not
// requests.
#define MSG_XFERREADY 0x0101
#define MSG_CLOSEDSREQ 0x0102
#define MSG_CLOSEDSOK 0x0103
#define MSG_OPENDSM 0x0301
#define MSG_CLOSEDSM 0x0302
#define MSG_OPENDS 0x0401
#define MSG_CLOSEDS 0x0402
#define MSG_USERSELECT 0x0403
#define MSG_DISABLEDS 0x0501
#define MSG_ENABLEDS 0x0502
#define MSG_PROCESSEVENT 0x0601
#define MSG_ENDXFER 0x0701

// ---- Capabilities ------------------------------------------------------------------------
#define CAP_XFERCOUNT 0x0001
#define ICAP_COMPRESSION 0x0100
#define ICAP_PIXELTYPE 0x0101
#define ICAP_UNITS 0x0102
#define ICAP_XFERMECH 0x0103
#define CAP_SUPPORTEDCAPS 0x1005
#define ICAP_BITDEPTH 0x112b
#define ICAP_XRESOLUTION 0x1118
#define ICAP_YRESOLUTION 0x1119

// ---- Capability values -------------------------------------------------------------------
#define TWSX_NATIVE 0
#define TWSX_FILE 1
#define TWSX_MEMORY 2

#define TWPT_BW 0
#define TWPT_GRAY 1
#define TWPT_RGB 2
#define TWPT_PALETTE 3

#define TWCP_NONE 0

#define TWMF_APPOWNS 0x0001
#define TWMF_DSMOWNS 0x0002
#define TWMF_DSOWNS 0x0004
#define TWMF_POINTER 0x0008
#define TWMF_HANDLE 0x0010

// ---- Return codes ------------------------------------------------------------------------
#define TWRC_SUCCESS 0
#define TWRC_FAILURE 1
#define TWRC_CHECKSTATUS 2
#define TWRC_CANCEL 3
#define TWRC_DSEVENT 4
// The program handles the window message itself only after this answer; TWRC_DSEVENT means the
// source has taken it.
#define TWRC_NOTDSEVENT 5
// The image's last piece has arrived; TWRC_SUCCESS on a memory transfer means that more pieces
// follow.
#define TWRC_XFERDONE 6
#define TWRC_ENDOFLIST 7

// ---- Condition codes ---------------------------------------------------------------------
#define TWCC_SUCCESS 0
// Also the manager's answer when a failed source can't supply its own condition.
#define TWCC_BUMMER 1
#define TWCC_LOWMEMORY 2
#define TWCC_NODS 3
#define TWCC_MAXCONNECTIONS 4
#define TWCC_OPERATIONERROR 5
#define TWCC_BADCAP 6
#define TWCC_BADPROTOCOL 9
#define TWCC_BADVALUE 10
#define TWCC_SEQERROR 11
#define TWCC_BADDEST 12
#define TWCC_CAPUNSUPPORTED 13
#define TWCC_CAPBADOPERATION 14
#define TWCC_CAPSEQERROR 15
#define TWCC_DENIED 16
#define TWCC_PAPERJAM 20
#define TWCC_CHECKDEVICEONLINE 23
