// The File commands driven through the frame's command handler and the real dialogs: opening by browsing and from
// the recently-opened list (also after a restart), a file already shown, Save and Save As into every format a
// picture allows, replacing a file, a save that fails half-way, and the monitor gamma.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "GBLDATA.h"
#include "file_dialog_fixture.h"
#include "file_dialog_templates.h"
#include "fileopen.h"
#include "format.h"
#include "imgbank.h"
#include "menu.h"
#include "open.h"
#include "pref.h"
#include "program_fixture.h"
#include "qim30.h"
#include "qimchild.h"
#include "saveas.h"
#include "status.h"
#include "testing.h"
#include "testing_dialogs.h"
#include "testing_screen.h"
#include "winmenu.h"

namespace {

using namespace dialog_user;
using tavrin_testing::on_next_dialog;
using tavrin_testing::recorded_message_boxes;
using tavrin_testing::script_message_boxes;

// Tests send menu commands to the frame window and check what comes of them: the open documents,
// the recent list with its menu items, and the bytes on disk. FileCommandTest holds the shared
// steps. A test first registers the user's steps with on_next_dialog, then calls command(), which
// returns once the handler and its dialog are done, so the checks can follow directly. Message box
// answers are scripted ahead in the same way. Saved pictures are read back and compared through
// colours_of, and FullDisk makes writes fail within a scope.
constexpr int kFixedFileItems = 11;  // Open ... Exit, before the recently-opened list

// A file that cannot be opened gives an empty vector, so a comparison with known, non-empty bytes
// also fails when the file has gone.
std::vector<unsigned char> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces an existing file whole. The temporary stream closes at the end of the statement, so the
// bytes can be read back on return.
void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// Every pixel of an image as 0xRRGGBB, through its colour table for indexed and gray pictures.
std::vector<DWORD> colours_of(LONG image) {
  IMGINFO info{};
  GET_IMGINFO(static_cast<DWORD>(image), &info);
  const IMGHEADER& h = info.ImgHd;
  // Pictures of 1 bit count one byte a pixel here because READ_RECT is asked below to deliver them
  // at 8 bits.
  const int row_bytes = h.wiFilebpp == 24 ? h.wiWidth * 3 : h.wiWidth;
  // Rounded up to a multiple of four: 37 pixels take 111 bytes at 24 bits and get 112; at 8 bits
  // they take 37 and get 40.
  std::vector<BYTE> row((static_cast<size_t>(row_bytes) + 3) & ~size_t{3});
  std::vector<DWORD> colours;
  for (int y = 0; y < h.wiHeight; ++y) {
    const RECT r{0, static_cast<int16_t>(y), static_cast<int16_t>(h.wiWidth), static_cast<int16_t>(y + 1)};
    READ_RECT(static_cast<DWORD>(image), &r, row.data(), h.wiFilebpp == 1 ? 8 : 0);
    for (int x = 0; x < h.wiWidth; ++x) {
      if (h.wiFilebpp == 24) {
        colours.push_back(DWORD{row[3 * x]} << 16 | DWORD{row[3 * x + 1]} << 8 | row[3 * x + 2]);
      } else {
        // Comparing looked-up colours rather than indexes keeps two pictures equal when a format
        // stores the colour table in another order.
        const RGBQUAD q = info.ColTab[row[x]];
        colours.push_back(DWORD{q.rgbRed} << 16 | DWORD{q.rgbGreen} << 8 | q.rgbBlue);
      }
    }
  }
  return colours;
}

class FileCommandTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    tavrin_testing::clear_dialog_hooks();
    // The dialogs' last choices and the gamma are globals, so without this a test would start with
    // what the one before it chose. The gamma test also counts on 1.4 being in force.
    bOpenFileFormat = bSaveAsFileFormat = bCompress = 0;
    Pref_ftGamma = 1.4f;
    m_saved_directory = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
  }
  void TearDown() override {
    tavrin_testing::clear_dialog_hooks();
    // Leaves the scratch directory before the base class tears down, so that the process is not
    // left standing in it.
    EXPECT_EQ(chdir(m_saved_directory.c_str()), 0);
    ProgramTest::TearDown();
  }

  // SendMessage returns only after the handler has finished, including a dialog it runs, so hooks
  // and scripted answers must be in place before this call.
  void command(WORD id) {
    SendMessage(hwndFrame, WM_COMMAND, id, 0);
    idle();
  }
  // File ▸ Open, with the user's steps in the dialog.
  void open_command(std::function<void(HWND)> user) {
    on_next_dialog(std::move(user));
    command(IDM_OPEN);
  }
  // File ▸ Open of a file of the current directory by typing its name.
  void open_by_name(const std::string& name) {
    // The steps hold the name by reference, so the dialog must have run before this function
    // returns; command() sees to that.
    open_command([&](HWND dialog) {
      clear_field(dialog, kIdFileName);
      type(name);
      press(VK_RETURN);
    });
  }
  // File ▸ Save As for the active document into format `format`, compression `compression`, named `name`.
  void save_as(int format, int compression, const std::string& name) {
    on_next_dialog([&](HWND dialog) {
      // The format comes first because the compression index counts within the chosen format:
      // entry 1 is LZW for TIFF but RLE for TGA.
      choose_entry(dialog, kIdFormatList, format);
      choose_entry(dialog, kIdCompression, compression);
      clear_field(dialog, kIdFileName);
      type(name);
      press(VK_RETURN);
    });
    command(IDM_SAVEAS);
  }
  // A document for a picture made in memory: depth 1, 8, 80 (8-bit gray) or 24, like an acquired one.
  HWND made_document(int depth) {
    const HWND doc = AddFile(make_image(37, 23, depth), "made in memory");
    // Overwrites the whole flag word: the document counts as modified, and having no file makes
    // Save ask for a name.
    SetWindowWord(doc, kDocFlags, kDocModified | kDocNoFile);
    idle();
    return doc;
  }
  // Walks the MDI children from the front to the back, so documents()[0] is the one on top. Owned
  // windows are left out because the titles of minimized children are children of the client
  // window too.
  std::vector<HWND> documents() {
    std::vector<HWND> all;
    for (HWND h = GetWindow(hwndMDIClient, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
      if (!GetWindow(h, GW_OWNER)) all.push_back(h);
    return all;
  }
  // Newest first: opening a and then b gives {b, a}.
  std::vector<std::string> list() {
    std::vector<std::string> names;
    for (int i = 0; i < NumOpenedFile; ++i) names.push_back(stOpened[i].Filename);
    return names;
  }
  // Counts positions from 0 with separators included; a separator gives an empty string.
  std::string file_menu_text(int position) {
    char text[300] = {};
    GetMenuString(GetSubMenu(hMainMenu, kFileMenuPos), position, text, sizeof text, MF_BYPOSITION);
    return text;
  }
  // For a missing item GetMenuState returns -1, which has the gray bit set, so that reads as
  // disabled too.
  bool save_enabled() {
    return !(GetMenuState(GetSubMenu(hMainMenu, kFileMenuPos), IDM_SAVE, MF_BYCOMMAND) & MF_GRAYED);
  }
  // The files of the test's directory other than the settings file.
  std::vector<std::string> picture_files() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
      if (entry.path().filename() != "TAVRIN.INI") names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted to compare with fixed lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string m_saved_directory;
};

TEST_F(FileCommandTest, OpenBrowsesIntoADirectoryAndEntersTheFileInTheList) {
  std::filesystem::create_directory(m_dir + "Holiday Pictures");
  const std::string beach = make_picture("Holiday Pictures/Beach.tif", 30, 20, 24);
  open_command([&](HWND dialog) {
    double_click_entry(dialog, kIdDirectoryList, "[Holiday Pictures]");
    // The double-click is only queued until the dialog's messages run; the file list must show the
    // new directory before Beach.tif is looked up in it.
    settle(dialog);
    double_click_entry(dialog, kIdFileList, "Beach.tif");
  });
  ASSERT_EQ(documents().size(), 1u);
  EXPECT_EQ(title_of(documents()[0]), beach + " [1:1]") << "the name keeps its case";
  EXPECT_EQ(list(), std::vector<std::string>{beach});
  EXPECT_EQ(file_menu_text(kFixedFileItems), "");
  // With 11 fixed items at positions 0 to 10, the separator stands at 11 and the first recent file
  // at 12.
  EXPECT_EQ(GetMenuState(GetSubMenu(hMainMenu, kFileMenuPos), kFixedFileItems, MF_BYPOSITION) & MF_SEPARATOR,
            UINT{MF_SEPARATOR});
  EXPECT_EQ(file_menu_text(kFixedFileItems + 1), "1. " + beach);
  EXPECT_FALSE(save_enabled()) << "a document read from a file is not modified";
  EXPECT_TRUE(recorded_message_boxes().empty());

  // Cancel opens nothing.
  open_command([](HWND) { press(VK_ESCAPE); });
  EXPECT_EQ(documents().size(), 1u);
}

TEST_F(FileCommandTest, AFileShownAlreadyComesForwardAndIsNotReadAgain) {
  const std::string a = make_picture("a.tif", 20, 10, 24), b = make_picture("b.tif", 20, 10, 24);
  open_by_name("a.tif");
  open_by_name("b.tif");
  ASSERT_EQ(documents().size(), 2u);
  // b was opened last and is in front at index 0, which leaves a at index 1.
  const HWND doc_a = documents()[1];
  open_by_name("a.tif");
  EXPECT_EQ(documents().size(), 2u);
  EXPECT_EQ(documents()[0], doc_a);
  EXPECT_EQ(hwndActive, doc_a);
  EXPECT_EQ(list(), (std::vector<std::string>{b, a})) << "the list is not touched";
  // The same through the list: entry 1, b, is shown already.
  command(IDM_OPENED_FIRST + 0);
  EXPECT_EQ(documents().size(), 2u);
  EXPECT_EQ(title_of(documents()[0]), b + " [1:1]");
}

TEST_F(FileCommandTest, TheListHoldsTheLastFiveOnceAndReopensAfterARestart) {
  std::vector<std::string> paths;
  for (int i = 0; i < 6; ++i) {
    const std::string name = "pic" + std::to_string(i) + ".tif";
    paths.push_back(make_picture(name.c_str(), 12, 8, 24));
    open_by_name(name);
  }
  // pic3 again, closed first: it is in the list already, so neither list nor menu moves.
  SendMessage(documents()[2], WM_CLOSE, 0, 0);
  command(IDM_OPENED_FIRST + 2);
  EXPECT_EQ(title_of(documents()[0]), paths[3] + " [1:1]");
  // Six files were opened and five fit, so pic0 has dropped out.
  const std::vector<std::string> expected{paths[5], paths[4], paths[3], paths[2], paths[1]};
  EXPECT_EQ(list(), expected);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(file_menu_text(kFixedFileItems + 1 + i), std::to_string(i + 1) + ". " + expected[i]);
  // 11 fixed items, one separator and five files make 17; a separator added again with a later
  // file would make more.
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(hMainMenu, kFileMenuPos)), kFixedFileItems + 6) << "one separator";

  // A new run reads the list from the settings file; File ▸ 1. opens the last file.
  DestroyWindow(hwndFrame);
  idle();
  // The list in memory is emptied so that whatever InitializeInstance brings back must have come
  // from the settings file.
  NumOpenedFile = 0;
  std::memset(stOpened, 0, sizeof stOpened);
  ASSERT_NE(InitializeInstance(nullptr, SW_SHOWNORMAL), 0);
  idle();
  EXPECT_EQ(list(), expected);
  EXPECT_EQ(file_menu_text(kFixedFileItems + 1), "1. " + paths[5]);
  command(IDM_OPENED_FIRST);
  ASSERT_EQ(documents().size(), 1u);
  EXPECT_EQ(title_of(documents()[0]), paths[5] + " [1:1]");
  EXPECT_STREQ(status_bar_text(), "Ready");
}

