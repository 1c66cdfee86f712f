// Text output and measurement: TextOut, ExtTextOut, DrawText and the metrics of the selected font.
// Glyphs are monochrome, so text has no blended edges and reads the same at every depth and on every backend.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/brush_fill.h"
#include "gdi/font_engine.h"
#include "winuser.h"

namespace {

// Measures text and draws it on the surface behind a DC. Functions that need the selected font get
// its face from face_of, and both drawing paths end in draw_run, which paints glyph bitmaps pixel
// by pixel. TextOut and ExtTextOut share ext_text_out, which handles alignment, background and the
// current position. DrawText first has layout_lines split the string, then either reports the size
// or places each line in the rectangle. Positions stay logical until the sx and sy of TextDrawing
// map them.
FontFace& face_of(DeviceContext& dc) {
  FontObject* font = gdi_get<FontObject>(dc.state.font);
  // Used when the DC's font handle does not resolve, so callers get a face even then.
  static LOGFONT fallback = stock_font_logfont(FontRole::System);
  if (!font) return *font_face_for(fallback);
  // The face is looked up on first use and kept in the font object, so later calls with the same
  // font skip the lookup.
  if (!font->face) font->face = font_face_for(font->log);
  return *font->face;
}

int text_length(LPCSTR text, int count) {
  if (!text) return 0;
  // A negative count means the text ends at its zero byte. Any other count is taken as it is, so
  // the caller must have that many characters.
  return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

// Draws a run with its top-left cell corner at (x, top) in surface coordinates; underline_at marks one
// character whose cell gets an underline (the mnemonic of DrawText), -1 for none.
int draw_run(Painter& painter, FontFace& face, const char* text, int count, int x, int top, uint32_t colour,
             const int* dx = nullptr, int underline_at = -1) {
  // Glyphs hang from a common baseline: g.top counts rows upwards from it, so a glyph taller than
  // its neighbours starts higher.
  const int baseline = top + face.ascent;
  const int start = x;
  for (int i = 0; i < count; ++i) {
    // The cast keeps characters above 0x7F from becoming negative where char is signed.
    const Glyph& g = face.glyph(static_cast<unsigned char>(text[i]));
    const int gx = x + g.left, gy = baseline - g.top;
    painter.for_each_span({gx, gy, gx + g.width, gy + g.height}, [&](uint32_t* row, int x0, int x1, int y) {
      // The span may start below the top of the glyph when it is clipped, so the bitmap row comes
      // from y - gy, not from a running count.
      const uint8_t* bits = g.bits.data() + static_cast<size_t>(y - gy) * g.width;
      for (int px = x0; px < x1; ++px)
        if (bits[px - gx]) row[px] = colour;
    });
    // Spacing given by the caller replaces the glyph's own advance; ext_text_out measures by the
    // same rule, so its background matches the run.
    const int advance = dx ? dx[i] : g.advance;
    // The line spans the whole advance of the cell, so the underlines of neighbouring characters
    // join up.
    if (i == underline_at || face.underline) painter.fill({x, baseline + 1, x + advance, baseline + 2}, colour);
    x += advance;
  }
  // Drawn once for the whole run, a third of the ascent above the baseline: an ascent of 12 puts
  // it 4 rows up.
  if (face.strike_out) painter.fill({start, baseline - face.ascent / 3, x, baseline - face.ascent / 3 + 1}, colour);
  return x - start;
}

// A null dc means a bad handle; ok is false as well when the DC has no target. Measuring needs
// only dc, so text calls can still lay out and return sizes without a target.
struct TextDrawing {
  DeviceContext* dc;
  DcTarget target;
  bool ok;
  explicit TextDrawing(HDC hdc) : dc(dc_get(hdc)) { ok = dc && dc_target(*dc, target); }
  int sx(int x) const { return dc_x(*dc, x) + target.origin_x; }
  int sy(int y) const { return dc_y(*dc, y) + target.origin_y; }
};

BOOL ext_text_out(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, int count, const int* dx) {
  TextDrawing d(hdc);
  if (!d.dc) return FALSE;
  count = text_length(text, count);
  FontFace& face = face_of(*d.dc);
  const UINT align = d.dc->state.text_align;
  // With TA_UPDATECP the x and y arguments are ignored and the text starts from the current
  // position.
  if (align & TA_UPDATECP) {
    x = d.dc->state.pos_x;
    y = d.dc->state.pos_y;
  }
  int width = 0;
  for (int i = 0; i < count; ++i) width += dx ? dx[i] : face.glyph(static_cast<unsigned char>(text[i])).advance;
  int left = x;
  // TA_CENTER contains the TA_RIGHT bit, so the whole mask must be compared, and before TA_RIGHT
  // is tested. TA_BASELINE and TA_BOTTOM below overlap in the same way.
  if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
  else if (align & TA_RIGHT) left = x - width;
  int top = y;
  if ((align & TA_BASELINE) == TA_BASELINE) top = y - face.ascent;
  else if (align & TA_BOTTOM) top = y - (face.ascent + face.descent);
  // Moves the position so that the next run continues this one. At x = 100 with a width of 30,
  // left-aligned text moves it to 130 and right-aligned text to 70. It happens before the target
  // check, so the position advances even when nothing is drawn.
  if (align & TA_UPDATECP) d.dc->state.pos_x = (align & TA_RIGHT) && (align & TA_CENTER) != TA_CENTER ? left : left + width;
  if (!d.ok) return TRUE;

  Painter painter(*d.target.surface, d.target.clip);
  const uint32_t back = dc_pixel(*d.dc, d.dc->state.bk_color, d.target.mono);
  const uint32_t fore = dc_pixel(*d.dc, d.dc->state.text_color, d.target.mono);
  if (rect) {
    const IRect r{d.sx(rect->left), d.sy(rect->top), d.sx(rect->right), d.sy(rect->bottom)};
    // The rectangle is filled even when there is no text, so a call with a count of 0 can serve as
    // a plain fill.
    if (options & ETO_OPAQUE) painter.fill(r, back);
    // Limits the text background and the glyphs below to the rectangle. The pop after draw_run
    // tests the same condition, and the two must stay in step.
    if (options & ETO_CLIPPED) painter.push_clip(r);
  }
  const int sl = d.sx(left), st = d.sy(top);
  if (d.dc->state.bk_mode == OPAQUE) painter.fill({sl, st, sl + width, st + face.ascent + face.descent}, back);
  draw_run(painter, face, text, count, sl, st, fore, dx);
  if (rect && (options & ETO_CLIPPED)) painter.pop_clip();
  return TRUE;
}

struct Line {
  std::string text;
  int underline_at = -1;
};

// Splits text into the lines DrawText shows: newlines, word breaks at the width, prefixes and tabs resolved.
std::vector<Line> layout_lines(FontFace& face, const char* text, int count, UINT format, int width) {
  std::string source;
  int underline_at = -1;
  for (int i = 0; i < count; ++i) {
    const char c = text[i];
    if (c == '&' && !(format & DT_NOPREFIX)) {
      // "A&&B" becomes "A&B" with no underline, while "Save &As" becomes "Save As" with
      // underline_at = 5. A later single prefix replaces an earlier one, and a lone one at the end
      // is dropped.
      if (i + 1 < count && text[i + 1] == '&') { source += '&'; ++i; }
      else if (i + 1 < count) underline_at = static_cast<int>(source.size());
      continue;
    }
    if (c == '\t' && (format & DT_EXPANDTABS)) {
      const int tab = 8 * face.ave_width;
      // Measures from the last newline, since tab stops count from the start of the line.
      const int col = face.text_width(source.c_str() + (source.rfind('\n') == std::string::npos ? 0 : source.rfind('\n') + 1),
                                      static_cast<int>(source.size() - (source.rfind('\n') == std::string::npos ? 0 : source.rfind('\n') + 1)));
      // Rounds up to enough spaces to reach the next stop. With stops every 48 pixels, a column of
      // 20 and 3-pixel spaces, 28 pixels remain and (28 + 3 - 1) / 3 gives 10 spaces. A tab adds
      // at least one.
      const int spaces = std::max(1, (tab - col % tab + face.glyph(' ').advance - 1) / std::max(1, face.glyph(' ').advance));
      source.append(static_cast<size_t>(spaces), ' ');
      continue;
    }
    source += c;
  }
  std::vector<Line> lines;
  int offset = 0;  // index of the current line's first character in source
  auto add_line = [&](const std::string& s, int from) {
    Line line{s, -1};
    // Only the line that holds the marked character gets the underline. If "Save As" breaks after
    // "Save", the second line starts at 5, so index 5 becomes 0 there.
    if (underline_at >= from && underline_at < from + static_cast<int>(s.size())) line.underline_at = underline_at - from;
    lines.push_back(line);
  };
  size_t pos = 0;
  while (true) {
    // In single-line mode newlines do not split the text, and the whole of source becomes one
    // paragraph.
    size_t end = (format & DT_SINGLELINE) ? std::string::npos : source.find('\n', pos);
    std::string paragraph = source.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // Removes the carriage return of a CR LF pair. It sits at the end, so the indices of the other
    // characters do not shift.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    offset = static_cast<int>(pos);
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      size_t start = 0;
      // The body runs at least once, so an empty paragraph still gives an empty line and keeps its
      // height.
      do {
        // The longest run of whole words that fits; a single word wider than the line stands alone.
        size_t fit = std::string::npos;
        for (size_t k = start; k <= paragraph.size(); ++k) {
          if (k != paragraph.size() && paragraph[k] != ' ') continue;
          // The first candidate is accepted without measuring, so the loop moves on even when a
          // word is too wide. With 10-pixel characters and a width of 70, "one two three" gives
          // "one two" at exactly 70, then "three".
          if (fit != std::string::npos && face.text_width(paragraph.c_str() + start, static_cast<int>(k - start)) > width) break;
          fit = k;
        }
        add_line(paragraph.substr(start, fit - start), offset + static_cast<int>(start));
        // The spaces at a break belong to neither line, so the next one starts with a word.
        start = fit;
        while (start < paragraph.size() && paragraph[start] == ' ') ++start;
      } while (start < paragraph.size());
    } else {
      add_line(paragraph, offset);
    }
    if (end == std::string::npos) break;
    // A newline at the very end leads to one more pass with an empty paragraph, which adds a blank
    // last line.
    pos = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" {

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strike_out, BYTE charset, BYTE out_precision, BYTE clip_precision, BYTE quality,
                 BYTE pitch_and_family, LPCSTR face) {
  LOGFONT log{};
  log.lfHeight = static_cast<int16_t>(height);
  log.lfWidth = static_cast<int16_t>(width);
  log.lfEscapement = static_cast<int16_t>(escapement);
  log.lfOrientation = static_cast<int16_t>(orientation);
  log.lfWeight = static_cast<int16_t>(weight);
  log.lfItalic = italic;
  log.lfUnderline = underline;
  log.lfStrikeOut = strike_out;
  log.lfCharSet = charset;
  log.lfOutPrecision = out_precision;
  log.lfClipPrecision = clip_precision;
  log.lfQuality = quality;
  log.lfPitchAndFamily = pitch_and_family;
  // The structure starts zeroed and the last byte is never written, so a name that is cut short
  // still ends in a zero.
  if (face) std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&log);
}

HFONT CreateFontIndirect(const LOGFONT* log) {
  if (!log) return 0;
  LOGFONT copy = *log;
  // The caller's name may fill the array without a terminator, so the copy gets one before it is
  // stored.
  copy.lfFaceName[LF_FACESIZE - 1] = 0;
  // The face stays null here; face_of fills it in when the font is first used.
  return gdi_add({false, 0, FontObject{copy, nullptr}});
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc || !tm) return FALSE;
  FontFace& face = face_of(*dc);
  *tm = {};
  // The same sum is the line height in DrawText and the height in GetTextExtentPoint, so the three
  // must change together.
  tm->tmHeight = static_cast<int16_t>(face.ascent + face.descent);
  tm->tmAscent = static_cast<int16_t>(face.ascent);
  tm->tmDescent = static_cast<int16_t>(face.descent);
  tm->tmInternalLeading = static_cast<int16_t>(face.internal_leading);
  tm->tmExternalLeading = 0;
  tm->tmAveCharWidth = static_cast<int16_t>(face.ave_width);
  tm->tmMaxCharWidth = static_cast<int16_t>(face.max_width);
  tm->tmWeight = static_cast<int16_t>(face.weight);
  tm->tmItalic = face.italic;
  tm->tmUnderlined = face.underline;
  tm->tmStruckOut = face.strike_out;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x80;
  tm->tmBreakChar = 0x20;
  // The classic flag is set for variable pitch, confusingly named.
  tm->tmPitchAndFamily = static_cast<BYTE>((face.pitch_and_family & 0xF0) | (face.fixed_pitch ? 0 : 1));
  tm->tmCharSet = ANSI_CHARSET;
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
  return TRUE;
}

