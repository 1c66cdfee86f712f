// Band scans of the progressive process: one scan per component per band, one restart interval per block row,
// DC bands coded as DC differences, AC bands as runs across the blocks of the row. Bit-exact to the file format;
// the decoder survives any input (every run is bounded by the band buffer). With more than one thread, block rows
// are coded side by side, and our own files' rows decoded side by side (RowsAhead), each as its own interval.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "JPEG.h"
#include "arith.h"
#include "codebuf.h"
#include "coder.h"
#include "decode.h"
#include "hcode.h"
#include "hut.h"
#include "job_status.h"
#include "mdib.h"
#include "message.h"
#include "parallel_rows.h"
#include "prog.h"
#include "quant.h"
#include "scan.h"
#include "threads.h"

namespace {

constexpr int kMsgNotJif = 10040;

// natural_of[p] is the natural position of zig-zag position p.
const struct NaturalOrder {
  uint8_t at[64];
  NaturalOrder() {
    for (int k = 0; k < 64; ++k) at[zig_zag[k]] = static_cast<uint8_t>(k);
  }
} natural_of;

int components() { return JIfo.IMGTyp == kColourImage ? 3 : 1; }

int horizontal_factor(int c) {
  const uint8_t hor[3] = {JIfo.SubHorY, JIfo.SubHorU, JIfo.SubHorV};
  return components() == 1 ? 1 : hor[c];
}
int vertical_factor(int c) {
  const uint8_t ver[3] = {JIfo.SubVerY, JIfo.SubVerU, JIfo.SubVerV};
  return components() == 1 ? 1 : ver[c];
}
int max_factor(bool horizontal) {
  int m = 1;
  for (int c = 0; c < components(); ++c) m = std::max(m, horizontal ? horizontal_factor(c) : vertical_factor(c));
  return m;
}

// ---- Encoding -------------------------------------------------------------------------------------------
WORD emit(const uint16_t* codes, const uint8_t* sizes, int symbol) {
  CodeWord = codes[symbol];
  CodeSize = sizes[symbol];
  return tran(sizes[symbol]);
}

WORD emit_bits(int value, int size) {
  CodeWord = static_cast<uint16_t>(value);
  CodeSize = static_cast<uint16_t>(size);
  return tran(size);
}

void Reset_Coder_RSTm(bool huffman) {
  markersign = 'n';
  if (huffman) {
    reset_bit_writer();
  } else {
    initenc();
  }
  pred = {};
}

WORD Encode_Prog_Dc(bool huffman, int c, const int16_t* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    zz[0] = values[i];
    if (!(huffman ? encode_dc(c) : encode_a_dc(c))) return 0;
  }
  return 1;
}

bool TestZero(const int16_t* band, int j, int L) {
  for (int i = 0; i < L; ++i)
    if (band[static_cast<size_t>(j) * L + i]) return false;
  return true;
}

WORD encode_ac_huffman(int c, const int16_t* band, int blocks, int L) {
  const uint16_t* codes = c == 0 ? ac_ehufco : Colorac_ehufco;
  const uint8_t* sizes = c == 0 ? ac_ehufsi : Colorac_ehufsi;
  for (int j = 0; j < blocks;) {
    const int16_t* v = band + static_cast<size_t>(j) * L;
    int r = 0;
    for (int i = 0; i < L; ++i) {
      if (v[i] == 0) {
        ++r;
        continue;
      }
      for (; r > 15; r -= 16)
        if (!emit(codes, sizes, 0xF0)) return 0;
      const int magnitude = v[i] < 0 ? -v[i] : v[i];
      const int s = category(static_cast<unsigned>(magnitude));
      if (!emit(codes, sizes, (16 * r + s) & 0xFF)) return 0;
      if (!emit_bits(v[i] < 0 ? v[i] - 1 + (1 << s) : v[i], s)) return 0;
      r = 0;
    }
    int run = r > 0 ? 1 : 0;
    for (++j; j < blocks && TestZero(band, j, L); ++j) ++run;
    if (run > 0) {
      int k = 0;
      while ((run >> (k + 1)) > 0 && k < 14) ++k;
      if (!emit(codes, sizes, 16 * k) || !emit_bits(run, k + 1)) return 0;
    }
  }
  return 1;
}

