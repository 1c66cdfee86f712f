// Compressing in the program as a user does: F5, F6 and F7 on the active document, the option dialog, the
// result dialog and View; the progressive step dialog and its temporary document; Esc during each process.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GBLDATA.h"
#include "JPEG.h"
#include "codebuf.h"
#include "dialog_ids.h"
#include "file_dialog_fixture.h"
#include "imgbank.h"
#include "job_status.h"
#include "menu.h"
#include "options.h"
#include "program_fixture.h"
#include "qimchild.h"
#include "quant.h"
#include "result_dialogs.h"
#include "testing.h"
#include "testing_dialogs.h"
#include "testing_screen.h"

namespace {

namespace fs = std::filesystem;
using namespace dialog_user;

// The path comes from the link /proc/self/exe and not from the current directory, because SetUp
// changes that directory. The trailing slash lets callers append a plain file name.
std::string bin_dir() { return fs::read_symlink("/proc/self/exe").parent_path().string() + "/"; }

// Each test runs with m_dir as the current directory, so a bare name typed into the option dialog
// becomes a file there, and the option globals start from fixed values whatever the previous test
// left in them.
class CompressionTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The level tables the program ships; the command-line tool reads the same file beside itself.
    fs::copy_file(bin_dir() + "TAVRIN.INI", m_dir + "TAVRIN.INI", fs::copy_options::overwrite_existing);
    // The old directory has to be read before chdir replaces it; TearDown returns to it before
    // ProgramTest::TearDown runs.
    m_saved_directory = fs::current_path().string();
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    tavrin_testing::clear_dialog_hooks();
    // These globals outlive a test. The progressive test changes nothing but the name in the
    // dialog and then compares with a tool run at level 50 and sampling 2x2, so it depends on the
    // 50 here and on entry 1 of both sampling lists, which means a factor of 2.
    DefCompLevelIn = 50;
    yuvhIn = yuvvIn = 1;
    codeIn = usercontrol = 0;
    // The user-table case expects the decoded tables to hold exactly Def_Lun and Def_Chr, so the
    // working copies must equal the defaults when a test starts.
    std::memcpy(Lun, Def_Lun, sizeof Lun);
    std::memcpy(Chr, Def_Chr, sizeof Chr);
    std::memcpy(Sptrm, Def_Sptrm, sizeof Sptrm);
  }
  void TearDown() override {
    tavrin_testing::clear_dialog_hooks();
    // A failed ASSERT can end a test before it undoes its own observer and small memory budget, so
    // both are reset here as well.
    set_status_observer(nullptr);
    tavrin_testing::set_global_budget(1u << 30);
    ASSERT_EQ(chdir(m_saved_directory.c_str()), 0);
    ProgramTest::TearDown();
  }

  static void command(WORD id) {
    // SendMessage comes back only when the command has ended, its dialogs included, so the dialog
    // hooks must be queued before this call. The idle run then handles the messages the command
    // left behind.
    SendMessage(hwndFrame, WM_COMMAND, id, 0);
    tavrin_testing::run_until_idle();
  }

  // Names the file in the option dialog (its proposal is selected, so typing replaces it) and ends it with OK.
  static void answer_options(const std::string& name, std::function<void(HWND)> more = nullptr) {
    // The hook runs after this function has returned, so it holds copies of name and more. The
    // name is typed first, while its field still has the selection; more may move on to other
    // fields.
    tavrin_testing::on_next_dialog([name, more](HWND dialog) {
      type(name);
      if (more) more(dialog);
      click(dialog, IDOK);
    });
  }

  // Answers the result dialog with `button` after noting what it shows.
  void answer_result(int button) {
    tavrin_testing::on_next_dialog([this, button](HWND dialog) {
      // The texts are read before the click, because the click ends the dialog. Index 0 is the
      // original size, 1 the compressed size, 2 the ratio and 3 the seconds.
      m_result = {text_of(dialog, kIdOriginalSize), text_of(dialog, kIdCompressedSize), text_of(dialog, kIdRatio),
                  text_of(dialog, kIdSeconds)};
      m_view_enabled = IsWindowEnabled(GetDlgItem(dialog, kIdView));
      click(dialog, button);
    });
  }

  std::vector<std::string> files_here() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir)) names.push_back(entry.path().filename().string());
    // A directory iterator promises no order; sorting lets a test compare the whole list with
    // another one.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<std::string> m_result;  // 442, 443, 445, 444
  bool m_view_enabled = false;
  std::string m_saved_directory;
};

