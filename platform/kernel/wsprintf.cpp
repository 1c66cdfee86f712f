// wsprintf and wvsprintf with the classic conversions, never writing past the buffer they are given.
// 'l' reads a 32-bit value: LONG and DWORD are 32 bits here, so %d and %ld take the same argument.
#include <cstdarg>
#include <cstring>
#include <string_view>

#include "winbase.h"

static_assert(sizeof(int) == 4, "%d and %ld both read 32-bit arguments");

namespace {

// Collects characters into the caller's buffer and silently drops those that no longer fit, so the
// formatting code needs no length checks of its own.
class BoundedOutput {
 public:
  // size must be at least 1: one byte is held back for the NUL, and a size of 0 would wrap m_room
  // to a huge value.
  BoundedOutput(char* out, size_t size) : m_out(out), m_room(size - 1) {}
  void put(char c) {
    if (m_length < m_room) m_out[m_length++] = c;
  }
  void put(std::string_view text) {
    for (char c : text) put(c);
  }
  // A count of zero or less writes nothing, so callers pass a negative pad without testing it.
  void repeat(char c, int count) {
    for (int i = 0; i < count; ++i) put(c);
  }
  // The result counts the characters stored, without the NUL, and not the length the full text
  // would have had.
  int finish() {
    m_out[m_length] = '\0';
    return static_cast<int>(m_length);
  }

 private:
  char* m_out;
  size_t m_room;
  size_t m_length = 0;
};

struct FieldFormat {
  bool left = false;
  bool zero_pad = false;
  bool alternate = false;
  int width = 0;
  // -1 means no precision was given, which differs from 0: an explicit precision switches off zero
  // padding, and 0 prints no digits for the value 0.
  int precision = -1;
};

// Widths past the buffer cannot show anyway; the cap only keeps the arithmetic small.
int read_count(const char*& p) {
  int value = 0;
  while (*p >= '0' && *p <= '9') {
    if (value < WSPRINTF_LIMIT) value = value * 10 + (*p - '0');
    // Digits beyond the cap are still skipped, so that p ends on the character after the number.
    ++p;
  }
  return value;
}

// Text wider than the field is put whole, since the width is only a minimum; cutting to a
// precision is the caller's work.
void put_padded(BoundedOutput& out, const FieldFormat& field, std::string_view text) {
  const int pad = field.width - static_cast<int>(text.size());
  if (!field.left) out.repeat(' ', pad);
  out.put(text);
  if (field.left) out.repeat(' ', pad);
}

// prefix is the sign or "0x"; zeros from the precision or the '0' flag go between it and the digits.
void put_number(BoundedOutput& out, const FieldFormat& field, std::string_view prefix, uint32_t magnitude,
                unsigned base, bool upper) {
  const char* digit_set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // Digits are gathered lowest first and put out in reverse. A 32-bit value needs at most 10 of
  // them in base 10.
  char digits[16];
  int count = 0;
  // The body runs once even for 0, which therefore gives the single digit "0".
  do {
    digits[count++] = digit_set[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  if (field.precision == 0 && count == 1 && digits[0] == '0') count = 0;

  int zeros = field.precision > count ? field.precision - count : 0;
  const int used = static_cast<int>(prefix.size()) + zeros + count;
  // The '0' flag turns the spare width into zeros, unless '-' or a precision is present. "%08d"
  // with -42 has used = 3, so five zeros give "-0000042"; "%8.3d" gets one zero from the precision
  // and four leading spaces, "    -042".
  if (field.zero_pad && !field.left && field.precision < 0 && field.width > used) zeros += field.width - used;
  const int pad = field.width - static_cast<int>(prefix.size()) - zeros - count;

  if (!field.left) out.repeat(' ', pad);
  out.put(prefix);
  out.repeat('0', zeros);
  while (count > 0) out.put(digits[--count]);
  if (field.left) out.repeat(' ', pad);
}

}  // namespace

extern "C" {

// Returns the number of characters stored. A size of zero or less leaves the buffer untouched,
// while a null format still yields an empty string.
int wvnsprintf(LPSTR out_buffer, int size, LPCSTR format, va_list args) {
  if (!out_buffer || size <= 0) return 0;
  BoundedOutput out(out_buffer, static_cast<size_t>(size));
  if (!format) return out.finish();

  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.put(*p);
      continue;
    }
    FieldFormat field;
    // Flags may come in any order and repeat. A '0' here is a flag because the width is read only
    // afterwards: "%05d" means zero_pad with width 5.
    for (++p;; ++p) {
      if (*p == '-') field.left = true;
      else if (*p == '0') field.zero_pad = true;
      else if (*p == '#') field.alternate = true;
      else break;
    }
    field.width = read_count(p);
    if (*p == '.') {
      ++p;
      // A '.' without digits reads as precision 0.
      field.precision = read_count(p);
    }
    if (*p == 'l' || *p == 'L') ++p;
    switch (*p) {
      case 'd':
      case 'i': {
        const int32_t value = va_arg(args, int32_t);
        // The negation is done unsigned because -2147483648 has no positive int32_t counterpart;
        // its magnitude comes out as 2147483648.
        const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        put_number(out, field, value < 0 ? "-" : "", magnitude, 10, false);
        break;
      }
      case 'u':
        put_number(out, field, "", va_arg(args, uint32_t), 10, false);
        break;
      case 'x':
      case 'X': {
        const uint32_t value = va_arg(args, uint32_t);
        const bool upper = *p == 'X';
        put_number(out, field, field.alternate && value != 0 ? (upper ? "0X" : "0x") : "", value, 16, upper);
        break;
      }
      case 'c': {
        const char c = static_cast<char>(va_arg(args, int));
        put_padded(out, field, std::string_view(&c, 1));
        break;
      }
      case 's': {
        const char* text = va_arg(args, const char*);
        if (!text) text = "(null)";
        // With a precision, strnlen looks no further than that many bytes, so the text need not
        // end in a NUL within them.
        const size_t length = field.precision >= 0 ? strnlen(text, static_cast<size_t>(field.precision))
                                                  : std::strlen(text);
        put_padded(out, field, std::string_view(text, length));
        break;
      }
      case '\0':
        // Returning here also keeps the loop's ++p from stepping past the format's NUL.
        return out.finish();  // a lone '%' at the end prints nothing
      default:
        out.put(*p);  // "%%" and unknown conversions print the character itself
        break;
    }
  }
  return out.finish();
}

int wnsprintf(LPSTR out, int size, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  const int length = wvnsprintf(out, size, format, args);
  va_end(args);
  return length;
}

// No size comes from the caller, so the bound is WSPRINTF_LIMIT bytes, NUL included; longer output
// is cut there.
int wvsprintf(LPSTR out, LPCSTR format, va_list args) { return wvnsprintf(out, WSPRINTF_LIMIT, format, args); }

int wsprintf(LPSTR out, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  const int length = wvnsprintf(out, WSPRINTF_LIMIT, format, args);
  va_end(args);
  return length;
}

}  // extern "C"
