// The sequential decoder: MCU rows into the working images, restart markers looked for between rows (or between
// MCUs when a foreign file's interval is not a whole row). Any input ends with a message, never out of bounds.
// When every MCU row of a scan is its own restart interval and there is more than one thread, this thread
// copies the intervals of the next rows out of the window, the rows are decoded side by side (into strips ahead
// held in memory meanwhile), and then this thread accounts for them in order exactly as for rows decoded one by
// one: Esc, strip changes, meter, what stands after each interval. Rows decoded past a failure are never shown.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "arith.h"
#include "blocks.h"
#include "codebuf.h"
#include "coder.h"
#include "decode.h"
#include "hut.h"
#include "job_status.h"
#include "mdib.h"
#include "message.h"
#include "scan.h"
#include "strips_ahead.h"
#include "threads.h"

namespace {

constexpr int kMsgNotJif = 10040;

enum class Boundary { Data, Restart, End, Bad };

// What stands at CodeBufPoint once a row or an interval has been decoded.
Boundary look_at_boundary() {
  ensure_code_bytes(2);
  const BYTE first = Codep[CodeBufPoint], second = Codep[CodeBufPoint + 1];
  if (first != 0xFF || second == 0x00) return Boundary::Data;
  if (second >= 0xD0 && second <= 0xD7) return Boundary::Restart;
  switch (second) {
    case 0xD9: case 0xDA: case 0xC4: case 0xCC: case 0xDB: case 0xDC: case 0xDD: case 0xEF: case 0xFE: case 0xFF:
      return Boundary::End;
    default:
      return Boundary::Bad;
  }
}

void restart_reader(bool huffman) {
  if (huffman)
    ByteCnt = 0;
  else
    initdec();
  markersign = 'n';
  pred = {};
}

// Blocks of each scan component in an MCU, across and down.
struct McuShape {
  int across[4];
  int down[4];
};

// Bytes of one MCU row of scan component i.
size_t mcu_row_bytes(const McuShape& shape, int i) {
  return static_cast<size_t>(shape.down[i]) * 8 * IMG[Sp.ScanComponent[i].component].col;
}

// MCU x of the MCU row at `starts`, into the locked strips; decode_one(c) brings the next block of frame
// component c into zz.
template <class DecodeOne>
void decode_mcu(const McuShape& shape, const RowStarts& starts, int x, DecodeOne decode_one) {
  for (int i = 0; i < Sp.Ns; ++i) {
    const int c = Sp.ScanComponent[i].component;
    const int across = shape.across[i], down = shape.down[i];
    const size_t width = IMG[c].col;
    const uint8_t* table = JIfo.QT[Fp.FrameComponent[c].Qn];
    BYTE* mcu = starts[i] + static_cast<size_t>(across) * x * 8;
    for (int a = 0; a < down; ++a)
      for (int b = 0; b < across; ++b) {
        decode_one(c);
        inverse_block(zz, table, mcu + 8 * a * width + 8 * b, width);
      }
  }
}

// Each scan component's walk from its current MCU row, `row` of the scan.
std::array<StripWalk, 4> strip_walks(const McuShape& shape, int row) {
  std::array<StripWalk, 4> walks{};
  for (int i = 0; i < Sp.Ns; ++i) {
    const tagScanComponentINFO& sc = Sp.ScanComponent[i];
    walks[i] = {sc.component, sc.StripCount, sc.StripPoint + static_cast<size_t>(sc.No_rMDU) * mcu_row_bytes(shape, i),
                sc.rMDUcount - row, sc.rMDUstrip, mcu_row_bytes(shape, i)};
  }
  return walks;
}

// One MCU row's restart interval as copy_interval gave it, what stands after it, and whether decoding the row
// ended on that marker.
struct RowInterval {
  std::vector<BYTE> bytes;
  size_t marker = 0;
  Boundary after = Boundary::Bad;
  bool reached = false;
};

// Decodes rows[0 ... count - 1], starting at starts[0 ... count - 1], side by side, each from a reader reset as at
// a restart.
void decode_rows_in_parallel(bool huffman, const McuShape& shape, int per_row, const std::vector<RowStarts>& starts,
                             std::vector<RowInterval>& rows, int count) {
  run_parallel(count, [&](int r) {
    pred = {};
    if (huffman) {
      const size_t size = unstuff_interval(rows[r].bytes, rows[r].marker);
      UnstuffedReader reader{rows[r].bytes.data(), size};
      for (int x = 0; x < per_row; ++x) decode_mcu(shape, starts[r], x, [&](int c) { decode_block(reader, c); });
      rows[r].reached = reader.on_marker();
      return;
    }
    ArithInterval interval{rows[r].bytes.data()};
    arith_interval = &interval;
    initdec();
    for (int x = 0; x < per_row; ++x) decode_mcu(shape, starts[r], x, a_decode_block);
    arith_interval = nullptr;
    rows[r].reached = interval.point == rows[r].marker;
  });
}

}  // namespace

