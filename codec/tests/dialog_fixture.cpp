// Dialog test set-up and the user's input, injected into the headless layer.
#include "dialog_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "GBLDATA.h"
#include "JPEG.h"
#include "browse.h"
#include "dialog_ids.h"
#include "document_class.h"
#include "imgbank.h"
#include "options.h"
#include "program_module.h"
#include "testing.h"
#include "testing_dialogs.h"
#include "testing_screen.h"

namespace {

// The messages the dialogs can show, matched by the text before any placeholder.
constexpr int kKnownMessages[] = {kMsgBadQuantValue, kMsgBadBandTable, kMsgCantOpen};

}  // namespace

void DialogTest::SetUp() {
  tavrin_testing::reset_window_manager();
  tavrin_testing::clear_dialog_hooks();
  tavrin_testing::clear_message_boxes();
  ASSERT_TRUE(RegisterTavrinProgram());
  char pattern[] = "/tmp/tavrin_dialogs_XXXXXX";
  // mkdtemp replaces the six X's in place, so pattern must be a writable array and from here on
  // holds the name of the new directory.
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  m_program = std::string(pattern) + "/program/";
  m_work = std::string(pattern) + "/documents/";
  for (const std::string& dir : {m_program + "qttable", m_program + "bndtable", m_work}) {
    std::filesystem::create_directories(dir);
  }
  std::strcpy(TavrinPath, m_program.c_str());
  // Read before the chdir below, because TearDown returns to this directory.
  m_start_directory = Get_Current_Path();
  ASSERT_EQ(::chdir(m_work.c_str()), 0);
  CurrentPath[0] = '\0';
  ASSERT_NE(test_document_class(), nullptr);
  // The codec's options are globals that outlive a test, so each one starts from the same values
  // and from the default tables.
  DefCompLevelIn = 50;
  yuvhIn = yuvvIn = 1;
  codeIn = 0;
  usercontrol = 0;
  std::memcpy(Lun, Def_Lun, sizeof Lun);
  std::memcpy(Chr, Def_Chr, sizeof Chr);
  std::memcpy(Sptrm, Def_Sptrm, sizeof Sptrm);
  SaveName[0] = '\0';
}

void DialogTest::TearDown() {
  tavrin_testing::clear_dialog_hooks();
  tavrin_testing::reset_window_manager();
  if (m_image) FREE_IMG(static_cast<DWORD>(m_image));
  hwndActive = 0;
  TavrinPath[0] = '\0';
  // Step out of the work directory before the tree holding it is deleted. m_program ends in a
  // slash, so the first parent_path only drops that: "/tmp/x/program/" gives "/tmp/x/program",
  // then "/tmp/x".
  ASSERT_EQ(::chdir(m_start_directory.c_str()), 0);
  std::filesystem::remove_all(std::filesystem::path(m_program).parent_path().parent_path());
}

// A second call in one test frees the former image and reuses the same window with the new title
// and image, so an earlier image handle is no longer valid.
HWND DialogTest::open_document(const char* title, int bits, bool grey, int width, int height) {
  tag_ImgInfo info{};
  info.ImgHd.wiFilebpp = static_cast<WORD>(bits);
  info.ImgHd.wiWidth = static_cast<WORD>(width);
  info.ImgHd.wiHeight = static_cast<WORD>(height);
  info.ImgHd.wiXdpi = info.ImgHd.wiYdpi = 300;
  if (grey) info.ImgHd.wiImgAttr = kImgGray;
  if (bits <= 8) info.ImgHd.wiClrUsed = static_cast<WORD>(1 << bits);
  if (m_image) FREE_IMG(static_cast<DWORD>(m_image));
  m_image = ALLOC_IMG(&info);
  EXPECT_GT(m_image, 0);
  if (!m_document)
    m_document = CreateWindow(test_document_class(), title, WS_OVERLAPPED, 0, 0, 200, 150, 0, 0, 0, nullptr);
  SetWindowText(m_document, title);
  // The image handle goes at byte offset 2 of the window's extra bytes, which test_document_class
  // reserves.
  SetWindowLong(m_document, 2, m_image);
  hwndActive = m_document;
  return m_document;
}

void DialogTest::on_dialog(std::function<void(HWND)> hook) { tavrin_testing::on_next_dialog(std::move(hook)); }

void DialogTest::press(int virtual_key) { tavrin_testing::inject_key_press(virtual_key); }

// Turns characters into virtual keys of a US layout. Digits and capitals share their character
// codes, but punctuation does not: '.' is 0x2E, which as a key is VK_DELETE, so it needs 0xBE.
// Characters without a case here are sent as their raw code.
void DialogTest::type(const std::string& text) {
  for (char c : text) {
    int vk = c;
    bool shift = c >= 'A' && c <= 'Z';
    if (c >= 'a' && c <= 'z') vk = c - 'a' + 'A';
    else if (c == '/') vk = 0xBF;
    else if (c == '?') vk = 0xBF, shift = true;
    else if (c == '-') vk = 0xBD;
    else if (c == '_') vk = 0xBD, shift = true;
    else if (c == '.') vk = 0xBE;
    else if (c == '*') vk = '8', shift = true;
    else if (c == '~') vk = 0xC0, shift = true;
    if (shift) tavrin_testing::inject_key(VK_SHIFT, true);
    tavrin_testing::inject_key_press(vk);
    if (shift) tavrin_testing::inject_key(VK_SHIFT, false);
  }
}

void DialogTest::click(HWND dialog, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(dialog, id), &r);
  tavrin_testing::inject_click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Home, then End with Shift held, selects the whole line whatever the click did to the caret, and
// Delete removes it.
void DialogTest::clear_field(HWND dialog, int id) {
  click(dialog, id);
  press(VK_HOME);
  tavrin_testing::inject_key(VK_SHIFT, true);
  press(VK_END);
  tavrin_testing::inject_key(VK_SHIFT, false);
  press(VK_DELETE);
}

// Home first moves to the top of the list, so downs is a zero-based index whatever was selected
// before: 2 takes the third item.
void DialogTest::choose(HWND dialog, int combo, int downs) {
  click(dialog, combo);
  press(VK_HOME);
  for (int i = 0; i < downs; ++i) press(VK_DOWN);
  press(VK_RETURN);
}

std::string DialogTest::text_of(HWND dialog, int id) {
  char text[256];
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

std::vector<int> DialogTest::messages() {
  std::vector<int> ids;
  for (const RecordedMessageBox& box : tavrin_testing::recorded_message_boxes()) {
    for (int id : kKnownMessages) {
      char format[128];
      LoadString(hInst, static_cast<UINT>(id), format, sizeof format);
      // Skips the string's first three characters and keeps what precedes the first '%'; without
      // one, find gives npos and the whole rest is kept. The box must begin with that text, and
      // boxes matching no known message are left out.
      const std::string fixed = std::string(format + 3).substr(0, std::string(format + 3).find('%'));
      if (box.text.rfind(fixed, 0) == 0) ids.push_back(id);
    }
  }
  return ids;
}

void DialogTest::write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty vector, just like an empty file.
std::vector<uint8_t> DialogTest::read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
