// The program's string table: its order, its texts and the room its users give them.
#include <gtest/gtest.h>

#include <cstring>

#include "program_strings.h"

namespace {

const ResourceString* find_string(WORD id) {
  for (size_t i = 0; i < kProgramStringCount; ++i) {
    if (kProgramStrings[i].id == id) return &kProgramStrings[i];
  }
  return nullptr;
}

TEST(ProgramStrings, NumbersAreUniqueAndAscending) {
  ASSERT_GT(kProgramStringCount, 0u);
  for (size_t i = 1; i < kProgramStringCount; ++i) {
    EXPECT_LT(kProgramStrings[i - 1].id, kProgramStrings[i].id) << "at entry " << i;
  }
}

struct ExpectedString {
  WORD id;
  const char* text;
};

// One or two from each group of users, with the spellings and spacing that are easy to "correct" by mistake.
constexpr ExpectedString kSamples[] = {
    {7, "QNA%s has been changed.  Save file before closing?"},
    {10, "EOSTavrin is already running now. Can't run it again!!"},
    {19, "Tavrin"},
    {113, "Tavrin Project"},
    {120, "Sorry the TWAIN Source %s is already in use."},
    {139, "HOATransfer image error in GetCompleteImage."},
    {501, "Select a command"},
    {10007, "IOAError, there exists unlegilable data."},
    {10026, "HOA'%s' doesn't not exist."},
    {10027, "HOA'%s'is not in %s."},
    {10131, "YUV-2:1:1"},
    {10145, "JPEG Interchange File Format (.jif)"},
    {10169, "Run-Length Encoding"},
    {10208, "Open this image document directly"},
    {10221, "32-bit True Color"},
    {10230, "Zoom out image at ratio of 1:16"},
    {10247, "View image at ratio of 1:1"},
    {10296, "About Tavrin"},
};

TEST(ProgramStrings, SampleTextsAreExact) {
  for (const ExpectedString& expected : kSamples) {
    const ResourceString* found = find_string(expected.id);
    ASSERT_NE(found, nullptr) << "string " << expected.id;
    EXPECT_STREQ(found->text, expected.text) << "string " << expected.id;
  }
}

// The Save dialog lists a format's compressions from 10160 + 8 * i up to the first missing number.
TEST(ProgramStrings, CompressionListsEndWhereTheirFormatsDo) {
  constexpr int kCompressionCount[] = {4, 2, 1, 1, 1};
  for (int format = 0; format < 5; ++format) {
    int count = 0;
    while (count < 8 && find_string(static_cast<WORD>(10160 + 8 * format + count)) != nullptr) ++count;
    EXPECT_EQ(count, kCompressionCount[format]) << "format " << format;
  }
}

// MPError and the status bar load at most 127 characters. Only the source manager's explanations and the texts
// of the command line (600-699), each printed from a buffer of its own, may be longer.
TEST(ProgramStrings, TextsFitTheBuffersThatLoadThem) {
  for (size_t i = 0; i < kProgramStringCount; ++i) {
    const ResourceString& entry = kProgramStrings[i];
    if ((entry.id >= 116 && entry.id <= 129) || (entry.id >= 600 && entry.id <= 699)) continue;
    EXPECT_LE(std::strlen(entry.text), 127u) << "string " << entry.id;
  }
}

}  // namespace
