// The parts of the TIFF codec, each in its own file: reading and describing, and writing.
#pragma once

#include "codec.h"

namespace format {

Status describe_tiff(InputStream& in, Description& out, const Limits& limits);
Status read_tiff(InputStream& in, PixelSink& sink, const Limits& limits);
Status write_tiff(OutputStream& out, PixelSource& source, uint8_t compression);

}  // namespace format
