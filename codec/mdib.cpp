// Working images in strips of whole MCU rows, in memory or in a swap file. An image stays in memory only while the
// global-memory budget keeps room beside it; otherwise all its strips live in its swap file, and a locked strip is
// read into one buffer and written back when it is unlocked.
#include "mdib.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "GBLDATA.h"
#include "JPEG.h"
#include "fileinfo.h"
#include "message.h"

tagIMGINFO IMG[kWorkingSlots];

namespace {

constexpr const char* kSlotNames[kWorkingSlots] = {"__Y", "__U", "__V", "__DCTY", "__DCTU", "__DCTV"};
constexpr DWORD kStripBytes = 16384;
// Strips grow beyond 16 KB only for large pictures, so that an image never needs more than this many blocks.
constexpr long kMaxStrips = 256;
// What must stay free in the budget beside a working image kept in memory: the code buffer, row buffers, the
// image store's own blocks and the strip buffers of images on disk.
constexpr DWORD kMemoryReserve = 4u << 20;
constexpr DWORD kFillBytes = 65536;
// What a swap file must leave free on its disk: a forged header may ask for gigabytes of zeros.
constexpr uint64_t kDiskReserve = 64u << 20;
constexpr int kMsgOutOfMemory = 10009;
constexpr int kMsgOutOfDiskSpace = 10023;

struct SwapLock {
  WORD LockCnt;
  BYTE* LockAddr;
  HGLOBAL LockHandle;
  int strip;  // the strip the buffer holds while LockCnt > 0
};
SwapLock locks[kWorkingSlots];
bool allocated[kWorkingSlots];
bool write_back_failed[kWorkingSlots];
// Whether any strip was lost since the job's first working image: the job's images may already be freed when it
// asks.
bool strip_lost = false;

int compare(const char* name) {
  for (int i = 0; i < kWorkingSlots; ++i)
    if (std::strcmp(name, kSlotNames[i]) == 0) return i;
  return -1;
}

DWORD row_length(const tagIMGINFO& img) {
  return (static_cast<DWORD>(img.col) * img.BitsPerSample * img.SamplesPerPixel + 7) / 8;
}

bool is_last_short(const tagIMGINFO& img, int strip) { return strip == img.StripCount && img.MapLeft != 0; }

DWORD strip_bytes(const tagIMGINFO& img, int strip) {
  return is_last_short(img, strip) ? img.MapLeft : img.MapPerStrip;
}

// Claims a swap file name that no other job is using: "swap.N" when it is free, else one with the process id.
bool claim_swap_name(int slot, char* name, size_t size) {
  const std::string base = std::string(program_path()) + "swap." + std::to_string(slot);
  for (const std::string& candidate : {base, base + "." + std::to_string(::getpid())}) {
    if (candidate.size() >= size) continue;
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) continue;
    ::close(fd);
    std::strcpy(name, candidate.c_str());
    return true;
  }
  std::snprintf(name, size, "%s", base.c_str());
  return false;
}

int AllocDisk(int slot) {
  tagIMGINFO& img = IMG[slot];
  if (DirectoryFreeSpace(program_path()) < img.Size + kDiskReserve) {
    MPError(kMsgOutOfDiskSpace);
    return -1;
  }
  OFSTRUCT of;
  HFILE file = HFILE_ERROR;
  if (claim_swap_name(slot, img.name, sizeof img.name)) file = OpenFile(img.name, &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) {
    MPError(10014, img.name);
    return -1;
  }
  const DWORD chunk = img.Size < kFillBytes ? img.Size : kFillBytes;
  const HGLOBAL zeros = GlobalAlloc(GHND, chunk ? chunk : 1);
  const BYTE* buffer = zeros ? static_cast<const BYTE*>(GlobalLock(zeros)) : nullptr;
  bool filled = buffer != nullptr;
  for (DWORD left = img.Size; filled && left > 0;) {
    const UINT n = static_cast<UINT>(left < chunk ? left : chunk);
    filled = _lwrite(file, buffer, n) == n;
    left -= n;
  }
  if (zeros) {
    GlobalUnlock(zeros);
    GlobalFree(zeros);
  }
  _lclose(file);
  if (!filled) {
    std::remove(img.name);
    MPError(10014, img.name);
    return -1;
  }
  for (int j = 0; j <= img.StripCount; ++j) img.Strip[j] = {0, 0, 0};
  return slot;
}

// A working image that cannot be held in memory nor in a swap file: told once, here, for every caller.
int out_of_memory() {
  MPError(kMsgOutOfMemory, JIfo.Name);
  return -1;
}

void free_strip_blocks(tagIMGINFO& img, int count) {
  for (int j = 0; j < count; ++j) {
    if (img.Strip[j].h) GlobalFree(img.Strip[j].h);
    img.Strip[j].h = 0;
  }
}

}  // namespace

void InitIMG() {
  for (tagIMGINFO& img : IMG) img.flag = 0;
  for (SwapLock& lock : locks) lock = {};
}