// Rows are packed without padding, so two pictures compare as plain vectors. A 64 x 48 picture of
// 24 bits gives 64 * 48 * 3 = 9216 bytes with row y at y * 192; other depths count one byte per
// pixel.
std::vector<BYTE> pixels_of(LONG image) {
  IMGHEADER header{};
  GET_IMGHEADER(static_cast<DWORD>(image), &header);
  const int bytes = header.wiFilebpp == 24 ? 3 : 1;
  std::vector<BYTE> all(static_cast<size_t>(header.wiWidth) * header.wiHeight * bytes);
  for (int y = 0; y < header.wiHeight; ++y) {
    // The bottom edge is exclusive, so y to y + 1 reads a single row.
    const RECT r{0, static_cast<int16_t>(y), static_cast<int16_t>(header.wiWidth), static_cast<int16_t>(y + 1)};
    READ_RECT(static_cast<DWORD>(image), &r, all.data() + static_cast<size_t>(y) * header.wiWidth * bytes, 0);
  }
  return all;
}

// Decodes a JIF file as View does, leaving its description in JIfo; the pixels, or nothing after a failure.
std::vector<BYTE> decoded(const std::string& path) {
  // A negative handle means failure. The pixels are copied out and the image is released, so the
  // caller has nothing to free; JIfo keeps describing this file until the next decode.
  const LONG image = JPEGDecode(path.c_str());
  if (image < 0) return {};
  std::vector<BYTE> all = pixels_of(image);
  FREE_IMG(static_cast<DWORD>(image));
  return all;
}

std::vector<BYTE> level_tables(const std::string& ini, int level) {
  std::vector<BYTE> record(128);
  FILE* f = std::fopen(ini.c_str(), "rb");
  // Levels count from 1 and take 128 bytes each: level 25 starts at 24 * 128 = 3072. The first 64
  // bytes are compared with QT[0], the rest with QT[1].
  std::fseek(f, (level - 1) * 128, SEEK_SET);
  EXPECT_EQ(std::fread(record.data(), 1, record.size(), f), record.size());
  std::fclose(f);
  return record;
}

// The fields up to user_tables are what the user chooses, the others what the decoder must report.
// List entries are not factors: entry 0 gives 1, entry 1 gives 2 and entry 3 gives 4.
struct OptionCase {
  WORD key;          // the command F5 or F7 sends
  const char* name;  // typed into the option dialog
  const char* level;
  int hor, ver;      // entries of the sampling lists
  bool arithmetic;
  bool user_tables;
  int8_t process;
  uint8_t sub_hor, sub_ver;
  int8_t coder;
};

