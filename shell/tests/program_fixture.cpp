// The in-process program of the shell tests.
#include "program_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "GBLDATA.h"
#include "fileopen.h"
#include "format.h"
#include "imgbank.h"
#include "program_module.h"
#include "qim30.h"
#include "qimchild.h"
#include "testing.h"
#include "testing_screen.h"

// The order matters: the window manager is reset before the classes are registered, and TavrinPath
// is set before the application starts. A failed ASSERT leaves SetUp at once; gtest then skips the
// test body but still calls TearDown.
void ProgramTest::SetUp() {
  tavrin_testing::reset_window_manager();
  tavrin_testing::clear_message_boxes();
  RegisterTavrinProgram();
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/tavrin-shell-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  m_dir = std::string(pattern) + "/";
  std::strcpy(TavrinPath, m_dir.c_str());
  NumOpenedFile = 0;
  std::memset(stOpened, 0, sizeof stOpened);
  hwndActive = hwndTmp = 0;
  ASSERT_TRUE(LoadDisplayDLL());
  ASSERT_TRUE(InitializeApplication());
  ASSERT_NE(InitializeInstance(nullptr, SW_SHOWNORMAL), 0);
  idle();
}

// The frame goes before the classes, since UnregisterClass fails while a window of the class
// exists. IsWindow covers a test that closed the frame itself.
void ProgramTest::TearDown() {
  if (IsWindow(hwndFrame)) DestroyWindow(hwndFrame);
  tavrin_testing::reset_window_manager();
  for (const char* cls : {"qimframe", "qimchild", "qimPaint", "qimStatusBar"}) UnregisterClass(cls, hInst);
  FreeLibrary(hdsplib);
  hdsplib = 0;
  hwndFrame = hwndMDIClient = hwndStatusBar = hwndActive = 0;
  TavrinPath[0] = '\0';
  std::error_code ignored;
  std::filesystem::remove_all(m_dir, ignored);
  tavrin_testing::clear_message_boxes();
}

void ProgramTest::idle() { tavrin_testing::run_until_idle(); }

HWND ProgramTest::open_picture(const std::string& path) {
  const HWND doc = add_file(path.c_str(), 4, 0);
  idle();
  return doc;
}

// Byte x of row y holds (x + 3 * y) & 0xFF, so row 2 starts 6, 7, 8; at depth 24 x counts bytes,
// not pixels. Bilevel pixels are 1 where x + y divides by 3: row 0 runs 1, 0, 0, 1 and row 1 runs
// 0, 0, 1.
LONG ProgramTest::make_image(int width, int height, int depth) {
  IMGINFO info{};
  info.ImgHd.wiWidth = static_cast<WORD>(width);
  info.ImgHd.wiHeight = static_cast<WORD>(height);
  info.ImgHd.wiFilebpp = static_cast<WORD>(depth == 80 ? 8 : depth);
  info.ImgHd.wiImgAttr = depth == 80 ? kImgGray : 0;
  if (depth == 1) {
    info.ImgHd.wiClrUsed = 2;
    info.ColTab[1] = RGBQUAD{255, 255, 255, 0};
  } else if (depth != 24) {
    info.ImgHd.wiClrUsed = 256;
    for (int i = 0; i < 256; ++i) {
      const BYTE gray = static_cast<BYTE>(i);
      // RGBQUAD lists blue, green, red: entry 10 of the palette picture is blue 10, green 245, red
      // 5.
      info.ColTab[i] = depth == 80 ? RGBQUAD{gray, gray, gray, 0}
                                   : RGBQUAD{gray, static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
    }
  }
  const LONG image = ALLOC_IMG(&info);
  // ASSERT needs a function returning void, so a failed allocation is only noted here and the code
  // runs on.
  EXPECT_GE(image, 0);
  // Bilevel rows go in as one byte per pixel.
  const int bytes = depth == 24 ? 3 : 1;
  std::vector<BYTE> row(static_cast<size_t>(width) * bytes + 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width * bytes; ++x)
      row[x] = static_cast<BYTE>(depth == 1 ? (x + y) % 3 == 0 : (x + 3 * y) & 0xFF);
    const RECT r{0, static_cast<int16_t>(y), static_cast<int16_t>(width), static_cast<int16_t>(y + 1)};
    WRITE_RECT(static_cast<DWORD>(image), &r, row.data(), depth == 1 ? 8 : 0, nullptr);
  }
  return image;
}

std::string ProgramTest::make_picture(const char* name, int width, int height, int depth) {
  const LONG image = make_image(width, height, depth);
  const std::string path = m_dir + name;
  EXPECT_EQ(WRITE_IMAGEFILE(0, image, kTypeTiffNone, path.c_str()), 1);
  FREE_IMG(static_cast<DWORD>(image));
  return path;
}

HWND ProgramTest::view_of(HWND document) { return GetDlgItem(document, kViewId); }

std::string ProgramTest::title_of(HWND hwnd) {
  char title[512] = {};
  GetWindowText(hwnd, title, sizeof title);
  return title;
}