int AllocIMG(const char* name, int imgtype, DWORD col, DWORD row, int samples, int bits, WORD hRes, WORD vRes,
             int blkmgn) {
  const int slot = compare(name);
  if (slot < 0 || allocated[slot]) return out_of_memory();
  if (std::none_of(allocated, allocated + kWorkingSlots, [](bool in_use) { return in_use; })) strip_lost = false;
  tagIMGINFO& img = IMG[slot];
  img.name[0] = '\0';
  img.imgtype = static_cast<int8_t>(imgtype);
  img.col = col;
  img.row = row;
  img.BitsPerSample = static_cast<int16_t>(bits);
  img.SamplesPerPixel = static_cast<int16_t>(samples);
  img.HorRes = hRes;
  img.VerRes = vRes;
  img.TableOffset = 0;
  if (blkmgn < 1) blkmgn = 1;

  const DWORD L = row_length(img);
  // Swap files are addressed with 32-bit signed offsets.
  if (static_cast<uint64_t>(row) * L > 0x7FFFFFFFu) return out_of_memory();
  img.Size = row * L;
  img.scan = (L + 3) & ~3u;
  const DWORD band = static_cast<DWORD>(blkmgn) * 8 * (L ? L : 1);
  long k = band >= kStripBytes ? 1 : static_cast<long>(kStripBytes / band);
  const long bands = (row + 8L * blkmgn - 1) / (8L * blkmgn);
  if ((bands + k - 1) / k > kMaxStrips) k = (bands + kMaxStrips - 1) / kMaxStrips;
  img.RowsPerStrip = static_cast<int32_t>(8L * blkmgn * k);
  const DWORD M = static_cast<DWORD>(img.RowsPerStrip) * L;
  if (img.Size <= M) {
    img.StripCount = 0;
    img.MapPerStrip = img.Size;
    img.MapLeft = 0;
    img.RowsPerStrip = row;
    img.RowsLeft = 0;
  } else {
    const DWORD n = img.Size / M;
    img.MapPerStrip = M;
    img.RowsLeft = static_cast<int32_t>(row - img.RowsPerStrip * n);
    img.MapLeft = img.Size - n * M;
    img.StripCount = static_cast<int32_t>(img.MapLeft ? n : n - 1);
  }

  img.hLocal = LocalAlloc(LHND, static_cast<UINT>(sizeof(tagStripINFO) * (img.StripCount + 1)));
  img.Strip = img.hLocal ? static_cast<tagStripINFO*>(LocalLock(img.hLocal)) : nullptr;
  if (!img.Strip) {
    if (img.hLocal) LocalFree(img.hLocal);
    img.hLocal = 0;
    return out_of_memory();
  }
  locks[slot] = {};
  write_back_failed[slot] = false;

  int result = slot;
  if (GlobalCompact(0) < img.Size + kMemoryReserve) {
    result = AllocDisk(slot);
  } else {
    for (int j = 0; j <= img.StripCount; ++j) {
      const int rows = strip_rows(slot, j);
      img.Strip[j].h = GlobalAlloc(GHND, img.scan * static_cast<DWORD>(rows ? rows : 1));
      if (!img.Strip[j].h) {
        free_strip_blocks(img, j);
        result = AllocDisk(slot);
        break;
      }
      img.Strip[j].flag = 1;
    }
  }
  if (result < 0) {
    LocalUnlock(img.hLocal);
    LocalFree(img.hLocal);
    img.hLocal = 0;
    img.Strip = nullptr;
    return -1;
  }
  allocated[slot] = true;
  return slot;
}

int strip_rows(int slot, int strip) {
  const tagIMGINFO& img = IMG[slot];
  return is_last_short(img, strip) ? img.RowsLeft : img.RowsPerStrip;
}

bool slot_in_use(int slot) { return slot >= 0 && slot < kWorkingSlots && allocated[slot]; }

bool working_images_intact() { return !strip_lost; }

BYTE* LockStrip(int slot, int strip) {
  if (!slot_in_use(slot) || strip < 0 || strip > IMG[slot].StripCount || write_back_failed[slot]) return nullptr;
  tagIMGINFO& img = IMG[slot];
  if (img.Strip[strip].flag == 1) {
    BYTE* p = static_cast<BYTE*>(GlobalLock(img.Strip[strip].h));
    if (!p) MPError(10030, img.name);
    return p;
  }
  SwapLock& lock = locks[slot];
  // One buffer per slot: a second lock of its strip shares it, a lock of another strip would overwrite it.
  if (lock.LockCnt > 0) {
    if (lock.strip == strip) {
      ++lock.LockCnt;
      return lock.LockAddr;
    }
    MPError(10030, img.name);
    return nullptr;
  }
  OFSTRUCT of;
  const HFILE file = OpenFile(img.name, &of, OF_READ);
  if (file == HFILE_ERROR) {
    MPError(10031, img.name);
    return nullptr;
  }
  const LONG at = static_cast<LONG>(img.MapPerStrip * static_cast<DWORD>(strip));
  if (_llseek(file, at, 0) != at) {
    _lclose(file);
    MPError(10032, img.name);
    return nullptr;
  }
  const HGLOBAL buffer = GlobalAlloc(GHND, img.scan * static_cast<DWORD>(strip_rows(slot, strip)));
  if (!buffer) {
    _lclose(file);
    MPError(10033, img.name);
    return nullptr;
  }
  BYTE* p = static_cast<BYTE*>(GlobalLock(buffer));
  if (!p) {
    _lclose(file);
    GlobalFree(buffer);
    MPError(10030, img.name);
    return nullptr;
  }
  // A short read leaves zeros: the file was filled with zeros when it was made.
  for (DWORD left = strip_bytes(img, strip), done = 0; left > 0;) {
    const UINT n = static_cast<UINT>(left < 0x40000000u ? left : 0x40000000u);
    const UINT got = _lread(file, p + done, n);
    if (got == 0 || got == static_cast<UINT>(-1)) break;
    left -= got;
    done += got;
  }
  _lclose(file);
  lock = {1, p, buffer, strip};
  return p;
}