TEST_F(FileCommandTest, ListEntriesOpenByTheirEndingAndPathsTooLongStayOut) {
  const std::string picture = make_picture("seed.tif", 16, 9, 24);
  // The same TIFF bytes go under each existing name, so the cases differ only in how the ending is
  // treated.
  const std::vector<unsigned char> tiff = read_bytes(picture);
  const struct {
    const char* name;
    bool exists;
    bool opens;  // otherwise the reader shows one message
  } cases[] = {
      {"UPPER.TIF", true, true},
      {"long ending.tiff", true, true},  // read by what it holds
      {"tiff inside.jif", true, false},  // the JIF decoder refuses it
      {"gone.tif", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = m_dir + c.name;
    if (c.exists) write_bytes(path, tiff);
    // Filling the entry directly leaves the Open dialog out and lets a file be listed that does
    // not exist.
    std::strcpy(stOpened[0].Filename, path.c_str());
    NumOpenedFile = 1;
    tavrin_testing::clear_message_boxes();
    // Documents of earlier cases stay open, so the count is compared with the one just before the
    // command.
    const size_t before = documents().size();
    command(IDM_OPENED_FIRST);
    EXPECT_EQ(documents().size(), before + (c.opens ? 1 : 0));
    EXPECT_EQ(recorded_message_boxes().size(), c.opens ? 0u : 1u);
    // A file that fails to open keeps its place in the list.
    EXPECT_EQ(list(), std::vector<std::string>{path});
  }

  // A path longer than an entry opens, but the list cannot hold it whole, so it stays out.
  const std::string deep = m_dir + std::string(60, 'd') + "/" + std::string(60, 'e') + "/";
  std::filesystem::create_directories(deep);
  write_bytes(deep + "far.tif", tiff);
  // The two directories with their slashes are 122 characters and the name is 7, so the path
  // passes 127 whatever the length of the scratch directory.
  ASSERT_GT((deep + "far.tif").size(), 127u);
  NumOpenedFile = 0;
  open_by_name(deep.substr(m_dir.size()) + "far.tif");
  EXPECT_EQ(title_of(documents()[0]), deep + "far.tif [1:1]");
  EXPECT_EQ(NumOpenedFile, 0);
}

TEST_F(FileCommandTest, SaveAsOffersTheFormatsThePictureFitsAndCancelKeepsItModified) {
  const struct {
    int depth;
    int formats;
    int tiff_compressions;
  } cases[] = {{1, 5, 4}, {8, 5, 2}, {80, 2, 2}, {24, 4, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    const HWND doc = made_document(c.depth);
    int formats = 0, compressions = 0;
    on_next_dialog([&](HWND dialog) {
      settle(dialog);
      formats = static_cast<int>(SendDlgItemMessage(dialog, kIdFormatList, CB_GETCOUNT, 0, 0));
      compressions = static_cast<int>(SendDlgItemMessage(dialog, kIdCompression, CB_GETCOUNT, 0, 0));
      press(VK_ESCAPE);
    });
    command(IDM_SAVEAS);
    EXPECT_EQ(formats, c.formats);
    EXPECT_EQ(compressions, c.tiff_compressions);
    EXPECT_EQ(GetWindowWord(doc, kDocFlags), kDocModified | kDocNoFile);
    EXPECT_TRUE(picture_files().empty());
    // Drops the modified flag so that WM_CLOSE meets a document with nothing to save.
    SetWindowWord(doc, kDocFlags, 0);
    SendMessage(doc, WM_CLOSE, 0, 0);
  }
}

TEST_F(FileCommandTest, SaveAsWritesEveryOfferedFormatAndCompressionReadableAgain) {
  const struct {
    int depth;
    int format;
    int compression;
    const char* name;
    WORD filetype;
  } cases[] = {
      {24, 0, 0, "c24.tif", kTypeTiffNone},   {24, 0, 1, "c24lzw.tif", kTypeTiffLzw},
      {24, 1, 0, "c24.tga", kTypeTgaNone},    {24, 1, 1, "c24rle.tga", kTypeTgaRle},
      {24, 2, 0, "c24.bmp", kTypeBmp},        {24, 3, 0, "c24.pcx", kTypePcx},
      {8, 0, 1, "p8lzw.tif", kTypeTiffLzw},   {8, 1, 1, "p8rle.tga", kTypeTgaRle},
      {8, 2, 0, "p8.bmp", kTypeBmp},          {8, 3, 0, "p8.pcx", kTypePcx},
      {8, 4, 0, "p8.gif", kTypeGif},          {80, 0, 0, "g8.tif", kTypeTiffNone},
      {80, 1, 0, "g8.tga", kTypeTgaNone},     {1, 0, 2, "b1ccitt.tif", kTypeTiffCcitt},
      {1, 0, 3, "b1packbits.tif", kTypeTiffPackBits}, {1, 4, 0, "b1.gif", kTypeGif},
  };
  // Format is the position in the dialog's list: 0 TIFF, 1 TGA, 2 BMP, 3 PCX, 4 GIF. The type read
  // back also proves the compression, as LZW and uncompressed TIFF have different values.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND doc = made_document(c.depth);
    save_as(c.format, c.compression, c.name);
    EXPECT_TRUE(recorded_message_boxes().empty());
    EXPECT_EQ(GetWindowWord(doc, kDocFlags), kDocNoFile) << "saved, but still without a file of its own";
    EXPECT_EQ(title_of(doc), "made in memory [1:1]");

    // A negative result means the read failed; otherwise the image belongs to the test until
    // FREE_IMG.
    const LONG again = READ_IMAGEFILE((m_dir + c.name).c_str(), 0);
    ASSERT_GE(again, 0);
    IMGHEADER header{};
    GET_IMGHEADER(static_cast<DWORD>(again), &header);
    EXPECT_EQ(header.wiFileType, c.filetype);
    EXPECT_EQ(colours_of(again), colours_of(static_cast<LONG>(document_image(doc))));
    FREE_IMG(static_cast<DWORD>(again));
    SendMessage(doc, WM_CLOSE, 0, 0);
  }
}

TEST_F(FileCommandTest, ReplacingAFileHappensOnlyAfterYes) {
  const std::vector<unsigned char> old_bytes{'o', 'l', 'd'};
  write_bytes(m_dir + "old.tif", old_bytes);
  const HWND doc = made_document(24);
  // Answers are used in order: No to the first Return, Yes to the second.
  script_message_boxes({IDNO, IDYES});
  bool file_kept_after_no = false;
  on_next_dialog([&](HWND dialog) {
    clear_field(dialog, kIdFileName);
    type("old.tif");
    press(VK_RETURN);
    // Runs the first Return and its question now; without it the check below would look at the
    // file before anything had been asked.
    settle(dialog);
    file_kept_after_no = IsWindow(dialog) && read_bytes(m_dir + "old.tif") == old_bytes;
    press(VK_RETURN);
  });
  command(IDM_SAVEAS);
  EXPECT_TRUE(file_kept_after_no);
  EXPECT_EQ(recorded_message_boxes().size(), 2u);
  const LONG again = READ_IMAGEFILE((m_dir + "old.tif").c_str(), 0);
  ASSERT_GE(again, 0);
  EXPECT_EQ(colours_of(again), colours_of(static_cast<LONG>(document_image(doc))));
  FREE_IMG(static_cast<DWORD>(again));
  EXPECT_FALSE(GetWindowWord(doc, kDocFlags) & kDocModified);
}

TEST_F(FileCommandTest, SaveWritesTheDocumentsOwnFileAndAsksForANameWithoutOne) {
  const std::string a = make_picture("a.tif", 24, 16, 24);
  open_by_name("a.tif");
  const HWND doc = documents()[0];
  SetWindowWord(doc, kDocFlags, kDocModified);
  // The flag was set behind the frame's back, so the menu has to be brought up to date by hand
  // before Save is enabled.
  Select_FrameMenu(doc);
  EXPECT_TRUE(save_enabled());
  // With the file gone, its existence after the command proves that Save wrote it.
  std::filesystem::remove(a);
  command(IDM_SAVE);
  EXPECT_TRUE(std::filesystem::exists(a));
  EXPECT_EQ(GetWindowWord(doc, kDocFlags), 0);
  EXPECT_FALSE(save_enabled());

  // A document without a file of its own asks for one.
  made_document(24);
  bool asked = false;
  on_next_dialog([&](HWND dialog) {
    asked = IsWindow(dialog);
    press(VK_ESCAPE);
  });
  command(IDM_SAVE);
  EXPECT_TRUE(asked);
}

// The disk fills up half-way through the write: the file size limit makes every write past 4 KB fail.
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error instead. It
    // must be ignored before the limit drops.
    m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = m_saved;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again. It holds for the whole process, so keep the object's scope short.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_old_handler);
  }

 private:
  rlimit m_saved{};
  void (*m_old_handler)(int) = nullptr;
};

