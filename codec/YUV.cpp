// Colour conversion between image objects and the working images "__Y", "__U", "__V". Bit-exact to the table
// rules: every product is a lookup, samples stay within 16...235 (chroma 16...240), and p2 takes the red weights.
#include "YUV.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "JPEG.h"
#include "colour_vector.h"
#include "imgbank.h"
#include "job_status.h"
#include "mdib.h"
#include "message.h"
#include "mode.h"
#include "threads.h"

int16_t lutRY[256], lutGY[256], lutBY[256], lutRU[256], lutGU[256], lutBU[256], lutRV[256], lutGV[256];
int16_t lutUR[256], lutUG[256], lutVG[256], lutVB[256];
ColourModel colour_model = ColourModel::Jif;

namespace {

constexpr int kMsgOutOfMemory = 10009;

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Forward entries are round(k * c / 64) with halves up; inverse entries t(f * (c - 128) + 0.5) with the factor
// in thousandths, so that integer division (toward zero) is the truncation of the rule.
const bool kTablesBuilt = [] {
  struct Forward {
    int16_t* table;
    int k;
  };
  for (const Forward& f : {Forward{lutRY, 77}, {lutGY, 150}, {lutBY, 29}, {lutRU, 131}, {lutGU, 110},
                           {lutBU, 21}, {lutRV, 44}, {lutGV, 87}})
    for (int i = 0; i < 256; ++i) f.table[i] = static_cast<int16_t>((f.k * clamp(i, 16, 235) + 32) / 64);
  struct Inverse {
    int16_t* table;
    int thousandths;
    int high;
  };
  for (const Inverse& f : {Inverse{lutUR, 5480, 235}, {lutUG, 2792, 240}, {lutVG, 1344, 240}, {lutVB, 6920, 240}})
    for (int i = 0; i < 256; ++i)
      f.table[i] = static_cast<int16_t>((f.thousandths * (clamp(i, 16, f.high) - 128) + 500) / 1000);
  return true;
}();

const int kSlots[3] = {0, 1, 2};

// One working image walked row by row, changing strips as rows run out.
struct PlaneCursor {
  int slot = -1;
  int strip = 0;
  int row = 0;  // row within the strip
  BYTE* base = nullptr;

  bool open(int s) {
    slot = s;
    strip = 0;
    row = 0;
    base = LockStrip(slot, 0);
    return base != nullptr;
  }
  // The next row, or nullptr when a strip cannot be locked.
  BYTE* next_row() {
    if (row == strip_rows(slot, strip)) {
      UnlockStrip(slot, strip);
      base = LockStrip(slot, ++strip);
      row = 0;
      if (!base) return nullptr;
    }
    return base + static_cast<size_t>(row++) * IMG[slot].col;
  }
  BYTE* current_row() const { return base + static_cast<size_t>(row - 1) * IMG[slot].col; }
  void close() {
    if (base) UnlockStrip(slot, strip);
    base = nullptr;
  }
};

// Pixels of any stored depth as p0 p1 p2 bytes: 24-bit rows as they are, 8-bit and 1-bit rows through the
// colour table (RGBQUAD holds blue first, the pixel bytes red first).
struct RowSource {
  LONG image;
  tagImgHeader header;
  RGBQUAD table[256];