BYTE* lock_strip_ahead(int slot, int strip) {
  if (!slot_in_use(slot) || strip < 0 || strip > IMG[slot].StripCount || IMG[slot].Strip[strip].flag != 1)
    return nullptr;
  return static_cast<BYTE*>(GlobalLock(IMG[slot].Strip[strip].h));
}

void UnlockStrip(int slot, int strip) {
  if (!slot_in_use(slot) || strip < 0 || strip > IMG[slot].StripCount) return;
  tagIMGINFO& img = IMG[slot];
  if (img.Strip[strip].flag == 1) {
    GlobalUnlock(img.Strip[strip].h);
    return;
  }
  SwapLock& lock = locks[slot];
  if (lock.LockCnt == 0 || lock.strip != strip || --lock.LockCnt > 0) return;
  OFSTRUCT of;
  const HFILE file = OpenFile(img.name, &of, OF_WRITE);
  bool written = false;
  if (file == HFILE_ERROR) {
    MPError(1, img.name);
  } else {
    const LONG at = static_cast<LONG>(img.MapPerStrip * static_cast<DWORD>(strip));
    if (_llseek(file, at, 0) != at) {
      MPError(10023, img.name);
    } else {
      const DWORD n = strip_bytes(img, strip);
      written = _lwrite(file, lock.LockAddr, static_cast<UINT>(n)) == n;
      // A short write loses the strip: the job cannot go on with it.
      if (!written) MPError(10023, img.name);
    }
    _lclose(file);
  }
  if (!written) write_back_failed[slot] = strip_lost = true;
  GlobalUnlock(lock.LockHandle);
  GlobalFree(lock.LockHandle);
  lock = {};
}

void FreeIMG(int slot) {
  if (!slot_in_use(slot)) return;
  tagIMGINFO& img = IMG[slot];
  SwapLock& lock = locks[slot];
  if (lock.LockHandle) {
    GlobalUnlock(lock.LockHandle);
    GlobalFree(lock.LockHandle);
    lock = {};
  }
  if (img.Strip[0].flag == 1)
    free_strip_blocks(img, img.StripCount + 1);
  else
    std::remove(img.name);
  LocalUnlock(img.hLocal);
  LocalFree(img.hLocal);
  img.hLocal = 0;
  img.Strip = nullptr;
  allocated[slot] = false;
}

bool fill_rows(int slot, DWORD first, BYTE value) {
  const tagIMGINFO& img = IMG[slot];
  const DWORD length = row_length(img);
  for (int j = 0; j <= img.StripCount; ++j) {
    const DWORD start = static_cast<DWORD>(j) * img.RowsPerStrip, rows = strip_rows(slot, j);
    if (start + rows <= first) continue;
    BYTE* strip = LockStrip(slot, j);
    if (!strip) return false;
    const DWORD from = first > start ? first - start : 0;
    std::memset(strip + from * length, value, (rows - from) * length);
    UnlockStrip(slot, j);
  }
  return true;
}

void free_working_images() {
  for (int slot : {0, 3, 1, 2, 4, 5}) FreeIMG(slot);
}

BYTE* BandCursor::next() {
  if (strip < 0 || (band_in_strip + 1) * rows >= strip_rows(slot, strip)) {
    if (base) UnlockStrip(slot, strip);
    base = nullptr;
    if (strip >= IMG[slot].StripCount) return nullptr;
    base = LockStrip(slot, ++strip);
    band_in_strip = 0;
    if (!base) return nullptr;
  } else {
    ++band_in_strip;
  }
  const size_t row_bytes = (static_cast<size_t>(IMG[slot].col) * IMG[slot].BitsPerSample + 7) / 8;
  return base + static_cast<size_t>(band_in_strip) * rows * row_bytes;
}

int BandCursor::bands_left_in_strip() const {
  return strip < 0 ? 0 : (strip_rows(slot, strip) + rows - 1) / rows - band_in_strip - 1;
}

void BandCursor::close() {
  if (base) UnlockStrip(slot, strip);
  base = nullptr;
}