TEST_F(FileCommandTest, ASaveThatFailsHalfWayLeavesTheOldFileAndTheDocumentModified) {
  // 120 x 90 pixels at 3 bytes are 32,400 bytes, far past the 4,096 the limit allows.
  const std::string own = make_picture("own.tif", 120, 90, 24);
  const std::vector<unsigned char> own_bytes = read_bytes(own);
  const std::vector<unsigned char> other_bytes{'k', 'e', 'e', 'p'};
  write_bytes(m_dir + "other.bmp", other_bytes);
  open_by_name("own.tif");
  const HWND doc = documents()[0];
  Select_FrameMenu(doc);

  for (const bool save_as_other : {false, true}) {
    SCOPED_TRACE(save_as_other ? "Save As over another file" : "Save");
    // Without kDocNoFile, Save writes to own.tif directly and shows no dialog.
    SetWindowWord(doc, kDocFlags, kDocModified);
    tavrin_testing::clear_message_boxes();
    {
      FullDisk full;
      if (save_as_other) {
        script_message_boxes({IDYES});
        save_as(2, 0, "other.bmp");
      } else {
        command(IDM_SAVE);
      }
    }
    // Save As first asks whether to replace other.bmp, which adds one box before the error.
    const size_t question = save_as_other ? 1 : 0;
    ASSERT_EQ(recorded_message_boxes().size(), question + 1) << "the writer's message, once";
    EXPECT_NE(recorded_message_boxes().back().text.find("Can't write the file"), std::string::npos);
    EXPECT_EQ(read_bytes(own), own_bytes);
    EXPECT_EQ(read_bytes(m_dir + "other.bmp"), other_bytes);
    EXPECT_EQ(picture_files(), (std::vector<std::string>{"other.bmp", "own.tif"})) << "no temporary file is left";
    EXPECT_EQ(GetWindowWord(doc, kDocFlags), kDocModified);
    EXPECT_EQ(title_of(doc), own + " [1:1]");
  }
}

