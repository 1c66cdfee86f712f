// The progressive process around its band scans: the whole-frame transform, the rebuild from coefficient images,
// and the encoder's band loop, which asks after every band whether to go on, to look, or to finish.
#include "prog.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "JPEG.h"
#include "YUV.h"
#include "blocks.h"
#include "job_status.h"
#include "mdib.h"
#include "message.h"
#include "parallel_rows.h"
#include "quant.h"
#include "scan.h"
#include "threads.h"

namespace {

BandStepChooser step_chooser = nullptr;
int last_band = -1;
BandViewer band_viewer = nullptr;

int components() { return JIfo.IMGTyp == kColourImage ? 3 : 1; }
// The quantisation table the frame gives component c.
const uint8_t* table_of(int c) { return JIfo.QT[Fp.FrameComponent[c].Qn]; }

bool entry_empty(int n) {
  const int ss = JIfo.SptrmSel[n][0], se = JIfo.SptrmSel[n][1];
  return se < ss || ss < 0 || se > 63 || (n > 0 && ss + se == 0);
}

int next_step(int band) {
  if (step_chooser) return step_chooser(band);
  return last_band >= 0 && band >= last_band ? kStepFinish : kStepGoOn;
}

}  // namespace

void set_band_step_chooser(BandStepChooser chooser) { step_chooser = chooser; }
void set_progressive_last_band(int entry) { last_band = entry; }
void set_band_viewer(BandViewer viewer) { band_viewer = viewer; }

namespace {

// Transforms and quantises one block row of component c into its coefficient row, each block in natural order
// laid out as its 8 x 8 place in the row.
void transform_block_row(int c, const BYTE* in, int16_t* out, size_t width) {
  int16_t natural[64];
  QuantDivisors divisors;
  prepare_divisors(table_of(c), divisors);
  for (size_t b = 0; b < width / 8; ++b) {
    forward_block_natural(in + 8 * b, width, divisors, natural);
    for (int y = 0; y < 8; ++y) std::memcpy(out + y * width + 8 * b, natural + 8 * y, 8 * sizeof *natural);
  }
}

// The inverse: the coefficients at the zig-zag positions `keep` of one block row back to samples.
void inverse_block_row(int c, const int16_t* in, BYTE* out, size_t width, const bool* keep) {
  int16_t zigzag[64];
  for (size_t b = 0; b < width / 8; ++b) {
    for (int k = 0; k < 64; ++k) {
      const int p = zig_zag[k];
      zigzag[p] = keep[p] ? in[(k >> 3) * width + 8 * b + (k & 7)] : 0;
    }
    inverse_block(zigzag, table_of(c), out + 8 * b, width);
  }
}

// Runs row(samples, coefficients) over every block row of component c, the rows of the strips locked at once side
// by side, and row_done() after each in order; false when a strip cannot be locked or Esc is pressed. Esc is
// polled before every row, as the transforms are most of a progressive job's time.
bool for_each_block_row(int c, const std::function<void(BYTE*, int16_t*)>& row, const std::function<void()>& row_done) {
  BandCursor samples{c, 8}, coefficients{c + 3, 8};
  const size_t width = IMG[c].col;
  const int rows = static_cast<int>(IMG[c].row / 8);
  bool ok = true;
  for (int r = 0; ok && r < rows;) {
    BYTE* in = samples.next();
    int16_t* out = reinterpret_cast<int16_t*>(coefficients.next());
    if (!in || !out || escape_pressed()) {
      ok = false;
      break;
    }
    const int count = std::min({parallel_row_batch(), rows - r, 1 + samples.bands_left_in_strip(),
                                1 + coefficients.bands_left_in_strip()});
    for (int i = 1; i < count; ++i) samples.next(), coefficients.next();
    run_parallel(count, [&](int i) { row(in + i * 8 * width, out + i * 8 * width); });
    for (int i = 0; ok && i < count; ++i, ++r) {
      ok = i == 0 || !escape_pressed();
      if (ok) row_done();
    }
  }
  samples.close();
  coefficients.close();
  return ok;
}

}  // namespace

WORD WholeFrame_DCT_QT(int SamplePerPixel) {
  DWORD total = 0;
  for (int c = 0; c < SamplePerPixel; ++c) total += IMG[c].row / 8;
  meter_reset();
  meter_start(total);
  DWORD done = 0;
  for (int c = 0; c < SamplePerPixel; ++c) {
    const size_t width = IMG[c].col;
    if (!for_each_block_row(
            c, [&](BYTE* in, int16_t* out) { transform_block_row(c, in, out, width); },
            [&] { meter_move(++done); })) {
      meter_move(total + 1);
      return 0;
    }
  }
  meter_move(total + 1);
  return static_cast<WORD>(SamplePerPixel);
}

WORD ViewBand(int nBand) {
  bool keep[64];
  std::memset(keep, nBand == -1, sizeof keep);
  for (int n = 0; nBand != -1 && n <= nBand && n < 16; ++n) {
    if (n > 0 && JIfo.SptrmSel[n][0] + JIfo.SptrmSel[n][1] == 0) continue;
    if (entry_empty(n) && n > 0) continue;
    for (int p = JIfo.SptrmSel[n][0]; p <= JIfo.SptrmSel[n][1] && p < 64; ++p)
      if (p >= 0) keep[p] = true;
  }
  for (int c = 0; c < components(); ++c) {
    const size_t width = IMG[c].col;
    if (!for_each_block_row(
            c, [&](BYTE* out, int16_t* in) { inverse_block_row(c, in, out, width, keep); }, [] {}))
      return 0;
  }
  return 1;
}

WORD progressive_bands(HWND window) {
  if (!RGBtoYUV(window)) return 0;
  const char* names[3] = {"__DCTY", "__DCTU", "__DCTV"};
  const int blkmgn[3] = {JIfo.SubVerY, JIfo.SubVerU, JIfo.SubVerV};
  for (int c = 0; c < components(); ++c) {
    if (AllocIMG(names[c], 2, IMG[c].col, IMG[c].row, 1, 16, 0, 0, blkmgn[c]) < 0) {
      free_working_images();
      return 0;
    }
  }
  status_text(10226);
  if (!Encode_MultScan(0)) {
    free_working_images();
    return 0;
  }
  int written = 0;
  for (int band = 1; band < 16;) {
    status_text(502);
    const int step = next_step(written);
    if (step == kStepFinish) break;
    if (step == kStepView) {
      if (!ViewBand(written)) continue;
      status_text(10051);
      if (band_viewer) {
        LONG image = 0;
        if (YUVtoRGB(&image) && !band_viewer(image)) break;
      }
      continue;
    }
    while (band < 16 && entry_empty(band)) ++band;
    if (band == 16) break;
    if (escape_pressed() || !Encode_MultScan(band)) {
      free_working_images();
      return 0;
    }
    written = band++;
  }
  free_working_images();
  return 1;
}
