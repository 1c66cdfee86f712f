// GET_FILEINFO: what the Open dialog's Info button shows, from the file's header alone.
// It answers for the format the caller names and shows no message: the caller has its own for a mismatch.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "codec.h"
#include "format.h"

using namespace format;

namespace {

WORD dos_date(int64_t seconds) {
  const time_t t = time_t(seconds);
  struct tm local;
  if (!localtime_r(&t, &local) || local.tm_year < 80) return 0;
  return WORD((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
}

}  // namespace

extern "C" BOOL GET_FILEINFO(LPFILEINFO lpInfo) {
  if (!lpInfo || !lpInfo->filename) return 0;
  const Codec* codec = codec_for_format(LOBYTE(lpInfo->filetype));
  FileInput in;
  if (!codec || !in.open(lpInfo->filename)) return 0;
  uint8_t head[kHeadBytes];
  const size_t got = in.read_at(0, head, sizeof head);
  Description d;
  // Describing reads headers only, so the size limits of reading do not apply.
  const Limits unlimited{UINT32_MAX, UINT64_MAX};
  if (!codec->recognise(head, got) || codec->describe(in, d, unlimited) != Status::kOk || in.changed()) return 0;
  lpInfo->date = dos_date(in.modified_time());
  lpInfo->filetype = WORD(codec->format | d.compression << 8);
  std::memset(lpInfo->software, 0, sizeof lpInfo->software);
  std::memcpy(lpInfo->software, d.software.data(), std::min(d.software.size(), sizeof lpInfo->software - 1));
  lpInfo->imagewidth = d.info.width;
  lpInfo->imageheight = d.info.height;
  lpInfo->imagetype = d.image_type;
  lpInfo->colorplane = d.planes;
  lpInfo->xresolution = d.info.xdpi;
  lpInfo->yresolution = d.info.ydpi;
  lpInfo->filesize = DWORD(std::min<uint64_t>(in.size(), UINT32_MAX));
  lpInfo->bmpinfo = 0;
  lpInfo->dibdata = 0;
  return 1;
}
