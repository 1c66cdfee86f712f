// MSG: one message box per report, a plain sentence per code, the name it was given, and ordinal 2.
#include <gtest/gtest.h>

#include <set>

#include "msg.h"
#include "testing.h"

namespace {

// Calls ERROR_MSG and reads back the message box it raised. SetUp clears the recorded boxes and
// scripts an OK, so a report is answered without a user. shown() returns the latest box and may be
// used only after a report, since the record starts empty.
class MsgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tavrin_testing::clear_message_boxes();
    tavrin_testing::script_message_boxes({IDOK});
  }
  const RecordedMessageBox& shown() { return tavrin_testing::recorded_message_boxes().back(); }
};

TEST_F(MsgTest, EveryCodeOfTheImageStoreHasItsOwnSentence) {
  const WORD codes[] = {2, 3, 4, 6, 16, 17, 18, 4097, 4098, 4099, 4100, 4101, 4102, 4103, 4104};
  std::set<std::string> sentences;
  for (WORD code : codes) {
    // SetUp scripted a single answer, but this loop makes 15 reports.
    tavrin_testing::script_message_boxes({IDOK});
    EXPECT_EQ(ERROR_MSG(code, nullptr, "IMGBANK"), IDOK);
    EXPECT_EQ(shown().caption, "IMGBANK Error");
    EXPECT_EQ(shown().text.find('%'), std::string::npos) << code;
    EXPECT_EQ(shown().text.find("Error"), std::string::npos) << code;  // not the unknown-code fallback
    sentences.insert(shown().text);
  }
  // The set drops duplicates, so 15 entries mean that no two codes share a sentence.
  EXPECT_EQ(sentences.size(), std::size(codes));
  EXPECT_EQ(tavrin_testing::recorded_message_boxes().size(), std::size(codes));
}

TEST_F(MsgTest, NamesTheFileOrDirectoryItWasGiven) {
  ERROR_MSG(3, "/tmp/x/TMPID007.$$$", "IMGBANK");
  EXPECT_EQ(shown().text, "The temporary file /tmp/x/TMPID007.$$$ could not be created.");
  // An empty name is not a null one: the naming sentence is still chosen, with nothing between its
  // quotes.
  ERROR_MSG(6, "", "IMGBANK");
  EXPECT_NE(shown().text.find("\"\""), std::string::npos);
  // No string 20000 + 4101 exists, so the lookup comes back empty and string 4101 is used.
  ERROR_MSG(4101, "ignored", "IMGBANK");  // a code without a name keeps its plain sentence
  EXPECT_EQ(shown().text, "An invalid memory or picture handle was used.");
  std::string very_long(5000, 'd');
  // The name is cut to 260 characters and "...", 263 in place of 5000.
  ERROR_MSG(6, very_long.c_str(), "IMGBANK");
  EXPECT_LT(shown().text.size(), 1000u);
}

TEST_F(MsgTest, UnknownCodesStillSaySomething) {
  // Neither form of 999 has a string, so the fallback sentence gets the code and the module name
  // filled in.
  ERROR_MSG(999, nullptr, "IMGBANK");
  EXPECT_EQ(shown().text, "Error 999 occurred in IMGBANK.");
}

TEST_F(MsgTest, ReachableByOrdinalTwo) {
  HINSTANCE msg = LoadLibrary("MSG.DLL");
  // Results below 32 are LoadLibrary's error codes, not handles.
  ASSERT_GE(msg, 32);
  auto report = reinterpret_cast<int (*)(WORD, LPCSTR, LPCSTR)>(GetProcAddress(msg, MAKEINTRESOURCE(2)));
  ASSERT_NE(report, nullptr);
  report(16, nullptr, "IMGBANK");
  EXPECT_EQ(shown().text, "There is not enough memory for this operation.");
  FreeLibrary(msg);
}

}  // namespace
