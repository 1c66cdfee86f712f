// The drivers of a job: JPEGEncode writes one JIF file from a document's image, JPEGDecode reads one into a new
// image object. Code buffer, files and working images live only inside one call and are released on every path.
#include <cstring>

#include "JPEG.h"
#include "YUV.h"
#include "blocks.h"
#include "codebuf.h"
#include "dpcm.h"
#include "imgbank.h"
#include "job_status.h"
#include "mdib.h"
#include "message.h"
#include "output_file.h"
#include "prog.h"
#include "scan.h"

char SaveName[128];
int16_t cT;
int16_t bResult;

namespace {

constexpr int kMsgOutOfMemory = 10009;
constexpr int kMsgCantLock = 10010;
constexpr int kMsgCantOpen = 10014;
constexpr int kMsgNotGreyOrColour = 10016;
constexpr int kMsgWriteError = 10024;
constexpr int kMsgNoImage = 10044;
constexpr int kMsgTooWide = 10045;
constexpr int kMsgCutShort = 10046;

// The image store addresses a row with a 16-bit byte count, rows padded to four bytes.
constexpr DWORD kMaxRowBytes = 0xFFFF;

void release_code_buffer() {
  if (pCode) GlobalUnlock(Codeh);
  if (Codeh) GlobalFree(Codeh);
  Codeh = 0;
  pCode = Codep = nullptr;
}

// Runs the scan coder of the job's process on the picture of `window`; 1 when the file can be finished.
WORD encode_scans(HWND window) {
  switch (JIfo.CmprMthd) {
    case kSequential: {
      if (!RGBtoYUV(window)) return 0;
      status_text(10225);
      const WORD ok = Encode_Scan();
      free_working_images();
      return ok;
    }
    case kProgressive:
      return progressive_bands(window);
    case kLossless: {
      if (!RGBtoYUV(window)) return 0;
      status_text(10227);
      Off = dpcmm(&bResult);
      free_working_images();
      return bResult ? 1 : 0;
    }
    default:
      return 0;
  }
}

// The components of the frame that a sequential scan has decoded: the picture exists once every one has.
bool component_scanned[3];

bool every_component_scanned() {
  for (int c = 0; c < Fp.Nc; ++c)
    if (!component_scanned[c]) return false;
  return true;
}

// A sequential file cut short before some components' scans: those stay grey.
bool fill_unscanned_components() {
  for (int c = 0; c < Fp.Nc; ++c)
    if (!component_scanned[c] && !fill_rows(c, 0, 128)) return false;
  return true;
}

// The working images of a frame just read. Chroma wider or taller than luma is not a layout this system writes.
bool allocate_decoder_images() {
  const bool colour = JIfo.IMGTyp == kColourImage;
  if (!colour) {
    // A single component is coded block by block whatever factors its frame names.
    JIfo.SubHorY = JIfo.SubVerY = 1;
  } else if (JIfo.SubHorU > JIfo.SubHorY || JIfo.SubHorV > JIfo.SubHorY || JIfo.SubVerU > JIfo.SubVerY ||
             JIfo.SubVerV > JIfo.SubVerY) {
    MPError(kMsgNotGreyOrColour, JIfo.Name);
    return false;
  }
  if ((((colour ? 3u : 1u) * JIfo.Col + 3) & ~3u) > kMaxRowBytes) {
    MPError(kMsgTooWide, JIfo.Name);
    return false;
  }
  const int planes = colour ? 3 : 1;
  for (bool& scanned : component_scanned) scanned = false;
  const bool progressive = JIfo.CmprMthd == kProgressive;
  const char* samples[3] = {"__Y", "__U", "__V"};
  const char* coefficients[3] = {"__DCTY", "__DCTU", "__DCTV"};
  const int blkmgn[3] = {JIfo.SubVerY, JIfo.SubVerU, JIfo.SubVerV};
  for (int c = 0; c < planes; ++c) {
    DWORD width, height;
    working_size(c, &width, &height);
    if (AllocIMG(samples[c], 2, width, height, 1, 8, 0, 0, blkmgn[c]) < 0 ||
        (progressive && AllocIMG(coefficients[c], 2, width, height, 1, 16, 0, 0, blkmgn[c]) < 0)) {
      return false;
    }
  }
  return true;
}

// Decodes the scan at Off and brings the picture into *image; false after a message (or Esc).
bool decode_scan(LONG* image) {
  bool ok;
  switch (JIfo.CmprMthd) {
    case kLossless:
      status_text(10052);
      idpcm(&bResult);
      ok = bResult != 0;
      break;
    case kProgressive:
      status_text(10051);
      ok = Decode_MultScan() != 0;
      // The picture exists only once every band has been read; each scan comes back here, so that the header
      // loop checks the next before it is decoded.
      if (ok && !(pCode[Off] == 0xFF && pCode[Off + 1] == 0xD9)) return true;
      break;
    default:
      status_text(10050);
      ok = Decode_Scan() != 0;
      for (int i = 0; ok && i < Sp.Ns; ++i) component_scanned[Sp.ScanComponent[i].component] = true;
      // Components may come in scans of their own; the picture waits for the last.
      if (ok && (*image != 0 || !every_component_scanned())) return true;
      break;
  }
  return ok && YUVtoRGB(image);
}

}  // namespace

