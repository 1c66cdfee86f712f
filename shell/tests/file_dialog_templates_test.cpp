// Every file dialog comes from the program module's templates, with its caption, centred on the screen.
#include "file_dialog_fixture.h"
#include "file_formats.h"
#include "file_info_dialogs.h"
#include "open.h"
#include "pref.h"
#include "saveas.h"
#include "testing_dialogs.h"

namespace {

// Shows four file dialogs in turn, each through its own entry function, and compares caption and
// position with what is expected. The hook copies both while the window exists and then queues
// Escape, which ends the dialog so that the call returns; the checks run afterwards on the copies.
class FileDialogTemplatesTest : public FileDialogTest {};

TEST_F(FileDialogTemplatesTest, EveryDialogOpensCentredWithItsCaption) {
  char path[kFilePathSize] = "/pictures/pic.tif";
  tagOPENSTRUCT open{0, path};
  tagSAVEASSTRUCT save{6, 0, path};
  tagPREFERENCESTRUCT gamma{};
  FILEINFO info{};
  info.filename = path;
  const struct {
    const char* caption;
    std::function<void()> show;
  } cases[] = {
      {"Open Image File", [&] { Dlg_Open_File(0, &open); }},
      {"Save Image File", [&] { Dlg_SaveAs(0, &save); }},
      {"Monitor Gamma", [&] { Dlg_Preference(0, &gamma); }},
      {"Current File Information", [&] { Dlg_FileInfo(0, info); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    std::string caption;
    RECT rect{};
    tavrin_testing::on_next_dialog([&](HWND dialog) {
      char text[64];
      GetWindowText(dialog, text, sizeof text);
      caption = text;
      GetWindowRect(dialog, &rect);
      dialog_user::press(VK_ESCAPE);
    });
    c.show();
    EXPECT_EQ(caption, c.caption);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // The rectangle starts out as zeros, so this also fails if the dialog did not appear.
    EXPECT_GT(width, 0);
    // Whole-number division drops an odd pixel, and the dialog's own centring must round the same
    // way.
    EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  }
}

}  // namespace
