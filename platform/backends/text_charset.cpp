// UTF-8 to and from Windows-1252. Malformed UTF-8 (stray continuation bytes, overlong or truncated sequences)
// yields nothing for the broken sequence and decoding resumes at the next byte.
#include "backends/text_charset.h"

#include <cstdint>

namespace {

// Code points of 0x80-0x9F in Windows-1252; 0 where the code page leaves the byte undefined.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// A table hit at index i is byte 0x80 + i, so U+20AC at index 0 gives 0x80. The result is -1 when
// no byte stands for cp, which includes the code points 0x80-0x9F themselves.
int windows1252_of(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] && kHighControls[i] == cp) return 0x80 + i;
  return -1;
}

// Three bytes suffice, as the callers' largest value is 0x2122. For example, 0x20AC becomes E2 82
// AC.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string windows1252_from_utf8(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    // Length 0 marks a byte that cannot start a sequence: a continuation byte or 0xF8 and above.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(utf8[i + k]);
      valid = valid && (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Smallest code point that needs each length. C0 80 decodes to 0, below 0x80, and is refused
    // as overlong.
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || cp < kSmallest[length]) {
      ++i;
      continue;
    }
    i += length;
    // Surrogates and values past 0x10FFFF need no check of their own, since they get -1 here.
    if (const int c = windows1252_of(cp); c >= 0) out += static_cast<char>(c);
  }
  return out;
}

std::string utf8_from_windows1252(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<uint8_t>(c);
    // Zero stands for an undefined byte and for NUL alike, so neither reaches the output.
    const char32_t cp = (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : b;
    if (cp) append_utf8(out, cp);
  }
  return out;
}
