// MessageBox: every box is recorded; the test script answers first, then the installed presenter, else the
// default button. It never blocks without a presenter, so headless runs and tests cannot hang on a box.
#include "user/message_box.h"

#include <cstdio>
#include <deque>

#include "testing.h"
#include "user/window_manager.h"
#include "winuser.h"

namespace {

struct MessageBoxState {
  std::deque<int> script;
  std::vector<RecordedMessageBox> recorded;
  MessageBoxPresenter presenter = nullptr;
};

MessageBoxState& state() {
  static MessageBoxState instance;
  return instance;
}

}  // namespace

// The buttons of each MB_TYPEMASK value, left to right; unknown types show OK alone.
ButtonSet buttons_of(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, IDCANCEL}, 2};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, IDRETRY, IDIGNORE}, 3};
    case MB_YESNOCANCEL:
      return {{IDYES, IDNO, IDCANCEL}, 3};
    case MB_YESNO:
      return {{IDYES, IDNO}, 2};
    case MB_RETRYCANCEL:
      return {{IDRETRY, IDCANCEL}, 2};
    default:
      return {{IDOK}, 1};
  }
}

// Without a presenter the box cannot be shown, so its text goes where a user running the program would look.
int answer_unshown(LPCSTR text, LPCSTR caption, UINT style) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  return default_message_box_answer(style);
}

MessageBoxPresenter set_message_box_presenter(MessageBoxPresenter presenter) {
  MessageBoxPresenter previous = state().presenter;
  state().presenter = presenter;
  return previous;
}

// A default button beyond the set falls back to the first, as the classic box does.
int default_message_box_answer(UINT style) {
  const ButtonSet set = buttons_of(style);
  const int index = static_cast<int>((style & MB_DEFMASK) >> 8);
  return set.answers[index < set.count ? index : 0];
}

extern "C" {

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  MessageBoxState& s = state();
  if (!text) text = "";
  if (!caption) caption = "";
  cancel_mode();
  int answer;
  if (!s.script.empty()) {
    answer = s.script.front();
    s.script.pop_front();
  } else if (s.presenter) {
    answer = s.presenter(owner, text, caption, style);
  } else {
    answer = answer_unshown(text, caption, style);
  }
  s.recorded.push_back(RecordedMessageBox{caption, text, style, answer});
  return answer;
}

// There is no sound device to speak to; the beep that accompanies a box is silent on every backend.
void MessageBeep(UINT) {}

}  // extern "C"

namespace tavrin_testing {

void script_message_boxes(std::vector<int> answers) {
  state().script.assign(answers.begin(), answers.end());
}

const std::vector<RecordedMessageBox>& recorded_message_boxes() { return state().recorded; }

void clear_message_boxes() {
  state().recorded.clear();
  state().script.clear();
}

}  // namespace tavrin_testing
