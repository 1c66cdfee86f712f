// The JIF header code: the job record, the header writer, the quick reader JPEGInfo and the decoder's header loop.
// The readers take bytes from any file: every length is checked against the bytes at hand before it is used.
#include "JPEG.h"

#include <cstring>

#include "YUV.h"
#include "blocks.h"
#include "codebuf.h"
#include "hut.h"
#include "message.h"
#include "scan.h"

tagJPEGINFO JIfo;

const char kJifIdentifier[] = "Tavrin";
const char kJifNotice[] = "JPEG interchange file written by Tavrin";
const uint8_t kRgbComponentIds[3] = {'R', 'G', 'B'};

namespace {

// Message numbers of the readers.
constexpr int kMsgCantLock = 10010;
constexpr int kMsgReadError = 10011;
constexpr int kMsgNotJif = 10012;
constexpr int kMsgCantOpen = 10014;
constexpr int kMsgPrecision = 10015;
constexpr int kMsgNotGreyOrColour = 10016;
constexpr int kMsgQtPrecision = 10017;
constexpr int kMsgQtNumber = 10018;
constexpr int kMsgHtNumber = 10019;
constexpr int kMsgHtCount = 10020;
constexpr int kMsgScanLayout = 10040;
constexpr int kMsgFrameOrder = 10041;
constexpr int kMsgTablesMissing = 10042;
constexpr int kMsgBadHuffmanCode = 10043;
constexpr int kMsgNoScan = 10044;
constexpr int kMsgUnsupported = 10047;

constexpr WORD kInfoBytes = 2048;

inline WORD be16(const BYTE* p) { return static_cast<WORD>(p[0] << 8 | p[1]); }

// ---- Writing -----------------------------------------------------------------------------------------
void put8(int byte) { pCode[Off++] = static_cast<BYTE>(byte); }

void put16(int value) {
  put8(value >> 8);
  put8(value);
}

void put_bytes(const void* bytes, size_t count) {
  std::memcpy(pCode + Off, bytes, count);
  Off = static_cast<WORD>(Off + count);
}

// Writes a segment's length at `at` once its body is in place.
void close_segment(WORD at) {
  const WORD length = static_cast<WORD>(Off - at);
  pCode[at] = static_cast<BYTE>(length >> 8);
  pCode[at + 1] = static_cast<BYTE>(length);
}

BYTE frame_code(int process, int coder) {
  const bool arithmetic = coder == kArithmeticCoding;
  switch (process) {
    case kSequential: return arithmetic ? 0xC1 : 0xC0;
    case kProgressive: return arithmetic ? 0xCA : 0xC2;
    case kLossless: return arithmetic ? 0xCB : 0xC3;
    default: return 0xC0;
  }
}

// Writes component i of the frame header and records it in Fp.
void put_frame_component(int i, uint8_t id, uint8_t hor, uint8_t ver, uint8_t table) {
  put8(id), put8(hor * 16 + ver), put8(table);
  Fp.FrameComponent[i] = {id, hor, ver, table};
}

// Stores a table (Tc/Th byte, BITS, HUFFVAL) into the segment and, without its Tc/Th byte, into JIfo; the rest of
// the record's table stays zero so that nothing of an earlier table is left behind it.
void put_huffman_table(const uint8_t* table, uint8_t* record_table) {
  const int size = huffman_table_size(table + 1);
  put_bytes(table, 1 + size);
  std::memset(record_table, 0, sizeof JIfo.HTDC[0]);
  std::memcpy(record_table, table + 1, size);
}

// ---- Reading -----------------------------------------------------------------------------------------
bool valid_factor(int nibble) { return nibble >= 1 && nibble <= 4; }

// Reads a frame header whose length bytes are at `segment`, with `available` bytes in hand from there.
// Returns 0, or the number of the message that refuses it.
int read_frame(const BYTE* segment, long available, BYTE code, bool grey_factors) {
  if (available < 8) return kMsgNotJif;
  const WORD length = be16(segment);
  const int precision = segment[2];
  if (code == 0xC0 && precision != 8) return kMsgPrecision;
  const int nf = segment[7];
  if (nf != 1 && nf != 3) return kMsgNotGreyOrColour;
  if (length < 8 + 3 * nf || available < 8 + 3 * nf) return kMsgNotJif;
  const WORD row = be16(segment + 3), col = be16(segment + 5);
  if (row == 0 || col == 0) return kMsgNotJif;

  uint8_t hor[3], ver[3];
  for (int i = 0; i < nf; ++i) {
    hor[i] = segment[9 + 3 * i] >> 4;
    ver[i] = segment[9 + 3 * i] & 0x0F;
    if ((nf == 3 || grey_factors) && (!valid_factor(hor[i]) || !valid_factor(ver[i]))) return kMsgNotJif;
    if (segment[10 + 3 * i] > 3) return kMsgQtNumber;
  }
  // A single component is coded block by block whatever factors its frame names.
  Fp.Nc = static_cast<int16_t>(nf);
  for (int i = 0; i < nf; ++i)
    Fp.FrameComponent[i] = {segment[8 + 3 * i], nf == 1 ? uint8_t{1} : hor[i], nf == 1 ? uint8_t{1} : ver[i],
                            segment[10 + 3 * i]};

  switch (code) {
    case 0xC0: JIfo.CmprMthd = kSequential, JIfo.CodMthd = kHuffmanCoding; break;
    case 0xC1:
    case 0xC9: JIfo.CmprMthd = kSequential, JIfo.CodMthd = kArithmeticCoding; break;
    case 0xC2: JIfo.CmprMthd = kProgressive, JIfo.CodMthd = kHuffmanCoding; break;
    case 0xCA: JIfo.CmprMthd = kProgressive, JIfo.CodMthd = kArithmeticCoding; break;
    case 0xC3: JIfo.CmprMthd = kLossless, JIfo.CodMthd = kHuffmanCoding; break;
    default: JIfo.CmprMthd = kLossless, JIfo.CodMthd = kArithmeticCoding; break;
  }
  JIfo.DPres = static_cast<uint8_t>(precision);
  JIfo.Row = row;
  JIfo.Col = col;
  if (nf == 1) {
    JIfo.IMGTyp = kGreyImage;
    JIfo.OrgSiz = static_cast<uint32_t>(col) * row;
    if (grey_factors) JIfo.SubHorY = hor[0], JIfo.SubVerY = ver[0];
  } else {
    JIfo.IMGTyp = kColourImage;
    JIfo.OrgSiz = 3u * col * row;
    JIfo.SubHorY = hor[0], JIfo.SubHorU = hor[1], JIfo.SubHorV = hor[2];
    JIfo.SubVerY = ver[0], JIfo.SubVerU = ver[1], JIfo.SubVerV = ver[2];
  }
  JIfo.CmprRatio = JIfo.CmprdSiz ? static_cast<float>(JIfo.OrgSiz) / static_cast<float>(JIfo.CmprdSiz) : 0.0f;
  return 0;
}

bool is_frame_code(BYTE code) {
  return code == 0xC0 || code == 0xC1 || code == 0xC2 || code == 0xC3 || code == 0xC9 || code == 0xCA ||
         code == 0xCB;
}

// The identification segment: the resolutions follow the identifier when the segment is ours. True when it is.
bool read_identification(const BYTE* segment, long available) {
  const size_t n = std::strlen(kJifIdentifier);
  const long needed = static_cast<long>(n) + 6;
  if (available < needed || be16(segment) < needed) return false;
  if (std::memcmp(segment + 2, kJifIdentifier, n) != 0) return false;
  JIfo.HorRes = be16(segment + 2 + n);
  JIfo.VerRes = be16(segment + 4 + n);
  return true;
}

WORD refuse(int message) {
  MPError(message, JIfo.Name);
  return 0;
}

JifHeader refused(int message) {
  MPError(message, JIfo.Name);
  return JifHeader::Failed;
}

}  // namespace