  bool row(int r, BYTE* rgb) {
    tag_LnLock1 lock;
    if (imgbank_failed(LOCK_LINES(static_cast<DWORD>(image), static_cast<WORD>(r), 1, &lock))) return false;
    const BYTE* p = lock.LnTab[0];
    const int w = header.wiWidth;
    if (header.wiMembpp == 24) {
      std::memcpy(rgb, p, 3 * static_cast<size_t>(w));
    } else {
      for (int c = 0; c < w; ++c) {
        const int index = header.wiMembpp == 8 ? p[c] : (p[c >> 3] >> (7 - (c & 7))) & 1;
        rgb[3 * c] = table[index].rgbRed;
        rgb[3 * c + 1] = table[index].rgbGreen;
        rgb[3 * c + 2] = table[index].rgbBlue;
      }
    }
    UNLOCK_LINES(lock.h, 1);
    return true;
  }
};

void working_sizes(DWORD w, DWORD h, DWORD* widths, DWORD* heights) {
  const int hy = JIfo.SubHorY, vy = JIfo.SubVerY;
  widths[0] = (w + 8 * hy - 1) / (8 * hy) * 8 * hy;
  heights[0] = (h + 8 * vy - 1) / (8 * vy) * 8 * vy;
  const int hor[3] = {hy, JIfo.SubHorU, JIfo.SubHorV}, ver[3] = {vy, JIfo.SubVerU, JIfo.SubVerV};
  for (int c = 1; c < 3; ++c) {
    widths[c] = hor[c] * widths[0] / hy;
    heights[c] = ver[c] * heights[0] / vy;
  }
}

WORD fail_with(int message) {
  MPError(message, JIfo.Name);
  return 0;
}

// ---- Forward -------------------------------------------------------------------------------------------
bool grey_forward(RowSource& source) {
  const int w = source.header.wiWidth, h = source.header.wiHeight;
  const int W = IMG[0].col;
  meter_reset();
  meter_start(h);
  int done = 0;
  for (int j = 0; j <= IMG[0].StripCount && done < h; ++j) {
    if (escape_pressed()) {
      meter_move(h + 1);
      return false;
    }
    BYTE* strip = LockStrip(0, j);
    if (!strip) return false;
    const int n = std::min(strip_rows(0, j), h - done);
    for (int i = 0; i < n; ++i) {
      BYTE* row = strip + static_cast<size_t>(i) * W;
      tag_LnLock1 lock;
      if (imgbank_failed(LOCK_LINES(static_cast<DWORD>(source.image), static_cast<WORD>(done + i), 1, &lock))) {
        UnlockStrip(0, j);
        fail_with(kMsgOutOfMemory);
        return false;
      }
      std::memcpy(row, lock.LnTab[0], w);
      UNLOCK_LINES(lock.h, 1);
      std::memset(row + w, row[w - 1], W - w);
    }
    done += n;
    if (done == h) {
      for (int i = n; i < strip_rows(0, j); ++i)
        std::memcpy(strip + static_cast<size_t>(i) * W, strip + static_cast<size_t>(n - 1) * W, W);
    }
    UnlockStrip(0, j);
    meter_move(done);
  }
  meter_move(h + 1);
  return true;
}

// One row of pixels into the planes' rows; U and V only where this row is sampled, from the pixels whose phase
// c % hy is below the chroma factor (the last of them wins). phase and chroma are c % hy and c / hy, counted
// rather than divided.
void jif_forward_plain(const BYTE* rgb, int w, bool in_u, bool in_v, BYTE* Y, BYTE* U, BYTE* V) {
  const int hy = JIfo.SubHorY, hu = JIfo.SubHorU, hv = JIfo.SubHorV;
  for (int c = 0, phase = 0, chroma = 0; c < w; ++c) {
    const BYTE p0 = rgb[3 * c], p1 = rgb[3 * c + 1], p2 = rgb[3 * c + 2];
    Y[c] = static_cast<BYTE>(clamp((lutRY[p2] + lutGY[p1] + lutBY[p0]) >> 2, 16, 235));
    if (in_u && phase < hu)
      U[chroma] = static_cast<BYTE>(clamp(((lutRU[p2] - lutBU[p0] - lutGU[p1]) >> 2) + 128, 16, 240));
    if (in_v && phase < hv)
      V[chroma] = static_cast<BYTE>(clamp(((lutRU[p0] - lutGV[p1] - lutRV[p2]) >> 2) + 128, 16, 240));
    if (++phase == hy) {
      phase = 0;
      ++chroma;
    }
  }
}

// The same with every pixel's U and V computed on vectors (none on a row that samples neither), straight into U
// and V when every pixel is sampled, else into pixel_u and pixel_v and then picked: chroma sample k is pixel
// k * hy + min(hu, hy) - 1, or the row's last pixel in the cell the row's end cuts short.
void jif_forward_vector(const BYTE* rgb, int w, bool in_u, bool in_v, BYTE* Y, BYTE* U, BYTE* V, BYTE* pixel_u,
                        BYTE* pixel_v) {
  const int hy = JIfo.SubHorY;
  const bool direct = hy == 1;
  if (!in_u && !in_v) return jif_forward_row_vector(rgb, w, Y, nullptr, nullptr);
  jif_forward_row_vector(rgb, w, Y, direct && in_u ? U : pixel_u, direct && in_v ? V : pixel_v);
  if (direct) return;
  const int chroma_count = (w + hy - 1) / hy;
  const struct {
    bool sampled;
    int factor;
    BYTE* plane;
    const BYTE* pixels;
  } picks[2] = {{in_u, JIfo.SubHorU, U, pixel_u}, {in_v, JIfo.SubHorV, V, pixel_v}};
  for (const auto& pick : picks) {
    if (!pick.sampled || pick.factor < 1) continue;  // a factor of 0 samples no pixel, as in the plain form
    const int first = std::min(pick.factor, hy) - 1;
    const int whole = w > first ? (w - 1 - first) / hy + 1 : 0;  // cells whose picked pixel lies in the row
    int k = hy == 2 ? jif_pick_pairs_vector(pick.pixels, w, first, pick.plane) : 0;
    for (; k < whole; ++k) pick.plane[k] = pick.pixels[k * hy + first];
    if (whole < chroma_count) pick.plane[whole] = pick.pixels[w - 1];
  }
}

// One pixel row and the rows of the three planes made from it, padded to the planes' widths.
struct ForwardRow {
  std::vector<BYTE> rgb, plane[3], pixel_u, pixel_v;
  bool takes[3];  // whether the row of U and V is sampled

