// The single-line edit: its limit, selection by keys and mouse, deleting, EN_ notifications and scrolling.
#include "dialog_fixture.h"

namespace {

// These tests drive the name edit of the kitchen dialog with injected keys and mouse input or with
// direct messages, then compare its text, its packed selection and the EN_ codes the dialog
// procedure recorded. open_kitchen() has to run first, because edit() looks the control up in that
// dialog. Injected input waits in the queue until pump() dispatches it, while SendMessage acts at
// once, so a test pumps its typing before it sends a message that builds on it.
class EditControl : public DialogTest {
 protected:
  HWND edit() { return item(kNameEdit); }
  std::string text() {
    char buffer[256];
    GetWindowText(edit(), buffer, sizeof buffer);
    return buffer;
  }
  // EM_GETSEL returns the start in the low word and the end in the high word, so expected values
  // are built with MAKELONG(start, end).
  DWORD selection() { return static_cast<DWORD>(SendMessage(edit(), EM_GETSEL, 0, 0)); }
  // Counts from the moment open_kitchen() emptied the log, so the notifications of creating the
  // dialog do not add to it.
  int changes() { return static_cast<int>(std::count(dialog_log().commands.begin(), dialog_log().commands.end(), Command{kNameEdit, EN_CHANGE})); }
};

TEST_F(EditControl, LimitStopsTypingAndReportsMaxText) {
  open_kitchen();
  SendMessage(edit(), EM_LIMITTEXT, 5, 0);
  // Needs no click first: the edit is the first tab stop of the template, so the dialog gives it
  // the focus.
  type_text("abcdefg");
  pump();
  EXPECT_EQ(text(), "abcde");
  // Seven keys are typed but "f" and "g" are refused, and a refused character must not report a
  // change.
  EXPECT_EQ(changes(), 5);
  EXPECT_EQ(commands_of(kNameEdit).back(), (Command{kNameEdit, EN_MAXTEXT}));
  // Typing over a selection replaces it even at the limit.
  SendMessage(edit(), EM_SETSEL, 0, MAKELPARAM(1, 3));
  // Positions 1 to 3 hold "bc", so one letter replaces two and the text shrinks from five
  // characters to four.
  type_text("Z");
  pump();
  EXPECT_EQ(text(), "aZde");
}

TEST_F(EditControl, ShiftExtendsTheSelectionAndTypingReplacesIt) {
  open_kitchen();
  type_text("hello world");
  press(VK_HOME);
  // Home put the caret at 0, which stays the anchor while two Shift+Right steps move the other end
  // to 2, over "he".
  press_with(VK_SHIFT, VK_RIGHT);
  press_with(VK_SHIFT, VK_RIGHT);
  pump();
  EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(0, 2)));
  type_text("J");
  pump();
  EXPECT_EQ(text(), "Jllo world");
  // The caret stands at 1, behind the "J", and the text is 10 long, hence the selection 1 to 10.
  press_with(VK_SHIFT, VK_END);
  pump();
  EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(1, 10)));
  press(VK_DELETE);
  pump();
  EXPECT_EQ(text(), "J");
  press(VK_BACK);
  press(VK_BACK);  // nothing left to delete: no change
  pump();
  EXPECT_EQ(text(), "");
  // Eleven typed letters, then the "J", the Delete and the first Backspace. Replacing a selection
  // counts as one change, not as a deletion plus an insertion.
  EXPECT_EQ(changes(), 11 + 1 + 1 + 1);
}

TEST_F(EditControl, SetSelClampsAndMinusOneMeansTheEnd) {
  open_kitchen();
  SetWindowText(edit(), "abcdef");
  // The order of the cases matters: the last one expects the caret at 6 because the case before it
  // ended its selection there. 0xFFFF is -1 in a 16-bit word.
  const struct {
    WORD start, end;
    DWORD expected;
  } cases[] = {
      {0, 0xFFFF, static_cast<DWORD>(MAKELONG(0, 6))},
      {2, 4, static_cast<DWORD>(MAKELONG(2, 4))},
      {4, 2, static_cast<DWORD>(MAKELONG(2, 4))},
      {3, 99, static_cast<DWORD>(MAKELONG(3, 6))},
      {0xFFFF, 0, static_cast<DWORD>(MAKELONG(6, 6))},  // -1 removes the selection, the caret stays
  };
  for (const auto& c : cases) {
    // Both positions travel in lParam, the start in the low word and the end in the high word.
    SendMessage(edit(), EM_SETSEL, 0, MAKELPARAM(c.start, c.end));
    EXPECT_EQ(selection(), c.expected) << c.start << "," << c.end;
  }
}