void write_jif_headers() {
  const bool colour = JIfo.IMGTyp == kColourImage;
  Off = 0;
  put16(0xFFD8);

  const size_t id_length = std::strlen(kJifIdentifier);
  put16(0xFFEF);
  put16(static_cast<int>(id_length) + 6);
  put_bytes(kJifIdentifier, id_length);
  put16(JIfo.HorRes);
  put16(JIfo.VerRes);

  const size_t notice_length = std::strlen(kJifNotice);
  put16(0xFFFE);
  put16(static_cast<int>(notice_length) + 2);
  put_bytes(kJifNotice, notice_length);

  if (colour_model == ColourModel::Rgb) {
    put16(0xFFEE);
    put16(14);
    put_bytes("Adobe", 5);
    put16(100);  // version
    put16(0);    // flags
    put16(0);
    put8(0);     // transform 0: the components are R, G, B, not converted
  }

  if (JIfo.CmprMthd != kLossless) {
    put16(0xFFDB);
    put16(colour ? 132 : 67);
    put8(0);
    put_bytes(JIfo.QT[0], 64);
    if (colour) {
      put8(1);
      put_bytes(JIfo.QT[1], 64);
    }
  }

  put16(0xFFDD);
  put16(4);
  put16(JIfo.RI);

  put16(0xFF00 | frame_code(JIfo.CmprMthd, JIfo.CodMthd));
  WORD length_at = Off;
  Off = static_cast<WORD>(Off + 2);
  put8(8);
  put16(JIfo.Row);
  put16(JIfo.Col);
  if (colour) {
    const bool rgb = colour_model == ColourModel::Rgb;
    put8(3);
    put_frame_component(0, rgb ? kRgbComponentIds[0] : 0, JIfo.SubHorY, JIfo.SubVerY, 0);
    put_frame_component(1, rgb ? kRgbComponentIds[1] : 1, JIfo.SubHorU, JIfo.SubVerU, 1);
    put_frame_component(2, rgb ? kRgbComponentIds[2] : 2, JIfo.SubHorV, JIfo.SubVerV, 1);
  } else {
    put8(1);
    put_frame_component(0, 0, 1, 1, 0);
  }
  Fp.Nc = colour ? 3 : 1;
  close_segment(length_at);

  if (JIfo.CodMthd == kHuffmanCoding) {
    const bool progressive = JIfo.CmprMthd == kProgressive;
    put16(0xFFC4);
    length_at = Off;
    Off = static_cast<WORD>(Off + 2);
    put_huffman_table(DCHufLum, JIfo.HTDC[0]);
    put_huffman_table(progressive ? PrgrACHufLum : ACHufLum, JIfo.HTAC[0]);
    if (colour) {
      put_huffman_table(DCHufChr, JIfo.HTDC[1]);
      put_huffman_table(progressive ? PrgrACHufChr : ACHufChr, JIfo.HTAC[1]);
    }
    close_segment(length_at);
  }
}