DWORD JPEGEncode(HWND window) {
  clear_job_abort();
  Codeh = GlobalAlloc(GMEM_MOVEABLE, kCodeBufferSize);
  if (!Codeh) {
    MPError(kMsgOutOfMemory, JIfo.Name);
    return 0;
  }
  const HFILE file = create_output_beside(JIfo.Name);
  if (file == HFILE_ERROR) {
    MPError(kMsgCantOpen, JIfo.Name);
    release_code_buffer();
    return 0;
  }
  JIfo.iFile = static_cast<int16_t>(file);
  pCode = static_cast<BYTE*>(GlobalLock(Codeh));
  Codep = pCode;
  bool ok = pCode != nullptr;
  if (!ok) MPError(kMsgCantLock, JIfo.Name);
  if (ok) {
    Off = 0;
    // Lossless colour keeps the pixels' own samples; every other job codes the system's YUV.
    colour_model = JIfo.CmprMthd == kLossless && JIfo.IMGTyp == kColourImage ? ColourModel::Rgb : ColourModel::Jif;
    inverse_transform = InverseTransform::FixedPoint;
    write_jif_headers();
    ok = encode_scans(window) != 0 && working_images_intact();
  }
  WORD last = 0;
  if (ok) {
    pCode[Off++] = 0xFF;
    pCode[Off++] = 0xD9;
    last = Off;
    ok = _lwrite(file, pCode, last) == last;
    if (!ok) MPError(kMsgWriteError, JIfo.Name);
  }
  free_working_images();
  release_code_buffer();
  if (!ok) {
    discard_output(file);
    return 0;
  }
  ComSize += last;
  if (!commit_output(file)) {
    MPError(kMsgWriteError, JIfo.Name);
    return 0;
  }
  return last;
}

LONG JPEGDecode(LPCSTR file_name) {
  clear_job_abort();
  Codeh = GlobalAlloc(GMEM_MOVEABLE, kCodeBufferSize);
  if (!Codeh) {
    MPError(kMsgOutOfMemory, file_name);
    return -1;
  }
  OFSTRUCT of;
  const HFILE file = OpenFile(file_name, &of, OF_READ);
  if (file == HFILE_ERROR) {
    MPError(kMsgCantOpen, file_name);
    release_code_buffer();
    return -1;
  }
  JIfo.iFile = static_cast<int16_t>(file);
  std::strncpy(JIfo.Name, file_name, sizeof JIfo.Name - 1);
  JIfo.Name[sizeof JIfo.Name - 1] = '\0';
  const LONG size = _llseek(file, 0, 2);
  _llseek(file, 0, 0);
  JIfo.CmprdSiz = size > 0 ? static_cast<uint32_t>(size) : 0;

  pCode = static_cast<BYTE*>(GlobalLock(Codeh));
  LONG image = 0;
  bool ok = pCode != nullptr;
  if (!ok) MPError(kMsgCantLock, JIfo.Name);
  ok = ok && begin_jif_headers();
  for (bool done = false; ok && !done;) {
    switch (next_jif_header()) {
      case JifHeader::Frame:
        ok = allocate_decoder_images();
        break;
      case JifHeader::Scan:
        ok = decode_scan(&image);
        break;
      case JifHeader::End:
        done = true;
        if (image == 0) {
          MPError(kMsgNoImage, JIfo.Name);
          ok = false;
        }
        break;
      case JifHeader::CutShort:
        // What the file holds is the picture, with a warning; a progressive picture is rebuilt from the bands read.
        done = true;
        if (image == 0 && JIfo.CmprMthd == kProgressive) ok = ViewBand(-1) && YUVtoRGB(&image);
        if (image == 0 && JIfo.CmprMthd == kSequential) ok = fill_unscanned_components() && YUVtoRGB(&image);
        if (ok) MPError(kMsgCutShort, JIfo.Name);
        break;
      case JifHeader::Failed:
        ok = false;
        break;
    }
  }
  free_working_images();
  release_code_buffer();
  _lclose(file);
  if (!ok) {
    if (image > 0) FREE_IMG(static_cast<DWORD>(image));
    return -1;
  }
  return image;
}