  explicit ForwardRow(int w)
      : rgb(3 * static_cast<size_t>(w)), pixel_u(w), pixel_v(w), takes{true, true, true} {
    for (int c = 0; c < 3; ++c) plane[c].assign(IMG[c].col, 0);
  }

  void convert(int r, int w) {
    const int hy = JIfo.SubHorY, vy = JIfo.SubVerY;
    takes[1] = r % vy < JIfo.SubVerU;
    takes[2] = r % vy < JIfo.SubVerV;
    BYTE* Y = plane[0].data();
    BYTE* U = plane[1].data();
    BYTE* V = plane[2].data();
    if (colour_model == ColourModel::Rgb) {
      // Lossless colour is sampled 1 x 1: the planes take the pixel bytes as they are.
      for (int c = 0; c < w; ++c) Y[c] = rgb[3 * c], U[c] = rgb[3 * c + 1], V[c] = rgb[3 * c + 2];
    }
    if (colour_model == ColourModel::Jif) {
      if (transform_form == TransformForm::Vector)
        jif_forward_vector(rgb.data(), w, takes[1], takes[2], Y, U, V, pixel_u.data(), pixel_v.data());
      else
        jif_forward_plain(rgb.data(), w, takes[1], takes[2], Y, U, V);
    }
    std::memset(Y + w, Y[w - 1], IMG[0].col - w);
    const int chroma_end = (w + hy - 1) / hy;
    for (int c = 1; c < 3; ++c)
      if (takes[c]) std::memset(plane[c].data() + chroma_end, plane[c][chroma_end - 1], IMG[c].col - chroma_end);
  }
};

// Rows are read and Esc polled in order on this thread, converted in batches (side by side with more than one
// thread), and stored in order with the meter.
bool colour_forward(RowSource& source) {
  const int w = source.header.wiWidth, h = source.header.wiHeight;
  const int batch = codec_threads() > 1 ? 8 * codec_threads() : 1;
  std::vector<ForwardRow> rows(std::min(batch, h), ForwardRow(w));
  PlaneCursor planes[3];
  bool ok = true;
  for (int c = 0; c < 3 && ok; ++c) ok = planes[c].open(kSlots[c]);
  meter_reset();
  meter_start(h);
  int rows_written[3] = {0, 0, 0};
  const ForwardRow* last[3] = {nullptr, nullptr, nullptr};
  for (int first = 0; first < h && ok; first += batch) {
    const int count = std::min(batch, h - first);
    for (int i = 0; i < count && ok; ++i) {
      if (escape_pressed() || !source.row(first + i, rows[i].rgb.data())) ok = false;
    }
    if (!ok) break;
    run_parallel(count, [&](int i) { rows[i].convert(first + i, w); });
    for (int i = 0; i < count && ok; ++i) {
      for (int c = 0; c < 3 && ok; ++c) {
        if (!rows[i].takes[c]) continue;
        const int strip_before = planes[c].strip;
        BYTE* row = planes[c].next_row();
        if (!row) {
          ok = false;
          break;
        }
        std::memcpy(row, rows[i].plane[c].data(), IMG[c].col);
        last[c] = &rows[i];
        ++rows_written[c];
        if (c == 0 && planes[0].strip != strip_before) meter_move(first + i);
      }
    }
  }
  // Bottom padding repeats the last row of each plane; it lies in the strip of that row.
  for (int c = 0; c < 3 && ok; ++c) {
    for (int r = rows_written[c]; r < static_cast<int>(IMG[c].row) && ok; ++r) {
      BYTE* row = planes[c].next_row();
      if (!row) ok = false;
      else std::memcpy(row, last[c]->plane[c].data(), IMG[c].col);
    }
  }
  meter_move(h + 1);
  for (PlaneCursor& p : planes) p.close();
  return ok;
}

// ---- Inverse -------------------------------------------------------------------------------------------
using FormatColourTable = int (*)(WORD, RGBQUAD*);

// The FORMAT library's default colour table (its ordinal 5) for a true-colour picture; black when it is absent.
void default_colour_table(RGBQUAD* table) {
  const HMODULE format = GetModuleHandle("FORMAT");
  const FARPROC proc = format ? GetProcAddress(format, MAKEINTRESOURCE(5)) : nullptr;
  if (proc) reinterpret_cast<FormatColourTable>(proc)(6, table);
}

LONG create_image(bool grey) {
  tag_ImgInfo info{};
  info.ImgHd.wiXdpi = JIfo.HorRes;
  info.ImgHd.wiYdpi = JIfo.VerRes;
  info.ImgHd.wiFilebpp = grey ? 8 : 24;
  info.ImgHd.wiWidth = JIfo.Col;
  info.ImgHd.wiHeight = JIfo.Row;
  info.ImgHd.wiClrUsed = grey ? 256 : 0;
  info.ImgHd.wiClrImportant = grey ? 256 : 0;
  info.ImgHd.wiImgAttr = grey ? kImgGray : 0;
  info.ImgHd.wiFileType = 0;
  if (grey) {
    for (int i = 0; i < 256; ++i)
      info.ColTab[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  } else {
    default_colour_table(info.ColTab);
  }
  return ALLOC_IMG(&info);
}

bool write_row(LONG image, int r, const BYTE* bytes, size_t count) {
  tag_LnLock1 lock;
  if (imgbank_failed(LOCK_LINES(static_cast<DWORD>(image), static_cast<WORD>(r), 1, &lock))) return false;
  std::memcpy(lock.LnTab[0], bytes, count);
  return !imgbank_failed(UNLOCK_LINES(lock.h, 0));
}

bool grey_inverse(LONG image, int w, int h) {
  PlaneCursor y;
  if (!y.open(0)) return false;
  meter_reset();
  meter_start(h);
  bool ok = true;
  for (int r = 0; r < h && ok; ++r) {
    if (escape_pressed()) {
      ok = false;
      break;
    }
    const int strip_before = y.strip;
    const BYTE* row = y.next_row();
    if (!row) {
      ok = false;
      break;
    }
    if (y.strip != strip_before) meter_move(r);
    if (!write_row(image, r, row, w)) {
      fail_with(kMsgOutOfMemory);
      ok = false;
    }
  }
  meter_move(h + 1);
  y.close();
  return ok;
}

// Chroma of one row at every pixel: a pixel takes a new chroma sample while its phase within the luminance
// factor is below the chroma factor, and repeats the last one otherwise; as every group of hy pixels starts
// with phase 0, pixel c shows sample c / hy (with no chroma factor at all, 128 throughout).
void spread_chroma(const BYTE* samples, int factor, int hy, int w, BYTE* out) {
  if (factor < 1) {
    std::memset(out, 128, w);
  } else if (hy == 1) {
    std::memcpy(out, samples, w);
  } else if (hy == 2) {
    for (int c = transform_form == TransformForm::Vector ? spread_pairs_vector(samples, w, out) : 0; c + 1 < w; c += 2)
      out[c] = out[c + 1] = samples[c / 2];
    if (w % 2) out[w - 1] = samples[w / 2];
  } else {
    for (int c = 0; c < w; ++c) out[c] = samples[c / hy];
  }
}

void jif_row(const BYTE* y, const BYTE* u, const BYTE* v, int w, BYTE* o) {
  const int done = transform_form == TransformForm::Vector ? jif_inverse_row_vector(y, u, v, w, o) : 0;
  o += 3 * done;
  for (int c = done; c < w; ++c, o += 3) {
    const int y4 = 4 * y[c];
    o[2] = static_cast<BYTE>(clamp((y4 + lutUR[u[c]]) >> 2, 16, 235));
    o[1] = static_cast<BYTE>(clamp((y4 - lutVG[v[c]] - lutUG[u[c]]) >> 2, 16, 235));
    o[0] = static_cast<BYTE>(clamp((y4 + lutVB[v[c]]) >> 2, 16, 235));
  }
}

// The JFIF equations in 16-bit fixed point, each product rounded: R = Y + 1.402 (Cr - 128),
// G = Y - 0.344136 (Cb - 128) - 0.714136 (Cr - 128), B = Y + 1.772 (Cb - 128), red first.
struct JfifTables {
  int cr_r[256], cb_b[256], cb_g[256], cr_g[256];
  JfifTables() {
    constexpr double kOne = 65536.0;
    for (int i = 0; i < 256; ++i) {
      const int x = i - 128;
      cr_r[i] = static_cast<int>(std::floor(1.402 * x + 0.5));
      cb_b[i] = static_cast<int>(std::floor(1.772 * x + 0.5));
      cb_g[i] = static_cast<int>(std::lround(-0.344136 * kOne * x));
      cr_g[i] = static_cast<int>(std::lround(-0.714136 * kOne * x)) + (1 << 15);
    }
  }
};
const JfifTables kJfif;

void jfif_row(const BYTE* y, const BYTE* cb, const BYTE* cr, int w, BYTE* o) {
  for (int c = 0; c < w; ++c, o += 3) {
    o[0] = static_cast<BYTE>(clamp(y[c] + kJfif.cr_r[cr[c]], 0, 255));
    o[1] = static_cast<BYTE>(clamp(y[c] + ((kJfif.cb_g[cb[c]] + kJfif.cr_g[cr[c]]) >> 16), 0, 255));
    o[2] = static_cast<BYTE>(clamp(y[c] + kJfif.cb_b[cb[c]], 0, 255));
  }
}

void rgb_row(const BYTE* r, const BYTE* g, const BYTE* b, int w, BYTE* o) {
  for (int c = 0; c < w; ++c, o += 3) o[0] = r[c], o[1] = g[c], o[2] = b[c];
}

// One row of the inverse: its plane rows, the chroma spread to every pixel, and the pixels.
struct InverseRow {
  const BYTE* planes[3];
  std::vector<BYTE> u, v, out;
  explicit InverseRow(int w) : planes{}, u(w), v(w), out(3 * static_cast<size_t>(w)) {}
};

// Rows are converted in batches (side by side with more than one thread) whose rows after the first change no
// strip; Esc, strip changes with the meter, and storing stay on this thread in the order of one row at a time.
bool colour_inverse(LONG image, int w, int h) {
  const int hy = JIfo.SubHorY, vy = JIfo.SubVerY;
  const int hu = JIfo.SubHorU, vu = JIfo.SubVerU, hv = JIfo.SubHorV, vv = JIfo.SubVerV;
  PlaneCursor planes[3];
  bool ok = true;
  for (int c = 0; c < 3 && ok; ++c) ok = planes[c].open(kSlots[c]);
  const int batch = codec_threads() > 1 ? 8 * codec_threads() : 1;
  std::vector<InverseRow> rows(std::min(batch, h), InverseRow(w));
  const BYTE* current[3] = {nullptr, nullptr, nullptr};
  const auto convert = colour_model == ColourModel::Rgb ? rgb_row : colour_model == ColourModel::Jfif ? jfif_row : jif_row;
  const bool pairs = convert == jif_row && transform_form == TransformForm::Vector && hy == 2 && hu >= 1 && hv >= 1;
  meter_reset();
  meter_start(h);
  for (int first = 0; first < h && ok;) {
    int count = 0;
    for (; count < batch && first + count < h && ok; ++count) {
      const int r = first + count;
      const bool takes[3] = {true, r % vy < vu, r % vy < vv};
      if (count == 0) {
        ok = !escape_pressed();
      } else {
        bool strip_change = false;
        for (int c = 0; c < 3; ++c)
          strip_change = strip_change || (takes[c] && planes[c].row == strip_rows(planes[c].slot, planes[c].strip));
        if (strip_change) break;
      }
      for (int c = 0; c < 3 && ok; ++c) {
        if (!takes[c] && current[c]) continue;  // vertical repetition
        const int strip_before = planes[c].strip;
        current[c] = planes[c].next_row();
        ok = current[c] != nullptr;
        if (ok && c == 0 && planes[0].strip != strip_before) meter_move(r);
      }
      std::copy(current, current + 3, rows[count].planes);
    }
    if (!ok) break;
    run_parallel(count, [&](int k) {
      InverseRow& row = rows[k];
      // Where every chroma sample spreads over two pixels, its entries serve both; the rest of the row goes on.
      const int done = pairs ? jif_inverse_pairs_vector(row.planes[0], row.planes[1], row.planes[2], w, row.out.data()) : 0;
      spread_chroma(row.planes[1] + done / 2, hu, hy, w - done, row.u.data() + done);
      spread_chroma(row.planes[2] + done / 2, hv, hy, w - done, row.v.data() + done);
      convert(row.planes[0] + done, row.u.data() + done, row.v.data() + done, w - done, row.out.data() + 3 * done);
    });
    for (int k = 0; k < count && ok; ++k) {
      if (k > 0 && escape_pressed()) ok = false;
      else if (!write_row(image, first + k, rows[k].out.data(), rows[k].out.size())) ok = false;
    }
    first += count;
  }
  meter_move(h + 1);
  for (PlaneCursor& p : planes) p.close();
  return ok;
}

}  // namespace

void working_size(int component, DWORD* width, DWORD* height) {
  DWORD widths[3], heights[3];
  working_sizes(JIfo.Col, JIfo.Row, widths, heights);
  *width = widths[component];
  *height = heights[component];
}

WORD image_to_yuv(LONG image) {
  status_text(static_cast<WORD>(10053 + JIfo.CmprMthd - 1));
  RowSource source{image, {}, {}};
  if (imgbank_failed(GET_IMGHEADER(static_cast<DWORD>(image), &source.header))) return fail_with(kMsgOutOfMemory);
  const bool grey = (source.header.wiImgAttr & kImgGray) && source.header.wiFilebpp == 8;
  if (source.header.wiMembpp != 24 &&
      imgbank_failed(GET_COLTAB(static_cast<DWORD>(image), 0, 256, source.table)))
    return fail_with(kMsgOutOfMemory);
  DWORD widths[3], heights[3];
  working_sizes(source.header.wiWidth, source.header.wiHeight, widths, heights);
  const int planes = grey ? 1 : 3;
  const int blkmgn[3] = {JIfo.SubVerY, JIfo.SubVerU, JIfo.SubVerV};
  for (int c = 0; c < planes; ++c) {
    if (AllocIMG(c == 0 ? "__Y" : c == 1 ? "__U" : "__V", 2, widths[c], heights[c], 1, 8, 0, 0, blkmgn[c]) < 0) {
      for (int k = c - 1; k >= 0; --k) FreeIMG(kSlots[k]);
      return 0;
    }
  }
  const bool ok = grey ? grey_forward(source) : colour_forward(source);
  if (!ok) {
    for (int c = planes - 1; c >= 0; --c) FreeIMG(kSlots[c]);
    return 0;
  }
  return 1;
}

WORD RGBtoYUV(HWND hwnd) { return image_to_yuv(GetWindowLong(hwnd, 2)); }

WORD YUVtoRGB(LONG* image) {
  status_text(static_cast<WORD>(10056 + JIfo.CmprMthd - 1));
  const bool grey = JIfo.IMGTyp == kGreyImage;
  const bool created = *image == 0;
  tagImgHeader header;
  if (created) {
    const LONG made = create_image(grey);
    if (imgbank_failed(made) || made == 0) return fail_with(kMsgOutOfMemory);
    *image = made;
  }
  if (imgbank_failed(GET_IMGHEADER(static_cast<DWORD>(*image), &header))) {
    if (created) {
      FREE_IMG(static_cast<DWORD>(*image));
      *image = 0;
    }
    return fail_with(kMsgOutOfMemory);
  }
  const int w = std::min<int>(header.wiWidth, JIfo.Col), h = std::min<int>(header.wiHeight, JIfo.Row);
  const bool ok = grey ? grey_inverse(*image, w, h) : colour_inverse(*image, w, h);
  if (!ok && created) {
    FREE_IMG(static_cast<DWORD>(*image));
    *image = 0;
  }
  return ok ? 1 : 0;
}