WORD JPEGInfo(LPCSTR file_name) {
  OFSTRUCT of;
  const HFILE file = OpenFile(file_name, &of, OF_READ);
  if (file == HFILE_ERROR) {
    MPError(kMsgCantOpen, file_name);
    return 0;
  }
  std::strncpy(JIfo.Name, file_name, sizeof JIfo.Name - 1);
  JIfo.Name[sizeof JIfo.Name - 1] = '\0';
  JIfo.iFile = static_cast<int16_t>(file);
  const LONG size = _llseek(file, 0, 2);
  _llseek(file, 0, 0);
  JIfo.CmprdSiz = size > 0 ? static_cast<uint32_t>(size) : 0;

  pCode = static_cast<BYTE*>(GlobalLock(Codeh));
  if (!pCode) {
    MPError(kMsgCantLock, JIfo.Name);
    _lclose(file);
    return 0;
  }

  WORD result = 0;
  const UINT read = _lread(file, pCode, kInfoBytes);
  if (read == static_cast<UINT>(-1)) {
    MPError(kMsgReadError, JIfo.Name);
  } else if (read < 2 || pCode[0] != 0xFF || pCode[1] != 0xD8) {
    MPError(kMsgNotJif, JIfo.Name);
  } else {
    const long n = static_cast<long>(read);
    long pos = 2;
    bool frame_seen = false;
    int fault = 0;
    while (!fault && !frame_seen && pos + 4 <= n && pCode[pos] == 0xFF) {
      const BYTE code = pCode[pos + 1];
      const WORD length = be16(pCode + pos + 2);
      if (length < 2) {
        fault = kMsgNotJif;
      } else if (is_frame_code(code)) {
        fault = read_frame(pCode + pos + 2, n - pos - 2, code, false);
        frame_seen = true;
      } else if (code == 0xEF) {
        read_identification(pCode + pos + 2, n - pos - 2);
      }
      pos += 2 + length;
    }
    if (!fault && !(frame_seen && pos < n && pCode[pos] == 0xFF)) fault = kMsgNotJif;
    if (fault)
      MPError(fault, JIfo.Name);
    else
      result = 1;
  }
  GlobalUnlock(Codeh);
  _lclose(file);
  return result;
}