int GetTextFace(HDC hdc, int size, LPSTR out) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc || !out || size <= 0) return 0;
  const std::string& name = face_of(*dc).face_name;
  // Leaves room for the terminator, which the returned length does not count: "System" with size 4
  // gives "Sys" and returns 3.
  const int n = std::min<int>(size - 1, static_cast<int>(name.size()));
  std::memcpy(out, name.data(), n);
  out[n] = 0;
  return n;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc || !size) return FALSE;
  FontFace& face = face_of(*dc);
  size->cx = static_cast<int16_t>(face.text_width(text, text_length(text, count)));
  size->cy = static_cast<int16_t>(face.ascent + face.descent);
  return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
  SIZE size{};
  if (!GetTextExtentPoint(hdc, text, count, &size)) return 0;
  // The width goes in the low word and the height in the high word: 50 by 16 gives 0x00100032.
  return MAKELONG(size.cx, size.cy);
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  return ext_text_out(hdc, x, y, 0, nullptr, text, count, nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx) {
  return ext_text_out(hdc, x, y, options, rect, text, text ? static_cast<int>(count) : 0, dx);
}

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
  TextDrawing d(hdc);
  if (!d.dc || !rect) return 0;
  FontFace& face = face_of(*d.dc);
  count = text_length(text, count);
  const int line_height = face.ascent + face.descent;
  // Drawing and DT_CALCRECT both use this layout, so the height reported matches the lines drawn
  // at the same width.
  const std::vector<Line> lines = layout_lines(face, text ? text : "", count, format, rect->right - rect->left);
  const int height = line_height * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, face.text_width(line.text.c_str(), static_cast<int>(line.text.size())));
    // Text that wrapped onto several lines keeps the given width, because the breaks depend on it.
    // Otherwise the right edge moves to the widest line.
    if (!(format & DT_WORDBREAK) || lines.size() <= 1) rect->right = static_cast<int16_t>(rect->left + widest);
    rect->bottom = static_cast<int16_t>(rect->top + height);
    return height;
  }
  int top = rect->top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies only to single-line text. A rectangle from 100 to 140 with a line
    // height of 16 starts the text at 100 + (40 - 16) / 2 = 112.
    if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - line_height) / 2;
    else if (format & DT_BOTTOM) top = rect->bottom - line_height;
  }
  // The height is returned even without a target, since callers may use it only to lay out.
  if (!d.ok) return height;
  Painter painter(*d.target.surface, d.target.clip);
  if (!(format & DT_NOCLIP)) painter.push_clip(IRect{d.sx(rect->left), d.sy(rect->top), d.sx(rect->right), d.sy(rect->bottom)});
  const uint32_t fore = dc_pixel(*d.dc, d.dc->state.text_color, d.target.mono);
  const uint32_t back = dc_pixel(*d.dc, d.dc->state.bk_color, d.target.mono);
  for (const Line& line : lines) {
    const int width = face.text_width(line.text.c_str(), static_cast<int>(line.text.size()));
    int left = rect->left;
    // A line wider than the rectangle gives a negative offset and sticks out on both sides, where
    // the clip cuts it off unless DT_NOCLIP is set.
    if (format & DT_CENTER) left = rect->left + (rect->right - rect->left - width) / 2;
    else if (format & DT_RIGHT) left = rect->right - width;
    const int sl = d.sx(left), st = d.sy(top);
    if (d.dc->state.bk_mode == OPAQUE) painter.fill({sl, st, sl + width, st + line_height}, back);
    draw_run(painter, face, line.text.c_str(), static_cast<int>(line.text.size()), sl, st, fore, nullptr, line.underline_at);
    top += line_height;
  }
  // Counts every line laid out, including those that fall below the rectangle.
  return height;
}

}  // extern "C"
