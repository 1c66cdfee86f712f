// MPError: style codes, the text and caption that reach the box, and the answer that comes back.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "message.h"
#include "program_module.h"
#include "testing.h"

namespace {

using tavrin_testing::clear_message_boxes;
using tavrin_testing::recorded_message_boxes;
using tavrin_testing::script_message_boxes;

// One code and the whole style it must give, compared for equality, so a stray extra bit fails as
// well.
struct StyleCase {
  const char* code;
  UINT style;
};

// The letters stand for icon, buttons and modality, in that order. In "qaA" the q gives the
// question icon and moves the default to button 2, the a gives Abort/Retry/Ignore and moves it on
// to 3, and the A adds nothing. MB_OK, MB_APPLMODAL and MB_DEFBUTTON1 are 0, so rows that name
// them do so for the reader.
constexpr StyleCase kStyleCases[] = {
    // The codes of the program's own strings.
    {"IOA", MB_ICONASTERISK | MB_OK | MB_APPLMODAL},
    {"HOA", MB_ICONHAND | MB_OK},
    {"EOA", MB_ICONEXCLAMATION | MB_OK},
    {"EOS", MB_ICONEXCLAMATION | MB_OK | MB_SYSTEMMODAL},
    {"HOS", MB_ICONHAND | MB_OK | MB_SYSTEMMODAL},
    {"QNA", MB_ICONQUESTION | MB_YESNOCANCEL},
    {"QYA", MB_ICONQUESTION | MB_YESNO},
    {"eYA", MB_ICONEXCLAMATION | MB_YESNO | MB_DEFBUTTON2},
    // Default button: lowercase icon letter moves it to 2, with a lowercase button letter to 3;
    // a lowercase button letter alone changes nothing.
    {"enA", MB_ICONEXCLAMATION | MB_YESNOCANCEL | MB_DEFBUTTON3},
    {"qaA", MB_ICONQUESTION | MB_ABORTRETRYIGNORE | MB_DEFBUTTON3},
    {"hOA", MB_ICONHAND | MB_OK | MB_DEFBUTTON2},
    {"iCA", MB_ICONASTERISK | MB_OKCANCEL | MB_DEFBUTTON2},
    {"QnA", MB_ICONQUESTION | MB_YESNOCANCEL | MB_DEFBUTTON1},
    {"Ira", MB_ICONASTERISK | MB_RETRYCANCEL | MB_DEFBUTTON1},
    // Each button letter in both cases.
    {"IoA", MB_ICONASTERISK | MB_OK},
    {"ICA", MB_ICONASTERISK | MB_OKCANCEL},
    {"IyA", MB_ICONASTERISK | MB_YESNO},
    {"IRA", MB_ICONASTERISK | MB_RETRYCANCEL},
    {"IAA", MB_ICONASTERISK | MB_ABORTRETRYIGNORE},
    // Each modality letter in both cases.
    {"IOs", MB_ICONASTERISK | MB_OK | MB_SYSTEMMODAL},
    {"IOT", MB_ICONASTERISK | MB_OK | MB_TASKMODAL},
    {"IOt", MB_ICONASTERISK | MB_OK | MB_TASKMODAL},
    {"IOa", MB_ICONASTERISK | MB_OK | MB_APPLMODAL},
    // Unknown letters: information, OK, application modal, and no lowercase effect.
    {"XZZ", MB_ICONASTERISK | MB_OK | MB_APPLMODAL},
    {"xzz", MB_ICONASTERISK | MB_OK | MB_APPLMODAL},
    {"xnA", MB_ICONASTERISK | MB_YESNOCANCEL | MB_DEFBUTTON1},
    {"\0\0\0", MB_ICONASTERISK | MB_OK | MB_APPLMODAL},
};

TEST(MessageBoxStyle, DecodesIconButtonsDefaultAndModality) {
  for (const StyleCase& c : kStyleCases) {
    // The length is given because the last code consists of NUL characters, at which a plain C
    // string would end.
    EXPECT_EQ(message_box_style(c.code), c.style) << "code \"" << std::string(c.code, 3) << '"';
  }
}

// Strings with number placeholders and malformed entries, which the program's own table does not have.
const ResourceString kTestStrings[] = {
    {1, "eYA%d of %d parts of '%s' done."},
    {2, "IO"},
    {19, "Test caption"},
};
// Holds strings alone. Tests reach them by pointing hInst at this module, and string 19 supplies
// the caption.
const ModuleDefinition kTestModule = {"MPTEST", nullptr, 0, kTestStrings, std::size(kTestStrings), nullptr, 0};

// MPError takes its strings from the module in hInst, so each test starts on the program's module
// and may switch to the test one.
class MPErrorTest : public ::testing::Test {
 protected:
  // Registers both modules once for the suite; the handles are static so that they outlast the
  // single test objects.
  static void SetUpTestSuite() {
    test_instance = RegisterProgramModule(&kTestModule);
    program_instance = RegisterTavrinProgram();
  }