// ---- The header loop of the decoder ---------------------------------------------------------------
namespace {

struct HeaderLoop {
  bool frame_seen;
  bool scan_seen;
  bool dc_table[4], ac_table[4], q_table[4];
  bool jif_identifier;  // our APP15 segment
  bool jfif;            // a JFIF APP0 segment
  bool conditioning;    // a DAC segment: arithmetic-coding conditioning this system does not model
  int adobe_transform;  // of an Adobe APP14 segment; -1 without one
  uint8_t component_ids[3];
};
HeaderLoop loop;

// Makes `count` bytes from Off available in the window, moving the window on through the file if needed.
bool have_header_bytes(long count) {
  if (Off + count <= code_window_filled()) return true;
  if (code_window_filled() < kCodeWindow || count > kCodeWindow) return false;
  refill_code_window(Off);
  Off = 0;
  return count <= code_window_filled();
}

// Steps over `count` bytes from Off, reading on through the file; false when the file ends first.
bool skip_header_bytes(long count) {
  while (Off + count > code_window_filled()) {
    if (code_window_filled() < kCodeWindow) return false;
    count -= code_window_filled() - Off;
    refill_code_window(kCodeWindow);
    Off = 0;
  }
  Off = static_cast<WORD>(Off + count);
  return true;
}

int read_huffman_tables(const BYTE* body, long size) {
  const bool sequential_huffman =
      loop.frame_seen && JIfo.CmprMthd == kSequential && JIfo.CodMthd == kHuffmanCoding;
  for (long p = 0; p < size;) {
    const BYTE b = body[p];
    const int tc = b >> 4, th = b & 0x0F;
    if (th > 3) return kMsgHtNumber;
    if (sequential_huffman && b != 0x00 && b != 0x01 && b != 0x10 && b != 0x11) return kMsgHtCount;
    if (tc > 1) return kMsgHtCount;
    if (size - p - 1 < 16) return kMsgNotJif;
    const int table_size = huffman_table_size(body + p + 1);
    if (size - p - 1 < table_size) return kMsgNotJif;
    if (!huffman_codes_valid(body + p + 1)) return kMsgBadHuffmanCode;
    uint8_t* target = tc == 0 ? JIfo.HTDC[th] : JIfo.HTAC[th];
    std::memset(target, 0, sizeof JIfo.HTDC[0]);
    std::memcpy(target, body + p + 1, table_size);
    (tc == 0 ? loop.dc_table : loop.ac_table)[th] = true;
    p += 1 + table_size;
  }
  return 0;
}

int read_quantisation_tables(const BYTE* body, long size) {
  for (long p = 0; p < size; p += 65) {
    const int precision = body[p] >> 4, number = body[p] & 0x0F;
    if (precision != 0) return kMsgQtPrecision;
    if (number > 3) return kMsgQtNumber;
    if (size - p < 65) return kMsgNotJif;
    std::memcpy(JIfo.QT[number], body + p + 1, 64);
    loop.q_table[number] = true;
  }
  return 0;
}

// Whether every table the scan will use came with the file before it; otherwise whatever an earlier job left in
// JIfo would be used. A progressive scan uses the DC or the AC tables of its components, so a file may define
// them scan by scan.
bool tables_present(const tagScanParameterINFO& scan) {
  const bool progressive = JIfo.CmprMthd == kProgressive, lossless = JIfo.CmprMthd == kLossless;
  const bool dc_scan = scan.StartSpcSel == 0;
  for (int i = 0; i < scan.Ns; ++i) {
    const tagScanComponentINFO& sc = scan.ScanComponent[i];
    if (!lossless && !loop.q_table[Fp.FrameComponent[sc.component].Qn]) return false;
    if (JIfo.CodMthd != kHuffmanCoding) continue;
    if ((!progressive || dc_scan) && (sc.Tdn > 3 || !loop.dc_table[sc.Tdn])) return false;
    if (!lossless && (!progressive || !dc_scan) && (sc.Tan > 3 || !loop.ac_table[sc.Tan])) return false;
  }
  return true;
}

// Checks the scan at Off before a decoder runs: 0, or the message that refuses it. Successive approximation and
// the arithmetic coding of other encoders (the standard's contexts and conditioning) are variants this system
// does not decode; refusing them beats decoding a wrong picture.
int check_scan() {
  if (!have_header_bytes(5)) return kMsgNotJif;
  const int length = be16(pCode + Off + 2), ns = pCode[Off + 4];
  if (ns < 1 || ns > 4 || length != 6 + 2 * ns || !have_header_bytes(2L + length)) return kMsgNotJif;
  const BYTE* sos = pCode + Off;
  if (loop.conditioning || (JIfo.CodMthd == kArithmeticCoding && !loop.jif_identifier)) return kMsgUnsupported;
  if (sos[7 + 2 * ns] != 0) return kMsgUnsupported;  // Ah, Al
  // The lossless decoder predicts from the left neighbour only (our own files are read so whatever they name).
  if (JIfo.CmprMthd == kLossless && !loop.jif_identifier && sos[5 + 2 * ns] != 1) return kMsgUnsupported;
  tagScanParameterINFO scan;
  if (!parse_scan_header(sos, scan)) return kMsgScanLayout;
  if (!tables_present(scan)) return kMsgTablesMissing;
  return 0;
}

// The Adobe segment's colour transform: 0 for R, G, B components, 1 for YCbCr.
int read_adobe_transform(const BYTE* segment, WORD length) {
  if (length < 14 || std::memcmp(segment + 2, "Adobe", 5) != 0) return -1;
  return segment[13];
}

bool is_jfif_segment(const BYTE* segment, WORD length) {
  return length >= 7 && std::memcmp(segment + 2, "JFIF", 5) == 0;
}

// What a colour frame's components are, once its headers have been read. Our own files say so by their
// identifier or by the components 0, 1, 2; everything else follows the standard's declarations and defaults.
ColourModel file_colour_model() {
  static const uint8_t kJifIds[3] = {0, 1, 2};
  if (loop.adobe_transform == 0) return ColourModel::Rgb;
  if (loop.jif_identifier) return ColourModel::Jif;
  if (loop.jfif || loop.adobe_transform > 0) return ColourModel::Jfif;
  if (std::memcmp(loop.component_ids, kRgbComponentIds, 3) == 0) return ColourModel::Rgb;
  if (std::memcmp(loop.component_ids, kJifIds, 3) == 0) return ColourModel::Jif;
  return ColourModel::Jfif;
}

}  // namespace

