// `info`: JPEGInfo reads the file's header; its fields are printed one "name: value" per line on standard output.
// The ratio is formed as the result dialog forms it, in whole numbers, so both show the same figure.
#include <cstdio>

#include "JPEG.h"
#include "codebuf.h"
#include "jif_strings.h"
#include "jobs.h"
#include "message.h"

namespace {

constexpr int kOutOfMemory = 10009;

void print_field(UINT name, const std::string& value) {
  std::printf("%s: %s\n", jif_text(name).c_str(), value.c_str());
}

void print_number(UINT name, unsigned long value) { print_field(name, std::to_string(value)); }

std::string sampling_text(unsigned horizontal, unsigned vertical) {
  return std::to_string(horizontal) + "x" + std::to_string(vertical);
}

std::string ratio_text(DWORD original, DWORD compressed) {
  if (compressed == 0) return "0.00";
  const DWORD whole = original / compressed;
  const DWORD hundredths = static_cast<DWORD>((static_cast<unsigned long long>(original - whole * compressed) * 100) / compressed);
  char text[32];
  std::snprintf(text, sizeof text, "%2lu.%02lu", static_cast<unsigned long>(whole), static_cast<unsigned long>(hundredths));
  return text;
}

// The name as given: the record keeps only its first 127 characters.
void print_info(const std::string& file) {
  const tagJPEGINFO& info = JIfo;
  print_field(IDS_JIF_INFO_FILE, file);
  print_number(IDS_JIF_INFO_SIZE, info.CmprdSiz);
  print_field(IDS_JIF_INFO_PROCESS, jif_text(info.CmprMthd == kProgressive ? IDS_JIF_VALUE_PROGRESSIVE
                                             : info.CmprMthd == kLossless  ? IDS_JIF_VALUE_LOSSLESS
                                                                           : IDS_JIF_VALUE_SEQUENTIAL));
  print_field(IDS_JIF_INFO_CODER,
              jif_text(info.CodMthd == kArithmeticCoding ? IDS_JIF_VALUE_ARITHMETIC : IDS_JIF_VALUE_HUFFMAN));
  print_number(IDS_JIF_INFO_PRECISION, info.DPres);
  print_number(IDS_JIF_INFO_WIDTH, info.Col);
  print_number(IDS_JIF_INFO_HEIGHT, info.Row);
  const bool colour = info.IMGTyp == kColourImage;
  print_field(IDS_JIF_INFO_TYPE, jif_text(colour ? IDS_JIF_VALUE_COLOUR : IDS_JIF_VALUE_GREY));
  // The header reader fills the sampling factors of colour files only; a grey file has one 1x1 component.
  print_field(IDS_JIF_INFO_SAMPLING, colour ? sampling_text(info.SubHorY, info.SubVerY) + " " +
                                                  sampling_text(info.SubHorU, info.SubVerU) + " " +
                                                  sampling_text(info.SubHorV, info.SubVerV)
                                            : sampling_text(1, 1));
  print_field(IDS_JIF_INFO_RESOLUTION, sampling_text(info.HorRes, info.VerRes));
  print_number(IDS_JIF_INFO_ORIGINAL_SIZE, info.OrgSiz);
  print_field(IDS_JIF_INFO_RATIO, ratio_text(info.OrgSiz, info.CmprdSiz));
}

}  // namespace

int run_info(const JifRequest& request) {
  // The header reader borrows its caller's code buffer, as the file information command lends it.
  Codeh = GlobalAlloc(GMEM_MOVEABLE, kCodeBufferSize);
  if (!Codeh) {
    MPError(kOutOfMemory);
    return kExitFailed;
  }
  JIfo = {};
  const WORD readable = JPEGInfo(request.input.c_str());
  GlobalFree(Codeh);
  Codeh = 0;
  if (!readable) return kExitFailed;
  print_info(request.input);
  return kExitOk;
}
