// The lossless process. Every row is its own restart interval starting from prediction 128 (RI = the image
// width); in colour each component has its own scan, and the Y and U scans end with a restart marker.
#include "dpcm.h"

#include <algorithm>
#include <vector>

#include "JPEG.h"
#include "YUV.h"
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
#include "scan.h"
#include "strips_ahead.h"
#include "threads.h"

namespace {

constexpr int kMsgNotJif = 10040;
// Samples of the rows coded side by side at a time.
constexpr int kParallelSamples = 1 << 18;

struct tagCurrentINFO {
  WORD ROW;  // rows finished in the current strip
  WORD COL;
  WORD RES;  // rows since the last restart
};

void set_predictors(int16_t value) { pred = {value, value, value}; }

void start_encoder(bool huffman) {
  markersign = 'n';
  if (huffman) {
    reset_bit_writer();
  } else {
    initenc();
  }
}

void start_decoder(bool huffman) {
  markersign = 'n';
  if (huffman)
    ByteCnt = 0;
  else
    initdec();
}

void put_raw(int byte) { Codep[CodeBufPoint++] = static_cast<BYTE>(byte); }

WORD put_lossless_header(int components) {
  if (!Put_SOS_Marker_Code()) return 0;
  const int length = 6 + 2 * components;
  put_raw(length >> 8);
  put_raw(length);
  put_raw(components);
  for (int i = 1; i <= components; ++i) {
    put_raw(colour_model == ColourModel::Rgb ? kRgbComponentIds[i - 1] : i);
    put_raw(i == 1 ? 0x10 : 0x20);
  }
  put_raw(1);  // predictor 1: the left neighbour
  put_raw(0);
  put_raw(0);
  return 1;
}

// Reads the scan header of component c and gives the component the Huffman tables it names; false when the
// header is malformed or does not name the component.
bool read_lossless_header(int c, bool huffman) {
  if (!read_scan_header()) return false;
  for (int i = 0; i < Sp.Ns; ++i) {
    const tagScanComponentINFO& sc = Sp.ScanComponent[i];
    if (sc.component != c) continue;
    if (huffman) select_decoder_tables(c, sc.Tdn, sc.Tan);
    return true;
  }
  return false;
}

DWORD total_strips(int components) {
  DWORD total = 0;
  for (int c = 0; c < components; ++c) total += IMG[c].StripCount + 1;
  return total;
}

// The rows of component c's strip j (locked at `strip`) and of the whole strips after it that fit in `wanted`
// rows, as far as their strips are in memory: fills starts (grown to fit) through `ahead` and returns how many;
// *batch_end becomes the first strip beyond them.
int reach_rows_ahead(StripsAhead& ahead, int c, int j, BYTE* strip, size_t wanted, std::vector<RowStarts>& starts,
                     int* batch_end) {
  const int rows = strip_rows(c, j);
  size_t want = rows;
  for (int k = j + 1; k <= IMG[c].StripCount && want + strip_rows(c, k) <= wanted; ++k) want += strip_rows(c, k);
  starts.resize(std::max(starts.size(), want));
  const StripWalk walk{c, j, strip, rows, IMG[c].RowsPerStrip, IMG[c].col};
  const int count = ahead.reach(&walk, 1, static_cast<int>(want), starts);
  *batch_end = j + 1;
  for (int reached = rows; reached < count; ++*batch_end) reached += strip_rows(c, *batch_end);
  return count;
}

// One row of component c, each sample coded as a DC difference from the one before: 0 when a window write failed.
WORD code_lossless_row(int c, const BYTE* row, size_t width, bool huffman) {
  if (huffman) return encode_dc_row(c, row, width);
  for (size_t x = 0; x < width; ++x) {
    zz[0] = row[x];
    if (!encode_a_dc(c)) return 0;
  }
  return 1;
}

}  // namespace