WORD encode_ac_arithmetic(const int16_t* band, size_t count) {
  for (size_t i = 0; i < count;) {
    if (!code_0()) return 0;  // end of band: never
    for (; band[i] == 0; ++i) {
      if (!code_0()) return 0;
      if (i + 1 == count) return 1;
    }
    if (!code_1() || !encode_c(band[i])) return 0;
    ++i;
  }
  return 1;
}

// Block row `area` of band ss...se (L positions) of component c, coded from a reset coder: bit-exact to the file
// format, whichever thread codes it.
WORD code_band_row(int c, int ss, int L, bool dc, bool huffman, const int16_t* area, int blocks, size_t width) {
  std::vector<int16_t> band(static_cast<size_t>(blocks) * L);
  for (int b = 0; b < blocks; ++b)
    for (int p = ss; p < ss + L; ++p) {
      const int k = natural_of.at[p];
      band[static_cast<size_t>(b) * L + (p - ss)] = area[(k >> 3) * width + 8 * b + (k & 7)];
    }
  if (dc) return Encode_Prog_Dc(huffman, c, band.data(), band.size());
  if (huffman) return encode_ac_huffman(c, band.data(), blocks, L);
  return encode_ac_arithmetic(band.data(), band.size());
}

// One scan of component c for zig-zag positions ss...se, DC-coded or AC-coded. With more than one thread the
// block rows of the locked strip are coded side by side (see parallel_rows.h).
WORD encode_band_scan(int c, int ss, int se, bool dc, bool huffman) {
  markersign = 'n';
  if (!Put_SOS_Marker_Code() || !Put_Scan_Parameter(ss, se, 1, c + 1)) return 0;
  const int L = se - ss + 1;
  const int blocks = IMG[c + 3].col / 8;
  const int block_rows = IMG[c + 3].row / 8;
  const size_t width = IMG[c + 3].col;
  const size_t row_values = 8 * width;
  BandCursor cursor{c + 3, 8};
  std::vector<std::vector<BYTE>> row_bytes;
  for (int row = 0; row < block_rows;) {
    const int16_t* area = reinterpret_cast<const int16_t*>(cursor.next());
    if (!area || escape_pressed()) {
      cursor.close();
      return 0;
    }
    // Rows row ... row + count - 1 lie in the strip now locked.
    const int count = std::min({parallel_row_batch(), block_rows - row, 1 + cursor.bands_left_in_strip()});
    for (int i = 1; i < count; ++i) cursor.next();
    if (count > 1)
      code_rows_into_buffers(count, huffman, row_bytes, [&](int i) {
        code_band_row(c, ss, L, dc, huffman, area + i * row_values, blocks, width);
      });
    for (int i = 0; i < count; ++i, ++row) {
      WORD ok;
      if (count > 1) {
        ok = (i == 0 || !escape_pressed()) && put_row(row_bytes[i], huffman);
      } else {
        Reset_Coder_RSTm(huffman);
        ok = code_band_row(c, ss, L, dc, huffman, area, blocks, width);
        if (ok) ok = huffman ? ajust_byte() : flush();
      }
      if (ok && row < block_rows - 1) ok = Put_RSTm_Marker_Code(row % 8);
      if (!ok) {
        cursor.close();
        return 0;
      }
    }
  }
  cursor.close();
  return 1;
}

// ---- Decoding -------------------------------------------------------------------------------------------
// Blocks still to skip of a standard end-of-band run, which may run on past a block row until a restart.
long standard_band_run = 0;

// The Huffman reader a band row is decoded from: the code buffer's window, for any file on the program's thread,
struct WindowBits {
  static bool foreign() { return foreign_file(); }
  static int symbol(const HuffmanDecodeTable& table) { return decode_symbol(table); }
  static int bits(int s) { return receive(s); }
  static int dc(int c) { return decode_dc(c); }
  static bool at_marker() { return markersign == 'y'; }
};
// or a restart interval of our own files copied out of it, on any thread.
struct IntervalBits {
  IntervalReader& reader;
  static bool foreign() { return false; }
  int symbol(const HuffmanDecodeTable& table) const { return decode_symbol(reader, table); }
  int bits(int s) const { return receive(reader, s); }
  int dc(int c) const { return decode_dc(reader, c); }
  bool at_marker() const { return reader.marker == 'y'; }
};