TEST_F(FileCommandTest, MonitorGammaGoesToTheDriverAndRepaintsEveryDocument) {
  const std::string a = make_picture("a.tif", 60, 40, 80);
  const std::string b = make_picture("b.tif", 60, 40, 80);
  open_by_name("a.tif");
  open_by_name("b.tif");
  // Tiling keeps both views uncovered; a pixel of a hidden one would show the window above it.
  command(IDM_TILE);
  auto view_pixels = [&] {
    std::vector<DWORD> pixels;
    for (HWND doc : documents()) {
      POINT p{30, 20};
      ClientToScreen(view_of(doc), &p);
      pixels.push_back(tavrin_testing::screen_pixel(p.x, p.y));
    }
    return pixels;
  };
  auto choose_gamma = [&](const char* text) {
    on_next_dialog([text](HWND dialog) {
      clear_field(dialog, kIdGamma);
      type(text);
      press(VK_RETURN);
    });
    command(IDM_GAMMA);
  };
  const std::vector<DWORD> at_start = view_pixels();

  const struct {
    const char* typed;
    // The gamma in hundredths: 2.00 gives 200 and 0.5 gives 50. For 1.40 it is 139, as the float
    // nearest 1.4 lies just below it and the fraction is cut off.
    int16_t driver;
    bool repainted;
  } cases[] = {
      {"1.40", 139, false},  // the gamma in force: nothing happens
      {"2.00", 200, true},
      {"0.5", 50, true},
  };
  std::vector<DWORD> before = at_start;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    choose_gamma(c.typed);
    for (int16_t table = 1; table <= 3; ++table) EXPECT_EQ(GetDspmsStatus(table), c.driver);
    const std::vector<DWORD> after = view_pixels();
    // Each round compares with the one before, not with the start. Pixels pair up by index, so the
    // front-to-back order must not change in between.
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i] != before[i], c.repainted) << "document " << i;
    before = after;
  }

  // Without a document only the driver takes the gamma; the next picture painted uses it.
  for (HWND doc : documents()) SendMessage(doc, WM_CLOSE, 0, 0);
  idle();
  ASSERT_EQ(hwndActive, 0);
  choose_gamma("2.50");
  EXPECT_EQ(GetDspmsStatus(1), 250);
  open_by_name("a.tif");
  EXPECT_TRUE(recorded_message_boxes().empty());
}

}  // namespace
