// Dialog 1028 on the system layer's dialogs: typing a directory and pressing OK, and cancelling, as a user would.
#include <filesystem>
#include <map>

#include "imgbank_fixture.h"
#include "testing_dialogs.h"
#include "testing_screen.h"

namespace {

// Works the real dialog with injected keys and clicks instead of scripted answers. A test first
// hands on_next_dialog a callback and then allocates 5000 bytes; SetUp gave entry 1 no room, so
// the allocation opens the dialog and the callback plays the user before GM_ALLOC returns. The
// outcome is read from the returned handle, the directory entries and the reports.
class TempDriveDialogTest : public ImgbankTest {
 protected:
  void SetUp() override {
    ImgbankTest::SetUp();
    use(Backing::File);
    tavrin_testing::reset_window_manager();
    tavrin_testing::clear_dialog_hooks();
    imgbank_testing::use_real_temp_drive_dialog();
    m_second = m_dir + "second";
    std::filesystem::create_directory(m_second);
    imgbank_testing::set_free_space([this](const char* dir) -> int64_t {
      auto found = m_free.find(dir);
      return found == m_free.end() ? -1 : found->second;
    });
    m_free[m_dir] = 0;
  }
  void TearDown() override {
    // The callbacks capture locals of their test by reference, so one that never ran must not stay
    // registered once the test is over.
    tavrin_testing::clear_dialog_hooks();
    tavrin_testing::reset_window_manager();
    ImgbankTest::TearDown();
  }
  std::map<std::string, int64_t> m_free;
  std::string m_second;
};

// Keys for a text of letters, digits, '/', '-' and '.'.
void type(const std::string& text) {
  for (char c : text) {
    // Virtual-key codes of digits and capital letters equal their ASCII codes, so these pass
    // unchanged; a small 'c' (0x63) becomes 0x43. The punctuation codes are those of a US
    // keyboard.
    int vk = c;
    const bool upper = c >= 'A' && c <= 'Z';
    if (c >= 'a' && c <= 'z') vk = c - 'a' + 'A';
    else if (c == '/') vk = 0xBF;
    else if (c == '-') vk = 0xBD;
    else if (c == '.') vk = 0xBE;
    // Shift is held only around this one key, or the letters after it would come out as capitals
    // too.
    if (upper) tavrin_testing::inject_key(VK_SHIFT, true);
    tavrin_testing::inject_key_press(vk);
    if (upper) tavrin_testing::inject_key(VK_SHIFT, false);
  }
}

TEST_F(TempDriveDialogTest, TypedDirectoryAndOkBecomeEntryTwo) {
  // The key carries the '/' that completion adds, while the text typed below has none.
  m_free[m_second + "/"] = 1 << 20;
  std::string shown_entry_one;
  tavrin_testing::on_next_dialog([&](HWND dialog) {
    char text[128];
    GetWindowText(dialog, text, sizeof text);
    EXPECT_STREQ(text, "Set Drives and Directories");
    // Read before any typing and copied out of the callback, so that it can be compared after the
    // allocation has returned.
    GetDlgItemText(dialog, 100, text, sizeof text);
    shown_entry_one = text;
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));  // the first edit has the focus
    type(m_second);
    tavrin_testing::inject_key_press(VK_RETURN);
  });
  const LONG h = GM_ALLOC(5000, 0, 0);
  ASSERT_GE(h, 0);
  EXPECT_EQ(shown_entry_one, m_dir);
  EXPECT_EQ(std::string(imgbank_testing::temp_dir(1)), m_second + "/");
  EXPECT_EQ(std::string(imgbank_testing::temp_dir(2)), "");
  GM_FREE(h);
}

TEST_F(TempDriveDialogTest, CancelEndsTheChoiceWithoutAReport) {
  tavrin_testing::on_next_dialog([&](HWND dialog) {
    type("abc");
    RECT cancel;
    GetWindowRect(GetDlgItem(dialog, IDCANCEL), &cancel);
    // GetWindowRect gives screen coordinates, and the click goes to the middle of the button:
    // edges at 100 and 160 give x = 130.
    tavrin_testing::inject_click((cancel.left + cancel.right) / 2, (cancel.top + cancel.bottom) / 2);
  });
  EXPECT_EQ(GM_ALLOC(5000, 0, 0), imgbank_error(kGmErrNoMemory));
  EXPECT_EQ(reports(), 0u);
  // The typed "abc" is dropped with the dialog and does not reach entry 2.
  EXPECT_EQ(std::string(imgbank_testing::temp_dir(1)), "");
}

TEST_F(TempDriveDialogTest, ARefusedDirectoryKeepsTheDialogOpenUntilTheUserGivesUp) {
  tavrin_testing::on_next_dialog([&](HWND) {
    type(m_dir + "missing");
    tavrin_testing::inject_key_press(VK_RETURN);  // refused: reported, and the dialog stays
    tavrin_testing::inject_key_press(VK_ESCAPE);
  });
  EXPECT_EQ(GM_ALLOC(5000, 0, 0), imgbank_error(kGmErrNoMemory));
  EXPECT_EQ(reports(), 1u);
  EXPECT_NE(last_report().find(m_dir + "missing"), std::string::npos);
}

}  // namespace