TEST_F(CompressionTest, OptionChoicesMakeTheFileTheResultDialogDescribes) {
  const OptionCase cases[] = {
      {IDM_LOSSY, "two", "25", 1, 1, false, false, kSequential, 2, 2, kHuffmanCoding},
      {IDM_LOSSY, "flat", "90", 0, 0, true, false, kSequential, 1, 1, kArithmeticCoding},
      {IDM_LOSSY, "user", "50", 3, 0, false, true, kSequential, 4, 1, kHuffmanCoding},
  };
  const HWND doc = open_picture(make_picture("photo.tif", 96, 64, 24));
  ASSERT_TRUE(doc);
  IMGHEADER original{};
  GET_IMGHEADER(document_image(doc), &original);
  for (const OptionCase& c : cases) {
    // Capturing c by reference holds because the dialog opens and ends inside command() in the
    // same pass of the loop.
    answer_options(c.name, [&c](HWND dialog) {
      clear_field(dialog, kIdLevel);
      type(c.level);
      choose_entry(dialog, kIdSamplingHor, c.hor);
      choose_entry(dialog, kIdSamplingVer, c.ver);
      click(dialog, c.arithmetic ? kIdArithmetic : kIdHuffman);
      // A click toggles the box, so it is clicked only when its present state differs from the
      // wanted one; the state may come from an earlier pass.
      if (c.user_tables != (IsDlgButtonChecked(dialog, kIdUserTables) != 0)) click(dialog, kIdUserTables);
    });
    answer_result(IDOK);
    command(c.key);
    const std::string path = m_dir + c.name + ".jif";
    ASSERT_TRUE(fs::exists(path)) << c.name;
    const auto size = fs::file_size(path);
    EXPECT_EQ(m_result[0], std::to_string(original.dwiImgSize)) << c.name;
    EXPECT_EQ(m_result[1], std::to_string(size)) << c.name;
    EXPECT_EQ(m_result[2], compression_ratio_text(original.dwiImgSize, static_cast<DWORD>(size))) << c.name;
    EXPECT_TRUE(m_view_enabled) << c.name;

    // Decoding fills JIfo, so the checks of its fields below have to come after this call.
    const std::vector<BYTE> picture = decoded(path);
    ASSERT_FALSE(picture.empty()) << c.name;
    EXPECT_EQ(JIfo.CmprMthd, c.process) << c.name;
    EXPECT_EQ(JIfo.CodMthd, c.coder) << c.name;
    EXPECT_EQ(JIfo.SubHorY, c.sub_hor) << c.name;
    EXPECT_EQ(JIfo.SubVerY, c.sub_ver) << c.name;
    std::vector<BYTE> expected(128);
    if (c.user_tables) {
      // Entry k of the default tables is expected at place zig_zag[k] of the decoded table. The
      // records of TAVRIN.INI are compared in the order they are stored.
      for (int k = 0; k < 64; ++k) expected[zig_zag[k]] = Def_Lun[k], expected[64 + zig_zag[k]] = Def_Chr[k];
    } else {
      expected = level_tables(m_dir + "TAVRIN.INI", std::atoi(c.level));
    }
    EXPECT_EQ(std::vector<BYTE>(JIfo.QT[0], JIfo.QT[0] + 64), std::vector<BYTE>(expected.begin(), expected.begin() + 64))
        << c.name;
    EXPECT_EQ(std::vector<BYTE>(JIfo.QT[1], JIfo.QT[1] + 64), std::vector<BYTE>(expected.begin() + 64, expected.end()))
        << c.name;
  }
}

TEST_F(CompressionTest, LosslessArithmeticOfAGrayPictureIsExactAndCannotBeViewed) {
  const HWND doc = open_picture(make_picture("gray.tif", 72, 40, 80));
  answer_options("exact", [](HWND dialog) { choose_entry(dialog, kIdCoder, 1); });
  // answer_result presses a single button, but this dialog must survive a click on View and then
  // end with OK, so it gets its own hook.
  tavrin_testing::on_next_dialog([this](HWND dialog) {
    m_view_enabled = IsWindowEnabled(GetDlgItem(dialog, kIdView));
    click(dialog, kIdView);  // disabled: only OK ends the dialog
    click(dialog, IDOK);
  });
  command(IDM_LOSSLESS);
  EXPECT_FALSE(m_view_enabled);
  const std::vector<BYTE> picture = decoded(m_dir + "exact.jif");
  EXPECT_EQ(JIfo.CmprMthd, kLossless);
  EXPECT_EQ(JIfo.CodMthd, kArithmeticCoding);
  EXPECT_EQ(picture, pixels_of(static_cast<LONG>(document_image(doc))));
  EXPECT_EQ(GetWindow(hwndMDIClient, GW_CHILD), doc) << "no document opened";
}

TEST_F(CompressionTest, ViewOpensTheNewFileBesideTheOriginal) {
  const HWND doc = open_picture(make_picture("photo.tif", 64, 48, 24));
  answer_options("seen");
  answer_result(kIdView);
  command(IDM_LOSSY);
  // GW_CHILD gives the topmost document window, which is the new one if View opened it and the
  // original if it did not.
  const HWND shown = GetWindow(hwndMDIClient, GW_CHILD);
  ASSERT_NE(shown, doc);
  EXPECT_EQ(title_of(shown), m_dir + "seen.jif [1:1]");
  EXPECT_EQ(hwndActive, shown);
  EXPECT_TRUE(IsWindow(doc));
}

