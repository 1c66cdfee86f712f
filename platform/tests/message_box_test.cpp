// Message boxes: scripted answers, default buttons when unscripted, recording, and the presenter hook.
#include <gtest/gtest.h>

#include "testing.h"
#include "user/message_box.h"
#include "winuser.h"

namespace {

// Calls MessageBox without drawing anything and checks who answers it. A scripted answer is used
// first, then the presenter if one is set, and otherwise the default button. Boxes are recorded
// whichever way they are answered. Script, recording and presenter are global, so they are reset
// around each test to keep one from answering the boxes of the next.
class MessageBoxes : public ::testing::Test {
 protected:
  void SetUp() override { tavrin_testing::clear_message_boxes(); }
  void TearDown() override {
    tavrin_testing::clear_message_boxes();
    set_message_box_presenter(nullptr);
  }
};

TEST_F(MessageBoxes, UnscriptedBoxAnswersItsDefaultButton) {
  // The MB_DEFBUTTON flag counts along the buttons of the set: the second of Abort, Retry, Ignore
  // is Retry, and the third of Yes, No, Cancel is Cancel. A number beyond the last button falls
  // back to the first.
  const struct {
    UINT style;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_ICONHAND | MB_SYSTEMMODAL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},  // no third button: the first is the default
      {0x000E, IDOK},                       // an unknown button set shows OK
  };
  for (const auto& c : cases) EXPECT_EQ(MessageBox(0, "text", "caption", c.style), c.answer) << c.style;
}

TEST_F(MessageBoxes, UnscriptedBoxWritesCaptionAndTextToStderr) {
  ::testing::internal::CaptureStderr();
  MessageBox(0, "Can't open the file 'x.jif'.", "Tavrin", MB_OK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Tavrin: Can't open the file 'x.jif'.\n");
}

TEST_F(MessageBoxes, ScriptAnswersInOrderAndEveryBoxIsRecorded) {
  tavrin_testing::script_message_boxes({IDNO, IDCANCEL});
  EXPECT_EQ(MessageBox(0, "first", "One", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBox(0, "second", "Two", MB_YESNOCANCEL), IDCANCEL);
  // The null caption is recorded as an empty string. With both scripted answers spent,
  // MB_DEFBUTTON2 decides and gives No.
  EXPECT_EQ(MessageBox(0, "third", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);  // script used up

  const auto& boxes = tavrin_testing::recorded_message_boxes();
  // Stops the test before the indexing below could read past the end.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].caption, "One");
  EXPECT_EQ(boxes[0].text, "first");
  EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(boxes[1].answer, IDCANCEL);
  EXPECT_EQ(boxes[2].caption, "");
  EXPECT_EQ(boxes[2].answer, IDNO);
}

int g_presented = 0;
// Answers Retry without looking at its arguments, and counts calls so that a test can tell whether
// it was asked.
int present_retry(HWND, LPCSTR, LPCSTR, UINT) {
  ++g_presented;
  return IDRETRY;
}

TEST_F(MessageBoxes, PresenterShowsUnscriptedBoxesAndScriptStillComesFirst) {
  g_presented = 0;
  // Setting a presenter returns the previous one; null here shows that no earlier test left one
  // behind.
  EXPECT_EQ(set_message_box_presenter(present_retry), nullptr);
  tavrin_testing::script_message_boxes({IDCANCEL});
  EXPECT_EQ(MessageBox(0, "a", "b", MB_RETRYCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBox(0, "a", "b", MB_RETRYCANCEL), IDRETRY);
  // The script answered the first box, so two boxes make one presenter call but two recordings.
  EXPECT_EQ(g_presented, 1);
  EXPECT_EQ(tavrin_testing::recorded_message_boxes().size(), 2u);
}

}  // namespace
