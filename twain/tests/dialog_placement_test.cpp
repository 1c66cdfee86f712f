// Where the manager's Select Source and the sources' own dialogs open: centred over the program's window, and
// moved back onto the screen when that window hangs over its edge.
#include <algorithm>
#include <string>

#include "testing_dialogs.h"
#include "twain_fixture.h"

namespace {

// Each test moves the program's window to one of three places, opens a dialog over it and compares
// the dialog's rectangle with one computed from the window. The path is the same for all: check()
// moves the window, shown_dialog() brings up the dialog and measures it, and check() centres and
// clamps by its own arithmetic. A source has to be made the default before check() runs, because
// shown_dialog() opens whichever source is the default.
struct Placement {
  const char* name;
  RECT owner;  // where the program's window is
};

// The headless screen is 1024 x 768.
const Placement kPlacements[] = {
    {"InTheMiddle", {100, 80, 740, 560}},
    {"OverTheBottomRight", {700, 500, 1340, 980}},
    {"OverTheTopLeft", {-500, -400, 140, 80}},
};

enum class Dialog { SelectSource, Virtual, Sane };

RECT shown_dialog(ProgramDriver& program, Dialog which) {
  RECT rect{};
  if (which == Dialog::SelectSource) {
    // Registered before MSG_USERSELECT, which returns after the dialog has closed. The rectangle
    // is read before the cancel, while the window still exists.
    tavrin_testing::on_next_dialog([&](HWND dialog) {
      GetWindowRect(dialog, &rect);
      SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    TW_IDENTITY identity{};
    EXPECT_EQ(program.open_manager(), TWRC_SUCCESS);
    EXPECT_EQ(program.to_manager(DAT_IDENTITY, MSG_USERSELECT, &identity), TWRC_CANCEL);
    return rect;
  }
  EXPECT_EQ(program.open_manager(), TWRC_SUCCESS);
  EXPECT_EQ(program.open_default_source(), TWRC_SUCCESS);
  EXPECT_EQ(program.enable(), TWRC_SUCCESS);
  const HWND dialog = program.source_dialog();
  EXPECT_NE(dialog, 0);
  if (dialog) GetWindowRect(dialog, &rect);
  return rect;
}

class DialogPlacement : public TwainTest, public ::testing::WithParamInterface<Placement> {
 protected:
  void check(Dialog which) {
    const RECT& owner = GetParam().owner;
    MoveWindow(program->window, owner.left, owner.top, owner.right - owner.left, owner.bottom - owner.top, TRUE);
    const RECT rect = shown_dialog(*program, which);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    ASSERT_GT(width, 0);
    const int centred_left = owner.left + (owner.right - owner.left - width) / 2;
    const int centred_top = owner.top + (owner.bottom - owner.top - height) / 2;
    // With a dialog 300 wide and the owner at 700 to 1340, centring gives 700 + 170 = 870, and the
    // screen limits it to 1024 - 300 = 724. An owner at -500 gives -330, which becomes 0.
    EXPECT_EQ(rect.left, std::max(0, std::min(centred_left, 1024 - width)));
    EXPECT_EQ(rect.top, std::max(0, std::min(centred_top, 768 - height)));
  }
};

TEST_P(DialogPlacement, SelectSourceIsCentredOverTheProgram) { check(Dialog::SelectSource); }

TEST_P(DialogPlacement, VirtualSourceDialogIsCentredOverTheProgram) {
  choose_default("Virtual Source");
  check(Dialog::Virtual);
}

TEST_P(DialogPlacement, SaneSourceDialogIsCentredOverTheProgram) {
  choose_default("SANE Scanner");
  check(Dialog::Sane);
}

INSTANTIATE_TEST_SUITE_P(Table, DialogPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