bool foreign_file() { return !loop.jif_identifier; }

WORD begin_jif_headers() {
  Codep = pCode;
  const UINT read = refill_code_window(kCodeWindow);
  if (read == static_cast<UINT>(-1)) return refuse(kMsgReadError);
  if (read < 2 || pCode[0] != 0xFF || pCode[1] != 0xD8) return refuse(kMsgNotJif);
  Off = 2;
  JIfo.RI = 0;
  loop = HeaderLoop{};
  loop.adobe_transform = -1;
  return 1;
}

JifHeader next_jif_header() {
  for (;;) {
    if (loop.scan_seen && (!have_header_bytes(2) || code_cut_short(Off))) return JifHeader::CutShort;
    if (!have_header_bytes(2) || pCode[Off] != 0xFF) return refused(kMsgNotJif);
    const BYTE code = pCode[Off + 1];
    if (code == 0xD9) {
      if (!loop.scan_seen) return refused(kMsgNoScan);
      return JifHeader::End;
    }
    if (code == 0xDA) {
      if (!loop.frame_seen) return refused(kMsgFrameOrder);
      if (const int fault = check_scan()) return refused(fault);
      loop.scan_seen = true;
      colour_model = file_colour_model();
      inverse_transform = loop.jif_identifier ? InverseTransform::FixedPoint : InverseTransform::Precise;
      return JifHeader::Scan;
    }
    if (!have_header_bytes(4)) return refused(kMsgNotJif);
    const WORD length = be16(pCode + Off + 2);
    if (length < 2) return refused(kMsgNotJif);

    const bool parsed = is_frame_code(code) || code == 0xC4 || code == 0xCC || code == 0xDB || code == 0xDD ||
                        code == 0xE0 || code == 0xEE || code == 0xEF;
    if (!parsed) {
      if (!skip_header_bytes(2L + length)) return refused(kMsgNotJif);
      continue;
    }
    if (!have_header_bytes(2L + length)) {
      if (loop.scan_seen) return JifHeader::CutShort;
      return refused(kMsgNotJif);
    }
    const BYTE* segment = pCode + Off + 2;
    int fault = 0;
    if (is_frame_code(code)) {
      fault = loop.frame_seen ? kMsgFrameOrder : read_frame(segment, length, code, true);
      // Another encoder's samples of other precisions would be decoded as 8-bit ones: a wrong picture.
      if (!fault && segment[2] != 8 && !loop.jif_identifier) fault = kMsgUnsupported;
      loop.frame_seen = true;
      if (!fault && segment[7] == 3)
        for (int i = 0; i < 3; ++i) loop.component_ids[i] = segment[8 + 3 * i];
    } else if (code == 0xC4) {
      fault = read_huffman_tables(segment + 2, length - 2);
    } else if (code == 0xDB) {
      fault = read_quantisation_tables(segment + 2, length - 2);
    } else if (code == 0xDD) {
      if (length != 4) fault = kMsgNotJif;
      else JIfo.RI = be16(segment + 2);
    } else if (code == 0xCC) {
      loop.conditioning = true;
    } else if (code == 0xE0) {
      loop.jfif = loop.jfif || is_jfif_segment(segment, length);
    } else if (code == 0xEE) {
      loop.adobe_transform = read_adobe_transform(segment, length);
    } else {
      loop.jif_identifier = read_identification(segment, length);
    }
    if (fault) return refused(fault);
    Off = static_cast<WORD>(Off + 2 + length);
    if (is_frame_code(code)) return JifHeader::Frame;
  }
}