// Huffman symbols until the position reaches a block boundary; false when a marker or a bad code ends the band.
template <class Bits>
bool Dec_P_Ac(const Bits& in, int c, int16_t* band, size_t count, int L, size_t& pos) {
  const HuffmanDecodeTable& t = *ac_table_of[c];
  const size_t start = pos;
  const bool foreign = in.foreign();
  if (foreign && standard_band_run > 0) {
    const size_t blocks = std::min<size_t>(static_cast<size_t>(standard_band_run), (count - pos) / L);
    pos += blocks * L;
    standard_band_run -= static_cast<long>(blocks);
    return pos > start;
  }
  do {
    const int symbol = in.symbol(t);
    if (symbol < 0) return false;
    const int r = symbol >> 4, s = symbol & 15;
    const size_t block_end = (pos / L + 1) * L;
    if (s != 0) {
      pos += r;
      if (pos >= block_end) return false;
      const int bits = in.bits(s);
      if (in.at_marker()) return false;
      band[pos++] = extend(bits, s);
    } else if (r == 15) {
      pos += 16;
      if (pos > block_end) return false;
    } else {
      // Our files write the run with its leading 1 in r + 1 bits; the standard leaves that bit out.
      long run = foreign ? (1L << r) + in.bits(r) : in.bits(r + 1);
      if (in.at_marker() || run == 0) return false;
      if (pos % L != 0) {
        pos = block_end;
        --run;
      }
      const size_t blocks_left = (count - pos + L - 1) / L;  // the current one included
      if (foreign && static_cast<size_t>(run) > blocks_left) standard_band_run = run - static_cast<long>(blocks_left);
      pos += static_cast<size_t>(run) * L;
      if (pos > count) pos = count;
    }
  } while (pos % L != 0 && pos < count);
  return pos > start;
}

void decode_ac_arithmetic(int16_t* band, size_t count) {
  for (size_t i = 0; i < count;) {
    if (decoding() == 1) return;
    for (; decoding() == 0; ++i)
      if (i + 1 >= count) return;
    band[i++] = decode_c();
  }
}

// The arithmetic decoder reads where this thread's arith_interval points (the window when it is null).
template <class Bits>
void Decode_RSTband(const Bits& in, bool dc, bool huffman, int c, int16_t* band, size_t count, int L) {
  std::memset(band, 0, count * sizeof band[0]);
  if (dc) {
    // The predictors run on to the next restart (in our files, every block row).
    for (size_t i = 0; i < count; ++i) {
      if (huffman)
        in.dc(c);
      else
        decode_dc_diff(c);
      band[i] = zz[0];
    }
  } else if (huffman) {
    for (size_t pos = 0; pos < count;)
      if (!Dec_P_Ac(in, c, band, count, L, pos)) break;
  } else {
    decode_ac_arithmetic(band, count);
  }
}

// Where value j of block b of a band row lands in the block row of its coefficient image: at 8 * b + place[j].
std::vector<uint32_t> band_places(int ss, int se, size_t width) {
  std::vector<uint32_t> place;
  for (int p = ss; p <= se; ++p) {
    const int k = natural_of.at[p];
    place.push_back(static_cast<uint32_t>((k >> 3) * width + (k & 7)));
  }
  return place;
}

void add_band_row(int16_t* area, const int16_t* values, int per_row, const std::vector<uint32_t>& place) {
  const size_t L = place.size();
  for (int b = 0; b < per_row; ++b)
    for (size_t j = 0; j < L; ++j) {
      int16_t& target = area[8 * static_cast<size_t>(b) + place[j]];
      target = static_cast<int16_t>(target + values[b * L + j]);
    }
}

// A band row's values other than 0 and where each lands, as add_band_row places them.
struct PlacedValue {
  uint32_t at;
  int16_t value;
};

void place_band_row(const int16_t* values, int per_row, const std::vector<uint32_t>& place,
                    std::vector<PlacedValue>& placed) {
  const size_t L = place.size();
  placed.clear();
  for (int b = 0; b < per_row; ++b)
    for (size_t j = 0; j < L; ++j)
      if (const int16_t v = values[b * L + j]) placed.push_back({static_cast<uint32_t>(8 * b) + place[j], v});
}

// A reader of restart intervals copied out of the window, whose state lives on the thread that decodes with it.
struct IntervalBandReader {
  bool huffman;
  IntervalReader bits{nullptr};
  ArithInterval arith{nullptr};