WORD dpcmm(int16_t* result) {
  *result = 0;
  Codep = pCode;
  CodeBufPoint = Off;
  const bool colour = JIfo.IMGTyp == kColourImage;
  const bool huffman = JIfo.CodMthd == kHuffmanCoding;
  const int components = colour ? 3 : 1;
  const WORD rstline = JIfo.Col ? static_cast<WORD>(JIfo.RI / JIfo.Col) : 0;
  const DWORD range = total_strips(components);
  meter_reset();
  meter_start(range);
  DWORD strips_done = 0;
  // With more than one thread and a restart at every row, the rows of the next strips in memory are coded side by
  // side, then stored in order with Esc, the strip locks, restart markers and meter of one strip at a time.
  const bool parallel = parallel_row_batch() > 1 && rstline == 1;
  std::vector<std::vector<BYTE>> row_bytes;
  std::vector<RowStarts> starts;
  for (int c = 0; c < components; ++c) {
    if (!put_lossless_header(components)) return Off;
    if (huffman) Init_H_Coder(colour ? 1 : 0);
    start_encoder(huffman);
    set_predictors(128);
    int restarts = 0;
    const size_t width = IMG[c].col;
    const size_t wanted = kParallelSamples / width;
    for (int j = 0, batch_end = 0, batch_row = 0; j <= IMG[c].StripCount; ++j) {
      if (escape_pressed()) {
        meter_move(range + 1);
        return Off;
      }
      BYTE* strip = LockStrip(c, j);
      if (!strip) {  // LockStrip has said why
        meter_move(range + 1);
        return Off;
      }
      const int rows = strip_rows(c, j);
      auto fail = [&] {
        UnlockStrip(c, j);
        meter_move(range + 1);
        return Off;
      };
      if (parallel) {
        // The rows of this strip and of whole strips ahead, coded at its lock; stored strip by strip.
        StripsAhead ahead;
        if (j >= batch_end) {
          const int count = reach_rows_ahead(ahead, c, j, strip, wanted, starts, &batch_end);
          row_bytes.resize(std::max<size_t>(row_bytes.size(), count));
          code_rows_into_buffers(count, huffman, row_bytes, [&](int r) {
            set_predictors(128);
            code_lossless_row(c, starts[r][0], width, huffman);
          });
          batch_row = 0;
        }
        for (int r = 0; r < rows; ++r, ++batch_row) {
          const bool last = c == components - 1 && j == IMG[c].StripCount && r + 1 == rows;
          if (!put_row(row_bytes[batch_row], huffman) || (!last && !Put_RSTm_Marker_Code(restarts++ % 8)))
            return fail();
        }
        UnlockStrip(c, j);
        meter_move(++strips_done);
        continue;
      }
      tagCurrentINFO cur{0, 0, 0};
      if (colour) set_predictors(128);
      int16_t& p = predictor(c);
      for (int r = 0; r < rows; ++r) {
        const BYTE* row = strip + r * width;
        if (!code_lossless_row(c, row, width, huffman)) return fail();
        ++cur.ROW;
        ++cur.RES;
        p = row[0];
        if (cur.RES != rstline && r + 1 < rows) continue;
        const bool last = c == components - 1 && j == IMG[c].StripCount && r + 1 == rows;
        if (!(huffman ? ajust_byte() : flush()) || (!last && !Put_RSTm_Marker_Code(restarts++ % 8))) return fail();
        if (!last) {
          cur.RES = 0;
          set_predictors(128);
          start_encoder(huffman);
        }
      }
      UnlockStrip(c, j);
      meter_move(++strips_done);
    }
  }
  meter_move(range + 1);
  status_text(10227);
  Off = CodeBufPoint;
  *result = 1;
  return Off;
}

