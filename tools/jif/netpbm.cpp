// Binary PPM and PGM in and out of image objects, one locked band of rows at a time so large pictures stream.
// Image objects hold 8-bit samples: other maxima (up to 65535, two bytes a sample) are scaled to 0...255.
#include "netpbm.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "imgbank.h"
#include "interrupt.h"
#include "jif_strings.h"
#include "output_file.h"  // the codec's: written beside the target, renamed when complete

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct NetpbmHeader {
  bool colour = false;
  unsigned width = 0;
  unsigned height = 0;
  unsigned maximum = 0;
};

enum class HeaderResult { Ok, Malformed, TooLarge };

// Skips white space and comments, then reads one decimal number; false when none stands there.
bool read_header_number(std::FILE* file, unsigned& value) {
  int c = std::fgetc(file);
  while (c == '#' || std::isspace(c)) {
    if (c == '#') {
      while (c != '\n' && c != EOF) c = std::fgetc(file);
    }
    c = std::fgetc(file);
  }
  if (!std::isdigit(c)) return false;
  unsigned long number = 0;
  while (std::isdigit(c)) {
    number = number * 10 + static_cast<unsigned>(c - '0');
    if (number > 0xFFFFFFFFul) return false;
    c = std::fgetc(file);
  }
  // Exactly one white space character separates the last header number from the raster.
  if (!std::isspace(c)) return false;
  value = static_cast<unsigned>(number);
  return true;
}

HeaderResult read_header(std::FILE* file, NetpbmHeader& header) {
  char magic[2];
  if (std::fread(magic, 1, 2, file) != 2 || magic[0] != 'P' || (magic[1] != '5' && magic[1] != '6')) {
    return HeaderResult::Malformed;
  }
  header.colour = magic[1] == '6';
  if (!read_header_number(file, header.width) || !read_header_number(file, header.height) ||
      !read_header_number(file, header.maximum) || header.width == 0 || header.height == 0 ||
      header.maximum == 0 || header.maximum > 65535) {
    return HeaderResult::Malformed;
  }
  if (header.width > 0xFFFF || header.height > 0xFFFF) return HeaderResult::TooLarge;
  return HeaderResult::Ok;
}

LONG allocate_picture(const NetpbmHeader& header) {
  IMGINFO info{};
  info.ImgHd.wiFilebpp = header.colour ? 24 : 8;
  info.ImgHd.wiWidth = static_cast<WORD>(header.width);
  info.ImgHd.wiHeight = static_cast<WORD>(header.height);
  info.ImgHd.wiImgAttr = header.colour ? 0 : kImgGray;
  return ALLOC_IMG(&info);
}

enum class RowsResult { Done, ShortFile, StoreFailed, Interrupted };

// Turns a file row into 8-bit samples: rounded scaling from the file's maximum, two bytes a sample above 255.
class SampleScaler {
 public:
  explicit SampleScaler(unsigned maximum) : m_maximum(maximum) {}

  size_t file_bytes_per_sample() const { return m_maximum > 255 ? 2 : 1; }
  void scale(const uint8_t* in, uint8_t* out, size_t samples) const {
    for (size_t k = 0; k < samples; ++k) {
      const unsigned value = file_bytes_per_sample() == 2 ? (in[2 * k] << 8 | in[2 * k + 1]) : in[k];
      out[k] = static_cast<uint8_t>(value >= m_maximum ? 255 : (value * 255 + m_maximum / 2) / m_maximum);
    }
  }

 private:
  unsigned m_maximum;
};

// Copies rows from the file into the picture.
RowsResult fill_rows(std::FILE* file, LONG image, const NetpbmHeader& header) {
  const size_t samples = header.width * (header.colour ? 3u : 1u);
  const SampleScaler scaler(header.maximum);
  std::vector<uint8_t> file_row(samples * scaler.file_bytes_per_sample());
  for (unsigned row = 0; row < header.height;) {
    LNLOCK918 lock{};
    if (imgbank_failed(LOCK_LINES(static_cast<DWORD>(image), static_cast<WORD>(row), 16, &lock)) || lock.LnNum == 0) {
      return RowsResult::StoreFailed;
    }
    bool ok = true;
    for (WORD i = 0; i < lock.LnNum && ok; ++i) {
      if (header.maximum == 255) {
        ok = std::fread(lock.LnTab[i], 1, samples, file) == samples;
      } else {
        ok = std::fread(file_row.data(), 1, file_row.size(), file) == file_row.size();
        scaler.scale(file_row.data(), lock.LnTab[i], samples);
      }
    }
    UNLOCK_LINES(lock.h, 0);
    if (!ok) return RowsResult::ShortFile;
    if (interrupted()) return RowsResult::Interrupted;
    row += lock.LnNum;
  }
  return RowsResult::Done;
}

// True when every colour the picture can show is grey.
bool palette_is_grey(const IMGINFO& info) {
  const WORD colours = info.ImgHd.wiMembpp == 1 ? 2 : 256;
  for (WORD i = 0; i < colours; ++i) {
    const RGBQUAD& c = info.ColTab[i];
    if (c.rgbRed != c.rgbGreen || c.rgbGreen != c.rgbBlue) return false;
  }
  return true;
}

bool picture_is_grey(const IMGINFO& info) {
  if (info.ImgHd.wiMembpp == 24) return false;
  return (info.ImgHd.wiMembpp == 8 && (info.ImgHd.wiImgAttr & kImgGray)) || palette_is_grey(info);
}

