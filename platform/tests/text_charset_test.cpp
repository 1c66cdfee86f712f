// Typed text and the clipboard cross between UTF-8 and the layer's Windows-1252.
#include <gtest/gtest.h>

#include "backends/text_charset.h"

namespace {

struct CharsetCase {
  // This becomes the last part of the gtest name, so it may hold only letters, digits and
  // underscores and must be unique within its table.
  const char* what;
  std::string utf8;
  std::string windows1252;
};

class Charset : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(Charset, FromUtf8) { EXPECT_EQ(windows1252_from_utf8(GetParam().utf8), GetParam().windows1252); }

// These cases are also read backwards by CharsetBack, so a row belongs here only if it survives
// the round trip. The euro sign, for example, is the three bytes E2 82 AC on one side and the
// single byte 80 on the other.
const CharsetCase kBothWays[] = {
    {"Ascii", "/home/ann & co", "/home/ann & co"},
    {"GermanLetters", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xE4\xF6\xFC\xDF"},       // a o u umlaut, sharp s
    {"FrenchLetters", "\xC3\xA9\xC3\xA8\xC3\xA7\xC3\xA0", "\xE9\xE8\xE7\xE0"},       // e acute, e grave, c cedilla, a grave
    {"EuroAndQuotes", "\xE2\x82\xAC\xE2\x80\x9Cx\xE2\x80\x9D", "\x80\x93x\x94"},     // euro sign, curly quotes
    {"DegreeAndSection", "\xC2\xB0\xC2\xA7", "\xB0\xA7"},
    {"LigatureOe", "\xC5\x93", "\x9C"},
};

INSTANTIATE_TEST_SUITE_P(BothWays, Charset, ::testing::ValuesIn(kBothWays),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(CharsetBack, ToUtf8IsTheInverseForEveryMappedCharacter) {
  for (const CharsetCase& c : kBothWays) EXPECT_EQ(utf8_from_windows1252(c.windows1252), c.utf8) << c.what;
}

// These conversions lose data and are tested in one direction only. Literals such as "\x96" "b"
// are split because b is a hex digit and would otherwise join the escape. C2 80 is the control
// character U+0080, which must not turn into byte 80, the euro sign.
INSTANTIATE_TEST_SUITE_P(
    Dropped, Charset,
    ::testing::Values(CharsetCase{"CyrillicHasNoPlace", "a\xD0\x96" "b", "ab"},
                      CharsetCase{"EmojiHasNoPlace", "\xF0\x9F\x98\x80!", "!"},
                      CharsetCase{"StrayContinuation", "\x80x", "x"},
                      CharsetCase{"TruncatedSequence", "x\xC3", "x"},
                      CharsetCase{"OverlongSlash", "\xC0\xAF" "a", "a"},
                      CharsetCase{"C1ControlIsNotTheEuro", "\xC2\x80", ""}),
    [](const auto& info) { return std::string(info.param.what); });

// Windows-1252 assigns no character to 81 and 8D.
TEST(CharsetBack, UndefinedBytesOfTheCodePageVanish) { EXPECT_EQ(utf8_from_windows1252("a\x81\x8D" "b"), "ab"); }

}  // namespace