  // Starts on an interval's bytes as at a restart.
  void start(const BYTE* bytes) {
    pred = {};
    if (huffman) {
      bits = IntervalReader{bytes};
      return;
    }
    arith = ArithInterval{bytes};
    arith_interval = &arith;
    initdec();
    arith_interval = nullptr;
  }
  // Decodes the next band row into `band` and returns where the reader stands in the interval.
  size_t decode(bool dc, int c, int16_t* band, size_t count, int L) {
    arith_interval = huffman ? nullptr : &arith;
    Decode_RSTband(IntervalBits{bits}, dc, huffman, c, band, count, L);
    arith_interval = nullptr;
    return huffman ? bits.point : arith.point;
  }
};

// One restart interval as copy_interval gave it, and the band row decoded from its start: its values, and those
// other than 0 placed, which are all that the program's thread has to add.
struct CopiedInterval {
  std::vector<BYTE> bytes;
  size_t marker = 0;
  std::vector<int16_t> band;
  std::vector<PlacedValue> placed;
  bool reached = false;  // whether decoding that row ended on the marker
};

// The block rows of a band scan of our own files, where every row is its own restart interval. This thread copies
// the next rows' intervals out of the window, the rows are decoded from their starts side by side, and then this
// thread takes them in order. A row that ends before its interval's marker is followed, as with one reader, by a
// row that goes on in the same interval: that one is decoded here, from the reader brought to where the row before
// ended, and so are the rows after it until one reaches the marker.
class RowsAhead {
 public:
  RowsAhead(bool dc, bool huffman, int c, int per_row, const std::vector<uint32_t>& place)
      : dc_(dc), c_(c), per_row_(per_row), L_(static_cast<int>(place.size())),
        count_(static_cast<size_t>(per_row) * place.size()), place_(place),
        intervals_(static_cast<size_t>(8 * codec_threads())), reader_{huffman} {}

  // Adds the next row's band values into `area` (decoding it into `scratch` when it is decoded here), and gives
  // the two bytes that stand behind what the row's decoding read: 0x00 first where data is left in the interval,
  // else the marker.
  void next_row(int rows_left, int16_t* area, std::vector<int16_t>& scratch, BYTE& first, BYTE& second) {
    bool reached;
    if (within_) {
      const CopiedInterval& in = intervals_[index_];
      if (!continuing_) {
        reader_.start(in.bytes.data());
        reader_.decode(dc_, c_, scratch.data(), count_, L_);
        continuing_ = true;
      }
      reached = reader_.decode(dc_, c_, scratch.data(), count_, L_) == in.marker;
      add_band_row(area, scratch.data(), per_row_, place_);
    } else {
      if (index_ == queued_) copy_and_decode(rows_left);
      continuing_ = false;
      reached = intervals_[index_].reached;
      for (const PlacedValue& v : intervals_[index_].placed) area[v.at] = static_cast<int16_t>(area[v.at] + v.value);
    }
    const CopiedInterval& in = intervals_[index_];
    first = reached ? 0xFF : 0x00;
    second = in.bytes[in.marker + 1];
    within_ = !reached;
  }
  // The restart marker behind the last row is stepped over: the next row starts on the next interval.
  void restart() {
    ++index_;
    within_ = false;
  }

 private:
  // The next intervals, up to the first not followed by a restart (which copy_interval leaves standing in the
  // window), and the rows decoded from their starts.
  void copy_and_decode(int rows_left) {
    const int most = std::min(rows_left, static_cast<int>(intervals_.size()));
    index_ = queued_ = 0;
    while (queued_ < most) {
      CopiedInterval& in = intervals_[queued_++];
      in.marker = copy_interval(in.bytes);
      const BYTE code = in.bytes[in.marker + 1];
      if (code < 0xD0 || code > 0xD7) break;
      CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
    }
    run_parallel(queued_, [this](int k) {
      CopiedInterval& in = intervals_[k];
      in.band.resize(count_);
      IntervalBandReader reader{reader_.huffman};
      reader.start(in.bytes.data());
      in.reached = reader.decode(dc_, c_, in.band.data(), count_, L_) == in.marker;
      place_band_row(in.band.data(), per_row_, place_, in.placed);
    });
  }

