// The keyboard interface of dialogs: Tab order, arrows in groups, Enter and Esc, mnemonics, the default button.
#include "dialog_fixture.h"

namespace {

using DialogNavigation = DialogTest;

// Drives an open dialog from the keyboard. Each test opens the dialog with open_kitchen, places
// the focus where it needs it, sends keys with press or press_with, and calls pump so that they
// are handled before it looks at the focus, the check marks or the logged commands. Checking
// before pump would see the state from before the keys.
int focus_id() { return GetDlgCtrlID(GetFocus()); }

TEST_F(DialogNavigation, FirstTabStopHasTheFocusAndTabWalksTheTemplateOrder) {
  open_kitchen();
  EXPECT_EQ(dialog_log().init_focus, item(kNameEdit));
  EXPECT_EQ(GetFocus(), item(kNameEdit));
  EnableWindow(item(kCheck), FALSE);  // disabled controls are skipped
  // The radio buttons count as one stop, so kGreen and kBlue are absent, and the walk wraps from
  // kApply to the edit where it began.
  const int forward[] = {kRed, kList, kCombo, kScroll, IDOK, IDCANCEL, kApply, kNameEdit};
  for (int expected : forward) {
    press(VK_TAB);
    pump();
    EXPECT_EQ(focus_id(), expected);
  }
  const int backward[] = {kApply, IDCANCEL};
  for (int expected : backward) {
    press_with(VK_SHIFT, VK_TAB);
    pump();
    EXPECT_EQ(focus_id(), expected);
  }
  // TRUE asks for the previous stop, which for the first one wraps to the last.
  EXPECT_EQ(GetNextDlgTabItem(m_dialog, item(kNameEdit), TRUE), item(kApply));
}

TEST_F(DialogNavigation, ArrowsStayInTheGroupAndCheckAutomaticRadioButtons) {
  open_kitchen();
  SetFocus(item(kRed));
  const struct {
    int key;
    // Down from kBlue wraps to kRed and Up from kRed wraps to kBlue, while Left moves back just as
    // Up does.
    int focus;
  } steps[] = {{VK_DOWN, kGreen}, {VK_DOWN, kBlue}, {VK_DOWN, kRed}, {VK_UP, kBlue}, {VK_LEFT, kGreen}};
  for (const auto& step : steps) {
    press(step.key);
    pump();
    EXPECT_EQ(focus_id(), step.focus);
    for (int id : {kRed, kGreen, kBlue}) EXPECT_EQ(IsDlgButtonChecked(m_dialog, id), id == step.focus ? 1u : 0u) << id;
  }
  // The steps land on kGreen twice, first and last, and each arrival by arrow sends one click.
  EXPECT_EQ(commands_of(kGreen), (std::vector<Command>{{kGreen, BN_CLICKED}, {kGreen, BN_CLICKED}}));
}

TEST_F(DialogNavigation, EnterPressesTheFocusedOrDefaultButtonAndEscCancels) {
  open_kitchen();
  press(VK_RETURN);  // focus in the edit: the default button
  pump();
  // Enter has already pressed IDOK in the first dialog, so the other keys get a fresh one. The log
  // runs on across both, which is why all three clicks are expected in order.
  m_dialog = CreateDialog(instance(), MAKEINTRESOURCE(200), 0, RecordingDlgProc);
  ShowWindow(m_dialog, SW_SHOWNORMAL);
  pump();
  SetFocus(item(kApply));
  press(VK_RETURN);
  press(VK_ESCAPE);
  pump();
  const std::vector<Command> expected = {{IDOK, BN_CLICKED}, {kApply, BN_CLICKED}, {IDCANCEL, BN_CLICKED}};
  std::vector<Command> got;
  // Controls also send notifications with other codes, such as focus changes of the edit, and
  // those are left out.
  for (const Command& c : dialog_log().commands)
    if (c.code == BN_CLICKED) got.push_back(c);
  EXPECT_EQ(got, expected);
}

TEST_F(DialogNavigation, MnemonicsClickButtonsAndLabelsFocusTheirControl) {
  open_kitchen();
  SetFocus(item(IDOK));
  press_with(VK_MENU, 'C');
  pump();
  EXPECT_EQ(IsDlgButtonChecked(m_dialog, kCheck), 1u);
  EXPECT_EQ(focus_id(), kCheck);
  press_with(VK_MENU, 'N');  // the label's letter takes the focus to the edit after it
  pump();
  EXPECT_EQ(focus_id(), kNameEdit);
  press_with(VK_MENU, 'L');
  pump();
  EXPECT_EQ(IsDlgButtonChecked(m_dialog, kBlue), 1u);
  SetFocus(item(IDCANCEL));
  press('A');  // a plain letter is a mnemonic where the focus does not type
  pump();
  EXPECT_EQ(commands_of(kApply), (std::vector<Command>{{kApply, BN_CLICKED}}));
  EXPECT_EQ(commands_of(kCheck), (std::vector<Command>{{kCheck, BN_CLICKED}}));
}

TEST_F(DialogNavigation, TheDefaultBorderFollowsTheFocusedPushButton) {
  open_kitchen();
  // The button type sits in the low four bits of the style, and the other bits must be masked off
  // before comparing.
  auto type_of = [&](int id) { return GetWindowLong(item(id), GWL_STYLE) & 0x0F; };
  EXPECT_EQ(type_of(IDOK), BS_DEFPUSHBUTTON);
  SetFocus(item(IDCANCEL));
  press(VK_TAB);  // onto Apply
  pump();
  EXPECT_EQ(type_of(kApply), BS_DEFPUSHBUTTON);
  EXPECT_EQ(type_of(IDOK), BS_PUSHBUTTON);
  press(VK_TAB);  // onto the edit: the dialog's default comes back
  pump();
  EXPECT_EQ(type_of(IDOK), BS_DEFPUSHBUTTON);
  EXPECT_EQ(type_of(kApply), BS_PUSHBUTTON);
  EXPECT_EQ(SendMessage(m_dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
}

TEST_F(DialogNavigation, TabbingIntoAnEditSelectsAllItsText) {
  open_kitchen();
  SetDlgItemText(m_dialog, kNameEdit, "hello");
  // kApply is the last stop, so one Tab wraps to the edit. The reply holds the selection's start,
  // 0, in the low word and its end, 5, in the high word.
  SetFocus(item(kApply));
  press(VK_TAB);
  pump();
  EXPECT_EQ(SendMessage(item(kNameEdit), EM_GETSEL, 0, 0), MAKELONG(0, 5));
}

}  // namespace
