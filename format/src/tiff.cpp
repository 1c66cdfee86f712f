// TIFF, recognised by its byte-order mark and version (classic and BigTIFF); read and written through libtiff.
#include "tiff_codec.h"

namespace format {
namespace {

bool recognise(const uint8_t* head, size_t size) {
  if (size < 4) return false;
  return (head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
         (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43));
}

}  // namespace

const Codec kTiffCodec = {kFormatTiff, "TIFF", recognise, describe_tiff, read_tiff, write_tiff};

}  // namespace format