  const bool dc_;
  const int c_;
  const int per_row_;
  const int L_;
  const size_t count_;
  const std::vector<uint32_t>& place_;
  std::vector<CopiedInterval> intervals_;
  int index_ = 0, queued_ = 0;
  bool within_ = false;      // the last row ended inside intervals_[index_]
  bool continuing_ = false;  // and reader_ (this thread's) stands where it ended
  IntervalBandReader reader_;
};

// MCUs from...to - 1 of a row of a scan that interleaves the DC coefficients of its components (other encoders
// write such scans), into the coefficient images' bands at `areas`. The predictors run on to the next restart.
void decode_interleaved_dc_mcus(bool huffman, int16_t* const* areas, int from, int to) {
  for (int x = from; x < to; ++x)
    for (int i = 0; i < Sp.Ns; ++i) {
      const int c = Sp.ScanComponent[i].component;
      const int across = horizontal_factor(c), down = vertical_factor(c);
      const size_t width = IMG[c + 3].col;
      for (int a = 0; a < down; ++a)
        for (int b = 0; b < across; ++b) {
          if (huffman)
            decode_dc(c);
          else
            decode_dc_diff(c);
          int16_t& target = areas[i][8 * a * width + 8 * (static_cast<size_t>(x) * across + b)];
          target = static_cast<int16_t>(target + zz[0]);
        }
    }
}

void restart_reader(bool huffman) {
  if (huffman)
    ByteCnt = 0;
  else
    initdec();
  markersign = 'n';
  pred = {};
  standard_band_run = 0;
}

WORD refuse() {
  MPError(kMsgNotJif, JIfo.Name);
  return 0;
}

}  // namespace

WORD Encode_MultScan(int n) {
  if (JIfo.CodMthd != kHuffmanCoding && JIfo.CodMthd != kArithmeticCoding) return 0;
  if (n < 0 || n > 15) return 0;
  const bool huffman = JIfo.CodMthd == kHuffmanCoding;
  CodeBufPoint = Off;
  Codep = pCode;
  if (huffman)
    Init_H_Coder(components() == 3 ? 1 : 0);
  else
    initenc();
  if (n == 0 && !WholeFrame_DCT_QT(components())) return 0;
  const int ss = JIfo.SptrmSel[n][0], se = JIfo.SptrmSel[n][1];
  if (ss < 0 || se > 63 || ss > se) return 0;
  // A band that holds position 0 goes out as a DC scan, then an AC scan of the rest: the decoder takes a scan
  // as DC exactly when Ss = Se = 0.
  if (ss == 0) {
    for (int c = 0; c < components(); ++c)
      if (!encode_band_scan(c, 0, 0, true, huffman)) return 0;
  }
  if (se > 0) {
    const int first = ss == 0 ? 1 : ss;
    for (int c = 0; c < components(); ++c)
      if (!encode_band_scan(c, first, se, false, huffman)) return 0;
  }
  Off = CodeBufPoint;
  return 1;
}

