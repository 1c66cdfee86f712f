// Dispatch of picture files to the tool's own PPM/PGM code, the codec's JIF decoder and the FORMAT library.
// The FORMAT library saves beside the target and renames, as the PPM/PGM writer does, so no output is ever partial.
#include "picture_files.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "JPEG.h"
#include "format.h"
#include "jif_strings.h"
#include "netpbm.h"

namespace {

// Turns file names and leading bytes into a choice of reader or writer. For output, choose_output
// looks up the extension and compression in one table and hands back a kind with a file type word,
// and write_picture later switches on that kind. For input, read_picture looks at the first four
// bytes and pays no heed to the extension.
struct CompressionName {
  const char* name;
  WORD file_type;
};

struct OutputFormat {
  const char* extension;
  PictureKind kind;
  // Slots a format does not fill are zero-initialised, so their name is null and choose_output
  // skips them.
  CompressionName compressions[4];  // the first is the format's usual one
};

constexpr OutputFormat kOutputFormats[] = {
    {".ppm", PictureKind::Ppm, {{"none", 0}}},
    {".pgm", PictureKind::Pgm, {{"none", 0}}},
    {".pnm", PictureKind::AnyNetpbm, {{"none", 0}}},
    {".tif", PictureKind::Tiff,
     {{"none", kTypeTiffNone}, {"lzw", kTypeTiffLzw}, {"ccitt", kTypeTiffCcitt}, {"rle", kTypeTiffPackBits}}},
    {".tiff", PictureKind::Tiff,
     {{"none", kTypeTiffNone}, {"lzw", kTypeTiffLzw}, {"ccitt", kTypeTiffCcitt}, {"rle", kTypeTiffPackBits}}},
    {".tga", PictureKind::Targa, {{"none", kTypeTgaNone}, {"rle", kTypeTgaRle}}},
    {".bmp", PictureKind::Bmp, {{"none", kTypeBmp}}},
    {".pcx", PictureKind::Pcx, {{"rle", kTypePcx}}},
    {".gif", PictureKind::Gif, {{"lzw", kTypeGif}}},
    {".jif", PictureKind::Jif, {{"none", 0}}},
};

bool ends_with_extension(const std::string& path, const char* extension) {
  const size_t length = std::strlen(extension);
  const size_t slash = path.rfind('/');
  const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  // The strict comparison asks for at least one character before the extension in the last path
  // component: "out/.ppm" has 8 characters, not more than 4 + 4, and does not match. It also keeps
  // the pointer from starting before the string.
  return path.size() > name_start + length && strcasecmp(path.c_str() + path.size() - length, extension) == 0;
}

}  // namespace

std::optional<OutputChoice> choose_output(const std::string& path, const std::string& compression, UsageError& error) {
  for (const OutputFormat& format : kOutputFormats) {
    if (!ends_with_extension(path, format.extension)) continue;
    for (const CompressionName& c : format.compressions) {
      // An empty compression takes the first slot, so the order inside the table sets the default.
      // Compression names match case-sensitively, unlike extensions.
      if (c.name && (compression.empty() || compression == c.name)) return OutputChoice{format.kind, c.file_type};
    }
    error = {IDS_JIF_COMPRESSION_NOT_FOR_FORMAT, compression, path};
    return std::nullopt;
  }
  error = {IDS_JIF_UNKNOWN_FORMAT, path, {}};
  return std::nullopt;
}

LONG read_picture(const std::string& path, HWND status_window) {
  uint8_t head[4] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    jif_error(IDS_JIF_CANT_READ, path.c_str(), std::strerror(errno));
    return -1;
  }
  const size_t length = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  if (is_netpbm(head, length)) return read_netpbm(path);
  // FF D8 is the JPEG start-of-image marker. Whatever matches neither signature is left to the
  // FORMAT library.
  if (length >= 2 && head[0] == 0xFF && head[1] == 0xD8) return JPEGDecode(path.c_str());
  return READ_IMAGEFILE(path.c_str(), status_window);
}

int write_picture(LONG image, const std::string& path, const OutputChoice& choice, HWND status_window) {
  switch (choice.kind) {
    case PictureKind::Ppm:
      return write_netpbm(image, path, NetpbmKind::Colour);
    case PictureKind::Pgm:
      return write_netpbm(image, path, NetpbmKind::Grey);
    case PictureKind::AnyNetpbm:
      return write_netpbm(image, path, NetpbmKind::AsPicture);
    case PictureKind::Jif:
      return 0;  // refused as usage before any job starts
    default:
      // Any result but 1 becomes 0, so callers have a single success value.
      return WRITE_IMAGEFILE(status_window, image, choice.file_type, path.c_str()) == 1 ? 1 : 0;
  }
}