WORD Decode_Scan() {
  Codep = pCode;
  CodeBufPoint = Off;
  const bool huffman = JIfo.CodMthd == kHuffmanCoding;
  Fp.RowsMax = static_cast<int32_t>(IMG[0].row);
  Fp.ColsMax = static_cast<int32_t>(IMG[0].col);
  int hmax = 1, vmax = 1;
  for (int c = 0; c < Fp.Nc; ++c) {
    hmax = std::max<int>(hmax, Fp.FrameComponent[c].Hn);
    vmax = std::max<int>(vmax, Fp.FrameComponent[c].Vn);
  }
  if (!read_scan_header()) {
    MPError(kMsgNotJif, JIfo.Name);
    return 0;
  }

  // An interleaved scan codes MCUs of every component's blocks; a scan of one component of several codes its
  // blocks one by one, as far as its samples reach.
  const bool lone = Sp.Ns == 1 && Fp.Nc > 1;
  const tagFrameComponentINFO& first = Fp.FrameComponent[Sp.ScanComponent[0].component];
  const int rows = lone ? component_blocks(JIfo.Row, first.Vn, vmax) : (Fp.RowsMax / vmax) / 8;
  const int per_row = lone ? component_blocks(JIfo.Col, first.Hn, hmax) : (Fp.ColsMax / hmax) / 8;
  McuShape shape;
  for (int i = 0; i < Sp.Ns; ++i) {
    tagScanComponentINFO& sc = Sp.ScanComponent[i];
    const tagFrameComponentINFO& fc = Fp.FrameComponent[sc.component];
    shape.across[i] = lone ? 1 : fc.Hn;
    shape.down[i] = lone ? 1 : fc.Vn;
    if (huffman) select_decoder_tables(sc.component, sc.Tdn, sc.Tan);
    sc.StripCount = 0;
    sc.rMDUstrip = static_cast<int16_t>((IMG[sc.component].RowsPerStrip / 8) / shape.down[i]);
    sc.rMDUcount = sc.rMDUstrip;
    sc.No_rMDU = 0;
    sc.StripPoint = nullptr;
  }
  auto unlock_all = [&] {
    for (int i = 0; i < Sp.Ns; ++i) {
      tagScanComponentINFO& sc = Sp.ScanComponent[i];
      if (sc.StripPoint) UnlockStrip(sc.component, sc.StripCount);
      sc.StripPoint = nullptr;
    }
  };
  auto fail = [&](bool message) {
    unlock_all();
    meter_move(rows + 1);
    if (message) MPError(kMsgNotJif, JIfo.Name);
    return WORD{0};
  };
  // The scan ends at a marker; MCU rows it did not reach (a file cut short) are left grey.
  auto finish = [&](int rows_done) {
    unlock_all();
    Off = CodeBufPoint;
    for (int i = 0; i < Sp.Ns && rows_done < rows; ++i)
      if (!fill_rows(Sp.ScanComponent[i].component, static_cast<DWORD>(rows_done) * 8 * shape.down[i], 128))
        return fail(false);
    meter_move(rows + 1);
    return WORD{1};
  };

  // Foreign files may restart inside a row; then the interval is counted in MCUs.
  const bool mid_row_restarts = JIfo.RI != 0 && JIfo.RI % per_row != 0;
  // Side by side, every row's reader starts on its worker thread; the arithmetic decoder's start reads data.
  const bool parallel = JIfo.RI == per_row && codec_threads() > 1;
  if (!parallel) restart_reader(huffman);
  meter_reset();
  meter_start(rows);
  for (int i = 0; i < Sp.Ns; ++i)
    if (!(Sp.ScanComponent[i].StripPoint = LockStrip(Sp.ScanComponent[i].component, 0))) return fail(false);

  std::vector<RowInterval> intervals(parallel ? 16 * codec_threads() : 0);
  std::vector<RowStarts> starts(intervals.size());
  long since_restart = 0;
  int ScanNo = 1;
  // Moves each component on to its next strip where `row` begins one: false after a message.
  auto change_strips = [&](int row) {
    for (int i = 0; i < Sp.Ns; ++i) {
      tagScanComponentINFO& sc = Sp.ScanComponent[i];
      if (row < sc.rMDUcount) continue;
      UnlockStrip(sc.component, sc.StripCount);
      sc.StripPoint = LockStrip(sc.component, ++sc.StripCount);
      sc.rMDUcount = static_cast<int16_t>(sc.rMDUcount + sc.rMDUstrip);
      sc.No_rMDU = 0;
      if (!sc.StripPoint) return false;
    }
    return true;
  };
  for (int row = 0; row < rows; ++row) {
    if (escape_pressed() || !change_strips(row)) return fail(false);
    if (parallel) {
      // The next rows whose strips are in memory, up to the first interval not followed by a restart.
      StripsAhead ahead;
      const int end = row + ahead.reach(strip_walks(shape, row).data(), Sp.Ns,
                                        std::min<int>(rows - row, static_cast<int>(intervals.size())), starts);
      int count = 0;
      while (row + count < end) {
        RowInterval& interval = intervals[count++];
        interval.marker = copy_interval(interval.bytes);
        interval.after = look_at_boundary();
        if (interval.after != Boundary::Restart) break;
        CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
      }
      decode_rows_in_parallel(huffman, shape, per_row, starts, intervals, count);
      for (int k = 0; k < count; ++k) {
        if (k > 0 && (escape_pressed() || !change_strips(row + k))) return fail(false);
        meter_move(row + k + 1);
        for (int i = 0; i < Sp.Ns; ++i) ++Sp.ScanComponent[i].No_rMDU;
        // A row whose data ends before its marker has data where a restart is due.
        if (!intervals[k].reached) return fail(true);
        if (intervals[k].after == Boundary::End) return finish(row + k + 1);
        if (intervals[k].after == Boundary::Bad) return fail(true);
      }
      row += count - 1;
      continue;
    }
    const std::array<StripWalk, 4> walks = strip_walks(shape, row);
    const RowStarts here = {walks[0].row, walks[1].row, walks[2].row, walks[3].row};
    for (int x = 0; x < per_row; ++x) {
      if (mid_row_restarts && since_restart == JIfo.RI) {
        const Boundary b = look_at_boundary();
        if (b == Boundary::End) return finish(row + 1);
        if (b != Boundary::Restart) return fail(true);
        CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
        restart_reader(huffman);
        since_restart = 0;
      }
      decode_mcu(shape, here, x, [huffman](int c) {
        if (huffman)
          decode_block(c);
        else
          a_decode_block(c);
      });
      ++since_restart;
    }
    meter_move(row + 1);
    for (int i = 0; i < Sp.Ns; ++i) ++Sp.ScanComponent[i].No_rMDU;

    switch (look_at_boundary()) {
      case Boundary::Data:
        if (!mid_row_restarts && JIfo.RI != 0 && static_cast<long>(per_row) * ScanNo == JIfo.RI) return fail(true);
        ++ScanNo;
        break;
      case Boundary::Restart:
        // A restart due inside the next row waits for it: the interval's last bits may be read already.
        if (mid_row_restarts && since_restart != JIfo.RI) break;
        CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
        restart_reader(huffman);
        ScanNo = 1;
        since_restart = 0;
        break;
      case Boundary::End:
        return finish(row + 1);
      case Boundary::Bad:
        return fail(true);
    }
  }
  return fail(true);
}
