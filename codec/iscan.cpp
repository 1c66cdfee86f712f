// The sequential decoder: MCU rows into the working images, restart markers looked for between rows (or between
// MCUs when a foreign file's interval is not a whole row). Any input ends with a message, never out of bounds.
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
  const bool colour = JIfo.IMGTyp == kColourImage;
  const bool huffman = JIfo.CodMthd == kHuffmanCoding;
  Fp.Nc = colour ? 3 : 1;
  Fp.RowsMax = static_cast<int32_t>(IMG[0].row);
  Fp.ColsMax = static_cast<int32_t>(IMG[0].col);
  const uint8_t hor[3] = {JIfo.SubHorY, JIfo.SubHorU, JIfo.SubHorV};
  const uint8_t ver[3] = {JIfo.SubVerY, JIfo.SubVerU, JIfo.SubVerV};
  int hmax = 1, vmax = 1;
  for (int c = 0; c < Fp.Nc; ++c) {
    Fp.FrameComponent[c] = {static_cast<uint8_t>(c), colour ? hor[c] : uint8_t{1}, colour ? ver[c] : uint8_t{1},
                            static_cast<uint8_t>(c ? 1 : 0)};
    if (Fp.FrameComponent[c].Hn > hmax) hmax = Fp.FrameComponent[c].Hn;
    if (Fp.FrameComponent[c].Vn > vmax) vmax = Fp.FrameComponent[c].Vn;
  }
  const uint8_t* p_QT[3] = {JIfo.QT[0], JIfo.QT[1], JIfo.QT[1]};

  // This system writes one interleaved scan of every component; other layouts are refused, not guessed at.
  if (!read_scan_header() || Sp.Ns != Fp.Nc) {
    MPError(kMsgNotJif, JIfo.Name);
    return 0;
  }
  int image_of[4];
  for (int i = 0; i < Sp.Ns; ++i) {
    image_of[i] = colour ? Sp.ScanComponent[i].Cn - 1 : 0;
    if (image_of[i] < 0 || image_of[i] >= Fp.Nc) {
      MPError(kMsgNotJif, JIfo.Name);
      return 0;
    }
  }

  const int rows = (Fp.RowsMax / vmax) / 8;
  const int per_row = (Fp.ColsMax / hmax) / 8;
  if (huffman) Init_decoder(colour ? 1 : 0);

  for (int i = 0; i < Sp.Ns; ++i) {
    tagScanComponentINFO& sc = Sp.ScanComponent[i];
    const tagFrameComponentINFO& fc = Fp.FrameComponent[image_of[i]];
    sc.StripCount = 0;
    sc.rMDUstrip = static_cast<int16_t>((IMG[image_of[i]].RowsPerStrip / 8) / fc.Vn);
    sc.rMDUcount = sc.rMDUstrip;
    sc.No_rMDU = 0;
    sc.StripPoint = nullptr;
  }
  auto unlock_all = [&] {
    for (int i = 0; i < Sp.Ns; ++i) {
      tagScanComponentINFO& sc = Sp.ScanComponent[i];
      if (sc.StripPoint) UnlockStrip(image_of[i], sc.StripCount);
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
    for (int i = 0; i < Sp.Ns && rows_done < rows; ++i) {
      const int c = image_of[i];
      if (!fill_rows(c, static_cast<DWORD>(rows_done) * 8 * Fp.FrameComponent[c].Vn, 128)) return fail(false);
    }
    meter_move(rows + 1);
    return WORD{1};
  };

  restart_reader(huffman);
  meter_reset();
  meter_start(rows);
  for (int i = 0; i < Sp.Ns; ++i)
    if (!(Sp.ScanComponent[i].StripPoint = LockStrip(image_of[i], 0))) return fail(false);

  // Foreign files may restart inside a row; then the interval is counted in MCUs.
  const bool mid_row_restarts = JIfo.RI != 0 && JIfo.RI % per_row != 0;
  long since_restart = 0;
  int ScanNo = 1;
  for (int row = 0; row < rows; ++row) {
    if (escape_pressed()) return fail(false);
    for (int i = 0; i < Sp.Ns; ++i) {
      tagScanComponentINFO& sc = Sp.ScanComponent[i];
      if (row < sc.rMDUcount) continue;
      UnlockStrip(image_of[i], sc.StripCount);
      sc.StripPoint = LockStrip(image_of[i], ++sc.StripCount);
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
        const int c = image_of[i];
        const tagFrameComponentINFO& fc = Fp.FrameComponent[c];
        const size_t width = IMG[c].col;
        BYTE* mcu = Sp.ScanComponent[i].StripPoint +
                    static_cast<size_t>(Sp.ScanComponent[i].No_rMDU) * fc.Vn * 8 * width +
                    static_cast<size_t>(fc.Hn) * x * 8;
        for (int a = 0; a < fc.Vn; ++a)
          for (int b = 0; b < fc.Hn; ++b) {
            if (huffman)
              decode_block(i);
            else
              a_decode_block(i);
            inverse_block(zz, p_QT[fc.Qn], mcu + 8 * a * width + 8 * b, width);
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