TEST_F(CompressionTest, WithoutACompressiblePictureTheKeysDoNothing) {
  command(IDM_PROGRESSIVE);  // no document: no dialog would answer, so none may open
  open_picture(make_picture("palette.tif", 32, 32, 8));
  command(IDM_PROGRESSIVE);
  command(IDM_LOSSY);
  // No new file may have appeared. The sorted order puts capitals before small letters, hence
  // TAVRIN.INI first.
  EXPECT_EQ(files_here(), (std::vector<std::string>{"TAVRIN.INI", "palette.tif"}));
  EXPECT_TRUE(tavrin_testing::recorded_message_boxes().empty());
}

// What the timer saw while the temporary document was up.
struct ViewSeen {
  std::string title;
  // The flags start at the value that fails the test, so a timer that never finds the view cannot
  // pass unnoticed.
  bool other_refused = false;
  bool compression_grayed = false;
  bool open_grayed = false;
  HWND other = 0;
  HWND source = 0;
};
ViewSeen g_seen;

void CALLBACK look_and_close(HWND, UINT, UINT, DWORD) {
  // The timer keeps firing every few milliseconds while the command runs. It acts only while
  // hwndTmp is set, and its own close at the end makes later calls return here.
  if (!hwndTmp) return;  // the dialogs before the view
  char title[256] = {};
  GetWindowText(hwndTmp, title, sizeof title);
  g_seen.title = title;
  // A popup has no command id of its own, so its position is found through a command it contains
  // and its state is then read by position.
  const int compression = popup_position_of(hMainMenu, IDM_LOSSY);
  g_seen.compression_grayed = GetMenuState(hMainMenu, compression, MF_BYPOSITION) & MF_GRAYED;
  g_seen.open_grayed = GetMenuState(hMainMenu, IDM_OPEN, MF_BYCOMMAND) & MF_GRAYED;
  SendMessage(g_seen.other, WM_CLOSE, 0, 0);
  g_seen.other_refused = IsWindow(g_seen.other);
  // With the source minimised no document is active once the view closes; the menus must come back all the same.
  ShowWindow(g_seen.source, SW_MINIMIZE);
  SendMessage(hwndTmp, WM_CLOSE, 0, 0);
}

TEST_F(CompressionTest, ProgressiveStepsViewAndFinishAfterBandThree) {
  const std::string source = make_picture("photo.tif", 80, 64, 24);
  g_seen = {};
  // The source is opened last so that it is the active document, the one the command compresses;
  // the other only serves to have its closing refused.
  g_seen.other = open_picture(make_picture("other.tif", 16, 16, 24));
  g_seen.source = open_picture(source);
  answer_options("steps");
  std::vector<std::string> step_texts;
  // The answers are used in order. OK at 0 leads on to 3, View comes back to the same 3, two more
  // OKs reach 7 and 11, and Cancel at 11 finishes the file, which gives the five texts checked
  // below.
  for (int answer : {IDOK, kIdView, IDOK, IDOK, IDCANCEL}) {
    tavrin_testing::on_next_dialog([answer, &step_texts](HWND dialog) {
      step_texts.push_back(text_of(dialog, 909));
      click(dialog, answer);
    });
  }
  answer_result(IDOK);
  // The timer has to run before the command starts, since command() does not return until the view
  // has been closed and the result dialog answered.
  SetTimer(hwndFrame, 99, 5, look_and_close);
  command(IDM_PROGRESSIVE);
  KillTimer(hwndFrame, 99);

  EXPECT_EQ(step_texts, (std::vector<std::string>{"0", "3", "3", "7", "11"}));
  EXPECT_EQ(g_seen.title, m_dir + "steps.jif [1:1]");
  EXPECT_TRUE(g_seen.other_refused);
  EXPECT_TRUE(g_seen.compression_grayed);
  EXPECT_TRUE(g_seen.open_grayed);
  ASSERT_FALSE(tavrin_testing::recorded_message_boxes().empty());
  EXPECT_NE(tavrin_testing::recorded_message_boxes()[0].text.find("you must close '" + m_dir + "steps.jif'"),
            std::string::npos);
  EXPECT_EQ(hwndTmp, 0);
  for (UINT id : {UINT{IDM_OPEN}, UINT{IDM_EXIT}, UINT{IDM_OPENED_FIRST}})
    EXPECT_FALSE(GetMenuState(hMainMenu, id, MF_BYCOMMAND) & MF_GRAYED) << id;

  // The tool compresses the same picture with the settings SetUp gave the dialog. The decoded
  // pixels are compared, not the bytes of the files.
  const std::string tool = bin_dir() + "tavrin-jif compress " + source + " " + m_dir +
                           "tool.jif --process progressive --last-band 3 --level 50 --sampling 2x2 >/dev/null";
  ASSERT_EQ(std::system(tool.c_str()), 0);
  const std::vector<BYTE> ours = decoded(m_dir + "steps.jif");
  ASSERT_FALSE(ours.empty());
  EXPECT_EQ(ours, decoded(m_dir + "tool.jif"));
  EXPECT_EQ(std::stoul(m_result[1]), fs::file_size(m_dir + "steps.jif"));
}