// One stored row as red, green, blue.
void colour_row(const IMGINFO& info, const uint8_t* stored, uint8_t* rgb) {
  const WORD width = info.ImgHd.wiWidth;
  if (info.ImgHd.wiMembpp == 24) {
    std::memcpy(rgb, stored, width * 3u);
    return;
  }
  const bool stored_grey = info.ImgHd.wiMembpp == 8 && (info.ImgHd.wiImgAttr & kImgGray);
  for (WORD x = 0; x < width; ++x) {
    if (stored_grey) {
      rgb[3 * x] = rgb[3 * x + 1] = rgb[3 * x + 2] = stored[x];
      continue;
    }
    const uint8_t index = info.ImgHd.wiMembpp == 1 ? (stored[x / 8] >> (7 - x % 8)) & 1 : stored[x];
    const RGBQUAD& c = info.ColTab[index];
    rgb[3 * x] = c.rgbRed;
    rgb[3 * x + 1] = c.rgbGreen;
    rgb[3 * x + 2] = c.rgbBlue;
  }
}

// Grey from colour with weights that sum to 256, so grey pixels keep their level exactly.
void grey_row(const uint8_t* rgb, WORD width, uint8_t* grey) {
  for (WORD x = 0; x < width; ++x) {
    grey[x] = static_cast<uint8_t>((77 * rgb[3 * x] + 150 * rgb[3 * x + 1] + 29 * rgb[3 * x + 2] + 128) >> 8);
  }
}

RowsResult write_rows(HFILE file, LONG image, const IMGINFO& info, bool grey_output) {
  const WORD width = info.ImgHd.wiWidth;
  std::vector<uint8_t> rgb(width * 3u);
  std::vector<uint8_t> grey(width);
  for (unsigned row = 0; row < info.ImgHd.wiHeight;) {
    LNLOCK918 lock{};
    if (imgbank_failed(LOCK_LINES(static_cast<DWORD>(image), static_cast<WORD>(row), 16, &lock)) || lock.LnNum == 0) {
      return RowsResult::StoreFailed;
    }
    bool ok = true;
    for (WORD i = 0; i < lock.LnNum && ok; ++i) {
      colour_row(info, lock.LnTab[i], rgb.data());
      if (grey_output) grey_row(rgb.data(), width, grey.data());
      const std::vector<uint8_t>& out = grey_output ? grey : rgb;
      ok = _lwrite(file, out.data(), static_cast<UINT>(out.size())) == out.size();
    }
    UNLOCK_LINES(lock.h, 1);
    if (!ok) return RowsResult::ShortFile;
    if (interrupted()) return RowsResult::Interrupted;
    row += lock.LnNum;
  }
  return RowsResult::Done;
}

int failed_write(const std::string& path, int error) {
  jif_error(IDS_JIF_CANT_WRITE, path.c_str(), std::strerror(error));
  return 0;
}

}  // namespace

bool is_netpbm(const uint8_t* head, size_t length) {
  return length >= 3 && head[0] == 'P' && (head[1] == '5' || head[1] == '6') && std::isspace(head[2]);
}

LONG read_netpbm(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    jif_error(IDS_JIF_CANT_READ, path.c_str(), std::strerror(errno));
    return -1;
  }
  NetpbmHeader header;
  switch (read_header(file.get(), header)) {
    case HeaderResult::Ok:
      break;
    case HeaderResult::Malformed:
      jif_error(IDS_JIF_NOT_NETPBM, path.c_str());
      return -1;
    case HeaderResult::TooLarge:
      jif_error(IDS_JIF_TOO_LARGE, path.c_str());
      return -1;
  }
  const LONG image = allocate_picture(header);
  if (imgbank_failed(image)) return -1;  // the image store has reported it
  const RowsResult filled = fill_rows(file.get(), image, header);
  if (filled != RowsResult::Done) {
    // A store failure was reported by the store, and an interrupt is reported by the job.
    if (filled == RowsResult::ShortFile) jif_error(IDS_JIF_NOT_NETPBM, path.c_str());
    FREE_IMG(static_cast<DWORD>(image));
    return -1;
  }
  return image;
}

int write_netpbm(LONG image, const std::string& path, NetpbmKind kind) {
  IMGINFO info{};
  if (imgbank_failed(GET_IMGINFO(static_cast<DWORD>(image), &info))) return 0;
  const bool grey_output = kind == NetpbmKind::Grey || (kind == NetpbmKind::AsPicture && picture_is_grey(info));
  const HFILE file = create_output_beside(path.c_str());
  if (file == HFILE_ERROR) return failed_write(path, errno);
  char header[64];
  const int header_length = std::snprintf(header, sizeof header, "P%c\n%u %u\n255\n", grey_output ? '5' : '6',
                                          info.ImgHd.wiWidth, info.ImgHd.wiHeight);
  const RowsResult written =
      _lwrite(file, header, static_cast<UINT>(header_length)) == static_cast<UINT>(header_length)
          ? write_rows(file, image, info, grey_output)
          : RowsResult::ShortFile;
  if (written == RowsResult::Done) return commit_output(file) ? 1 : failed_write(path, errno);
  const int error = errno;
  discard_output(file);
  // Store failures were reported by the store, and interrupts are reported by the job.
  return written == RowsResult::ShortFile ? failed_write(path, error) : 0;
}
