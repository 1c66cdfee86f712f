// Drawn message boxes: keyboard answers, default buttons, the modal forms, and the recording that stays.
#include "dialog_fixture.h"

namespace {

// Shows real message boxes on the test screen and answers them with injected keys. MessageBox does
// not return until the box is answered, so a test must register its on_next_dialog callback first;
// the callback runs while the box is open and presses the keys or inspects the windows. Drawing is
// switched on after the base fixture is set up. Scripted answers take precedence over drawing, and
// both kinds of box end up in the same recording.
class DrawnMessageBox : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    tavrin_testing::draw_message_boxes(true);
  }
};

// The callback holds its own copy of the key function. References inside that function stay valid
// because the box is answered before this call returns.
int answer_with(UINT style, std::function<void()> keys) {
  tavrin_testing::on_next_dialog([keys](HWND) { keys(); });
  return MessageBox(0, "Replace the file?", "Tavrin", style);
}

TEST_F(DrawnMessageBox, KeysAnswerAndEveryBoxIsRecorded) {
  // Enter takes the default button, so MB_YESNO with MB_DEFBUTTON2 gives No. Escape gives Cancel
  // where there is one and OK in a box with only OK. A letter chooses its button with Alt or
  // alone, as the 'N' and 'I' rows show.
  const struct {
    UINT style;
    int key;
    bool alt;
    int answer;
  } cases[] = {
      {MB_OK | MB_ICONASTERISK, VK_RETURN, false, IDOK},
      {MB_OK, VK_ESCAPE, false, IDOK},
      {MB_OKCANCEL, VK_ESCAPE, false, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, VK_RETURN, false, IDNO},
      {MB_YESNOCANCEL, 'N', true, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, VK_RETURN, false, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_ICONHAND, 'I', false, IDIGNORE},
      {MB_RETRYCANCEL | MB_ICONEXCLAMATION, VK_TAB, false, IDRETRY},  // Tab alone answers nothing: the default does
  };
  for (const auto& c : cases)
    EXPECT_EQ(answer_with(c.style, [&] { c.alt ? press_with(VK_MENU, c.key) : press(c.key); }), c.answer) << c.style;
  EXPECT_EQ(tavrin_testing::recorded_message_boxes().size(), std::size(cases));
  // Entry 3 is the fourth row, Yes/No with the second button as default.
  EXPECT_EQ(tavrin_testing::recorded_message_boxes()[3].answer, IDNO);
}

TEST_F(DrawnMessageBox, EscDoesNothingWithoutCancelAndTheScriptStillComesFirst) {
  // Yes is the default here, so an answer of No shows that Escape left the box open and the two
  // later keys reached it.
  tavrin_testing::on_next_dialog([](HWND box) {
    press(VK_ESCAPE);
    press(VK_RIGHT);  // to No
    press(VK_SPACE);
    (void)box;
  });
  EXPECT_EQ(MessageBox(0, "Delete?", "Tavrin", MB_YESNO), IDNO);
  int shown = 0;
  // This callback must not run, because the scripted answer is used before any box is drawn. It is
  // therefore still waiting at the end and has to be cleared, or the next drawn box would trigger
  // it.
  tavrin_testing::on_next_dialog([&](HWND) { ++shown; });
  tavrin_testing::script_message_boxes({IDRETRY});
  EXPECT_EQ(MessageBox(0, "x", "y", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(shown, 0);
  tavrin_testing::clear_dialog_hooks();
}

HWND g_frame = 0;

TEST_F(DrawnMessageBox, ApplicationModalDisablesTheOwnerSystemModalEveryWindow) {
  WNDCLASS wc{};
  // Window classes outlive a single test, and registering the same name twice fails, so an
  // existing class is reused.
  if (!GetClassInfo(0, "PlainOwner", &wc)) {
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "PlainOwner";
    ASSERT_TRUE(RegisterClass(&wc));
  }
  g_frame = CreateWindow("PlainOwner", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
  const HWND other = CreateWindow("PlainOwner", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320, 0, 300, 200, 0, 0, 0, nullptr);
  static HWND s_other;
  s_other = other;
  static std::vector<bool> enabled;
  enabled.clear();
  // Adds three entries for each box, in the order owner, other window, box, and then closes it
  // with Enter.
  auto look = [](HWND box) {
    enabled.push_back(IsWindowEnabled(g_frame));
    enabled.push_back(IsWindowEnabled(s_other));
    enabled.push_back(IsWindowEnabled(box));
    press(VK_RETURN);
  };
  tavrin_testing::on_next_dialog(look);
  MessageBox(g_frame, "application modal", "Tavrin", MB_OK | MB_APPLMODAL);
  tavrin_testing::on_next_dialog(look);
  MessageBox(g_frame, "system modal", "Tavrin", MB_OK | MB_ICONHAND | MB_SYSTEMMODAL);
  // The first three entries belong to the application modal box, which disables only its owner.
  // The last three belong to the system modal one, which disables the other window too. The box
  // itself must stay enabled or it could not be answered.
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, false, false, true}));
  EXPECT_TRUE(IsWindowEnabled(g_frame));
  EXPECT_TRUE(IsWindowEnabled(other));
}

TEST_F(DrawnMessageBox, UnansweredBoxGivesItsDefaultButton) {
  // No callback supplies keys here, so the box must fall back to its default when the input runs
  // dry instead of waiting forever.
  EXPECT_EQ(MessageBox(0, "nobody here", "Tavrin", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(MessageBox(0, "nobody here", "Tavrin", MB_ABORTRETRYIGNORE), IDABORT);
}

TEST_F(DrawnMessageBox, ScreenShowsIconTextAndButtons) {
  tavrin_testing::on_next_dialog([](HWND box) {
    RECT r;
    GetWindowRect(box, &r);
    // Centred on the screen, caption in the active colour, and the white face of the box.
    EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_EQ(tavrin_testing::screen_pixel((r.left + r.right) / 2, r.top + 6), 0x000080u);
    EXPECT_EQ(tavrin_testing::screen_pixel(r.right - 8, r.bottom - 8), 0xFFFFFFu);
    // The picture is written only when the variable is set, and before Enter, because the box is
    // gone from the screen after that.
    const char* png = std::getenv("TAVRIN_SHOT_DIR");
    if (png) tavrin_testing::write_screen_png((std::string(png) + "/message_box.png").c_str());
    press(VK_RETURN);
  });
  EXPECT_EQ(MessageBox(0, "Can't open the file 'holiday.jif'.", "Tavrin", MB_OK | MB_ICONEXCLAMATION), IDOK);
}

}  // namespace
