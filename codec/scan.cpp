// The sequential encoder: one scan, one restart interval per MCU row, blocks coded in MCU order (Y blocks row by
// row, then U, then V). The bytes must equal what the file format fixes; strips only change between MCU rows.
// With more than one thread the MCU rows of the strips in memory are coded side by side, each into a buffer of its
// own, and this thread stores them in order with their restart markers, polling Esc and moving the meter exactly
// as it does row by row.
#include "scan.h"

#include <algorithm>
#include <array>
#include <vector>

#include "arith.h"
#include "blocks.h"
#include "codebuf.h"
#include "coder.h"
#include "hcode.h"
#include "hut.h"
#include "job_status.h"
#include "mdib.h"
#include "parallel_rows.h"
#include "strips_ahead.h"

namespace {

// The encoder's view of one component (the classic tagComponentINFO with the strip bookkeeping).
struct tagComponentINFO {
  int hr, vr, nb;
  BYTE* StripPoint;
  int RSTperStrip;
  int StripCount;
  int RSTcount;
  int row_in_strip;  // MCU row within the locked strip
};

void restart_coder(bool huffman) {
  markersign = 'n';
  if (huffman) {
    reset_bit_writer();
  } else {
    initenc();
  }
  pred = {};
}

// Bytes of one MCU row of component c.
size_t mcu_row_bytes(const tagComponentINFO& k, int c) { return static_cast<size_t>(k.vr) * 8 * IMG[c].col; }

// Each component's walk from its current MCU row, `row` of the scan.
std::array<StripWalk, 3> strip_walks(const tagComponentINFO* comp, int n, int row) {
  std::array<StripWalk, 3> walks{};
  for (int c = 0; c < n; ++c) {
    const tagComponentINFO& k = comp[c];
    walks[c] = {c, k.StripCount, k.StripPoint + k.row_in_strip * mcu_row_bytes(k, c), k.RSTcount - row,
                k.RSTperStrip, mcu_row_bytes(k, c)};
  }
  return walks;
}

// The MCU row at `starts`: transforms and entropy coding of its MCUs, without the restart and the closing of the
// interval. `mdu` holds one MCU.
WORD code_mcu_row(const tagComponentINFO* comp, int n, const RowStarts& starts, int per_row, bool huffman,
                  int16_t* mdu) {
  QuantDivisors luminance, chrominance;
  prepare_divisors(JIfo.QT[0], luminance);
  prepare_divisors(JIfo.QT[1], chrominance);
  const QuantDivisors* tables[3] = {&luminance, &chrominance, &chrominance};
  const bool colour = n == 3;
  for (int m = 0; m < per_row; ++m) {
    int16_t* out = mdu;
    for (int c = 0; c < n; ++c) {
      const tagComponentINFO& k = comp[c];
      const size_t width = IMG[c].col;
      const BYTE* mcu = starts[c] + static_cast<size_t>(k.hr) * m * 8;
      for (int a = 0; a < k.vr; ++a)
        for (int b = 0; b < k.hr; ++b, out += 64) forward_block(mcu + 8 * a * width + 8 * b, width, *tables[c], out);
    }
    const WORD ok = huffman ? EncodeMDU(mdu, comp[0].nb, colour ? comp[1].nb : 0, colour ? comp[2].nb : 0)
                            : A_EncodeMDU(mdu, comp[0].nb, colour ? comp[1].nb : 0, colour ? comp[2].nb : 0);
    if (!ok) return 0;
  }
  return 1;
}

}  // namespace

