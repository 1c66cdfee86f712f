// The codec's working images: six named slots of strip-organised sample or coefficient planes. Strips hold whole
// MCU rows; an image whose strips do not fit the memory budget lives in a swap file, one strip buffer at a time.
#pragma once

#include <cstdint>

#include "windows.h"

struct tagStripINFO {
  HGLOBAL h;     // the strip's block while the image is in memory; 0 on disk
  int16_t flag;  // 1 in memory, 0 on disk
  int16_t OffSeg;
};

// Sizes are wider than 16 bits where large pictures need it; the field order is the classic one.
struct tagIMGINFO {
  int16_t flag;
  char name[4096];        // swap file path once the image lives on disk
  int8_t imgtype;
  uint32_t col;           // a 65,535-pixel side rounds up to 65,536 samples
  uint32_t row;
  uint32_t scan;          // bytes per row in a strip
  uint32_t Size;          // row x row length
  uint32_t MapPerStrip;   // bytes of a full strip
  uint32_t MapLeft;       // bytes of a short last strip, else 0
  uint16_t HorRes, VerRes;
  int32_t RowsPerStrip;
  int32_t RowsLeft;       // rows of a short last strip, else 0
  int16_t BitsPerSample;
  int32_t StripCount;     // index of the last strip
  int16_t SamplesPerPixel;
  int32_t TableOffset;
  HLOCAL hLocal;
  tagStripINFO* Strip;
};

constexpr int kWorkingSlots = 6;
extern tagIMGINFO IMG[kWorkingSlots];

void InitIMG();
// Returns the slot of `name` ("__Y", "__U", "__V", "__DCTY", "__DCTU", "__DCTV"), or -1 after a message.
int AllocIMG(const char* name, int imgtype, DWORD col, DWORD row, int samples, int bits, WORD hRes, WORD vRes,
             int blkmgn);
// The strip's rows, or nullptr after a message (once for a strip that could not be written back).
BYTE* LockStrip(int slot, int strip);
void UnlockStrip(int slot, int strip);
// Locks a strip ahead of the current one for a coder that reaches rows in several strips at once: its rows, or
// nullptr, with no message, when the strip lives in the swap file (whose one buffer is the current strip's) or
// cannot be locked. Unlocked with UnlockStrip.
BYTE* lock_strip_ahead(int slot, int strip);
void FreeIMG(int slot);

// Rows held by strip j of a slot.
int strip_rows(int slot, int strip);
// Whether the slot holds an image (between AllocIMG and FreeIMG).
bool slot_in_use(int slot);
// False once a strip of the job could not be written back to its swap file (after its message): the job must not
// end as if it had worked, whether or not the strip is read again. A job starts with its first working image.
bool working_images_intact();
// Sets every sample of the slot's rows from `first` on to `value` (a decoder's filling for rows a cut-short
// file does not hold); false when a strip cannot be locked.
bool fill_rows(int slot, DWORD first, BYTE value);
// Frees every slot that holds an image; the drivers' clean-up on every path.
void free_working_images();

// Walks a working image band by band (a band = `rows` image rows, never split by a strip boundary), keeping the
// one strip that holds the current band locked.
struct BandCursor {
  int slot = -1;
  int rows = 8;
  int strip = -1;
  int band_in_strip = 0;
  BYTE* base = nullptr;

  // The next band's first byte, or nullptr when its strip cannot be locked or the image has no more bands.
  BYTE* next();
  // Bands after the current one that next() gives without locking another strip.
  int bands_left_in_strip() const;
  void close();
};