TEST_F(EditControl, MouseDragSelectsAndShiftClickExtends) {
  open_kitchen();
  SetWindowText(edit(), "mmmmmmmmmm");
  RECT r;
  GetClientRect(edit(), &r);
  // The drag runs from just inside the left edge to the last pixel column, which must map to
  // positions 0 and 10 of the ten letters.
  const POINT from = client_point(edit(), 2, r.bottom / 2);
  const POINT to = client_point(edit(), r.right - 1, r.bottom / 2);
  tavrin_testing::inject_mouse_button(from.x, from.y, 0, true);
  tavrin_testing::inject_mouse_move(to.x, to.y);
  tavrin_testing::inject_mouse_button(to.x, to.y, 0, false);
  pump();
  EXPECT_EQ(GetFocus(), edit());
  EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(0, 10)));
  click_client(edit(), r.right / 2, r.bottom / 2);
  pump();
  const DWORD caret = selection();
  // Where the middle of the field falls depends on the font, so the test asks just for an empty
  // selection past the start and reuses that position below.
  EXPECT_EQ(LOWORD(caret), HIWORD(caret));
  EXPECT_GT(LOWORD(caret), 0);
  const POINT end = client_point(edit(), r.right - 1, r.bottom / 2);
  tavrin_testing::inject_key(VK_SHIFT, true);
  tavrin_testing::inject_click(end.x, end.y);
  tavrin_testing::inject_key(VK_SHIFT, false);
  pump();
  // The plain click left the anchor at the caret, and the Shift+click must keep it and move the
  // other end.
  EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(LOWORD(caret), 10)));
}

TEST_F(EditControl, LongTextScrollsToKeepTheCaretInView) {
  open_kitchen();
  type_text("the quick brown fox jumps over the lazy dog");
  pump();
  // A lambda, so that each call reads the log afresh after it has been cleared.
  const auto scrolled = [&] { return commands_of(kNameEdit); };
  dialog_log().commands.clear();
  press(VK_HOME);
  pump();
  // Typing left the view scrolled to the end, so Home has to scroll back. The exact match also
  // rules out an EN_CHANGE for a mere caret move.
  EXPECT_EQ(scrolled(), (std::vector<Command>{{kNameEdit, EN_HSCROLL}}));
  dialog_log().commands.clear();
  press(VK_RIGHT);
  pump();
  EXPECT_TRUE(scrolled().empty());  // the caret is still in view
}

}  // namespace

namespace {

// Each way of reaching the clipboard moves the selection through it, so a path can be pasted into a field.
struct ClipboardKeys {
  const char* what;
  int cut_modifier, cut_key;
  int paste_modifier, paste_key;
};

class EditClipboard : public EditControl, public ::testing::WithParamInterface<ClipboardKeys> {};

TEST_P(EditClipboard, CutThenPasteMovesTheSelection) {
  open_kitchen();
  type_text("/home/ann/photo.jif");
  pump();
  // The first ten characters are "/home/ann/", which leaves "photo.jif" after the cut.
  SendMessage(edit(), EM_SETSEL, 0, MAKELPARAM(0, 10));
  press_with(GetParam().cut_modifier, GetParam().cut_key);
  pump();
  EXPECT_EQ(text(), "photo.jif");
  // Moves the caret behind the remaining text, so the paste appends instead of going back where
  // the cut was made.
  press(VK_END);
  press_with(GetParam().paste_modifier, GetParam().paste_key);
  pump();
  EXPECT_EQ(text(), "photo.jif/home/ann/");
}

// The last argument names each case after its "what", which therefore has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, EditClipboard,
                         ::testing::Values(ClipboardKeys{"Control", VK_CONTROL, 'X', VK_CONTROL, 'V'},
                                           ClipboardKeys{"Shift", VK_SHIFT, VK_DELETE, VK_SHIFT, VK_INSERT}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(EditControl, PasteTakesTheFirstLineAndCopyKeepsTheText) {
  open_kitchen();
  type_text("abc");
  pump();
  SendMessage(edit(), EM_SETSEL, 0, MAKELPARAM(1, 3));
  SendMessage(edit(), WM_COPY, 0, 0);
  EXPECT_EQ(text(), "abc");
  // An empty selection at 0 makes the paste insert "bc" before "abc" without replacing anything.
  SendMessage(edit(), EM_SETSEL, 0, MAKELPARAM(0, 0));
  SendMessage(edit(), WM_PASTE, 0, 0);
  EXPECT_EQ(text(), "bcabc");
  // Copy with Ctrl+Insert, then a clipboard of several lines pastes only its first.
  SendMessage(edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("one\r\ntwo"));
  // Eight characters cover the whole text, "one", the line break of two and "two", so the
  // clipboard really receives both lines.
  SendMessage(edit(), EM_SETSEL, 0, MAKELPARAM(0, 8));
  press_with(VK_CONTROL, VK_INSERT);
  pump();
  SendMessage(edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  SendMessage(edit(), WM_PASTE, 0, 0);
  EXPECT_EQ(text(), "one");
}

TEST_F(EditControl, PasswordFieldsGiveNothingToTheClipboard) {
  open_kitchen();
  SendMessage(edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("kept"));
  SendMessage(edit(), EM_SETSEL, 0, MAKELPARAM(0, 4));
  // Fills the clipboard while the field is still a plain one.
  SendMessage(edit(), WM_COPY, 0, 0);
  SendMessage(edit(), EM_SETPASSWORDCHAR, '*', 0);
  SendMessage(edit(), EM_SETSEL, 0, MAKELPARAM(0, 4));
  // The cut must leave the text in place as well, since deleting it without a copy would lose it.
  SendMessage(edit(), WM_CUT, 0, 0);
  EXPECT_EQ(text(), "kept");
  SendMessage(edit(), EM_SETPASSWORDCHAR, 0, 0);
  // The field is emptied first, so the "kept" found below can have come only from the clipboard.
  SendMessage(edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  SendMessage(edit(), WM_PASTE, 0, 0);
  EXPECT_EQ(text(), "kept");
}

}  // namespace