WORD Encode_Scan() {
  CodeBufPoint = Off;
  Codep = pCode;
  markersign = 'n';
  const bool colour = JIfo.IMGTyp == kColourImage;
  const bool huffman = JIfo.CodMthd == kHuffmanCoding;
  const int n = colour ? 3 : 1;
  Put_SOS_Marker_Code();
  Put_Scan_Parameter(0, 63, n, 1);
  if (huffman)
    Init_H_Coder(colour ? 1 : 0);
  else
    initenc();

  tagComponentINFO comp[3];
  const int hor[3] = {JIfo.SubHorY, JIfo.SubHorU, JIfo.SubHorV};
  const int ver[3] = {JIfo.SubVerY, JIfo.SubVerU, JIfo.SubVerV};
  int total_blocks = 0;
  for (int c = 0; c < n; ++c) {
    comp[c].hr = colour ? hor[c] : 1;
    comp[c].vr = colour ? ver[c] : 1;
    comp[c].nb = comp[c].hr * comp[c].vr;
    comp[c].RSTperStrip = IMG[c].RowsPerStrip / (8 * comp[c].vr);
    comp[c].StripCount = 0;
    comp[c].RSTcount = comp[c].RSTperStrip;
    comp[c].row_in_strip = 0;
    comp[c].StripPoint = nullptr;
    total_blocks += comp[c].nb;
  }
  std::vector<int16_t> mdu(static_cast<size_t>(total_blocks) * 64);
  const int rows = IMG[0].row / (8 * comp[0].vr);
  const int per_row = IMG[0].col / (8 * comp[0].hr);
  const DWORD range = colour ? rows : IMG[0].StripCount + 1;

  auto unlock_all = [&] {
    for (int c = 0; c < n; ++c)
      if (comp[c].StripPoint) UnlockStrip(c, comp[c].StripCount);
  };
  auto fail = [&] {
    unlock_all();
    meter_move(range + 1);
    return WORD{0};
  };

  meter_reset();
  meter_start(range);
  for (int c = 0; c < n; ++c)
    if (!(comp[c].StripPoint = LockStrip(c, 0))) return fail();
  if (!colour && escape_pressed()) return fail();

  // Moves each component on to its next strip where row i begins one; a grey picture's meter and Esc go with its
  // strips. False when the job must end.
  auto change_strips = [&](int i) {
    for (int c = 0; c < n; ++c) {
      tagComponentINFO& k = comp[c];
      if (i < k.RSTcount) continue;
      UnlockStrip(c, k.StripCount);
      k.StripPoint = LockStrip(c, ++k.StripCount);
      k.RSTcount += k.RSTperStrip;
      k.row_in_strip = 0;
      if (!k.StripPoint) return false;
      if (!colour) {
        meter_move(k.StripCount);
        if (escape_pressed()) return false;
      }
    }
    return true;
  };
  // What follows row i's coded bytes.
  auto end_row = [&](int i) {
    if (i < rows - 1 && !Put_RSTm_Marker_Code(i % 8)) return false;
    for (int c = 0; c < n; ++c) ++comp[c].row_in_strip;
    if (colour) meter_move(i + 1);
    return true;
  };

  // With more than one thread, the next rows whose strips are in memory are coded side by side, then stored in
  // order with the strip changes, Esc and the meter of one row at a time.
  const bool parallel = parallel_row_batch() > 1;
  std::vector<std::vector<BYTE>> row_bytes(parallel ? 4 * parallel_row_batch() : 0);
  std::vector<RowStarts> starts(row_bytes.size());
  for (int i = 0; i < rows; ++i) {
    if (!change_strips(i)) return fail();
    if (parallel) {
      StripsAhead ahead;
      const int count = ahead.reach(strip_walks(comp, n, i).data(), n,
                                    std::min(rows - i, static_cast<int>(row_bytes.size())), starts);
      code_rows_into_buffers(count, huffman, row_bytes, [&](int r) {
        std::vector<int16_t> row_mdu(mdu.size());
        code_mcu_row(comp, n, starts[r], per_row, huffman, row_mdu.data());
      });
      for (int r = 0; r < count; ++r) {
        if (r > 0 && !change_strips(i + r)) return fail();
        if (colour && escape_pressed()) return fail();
        if (!put_row(row_bytes[r], huffman) || !end_row(i + r)) return fail();
      }
      i += count - 1;
      continue;
    }
    if (colour && escape_pressed()) return fail();
    restart_coder(huffman);
    const std::array<StripWalk, 3> walks = strip_walks(comp, n, i);
    if (!code_mcu_row(comp, n, {walks[0].row, walks[1].row, walks[2].row}, per_row, huffman, mdu.data()))
      return fail();
    if (!(huffman ? ajust_byte() : flush())) return fail();
    if (!end_row(i)) return fail();
  }
  unlock_all();
  meter_move(range + 1);
  status_text(10225);
  Off = CodeBufPoint;
  return 1;
}
