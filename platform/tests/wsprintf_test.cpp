// wsprintf: the classic conversions in one table, 32-bit 'l' arguments, and the 1024-byte limit.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "winbase.h"

namespace {

// Formats through the wsprintf family and compares text, returned length and the bytes near the
// end of the buffer. The table test goes through format, which also checks that the returned
// length matches the text up to its terminator. The other tests use buffers filled with '#', where
// a surviving mark shows that nothing was written.
std::string format(const char* text, ...) {
  char buffer[WSPRINTF_LIMIT];
  va_list args;
  va_start(args, text);
  const int length = wvsprintf(buffer, text, args);
  va_end(args);
  EXPECT_EQ(length, static_cast<int>(std::string(buffer).size()));
  return buffer;
}

// Among the edge cases: '#' adds no prefix to a zero, '-' overrides the '0' flag, an unknown
// conversion loses only its '%', and a lone '%' at the end prints nothing.
TEST(Wsprintf, ClassicConversions) {
  const struct {
    std::string got;
    const char* want;
  } cases[] = {
      {format("%d|%i", -42, 7), "-42|7"},
      {format("[%5d][%-5d][%05d]", 42, 42, -42), "[   42][42   ][-0042]"},
      {format("[%.3d][%6.3d][%-06d]", 7, -7, 9), "[007][  -007][9     ]"},
      {format("%u %u", 3000000000u, -1), "3000000000 4294967295"},
      {format("%x %X %#x %#X %#x", 0xBEEFu, 0xBEEFu, 255u, 255u, 0u), "beef BEEF 0xff 0XFF 0"},
      {format("%08lX", static_cast<DWORD>(0xABCDEF)), "00ABCDEF"},
      {format("%ld %li %lu", static_cast<LONG>(-123456789), static_cast<LONG>(5), static_cast<DWORD>(4000000000u)),
       "-123456789 5 4000000000"},
      {format("%2ld.%2ld", static_cast<LONG>(12), static_cast<LONG>(5)), "12. 5"},
      {format("%d %ld", INT32_MIN, static_cast<LONG>(INT32_MIN)), "-2147483648 -2147483648"},
      {format("%c%c%3c", 'a', 'b', 'c'), "ab  c"},
      {format("'%s' [%8s] [%-8s] [%.3s]", "IOA", "left", "right", "truncate"),
       "'IOA' [    left] [right   ] [tru]"},
      {format("%s", static_cast<const char*>(nullptr)), "(null)"},
      {format("100%% %q"), "100% q"},
      {format("%s [%d:%d]", "PICTURE.TIF", 1, 16), "PICTURE.TIF [1:16]"},
      {format("ends with %"), "ends with "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Wsprintf, NeverWritesPastTheLimit) {
  const std::string long_text(3000, 'a');
  char buffer[WSPRINTF_LIMIT + 16];
  std::fill(std::begin(buffer), std::end(buffer), '#');
  // Of the 3000 letters 1023 fit: indexes 0 to 1022 hold text, 1023 the terminator, and 1024 keeps
  // its mark.
  EXPECT_EQ(wsprintf(buffer, "%s%d", long_text.c_str(), 5), WSPRINTF_LIMIT - 1);
  EXPECT_EQ(buffer[WSPRINTF_LIMIT - 2], 'a');
  EXPECT_EQ(buffer[WSPRINTF_LIMIT - 1], '\0');
  EXPECT_EQ(buffer[WSPRINTF_LIMIT], '#');

  EXPECT_EQ(wsprintf(buffer, "%2000d", 1), WSPRINTF_LIMIT - 1);
  EXPECT_EQ(buffer[WSPRINTF_LIMIT], '#');
}

TEST(Wsprintf, BoundedVariantKeepsToItsBuffer) {
  char buffer[8] = "#######";
  // Size 4 leaves room for three digits and the terminator, so 123456 is cut to 123.
  EXPECT_EQ(wnsprintf(buffer, 4, "%d", 123456), 3);
  EXPECT_STREQ(buffer, "123");
  EXPECT_EQ(buffer[4], '#');
  // With size 0 not even a terminator is written, so the '1' of the previous call stays.
  EXPECT_EQ(wnsprintf(buffer, 0, "%d", 1), 0);
  EXPECT_EQ(buffer[0], '1');
}

}  // namespace
