// libtiff on the library's own streams: reading maps the input where it can, so strip and tile data are decoded
// straight from the file's pages instead of being copied into buffers as large as a strip or a tile.
// libtiff never prints or aborts here: its messages go to a per-file handler and its allocations are capped.
#pragma once

#include <tiffio.h>

#include <memory>

#include "stream.h"

namespace format {

struct TiffClient {
  InputStream* in = nullptr;
  OutputStream* out = nullptr;
  uint64_t pos = 0;
  bool failed = false;
  bool mapped = false;  // libtiff reads straight from the input's mapping, without copies of strips or tiles
};

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// mode "r" or "w"; max_allocation caps every single allocation libtiff makes for this file.
TiffPtr open_tiff_client(TiffClient& client, const char* mode, tmsize_t max_allocation);

}  // namespace format
