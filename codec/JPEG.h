// The JIF job record `JIfo`, the decoder's frame and scan records, the header code (writer, JPEGInfo, header loop)
// and the drivers JPEGEncode / JPEGDecode. tagJPEGINFO is byte-packed: its layout is shared; never reorder it.
#pragma once

#include <cstdint>

#include "windows.h"

#pragma pack(push, 1)
struct tagJPEGINFO {
  char Name[128];
  int8_t IMGTyp;    // 2 grey, 6 colour
  int8_t CmprMthd;  // 1 sequential, 2 progressive, 3 lossless
  int8_t CodMthd;   // 4 Huffman, 5 arithmetic
  uint8_t SubHorY, SubHorU, SubHorV;
  uint8_t SubVerY, SubVerU, SubVerV;
  int8_t SptrmSel[16][2];
  uint16_t Col;
  uint16_t Row;
  uint16_t HorRes;
  uint16_t VerRes;
  uint32_t OrgSiz;
  uint32_t CmprdSiz;
  float CmprRatio;
  uint16_t RI;
  uint8_t DPres;
  int16_t iFile;
  uint8_t QT[4][64];
  uint8_t HTDC[4][272];
  uint8_t HTAC[4][272];
};
#pragma pack(pop)
static_assert(sizeof(tagJPEGINFO) == 2626, "tagJPEGINFO is a packed record");

extern tagJPEGINFO JIfo;

// Image types, processes and coders as the record stores them.
constexpr int8_t kGreyImage = 2;
constexpr int8_t kColourImage = 6;
constexpr int8_t kSequential = 1;
constexpr int8_t kProgressive = 2;
constexpr int8_t kLossless = 3;
constexpr int8_t kHuffmanCoding = 4;
constexpr int8_t kArithmeticCoding = 5;

// Decoder records of a sequential scan (natural alignment: they never reach a file).
struct tagFrameComponentINFO {
  uint8_t Cn;
  uint8_t Hn;
  uint8_t Vn;
  uint8_t Qn;
};

// The frame of the file being written or read.
struct tagFrameParameterINFO {
  int16_t Nc;
  tagFrameComponentINFO FrameComponent[6];
  uint8_t DataPrecision;
  int32_t RowsMax;  // working-image sizes: up to 65,536
  int32_t ColsMax;
};

struct tagScanComponentINFO {
  uint8_t Cn;         // the selector as the header holds it
  uint8_t component;  // the frame component it names
  uint8_t Tdn;        // the tables the component is decoded with
  uint8_t Tan;
  uint8_t* StripPoint;
  int16_t StripCount;
  int16_t SumStrip;
  int16_t RowPerStrip;
  int16_t rMDUstrip;
  int16_t rMDUcount;
  int16_t No_rMDU;
  int16_t col;
};

struct tagScanParameterINFO {
  int16_t Ns;
  tagScanComponentINFO ScanComponent[6];
  uint8_t StartSpcSel;
  uint8_t EndSpcSel;
  uint8_t BitPos;
};

// The identifier of the APP15 segment (the program's name) and the notice text of the COM segment.
extern const char kJifIdentifier[];
extern const char kJifNotice[];

// Component identifiers of red, green and blue planes, as the Adobe segment with transform 0 names them.
extern const uint8_t kRgbComponentIds[3];

// Writes SOI, APP15, COM (and the Adobe segment of an R, G, B frame), DQT, DRI, SOF and DHT into pCode from Off, and copies the Huffman tables into JIfo.
void write_jif_headers();

// The quick header reader: 1 for a readable JIF file (with JIfo's description fields filled), 0 after a message.
// The caller owns Codeh, the code buffer, for the duration of the call.
WORD JPEGInfo(LPCSTR file_name);

// ---- The header loop of the decoder ------------------------------------------------------------
// The driver opens the file into JIfo.iFile, sets JIfo.Name and CmprdSiz, locks the code buffer into pCode, and
// then calls begin_jif_headers() once and next_jif_header() until it answers Scan (a scan decoder runs from the
// SOS marker at Off and leaves Off at the marker that ends its scan), End (Off at EOI), CutShort (the file ends
// after a scan has begun: the picture holds what was read) or Failed (message shown).
enum class JifHeader { Failed, Frame, Scan, End, CutShort };

WORD begin_jif_headers();
JifHeader next_jif_header();
// Whether the file being decoded comes from another encoder (it lacks our identification segment); known from
// its first scan on.
bool foreign_file();

// ---- The drivers --------------------------------------------------------------------------------
extern char SaveName[128];  // the JIF file name of the job; SetJIfo copies it into JIfo.Name
extern int16_t cT;          // seconds of the last compression, for the result dialog
extern int16_t bResult;     // success flag of the lossless coders

// Writes the JIF file JIfo.Name from the image of `window`: a document window, whose 32-bit window word at byte 2
// is the image handle (a window of at least 6 extra bytes). JIfo must have been filled by SetJIfo (fileinfo.h)
// and ComSize cleared. Returns the byte count of the last write (nonzero), or 0 on failure (message shown) or
// Esc (no message). The file is written beside the name and put in place only when complete, so a failed or
// aborted job leaves an existing file of that name as it was.
DWORD JPEGEncode(HWND window);

// Reads a JIF file into a new image object of the image store and returns its handle, or -1 on failure (the
// message has been shown, except after Esc). The caller owns the image.
LONG JPEGDecode(LPCSTR file_name);
