// The sequential decoder: MCU rows into the working images, restart markers looked for between rows (or between
// MCUs when a foreign file's interval is not a whole row). Any input ends with a message, never out of bounds.
#include <algorithm>
#include <cstring>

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
  int across[4], down[4];  // blocks of each scan component in an MCU
  for (int i = 0; i < Sp.Ns; ++i) {
    tagScanComponentINFO& sc = Sp.ScanComponent[i];
    const tagFrameComponentINFO& fc = Fp.FrameComponent[sc.component];
    across[i] = lone ? 1 : fc.Hn;
    down[i] = lone ? 1 : fc.Vn;
    if (huffman) select_decoder_tables(sc.component, sc.Tdn, sc.Tan);
    sc.StripCount = 0;
    sc.rMDUstrip = static_cast<int16_t>((IMG[sc.component].RowsPerStrip / 8) / down[i]);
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
      if (!fill_rows(Sp.ScanComponent[i].component, static_cast<DWORD>(rows_done) * 8 * down[i], 128))
        return fail(false);
    meter_move(rows + 1);
    return WORD{1};
  };

  restart_reader(huffman);
  meter_reset();
  meter_start(rows);
  for (int i = 0; i < Sp.Ns; ++i)
    if (!(Sp.ScanComponent[i].StripPoint = LockStrip(Sp.ScanComponent[i].component, 0))) return fail(false);

  // Foreign files may restart inside a row; then the interval is counted in MCUs.
  const bool mid_row_restarts = JIfo.RI != 0 && JIfo.RI % per_row != 0;
  long since_restart = 0;
  int ScanNo = 1;
  for (int row = 0; row < rows; ++row) {
    if (escape_pressed()) return fail(false);
    for (int i = 0; i < Sp.Ns; ++i) {
      tagScanComponentINFO& sc = Sp.ScanComponent[i];
      if (row < sc.rMDUcount) continue;
      UnlockStrip(sc.component, sc.StripCount);
      sc.StripPoint = LockStrip(sc.component, ++sc.StripCount);
      sc.rMDUcount = static_cast<int16_t>(sc.rMDUcount + sc.rMDUstrip);
      sc.No_rMDU = 0;
      if (!sc.StripPoint) return fail(false);
    }
    for (int x = 0; x < per_row; ++x) {
      if (mid_row_restarts && since_restart == JIfo.RI) {
        const Boundary b = look_at_boundary();
        if (b == Boundary::End) return finish(row + 1);
        if (b != Boundary::Restart) return fail(true);
        CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
        restart_reader(huffman);
        since_restart = 0;
      }
      for (int i = 0; i < Sp.Ns; ++i) {
        const tagScanComponentINFO& sc = Sp.ScanComponent[i];
        const int c = sc.component;
        const size_t width = IMG[c].col;
        const uint8_t* table = JIfo.QT[Fp.FrameComponent[c].Qn];
        BYTE* mcu = sc.StripPoint + static_cast<size_t>(sc.No_rMDU) * down[i] * 8 * width +
                    static_cast<size_t>(across[i]) * x * 8;
        for (int a = 0; a < down[i]; ++a)
          for (int b = 0; b < across[i]; ++b) {
            if (huffman)
              decode_block(c);
            else
              a_decode_block(c);
            inverse_block(zz, table, mcu + 8 * a * width + 8 * b, width);
          }
      }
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