  void SetUp() override {
    ASSERT_NE(program_instance, 0);
    hInst = program_instance;
    clear_message_boxes();
    // An empty script drops answers that an earlier test left unused.
    script_message_boxes({});
  }

  // Puts the program's module back after a test that switched to the other one.
  void TearDown() override { hInst = program_instance; }

  // Call this after a box has been shown: the count check doesn't stop the test, and back() needs
  // a list that isn't empty.
  static const RecordedMessageBox& only_box() {
    const auto& boxes = recorded_message_boxes();
    EXPECT_EQ(boxes.size(), 1u);
    return boxes.back();
  }

  static inline HINSTANCE program_instance = 0;
  static inline HINSTANCE test_instance = 0;
};

TEST_F(MPErrorTest, ShowsTheTextWithoutItsCodeUnderTheProgramCaption) {
  MPError(10);
  const RecordedMessageBox& box = only_box();
  EXPECT_EQ(box.text, "Tavrin is already running now. Can't run it again!!");
  EXPECT_EQ(box.caption, "Tavrin");
  // The same style as the EOS row of the table above.
  EXPECT_EQ(box.style, UINT(MB_ICONEXCLAMATION | MB_OK | MB_SYSTEMMODAL));
}

TEST_F(MPErrorTest, FillsTheFileName) {
  MPError(10024, "/home/ann/out.jif");
  EXPECT_EQ(only_box().text, "Output compressed data to '/home/ann/out.jif' error, it might be out of disk space.");
}

TEST_F(MPErrorTest, ReturnsTheAnswerOfTheBox) {
  // The answers are used up in order: the first box gets Cancel, the second No.
  script_message_boxes({IDCANCEL, IDNO});
  EXPECT_EQ(MPError(7, "HOLIDAY.TIF [1:1]"), IDCANCEL);
  EXPECT_EQ(MPError(10028, "/tmp/a.bmp"), IDNO);
  const auto& boxes = recorded_message_boxes();
  // An assertion that stops the test, because the lines below index both boxes.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "HOLIDAY.TIF [1:1] has been changed.  Save file before closing?");
  EXPECT_EQ(boxes[0].style, UINT(MB_ICONQUESTION | MB_YESNOCANCEL));
  EXPECT_EQ(boxes[1].text, "'/tmp/a.bmp' has existed, replace it ?");
  EXPECT_EQ(boxes[1].style, UINT(MB_ICONQUESTION | MB_YESNO));
}

TEST_F(MPErrorTest, FillsNumbersAndTextsInOrder) {
  ASSERT_NE(test_instance, 0);
  hInst = test_instance;
  // String 1 is "eYA%d of %d parts of '%s' done.": the code is cut off, then 3, 16 and the name
  // fill the placeholders from left to right.
  MPError(1, 3, 16, "band.jif");
  const RecordedMessageBox& box = only_box();
  EXPECT_EQ(box.text, "3 of 16 parts of 'band.jif' done.");
  EXPECT_EQ(box.caption, "Test caption");
  // From eYA: the small e moves the default to button 2, and the capital Y leaves it there.
  EXPECT_EQ(box.style, UINT(MB_ICONEXCLAMATION | MB_YESNO | MB_DEFBUTTON2));
}

// Paths on Linux can be far longer than the box's 255 characters; the text is cut, nothing is overwritten.
TEST_F(MPErrorTest, CutsATextLongerThanTheBox) {
  // The name alone is more than twice what fits, so the cut falls inside it and the closing quote
  // is lost.
  const std::string name(600, 'n');
  MPError(10014, name.c_str());
  const std::string& text = only_box().text;
  EXPECT_EQ(text.size(), 255u);
  // rfind from position 0 can match at the start alone, so this tests the prefix: the beginning of
  // the text is kept and its end is cut.
  EXPECT_EQ(text.rfind("Can't open the file 'nnn", 0), 0u);
}

TEST_F(MPErrorTest, AMissingOrShortStringShowsAnEmptyInformationBox) {
  hInst = test_instance;
  // String 2 is "IO", one letter short of a full code, while 999 isn't in the table at all. Both
  // have to end in the same box.
  MPError(2);
  MPError(999);
  const auto& boxes = recorded_message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const RecordedMessageBox& box : boxes) {
    EXPECT_EQ(box.text, "");
    EXPECT_EQ(box.caption, "Test caption");
  }
  // Information and OK, the same fallback that unknown letters get.
  EXPECT_EQ(boxes[0].style, UINT(MB_ICONASTERISK | MB_OK));
  EXPECT_EQ(boxes[1].style, UINT(MB_ICONASTERISK | MB_OK));
}

}  // namespace
