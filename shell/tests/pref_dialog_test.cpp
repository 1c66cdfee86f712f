// The Monitor Gamma dialog: the two-decimal text, refusals while typing and on OK, and the gamma remembered.
#include "file_dialog_fixture.h"
#include "file_dialog_templates.h"
#include "pref.h"
#include "testing.h"
#include "testing_dialogs.h"

namespace {

using namespace dialog_user;

const std::string kIllegal = "Illegal input, it must be a positive floating point within range [0.01..7.99].";

TEST(Float2Ascii, GivesTwoDecimalsAndADigitBeforeThePoint) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{1.4f, "1.40"}, {0.05f, "0.05"}, {0.5f, "0.50"}, {7.99f, "7.99"}, {0.001f, "0.00"}, {12.345f, "12.35"}};
  for (const auto& c : cases) EXPECT_EQ(Float2Ascii(c.value), c.text) << c.value;
}

class PrefDialogTest : public FileDialogTest {
 protected:
  // Clears the field, types `text`, presses OK and, if the dialog is still there, Cancel.
  int choose(const std::string& text, std::string* shown_first = nullptr) {
    tavrin_testing::on_next_dialog([&](HWND dialog) {
      if (shown_first) *shown_first = text_of(dialog, kIdGamma);
      clear_field(dialog, kIdGamma);
      type(text);
      press(VK_RETURN);
      settle(dialog);
      if (IsWindow(dialog)) press(VK_ESCAPE);
    });
    m_request.ftGamma = -1;
    return Dlg_Preference(0, &m_request);
  }
  tagPREFERENCESTRUCT m_request{};
};

TEST_F(PrefDialogTest, AcceptsAndRefusesTypedGammas) {
  const struct {
    const char* typed;
    int result;
    float gamma;           // when accepted
    size_t messages;       // 10029 boxes
  } cases[] = {
      {"0.5", 1, 0.5f, 0},
      {"0.01", 1, 0.01f, 0},
      {"7.99", 1, 7.99f, 0},
      {"8.00", 0, 0, 1},   // on OK
      {"0.00", 0, 0, 1},
      {"1,5", 1, 1.0f, 2},  // refused at the comma and again at the 5; the last good value was 1
      {"abc", 1, 1.0f, 3},  // each letter refused at once; clearing "1.40" left 1 in hand
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Pref_ftGamma = 1.4f;
    tavrin_testing::clear_message_boxes();
    EXPECT_EQ(choose(c.typed), c.result);
    if (c.result == 1) {
      EXPECT_FLOAT_EQ(m_request.ftGamma, c.gamma);
      EXPECT_FLOAT_EQ(Pref_ftGamma, c.gamma);
    } else {
      EXPECT_FLOAT_EQ(Pref_ftGamma, 1.4f);
    }
    EXPECT_EQ(shown_messages(), std::vector<std::string>(c.messages, kIllegal));
  }
}

TEST_F(PrefDialogTest, ShowsTheGammaLastChosen) {
  std::string shown;
  EXPECT_EQ(choose("0.5", &shown), 1);
  EXPECT_EQ(shown, "1.40");
  EXPECT_EQ(choose("8", &shown), 0);  // refused, then cancelled: the gamma stays
  EXPECT_EQ(shown, "0.50");
  EXPECT_EQ(choose("2", &shown), 1);
  EXPECT_EQ(shown, "0.50");
  EXPECT_FLOAT_EQ(Pref_ftGamma, 2.0f);
}

}  // namespace
