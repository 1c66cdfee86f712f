// SetJIfo: a compression job's record from the options and the active image. The level tables are read from the
// settings file as they stand; a table entry of 0 would divide by zero, so such a record is refused.
#include "fileinfo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "GBLDATA.h"
#include "JPEG.h"
#include "imgbank.h"
#include "message.h"
#include "options.h"
#include "quant.h"

namespace {

// Fills the shared job record JIfo from the active document's image header and the option globals,
// then adds the quantisation tables, either the user's own or those of the chosen level.
// JIfo.CmprMthd is read here but not set, so it must be chosen before SetJIfo runs. A return of 0
// follows a message and can leave the record partly filled.
constexpr int kMsgOutOfMemory = 10009;
constexpr int kMsgNoTables = 10013;

// Choices 0 to 3 become factors 1 to 4; anything else falls back to 1, so the factor is never 0 as
// a divisor.
uint8_t factor_of(int choice) { return choice >= 0 && choice <= 3 ? static_cast<uint8_t>(choice + 1) : 1; }

// Level n's record starts at (n - 1) * kLevelRecordBytes, and the range test comes before the
// seek. The tables reach JIfo only after the whole record has been read and checked, so a failure
// leaves the old ones in place.
bool read_level_tables(int level) {
  std::FILE* file = std::fopen(settings_file_path(), "rb");
  if (!file) return false;
  uint8_t record[kLevelRecordBytes];
  const bool ok = level >= 1 && level <= kLevelCount &&
                  std::fseek(file, (level - 1) * kLevelRecordBytes, SEEK_SET) == 0 &&
                  std::fread(record, 1, sizeof record, file) == sizeof record;
  std::fclose(file);
  if (!ok) return false;
  for (uint8_t entry : record)
    if (entry == 0) return false;
  // The record's entries are copied in their stored order, without the zig_zag mapping that the
  // user's tables get.
  std::memcpy(JIfo.QT[0], record, 64);
  std::memcpy(JIfo.QT[1], record + 64, 64);
  return true;
}

}  // namespace

bool coded_as_grey(const tagImgHeader& header) { return header.wiFilebpp == 8 && (header.wiImgAttr & kImgGray); }

// The image's handle is read from the window's extra bytes at offset 2; a null window or a zero
// handle gives false.
bool document_image_header(HWND document, tagImgHeader* header) {
  const LONG image = document ? GetWindowLong(document, 2) : 0;
  return image && !imgbank_failed(GET_IMGHEADER(static_cast<DWORD>(image), header));
}

const char* program_path() {
  // The shell sets TavrinPath at start-up; the tool and tests come here first and take the layer's rule.
  if (TavrinPath[0] == '\0') GetProgramDirectory(TavrinPath, sizeof TavrinPath);
  return TavrinPath;
}

// The pointer lasts until the next call, which rebuilds the string. The two parts are joined
// without adding a separator.
const char* settings_file_path() {
  static std::string path;
  path = std::string(program_path()) + kSettingsFileName;
  return path.c_str();
}

WORD SetJIfo() {
  tagImgHeader header;
  // Refusing zero dimensions here matters later, as the lossless coder divides by the width.
  if (!document_image_header(hwndActive, &header) || header.wiWidth == 0 || header.wiHeight == 0) {
    MPError(kMsgOutOfMemory, SaveName);
    return 0;
  }
  std::memcpy(JIfo.Name, SaveName, sizeof JIfo.Name);
  JIfo.Name[sizeof JIfo.Name - 1] = '\0';
  JIfo.Col = header.wiWidth;
  JIfo.Row = header.wiHeight;
  JIfo.HorRes = header.wiXdpi;
  JIfo.VerRes = header.wiYdpi;
  const bool grey = coded_as_grey(header);
  JIfo.IMGTyp = grey ? kGreyImage : kColourImage;
  // This resets the option globals themselves, so the choice stays cleared after this job.
  if (grey) yuvhIn = yuvvIn = 0;
  JIfo.CodMthd = codeIn == 0 ? kHuffmanCoding : kArithmeticCoding;
  const bool lossless = JIfo.CmprMthd == kLossless;
  JIfo.SubHorY = lossless ? 1 : factor_of(yuvhIn);
  JIfo.SubVerY = lossless ? 1 : factor_of(yuvvIn);
  JIfo.SubHorU = JIfo.SubHorV = JIfo.SubVerU = JIfo.SubVerV = 1;
  // For lossless, one interval is one row of samples. Otherwise it is the row's count of blocks 8
  // * SubHorY wide, rounded up: width 100 with factor 2 gives (16 + 99) / 16 = 7.
  JIfo.RI = lossless ? JIfo.Col
                     : static_cast<uint16_t>((8u * JIfo.SubHorY + JIfo.Col - 1) / (8u * JIfo.SubHorY));
  std::memcpy(JIfo.SptrmSel, Sptrm, sizeof JIfo.SptrmSel);
  JIfo.OrgSiz = static_cast<uint32_t>(JIfo.Col) * JIfo.Row * (grey ? 1u : 3u);
  if (usercontrol) {
    for (int k = 0; k < 64; ++k) {
      // A zero entry becomes 1 here, whereas a zero in a level record makes the whole job fail.
      JIfo.QT[0][zig_zag[k]] = Lun[k] ? Lun[k] : 1;
      JIfo.QT[1][zig_zag[k]] = Chr[k] ? Chr[k] : 1;
    }
  } else if (!read_level_tables(DefCompLevelIn)) {
    MPError(kMsgNoTables, SaveName);
    return 0;
  }
  return 1;
}