namespace {

// The meter's count of strips over the whole job.
struct StripMeter {
  DWORD range;
  DWORD done = 0;
};

// Component c one sample at a time from the window, as any restart interval allows; false after Esc or a failed
// strip lock.
bool decode_rows_in_place(int c, bool last_component, bool huffman, WORD rstline, StripMeter& meter) {
  const size_t width = IMG[c].col;
  for (int j = 0; j <= IMG[c].StripCount; ++j) {
    if (escape_pressed()) return false;
    BYTE* strip = LockStrip(c, j);
    if (!strip) return false;  // LockStrip has said why
    const int rows = strip_rows(c, j);
    WORD res = 0;
    if (JIfo.IMGTyp == kColourImage) set_predictors(128);
    int16_t& p = predictor(c);
    for (int r = 0; r < rows; ++r) {
      BYTE* row = strip + r * width;
      for (size_t x = 0; x < width; ++x) {
        if (huffman)
          decode_dc(c);
        else
          decode_dc_diff(c);
        row[x] = static_cast<BYTE>(zz[0]);
      }
      ++res;
      p = row[0];
      if (res != rstline && r + 1 < rows) continue;
      if (last_component && j == IMG[c].StripCount && r + 1 == rows) break;
      ensure_code_bytes(2);
      CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
      res = 0;
      set_predictors(128);
      if (j < IMG[c].StripCount || r + 1 < rows) start_decoder(huffman);
    }
    UnlockStrip(c, j);
    meter_move(++meter.done);
  }
  return true;
}

// Component c of a Huffman file whose every row is a restart interval: this thread copies the rows' intervals out
// of the window, in order and stepping over the marker behind each, then the rows decode side by side (into
// strips ahead held in memory meanwhile) and the strips are accounted for in order. A row's data that runs past
// its samples ends at its marker.
bool decode_interval_rows(int c, bool last_component, StripMeter& meter) {
  const size_t width = IMG[c].col;
  const size_t wanted = codec_threads() > 1 ? std::max<size_t>(1, kParallelSamples / width) : 1;
  std::vector<std::vector<BYTE>> data;
  std::vector<size_t> markers;
  std::vector<RowStarts> starts;
  for (int j = 0, batch_end = 0; j <= IMG[c].StripCount; ++j) {
    if (escape_pressed()) return false;
    BYTE* strip = LockStrip(c, j);
    if (!strip) return false;  // LockStrip has said why
    if (j >= batch_end) {
      StripsAhead ahead;
      const int count = reach_rows_ahead(ahead, c, j, strip, wanted, starts, &batch_end);
      data.resize(std::max<size_t>(data.size(), count));
      markers.resize(data.size());
      const bool last_batch = last_component && batch_end > IMG[c].StripCount;
      for (int r = 0; r < count; ++r) {
        markers[r] = copy_interval(data[r]);
        // The very last row's marker ends the picture, and stays for the header reader.
        if (!(last_batch && r + 1 == count)) CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
      }
      run_parallel(count, [&](int r) {
        const size_t size = unstuff_interval(data[r], markers[r]);
        decode_dc_row(c, data[r].data(), size, 128, starts[r][0], width);
      });
    }
    UnlockStrip(c, j);
    meter_move(++meter.done);
  }
  return true;
}

}  // namespace

WORD idpcm(int16_t* result) {
  *result = 0;
  Codep = pCode;
  CodeBufPoint = Off;
  const bool colour = JIfo.IMGTyp == kColourImage;
  const bool huffman = JIfo.CodMthd == kHuffmanCoding;
  const int components = colour ? 3 : 1;
  const WORD rstline = JIfo.Col ? static_cast<WORD>(JIfo.RI / JIfo.Col) : 0;
  StripMeter meter{total_strips(components)};
  meter_reset();
  meter_start(meter.range);
  auto fail = [&](int message) {
    meter_move(meter.range + 1);
    if (message) MPError(message, JIfo.Name);
    return Off;
  };
  for (int c = 0; c < components; ++c) {
    // A file cut short before this component's scan leaves it to the predictions: grey.
    if (!read_lossless_header(c, huffman)) {
      if (!code_cut_short(CodeBufPoint)) return fail(kMsgNotJif);
      if (huffman) Init_decoder(colour ? 1 : 0);
    }
    start_decoder(huffman);
    set_predictors(128);
    const bool last = c == components - 1;
    if (!(huffman && rstline == 1 ? decode_interval_rows(c, last, meter)
                                  : decode_rows_in_place(c, last, huffman, rstline, meter)))
      return fail(0);
  }
  meter_move(meter.range + 1);
  Off = CodeBufPoint;
  *result = 1;
  return Off;
}