TEST_F(CompressionTest, QuitDuringTheViewFinishesTheFile) {
  open_picture(make_picture("photo.tif", 64, 48, 24));
  answer_options("quit");
  tavrin_testing::on_next_dialog([](HWND dialog) { click(dialog, kIdView); });
  // Headless, a loop with nothing left to wait for ends as the program ends: the view's loop sees the quit.
  SendMessage(hwndFrame, WM_COMMAND, IDM_PROGRESSIVE, 0);
  // The command was sent without command(), so no further message loop runs between its end and
  // the check for the quit message below.
  EXPECT_EQ(hwndTmp, 0);
  EXPECT_TRUE(decoded(m_dir + "quit.jif").size() > 0) << "the bands so far make a whole file";
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the main loop still gets the quit";
}

int g_escape_at = 0;  // the status text whose appearance presses Esc
bool g_swapped = false;
std::string g_program_dir;

void press_escape_while_coding(UINT message, WPARAM, LPARAM lParam) {
  if (message != kStatusText || lParam != g_escape_at) return;
  // The swap files are looked for before Esc is pressed, because stopping the job has to remove
  // them.
  for (const auto& entry : fs::directory_iterator(g_program_dir))
    if (entry.path().filename().string().rfind("swap.", 0) == 0) g_swapped = true;
  tavrin_testing::inject_key_press(VK_ESCAPE);
  // Zero disarms the observer, so each arming presses Esc once.
  g_escape_at = 0;
}

TEST_F(CompressionTest, EscWhileCodingLeavesNoFileAndNoSwapFile) {
  open_picture(make_picture("photo.tif", 320, 240, 24));
  const std::vector<std::string> before = files_here();
  g_program_dir = m_dir;
  for (WORD key : {IDM_LOSSY, IDM_PROGRESSIVE, IDM_LOSSLESS}) {
    g_swapped = false;
    // The budget is counted from what is in use now, leaving 1 MB for the job however much the
    // open document takes. That is little enough to push working images to disk.
    tavrin_testing::set_global_budget(tavrin_testing::global_bytes_in_use() + (1u << 20));
    // The command's own help text is the same string: the hook arms the key only once the dialog has ended.
    answer_options("stopped", [key](HWND) { g_escape_at = key; });
    set_status_observer(press_escape_while_coding);
    command(key);
    set_status_observer(nullptr);
    tavrin_testing::set_global_budget(1u << 30);
    EXPECT_TRUE(g_swapped) << key << ": the working images were on disk when Esc came";
    // The list from before the command must come back exactly, so neither stopped.jif nor a swap
    // file may remain.
    EXPECT_EQ(files_here(), before) << key;
    EXPECT_TRUE(tavrin_testing::recorded_message_boxes().empty()) << key;
  }
}

TEST_F(CompressionTest, ImageInfoShowsTheActiveDocument) {
  open_picture(make_picture("gray.tif", 40, 30, 80));
  std::string type_text, width;
  // The dialog is gone when command() returns, so its texts are copied inside the hook and checked
  // afterwards.
  tavrin_testing::on_next_dialog([&](HWND dialog) {
    type_text = text_of(dialog, 70);
    width = text_of(dialog, 66);
    click(dialog, IDOK);
  });
  command(IDM_IMAGEINFO);
  EXPECT_EQ(type_text, "Grayscale 256-level");
  EXPECT_EQ(width, "40");
}

}  // namespace