WORD Decode_MultScan() {
  Codep = pCode;
  CodeBufPoint = Off;
  const bool huffman = JIfo.CodMthd == kHuffmanCoding;
  if (!read_scan_header()) return refuse();
  const int ss = Sp.StartSpcSel, se = Sp.EndSpcSel;
  const bool dc = ss == 0 && se == 0;
  // Only a DC scan may interleave components.
  if (ss > se || se > 63 || (Sp.Ns > 1 && !dc)) return refuse();
  const bool interleaved = Sp.Ns > 1;
  const int L = se - ss + 1;
  const int c = Sp.ScanComponent[0].component;
  // Our files code every block of the working image; the standard codes a lone component's blocks only as
  // far as its samples reach, and an interleaved scan whole MCUs.
  int per_row, rows;
  if (interleaved) {  // an MCU spans the blocks a factor of 1 would have
    per_row = component_blocks(JIfo.Col, 1, max_factor(true));
    rows = component_blocks(JIfo.Row, 1, max_factor(false));
  } else if (foreign_file()) {
    per_row = component_blocks(JIfo.Col, horizontal_factor(c), max_factor(true));
    rows = component_blocks(JIfo.Row, vertical_factor(c), max_factor(false));
  } else {
    per_row = static_cast<int>(IMG[c + 3].col / 8);
    rows = static_cast<int>(IMG[c + 3].row / 8);
  }
  std::vector<int16_t> band(interleaved ? 0 : static_cast<size_t>(per_row) * L);
  const std::vector<uint32_t> place = interleaved ? std::vector<uint32_t>{} : band_places(ss, se, IMG[c + 3].col);
  BandCursor cursors[3];
  for (int i = 0; i < Sp.Ns; ++i) {
    const tagScanComponentINFO& sc = Sp.ScanComponent[i];
    cursors[i] = {sc.component + 3, 8 * (interleaved ? vertical_factor(sc.component) : 1)};
    if (huffman) select_decoder_tables(sc.component, sc.Tdn, sc.Tan);
  }
  auto close_cursors = [&] {
    for (int i = 0; i < Sp.Ns; ++i) cursors[i].close();
  };
  // Our files restart every block row, so with more than one thread their rows are decoded side by side; then
  // every row's reader starts on its worker thread (the arithmetic decoder's start reads data).
  const bool parallel = !interleaved && !foreign_file() && codec_threads() > 1;
  std::optional<RowsAhead> ahead;
  if (parallel)
    ahead.emplace(dc, huffman, c, per_row, place);
  else
    restart_reader(huffman);
  // MCUs since the last restart. Our files restart every block row whatever their interval says; other
  // encoders may restart inside a row.
  long since_restart = 0;
  const bool mid_row_restarts = foreign_file() && JIfo.RI != 0 && JIfo.RI % per_row != 0;
  meter_start(rows);
  for (int row = 0; row < rows; ++row) {
    int16_t* areas[3];
    bool locked = !escape_pressed();
    for (int i = 0; i < Sp.Ns; ++i) locked = (areas[i] = reinterpret_cast<int16_t*>(cursors[i].next())) && locked;
    if (!locked) {
      close_cursors();
      meter_move(rows + 1);
      return 0;
    }
    meter_move(row);
    BYTE first = 0, second = 0;
    if (parallel) {
      ahead->next_row(rows - row, areas[0], band, first, second);
      since_restart += per_row;
    } else {
      for (int from = 0; from < per_row;) {
        if (mid_row_restarts && since_restart == JIfo.RI) {
          ensure_code_bytes(2);
          if (Codep[CodeBufPoint] != 0xFF || Codep[CodeBufPoint + 1] < 0xD0 || Codep[CodeBufPoint + 1] > 0xD7) {
            close_cursors();
            return refuse();
          }
          CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
          restart_reader(huffman);
          since_restart = 0;
        }
        const int to = mid_row_restarts ? static_cast<int>(std::min<long>(per_row, from + JIfo.RI - since_restart))
                                        : per_row;
        if (interleaved)
          decode_interleaved_dc_mcus(huffman, areas, from, to);
        else
          Decode_RSTband(WindowBits{}, dc, huffman, c, band.data() + static_cast<size_t>(from) * L,
                         static_cast<size_t>(to - from) * L, L);
        since_restart += to - from;
        from = to;
      }
    }
    if (!parallel) {
      if (!interleaved) add_band_row(areas[0], band.data(), per_row, place);
      ensure_code_bytes(2);
      first = Codep[CodeBufPoint];
      second = Codep[CodeBufPoint + 1];
    }
    if (first != 0xFF || second == 0x00) {
      if (JIfo.RI != 0 && since_restart == JIfo.RI) {
        close_cursors();
        return refuse();
      }
      if (row == rows - 1) {
        close_cursors();
        return refuse();
      }
      continue;
    }
    if (second >= 0xD0 && second <= 0xD7) {
      // A restart due inside the next row waits for it: the interval's last bits, or the end-of-band run
      // that covers its last blocks, may be read already.
      if (mid_row_restarts && since_restart != JIfo.RI) continue;
      if (parallel) {
        ahead->restart();
      } else {
        CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
        restart_reader(huffman);
      }
      since_restart = 0;
      if (row == rows - 1) {
        close_cursors();
        return refuse();
      }
      continue;
    }
    close_cursors();
    switch (second) {
      case 0xD9:
        Off = CodeBufPoint;
        return ViewBand(-1);
      case 0xDA: case 0xC4: case 0xCC: case 0xDB: case 0xDC: case 0xDD: case 0xEF: case 0xFE: case 0xFF:
        Off = CodeBufPoint;
        return 1;
      default:
        return refuse();
    }
  }
  close_cursors();
  return refuse();
}
