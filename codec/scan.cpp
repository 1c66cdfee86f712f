// The sequential encoder: one scan, one restart interval per MCU row, blocks coded in MCU order (Y blocks row by
// row, then U, then V). The bytes must equal what the file format fixes; strips only change between MCU rows.
// With more than one thread the MCU rows of the locked strips are coded side by side, each into a buffer of its
// own, and this thread stores them in order with their restart markers, polling Esc and moving the meter exactly
// as it does row by row.
#include "scan.h"

#include <algorithm>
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

// The MCU row `row_offset` rows below each component's current one: transforms and entropy coding of its MCUs,
// without the restart and the closing of the interval. `mdu` holds one MCU.
WORD code_mcu_row(const tagComponentINFO* comp, int n, int row_offset, int per_row, bool huffman, int16_t* mdu) {
  const uint8_t* tables[3] = {JIfo.QT[0], JIfo.QT[1], JIfo.QT[1]};
  const bool colour = n == 3;
  for (int m = 0; m < per_row; ++m) {
    int16_t* out = mdu;
    for (int c = 0; c < n; ++c) {
      const tagComponentINFO& k = comp[c];
      const size_t width = IMG[c].col;
      const BYTE* mcu = k.StripPoint + static_cast<size_t>(k.vr) * (k.row_in_strip + row_offset) * width * 8 +
                        static_cast<size_t>(k.hr) * m * 8;
      for (int a = 0; a < k.vr; ++a)
        for (int b = 0; b < k.hr; ++b, out += 64) forward_block(mcu + 8 * a * width + 8 * b, width, tables[c], out);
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

  const bool parallel = parallel_row_batch() > 1;
  std::vector<std::vector<BYTE>> row_bytes;
  for (int i = 0; i < rows;) {
    for (int c = 0; c < n; ++c) {
      tagComponentINFO& k = comp[c];
      if (i < k.RSTcount) continue;
      UnlockStrip(c, k.StripCount);
      k.StripPoint = LockStrip(c, ++k.StripCount);
      k.RSTcount += k.RSTperStrip;
      k.row_in_strip = 0;
      if (!k.StripPoint) return fail();
      if (!colour) {
        meter_move(k.StripCount);
        if (escape_pressed()) return fail();
      }
    }
    // Rows first ... end - 1 lie in the strips now locked.
    const int first = i;
    int end = i + 1;
    if (parallel) {
      end = std::min(rows, i + parallel_row_batch());
      for (int c = 0; c < n; ++c) end = std::min(end, comp[c].RSTcount);
      end = std::max(end, first + 1);  // strips shorter than an MCU row change at every row
      code_rows_into_buffers(end - first, huffman, row_bytes, [&](int r) {
        std::vector<int16_t> row_mdu(mdu.size());
        code_mcu_row(comp, n, r, per_row, huffman, row_mdu.data());
      });
    }
    for (; i < end; ++i) {
      if (colour && escape_pressed()) return fail();
      if (parallel) {
        if (!put_row(row_bytes[i - first], huffman)) return fail();
      } else {
        restart_coder(huffman);
        if (!code_mcu_row(comp, n, 0, per_row, huffman, mdu.data())) return fail();
        if (!(huffman ? ajust_byte() : flush())) return fail();
      }
      if (i < rows - 1 && !Put_RSTm_Marker_Code(i % 8)) return fail();
      for (int c = 0; c < n; ++c) ++comp[c].row_in_strip;
      if (colour) meter_move(i + 1);
    }
  }
  unlock_all();
  meter_move(range + 1);
  status_text(10225);
  Off = CodeBufPoint;
  return 1;
}
