// The headless user of the file dialog tests.
#include "file_dialog_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GBLDATA.h"
#include "open.h"
#include "pref.h"
#include "program_module.h"
#include "saveas.h"
#include "testing.h"
#include "testing_dialogs.h"
#include "testing_screen.h"

// Gives each test a fresh window manager, default dialog choices and a new scratch directory, and
// supplies the simulated user. The functions of dialog_user put keys and clicks into the input
// queue; nothing acts on them until settle() or the dialog's own loop takes the messages out.
// Whoever reads a control after typing must therefore settle first. clear_field and choose_entry
// do so on entry, while double_click_entry reads the list as it stands.
void FileDialogTest::SetUp() {
  tavrin_testing::reset_window_manager();
  tavrin_testing::clear_dialog_hooks();
  tavrin_testing::clear_message_boxes();
  ASSERT_NE(RegisterTavrinProgram(), 0);
  bOpenFileFormat = 0;
  bSaveAsFileFormat = 0;
  bCompress = 0;
  Pref_ftGamma = 1.4f;
  m_saved_directory = current_directory();
  const char* home = std::getenv("HOME");
  m_saved_home = home ? home : "";
  std::string pattern = (std::filesystem::temp_directory_path() / "filedlg-XXXXXX").string();
  // mkdtemp writes the final name over the X characters in the string's own buffer, so pattern
  // holds the real path afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  m_dir = pattern;
  ASSERT_EQ(chdir(m_dir.c_str()), 0);
}

void FileDialogTest::TearDown() {
  tavrin_testing::clear_dialog_hooks();
  tavrin_testing::reset_window_manager();
  tavrin_testing::clear_message_boxes();
  // Steps out of the scratch directory before it is deleted below.
  EXPECT_EQ(chdir(m_saved_directory.c_str()), 0);
  setenv("HOME", m_saved_home.c_str(), 1);
  std::filesystem::remove_all(m_dir);
}

void FileDialogTest::write_file(const std::string& name, const std::vector<unsigned char>& bytes) const {
  std::ofstream out(path(name), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void FileDialogTest::make_directory(const std::string& name) const { std::filesystem::create_directory(path(name)); }

std::string FileDialogTest::current_directory() { return std::filesystem::current_path().string(); }

namespace dialog_user {

namespace {

constexpr int kVkComma = 0xBC, kVkMinus = 0xBD, kVkPeriod = 0xBE, kVkSlash = 0xBF, kVkBackquote = 0xC0;

struct Key {
  int vk;
  bool shift;
};

// Letter key codes equal the capital's character code, so 'a' and 'A' press the same key and
// differ only in Shift. Punctuation follows the US layout; an unlisted character fails the test.
Key key_for(char c) {
  if (c >= 'a' && c <= 'z') return {c - 'a' + 'A', false};
  if (c >= 'A' && c <= 'Z') return {c, true};
  if (c >= '0' && c <= '9') return {c, false};
  switch (c) {
    case ' ': return {VK_SPACE, false};
    case '*': return {VK_MULTIPLY, false};
    case '?': return {kVkSlash, true};
    case '.': return {kVkPeriod, false};
    case '_': return {kVkMinus, true};
    case '-': return {kVkMinus, false};
    case '/': return {kVkSlash, false};
    case '~': return {kVkBackquote, true};
    case ',': return {kVkComma, false};
    default: ADD_FAILURE() << "no key for '" << c << "'"; return {VK_SPACE, false};
  }
}

POINT centre_of(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
}

}  // namespace

void type(const std::string& text) {
  for (char c : text) {
    const Key key = key_for(c);
    if (key.shift) tavrin_testing::inject_key(VK_SHIFT, true);
    tavrin_testing::inject_key_press(key.vk);
    if (key.shift) tavrin_testing::inject_key(VK_SHIFT, false);
  }
}

void press(int virtual_key) { tavrin_testing::inject_key_press(virtual_key); }

void click(HWND dialog, int id) {
  const POINT p = centre_of(GetDlgItem(dialog, id));
  tavrin_testing::inject_click(p.x, p.y);
}

void clear_field(HWND dialog, int id) {
  settle(dialog);
  SetFocus(GetDlgItem(dialog, id));
  press(VK_END);
  // The length is read once, while End is still queued: "pic.tif" queues seven Backspaces.
  for (size_t i = text_of(dialog, id).size(); i > 0; --i) press(VK_BACK);
}

void double_click_entry(HWND dialog, int list, const std::string& entry) {
  const std::vector<std::string> all = entries(dialog, list);
  int index = -1;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] == entry) index = static_cast<int>(i);
  }
  ASSERT_GE(index, 0) << "no entry " << entry;
  const HWND box = GetDlgItem(dialog, list);
  SendMessage(box, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
  // A list cannot scroll past its last page, so the entry may not reach the top. With 10 entries
  // and 4 visible, asking for 8 gives top index 6, and the entry is on row 2.
  const int row = index - static_cast<int>(SendMessage(box, LB_GETTOPINDEX, 0, 0));
  const HDC dc = GetDC(box);
  // Row height is measured in the list's own font; another font would put the click on the wrong
  // row.
  const HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(SendMessage(box, WM_GETFONT, 0, 0)));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  POINT p{4, static_cast<int16_t>(row * tm.tmHeight + tm.tmHeight / 2)};
  ClientToScreen(box, &p);
  // Two clicks at one point make the double-click.
  tavrin_testing::inject_click(p.x, p.y);
  tavrin_testing::inject_click(p.x, p.y);
}

void choose_entry(HWND dialog, int combo, int index) {
  settle(dialog);
  SetFocus(GetDlgItem(dialog, combo));
  press(VK_HOME);
  for (int i = 0; i < index; ++i) press(VK_DOWN);
}

void settle(HWND dialog) {
  MSG msg;
  // PeekMessage does not wait, so the loop ends when the queue is empty. IsWindow is tested each
  // time because a message may have closed the dialog.
  while (IsWindow(dialog) && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

std::string text_of(HWND dialog, int id) {
  char text[4096] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

std::vector<std::string> entries(HWND dialog, int list) {
  std::vector<std::string> all;
  const LRESULT count = SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // LB_GETTEXTLEN leaves out the terminating null, which LB_GETTEXT then writes over the
    // string's own terminator.
    std::string entry(static_cast<size_t>(SendDlgItemMessage(dialog, list, LB_GETTEXTLEN, i, 0)), '\0');
    SendDlgItemMessage(dialog, list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
    all.push_back(entry);
  }
  return all;
}

int selection(HWND dialog, int combo) {
  return static_cast<int>(SendDlgItemMessage(dialog, combo, CB_GETCURSEL, 0, 0));
}

}  // namespace dialog_user

std::vector<std::string> shown_messages() {
  std::vector<std::string> texts;
  for (const RecordedMessageBox& box : tavrin_testing::recorded_message_boxes()) texts.push_back(box.text);
  return texts;
}
