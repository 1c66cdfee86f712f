// The lossy and lossless option dialogs driven as a user drives them: typing names and levels, the level scroll
// bar, the sampling and coder choices, browsing with patterns and the lists, OK and Cancel.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "GBLDATA.h"
#include "JPEG.h"
#include "browse.h"
#include "dialog_fixture.h"
#include "dialog_ids.h"
#include "fileinfo.h"
#include "option_dialogs.h"
#include "options.h"
#include "testing_screen.h"

namespace {

// Drives the option dialogs with keystrokes, clicks and messages, then checks the globals they
// leave behind. Each dialog test opens a document and registers a handler with on_dialog before
// calling a Dlg_ function, which runs the handler while the dialog is up. The handler has to end
// the dialog, and it copies what it sees into locals because the controls can be read only until
// then. Expectations on those locals and on the options follow once the call has returned.
class CompressDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Every level's tables hold 7, so that SetJIfo can read whichever level a dialog chose.
    std::ofstream(m_program + "TAVRIN.INI", std::ios::binary) << std::string(13441, '\x07');
  }
};

bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }

// SB_CTL is needed because the bar is a control of its own, not the standard bar of a window.
int scroll_position(HWND dialog) { return GetScrollPos(GetDlgItem(dialog, kIdLevelBar), SB_CTL); }

// The downs count steps down a sampling list from its first entry, so n downs give factor n + 1.
// The restart interval is one row of coding units: at factor 2 a unit is 16 pixels wide and 640 /
// 16 = 40; factors 1 and 4 give 80 and 20.
struct ChoiceCase {
  const char* level;  // typed into 902
  int hor_downs, ver_downs;
  bool arithmetic;
  uint8_t sub_hor, sub_ver;
  int8_t coder;
  uint16_t restart_interval;  // of a 640-pixel-wide picture
};

constexpr ChoiceCase kChoices[] = {
    {"25", 1, 1, false, 2, 2, kHuffmanCoding, 40},
    {"100", 0, 3, true, 1, 4, kArithmeticCoding, 80},
    {"1", 3, 0, false, 4, 1, kHuffmanCoding, 20},
};

TEST_F(CompressDialogTest, ChoicesOfTheLossyDialogBecomeTheJob) {
  for (const ChoiceCase& c : kChoices) {
    open_document("/pics/holiday.tif [1:1]", 24, false, 640, 8);
    std::string proposed;
    bool name_has_focus = false;
    on_dialog([&](HWND dialog) {
      proposed = text_of(dialog, kIdName);
      name_has_focus = GetFocus() == GetDlgItem(dialog, kIdName);
      type("result");  // replaces the selected proposal
      // The field opens with a level already in it, so it is emptied first; otherwise the typed
      // digits could join the old ones.
      clear_field(dialog, kIdLevel);
      type(c.level);
      choose(dialog, kIdSamplingHor, c.hor_downs);
      choose(dialog, kIdSamplingVer, c.ver_downs);
      click(dialog, c.arithmetic ? kIdArithmetic : kIdHuffman);
      click(dialog, IDOK);
    });
    ASSERT_EQ(Dlg_Sequential(m_document), 1) << c.level;
    EXPECT_EQ(proposed, "holiday.jif");
    EXPECT_TRUE(name_has_focus);
    EXPECT_EQ(JIfo.CmprMthd, kSequential);
    EXPECT_EQ(std::string(SaveName), m_work + "result.jif");
    EXPECT_EQ(DefCompLevelIn, std::atoi(c.level));
    // OK only stores the choices as options; SetJIfo turns them into the sampling factors, coder
    // and restart interval checked below.
    ASSERT_EQ(SetJIfo(), 1);
    EXPECT_EQ(JIfo.SubHorY, c.sub_hor) << c.level;
    EXPECT_EQ(JIfo.SubVerY, c.sub_ver) << c.level;
    EXPECT_EQ(JIfo.CodMthd, c.coder) << c.level;
    const uint16_t restart_interval = JIfo.RI;  // a packed field: copied before a reference binds to it
    EXPECT_EQ(restart_interval, c.restart_interval) << c.level;
    EXPECT_STREQ(JIfo.Name, SaveName);
  }
}

// Name, level, horizontal sampling, coder and table choice are all changed before Escape, so a
// dialog that stored any of them before OK would fail here. The expected values are those in force
// when it opened.
TEST_F(CompressDialogTest, CancelLeavesEveryOptionAndTheNameAsTheyWere) {
  open_document("/pics/holiday.tif [1:1]", 24, false);
  std::strcpy(SaveName, "/earlier/job.jif");
  on_dialog([&](HWND dialog) {
    type("other");
    clear_field(dialog, kIdLevel);
    type("90");
    choose(dialog, kIdSamplingHor, 3);
    click(dialog, kIdArithmetic);
    click(dialog, kIdUserTables);
    press(VK_ESCAPE);
  });
  EXPECT_EQ(Dlg_Sequential(m_document), 0);
  EXPECT_EQ(DefCompLevelIn, 50);
  EXPECT_EQ(yuvhIn, 1);
  EXPECT_EQ(codeIn, 0);
  EXPECT_EQ(usercontrol, 0);
  EXPECT_STREQ(SaveName, "/earlier/job.jif");
}

// The thumb position matters only for the two thumb codes; the other rows pass 0.
struct ScrollCase {
  int start;
  WPARAM code;
  int thumb;
  int expected;
};

// A line moves the level by 1 and a page by 10, and the result is held within 1 to 100: 5 less a
// page would be -5 and becomes 1, 95 plus a page would be 105 and becomes 100. The end-of-scroll
// code changes nothing.
constexpr ScrollCase kScrolls[] = {
    {50, SB_LINEUP, 0, 49},      {50, SB_LINEDOWN, 0, 51},     {50, SB_PAGEUP, 0, 40},
    {50, SB_PAGEDOWN, 0, 60},    {50, SB_TOP, 0, 1},           {50, SB_BOTTOM, 0, 100},
    {50, SB_THUMBPOSITION, 77, 77}, {50, SB_THUMBTRACK, 3, 3}, {1, SB_LINEUP, 0, 1},
    {5, SB_PAGEUP, 0, 1},        {95, SB_PAGEDOWN, 0, 100},    {100, SB_LINEDOWN, 0, 100},
    {50, SB_ENDSCROLL, 0, 50},
};

TEST_F(CompressDialogTest, TheLevelScrollBarStaysWithinOneToHundredAndTheEditFollows) {
  open_document("/pics/a.tif [1:1]", 24, false);
  for (const ScrollCase& c : kScrolls) {
    // The dialog opens at this level, which makes it the starting point of the scroll.
    DefCompLevelIn = static_cast<int16_t>(c.start);
    std::string shown;
    int position = 0;
    on_dialog([&](HWND dialog) {
      const HWND bar = GetDlgItem(dialog, kIdLevelBar);
      // The message uses the 16-bit layout: the code in wParam, the thumb position in the low word
      // of lParam and the bar's handle in the high word.
      SendMessage(dialog, WM_HSCROLL, c.code, MAKELONG(c.thumb, bar));
      shown = text_of(dialog, kIdLevel);
      position = scroll_position(dialog);
      click(dialog, IDOK);
    });
    ASSERT_EQ(Dlg_Sequential(m_document), 1);
    EXPECT_EQ(DefCompLevelIn, c.expected) << c.start << " code " << c.code;
    EXPECT_EQ(shown, std::to_string(c.expected));
    EXPECT_EQ(position, c.expected);
  }
}

// Out-of-range input is pulled to the nearest limit, 150 to 100 and 0 to 1, and the bar follows
// while the user types. The last click then steps from the corrected 1, not from the typed 0, so
// OK stores 2.
TEST_F(CompressDialogTest, ATypedLevelIsLimitedAndTheScrollBarsArrowMovesIt) {
  open_document("/pics/a.tif [1:1]", 24, false);
  int after_150 = 0, after_0 = 0;
  std::string shown_after_leaving;
  on_dialog([&](HWND dialog) {
    clear_field(dialog, kIdLevel);
    type("150");
    // Typed input is queued, so it has to be processed before the bar's position means anything.
    tavrin_testing::run_until_idle();
    after_150 = scroll_position(dialog);
    clear_field(dialog, kIdLevel);
    type("0");
    tavrin_testing::run_until_idle();
    after_0 = scroll_position(dialog);
    click(dialog, kIdName);  // leaving the field shows the level it was taken as
    tavrin_testing::run_until_idle();
    shown_after_leaving = text_of(dialog, kIdLevel);
    RECT bar;
    GetWindowRect(GetDlgItem(dialog, kIdLevelBar), &bar);
    tavrin_testing::inject_click(bar.right - 3, (bar.top + bar.bottom) / 2);  // the right arrow: one up
    click(dialog, IDOK);
  });
  ASSERT_EQ(Dlg_Sequential(m_document), 1);
  EXPECT_EQ(after_150, 100);
  EXPECT_EQ(after_0, 1);
  EXPECT_EQ(shown_after_leaving, "1");
  EXPECT_EQ(DefCompLevelIn, 2);
}

}  // namespace

namespace {

struct TitleCase {
  const char* title;
  const char* proposal;
};

// The directory, the bracketed suffix and the last extension are dropped before .jif is added.
// Only the last dot counts, so my.trip.bmp keeps my.trip, and a leading dot starts a name, not an
// extension. An empty title stays empty.
constexpr TitleCase kTitles[] = {
    {"/pics/HOLIDAY.TIF [1:1]", "HOLIDAY.jif"},
    {"/pics/a_long_name_of_a_picture.tiff [2:1]", "a_long_name_of_a_picture.jif"},
    {"/pics/my.trip.bmp [1:4]", "my.trip.jif"},
    {"/pics/.hidden [1:1]", ".hidden.jif"},
    {"scan [1:1]", "scan.jif"},
    {"", ""},
};

TEST(ProposedJifName, IsTheDocumentsBaseNameWhateverItsLength) {
  for (const TitleCase& c : kTitles) EXPECT_EQ(proposed_jif_name(c.title), c.proposal) << c.title;
}

// proposed_jif_name returns an empty string for an empty title; the dialog itself fills in the
// Untitled name.
TEST_F(CompressDialogTest, WithoutADocumentNameTheProposalIsUntitled) {
  open_document("", 24, false);
  std::string proposed;
  on_dialog([&](HWND dialog) {
    proposed = text_of(dialog, kIdName);
    press(VK_ESCAPE);
  });
  Dlg_Sequential(m_document);
  EXPECT_EQ(proposed, "Untitled.jif");
}

// Reads a list box in its display order. An item must fit in 255 characters plus the terminator,
// since LB_GETTEXT is not told the buffer's size. A failed count is negative and gives an empty
// result.
std::vector<std::string> listed(HWND dialog, int id) {
  std::vector<std::string> items;
  const int count = static_cast<int>(SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256];
    SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

// Lays out one file that matches the default pattern, one with another extension and one in a
// subdirectory, so a listing shows which filter and which directory are in force. The base set-up
// runs first because m_work is used here.
class BrowseDialogTest : public CompressDialogTest {
 protected:
  void SetUp() override {
    CompressDialogTest::SetUp();
    std::filesystem::create_directory(m_work + "out");
    for (const std::string& name : {m_work + "a.jif", m_work + "b.tif", m_work + "out/c.jif"}) write_file(name, {1});
    open_document("/pics/a.tif [1:1]", 24, false);
  }
};

// The pattern *.* widens the listing from one file to two but carries no extension of its own, so
// the plain name typed afterwards still receives .jif.
TEST_F(BrowseDialogTest, APatternFiltersTheListsAndKeepsTheDefaultExtension) {
  std::vector<std::string> before, after;
  on_dialog([&](HWND dialog) {
    before = listed(dialog, kIdFiles);
    type("*.*");
    click(dialog, IDOK);  // a pattern lists again and the dialog stays
    tavrin_testing::run_until_idle();
    after = listed(dialog, kIdFiles);
    type("result");
    press(VK_RETURN);
  });
  ASSERT_EQ(Dlg_Sequential(m_document), 1);
  EXPECT_EQ(before, (std::vector<std::string>{"a.jif"}));
  EXPECT_EQ(after, (std::vector<std::string>{"a.jif", "b.tif"}));
  EXPECT_EQ(std::string(SaveName), m_work + "result.jif");
}

// The directory typed with the pattern becomes the current one: the later bare name is saved
// inside it, and its own extension .x is kept. The path control shows the directory without the
// trailing slash.
TEST_F(BrowseDialogTest, APatternWithADirectoryListsThatDirectoryAndNamesFilesInIt) {
  std::string path;
  std::vector<std::string> files;
  on_dialog([&](HWND dialog) {
    type(m_work + "out/*.jif");
    click(dialog, IDOK);
    tavrin_testing::run_until_idle();
    path = text_of(dialog, kIdPath);
    files = listed(dialog, kIdFiles);
    type("result.x");
    press(VK_RETURN);
  });
  ASSERT_EQ(Dlg_Sequential(m_document), 1);
  EXPECT_EQ(path, m_work + "out");
  EXPECT_EQ(files, (std::vector<std::string>{"c.jif"}));
  EXPECT_EQ(std::string(SaveName), m_work + "out/result.x");
}

TEST_F(BrowseDialogTest, TheListsEnterDirectoriesAndOfferFiles) {
  bool ok_after_directory = true, ok_after_file = false;
  std::string name_after_file;
  on_dialog([&](HWND dialog) {
    const auto select = [&](int list, const char* item) {
      const HWND box = GetDlgItem(dialog, list);
      // Starting at -1 searches the list from the top.
      SendMessage(box, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
      // Selecting by message sends the parent no notification, so the test sends the selection
      // change a user's click would cause.
      SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(list), MAKELONG(box, LBN_SELCHANGE));
    };
    // Directories are listed in brackets. This has to come before the file selection, because
    // c.jif is listed only once the dialog has entered out.
    select(kIdDirectories, "[out]");
    ok_after_directory = enabled(dialog, IDOK);
    select(kIdFiles, "c.jif");
    ok_after_file = enabled(dialog, IDOK);
    name_after_file = text_of(dialog, kIdName);
    click(dialog, IDOK);
  });
  ASSERT_EQ(Dlg_Sequential(m_document), 1);
  // Entering a directory leaves no file name to accept, so OK is disabled until a file is picked.
  EXPECT_FALSE(ok_after_directory);
  EXPECT_TRUE(ok_after_file);
  EXPECT_EQ(name_after_file, "c.jif");
  EXPECT_EQ(std::string(SaveName), m_work + "out/c.jif");
}

TEST_F(CompressDialogTest, AGreyPictureOffersNoSamplingAndIsCodedWithoutIt) {
  open_document("/pics/grey.tif [1:1]", 8, true);
  // These start as the opposite of the expected values, so a handler that never ran would fail the
  // test.
  bool hor_enabled = true, ver_enabled = true;
  on_dialog([&](HWND dialog) {
    hor_enabled = enabled(dialog, kIdSamplingHor);
    ver_enabled = enabled(dialog, kIdSamplingVer);
    click(dialog, IDOK);
  });
  ASSERT_EQ(Dlg_Sequential(m_document), 1);
  EXPECT_FALSE(hor_enabled);
  EXPECT_FALSE(ver_enabled);
  // Grey has no chroma to sample, so OK stores 0 for both directions even though horizontal
  // sampling defaults to 1.
  EXPECT_EQ(yuvhIn, 0);
  EXPECT_EQ(yuvvIn, 0);
}

TEST_F(CompressDialogTest, UserTablesSwapTheLevelControlsForTheTablesButton) {
  open_document("/pics/a.tif [1:1]", 24, false);
  bool tables_before = true, tables_after = false, level_after = true, bar_after = true;
  int editors = 0;
  on_dialog([&](HWND dialog) {
    tables_before = enabled(dialog, kIdQuantTables);
    click(dialog, kIdUserTables);
    tavrin_testing::run_until_idle();
    tables_after = enabled(dialog, kIdQuantTables);
    level_after = enabled(dialog, kIdLevel);
    bar_after = enabled(dialog, kIdLevelBar);
    // The handler for the nested editor must be registered before the click below opens it. It
    // takes the outer dialog's handle by value and counts its runs through a reference, which
    // proves that the editor opened exactly once.
    on_dialog([&editors, dialog](HWND) {
      ++editors;
      press(VK_ESCAPE);
      click(dialog, IDOK);  // back in the option dialog
    });
    click(dialog, kIdQuantTables);
  });
  ASSERT_EQ(Dlg_Sequential(m_document), 1);
  EXPECT_FALSE(tables_before);
  EXPECT_TRUE(tables_after);
  EXPECT_FALSE(level_after);
  EXPECT_FALSE(bar_after);
  EXPECT_EQ(editors, 1);
  EXPECT_EQ(usercontrol, 1);
}

// The band editor opens from within the option dialog, so its handler is registered first; it
// leaves the editor with Escape and then accepts the outer dialog. Cancelling the editor must not
// cancel the job.
TEST_F(CompressDialogTest, TheProgressiveDialogOpensTheBandEditor) {
  open_document("/pics/a.tif [1:1]", 24, false);
  int editors = 0;
  on_dialog([&](HWND dialog) {
    on_dialog([&editors, dialog](HWND) {
      ++editors;
      press(VK_ESCAPE);
      click(dialog, IDOK);
    });
    click(dialog, kIdBands);
  });
  ASSERT_EQ(Dlg_Progressive(m_document), 1);
  EXPECT_EQ(editors, 1);
  EXPECT_EQ(JIfo.CmprMthd, kProgressive);
}

TEST_F(CompressDialogTest, TheLosslessDialogTakesTheCoderAndGivesTheFocusBackToTheName) {
  open_document("/pics/a.tif [1:1]", 24, false);
  bool focus_on_name = false;
  on_dialog([&](HWND dialog) {
    // One step down the list selects the second coder, which is stored as codeIn 1.
    choose(dialog, kIdCoder, 1);
    tavrin_testing::run_until_idle();
    focus_on_name = GetFocus() == GetDlgItem(dialog, kIdName);
    // No click comes before this, so the text reaches the name field only if the coder list has
    // given the focus back.
    type("exact");
    press(VK_RETURN);
  });
  ASSERT_EQ(Dlg_DPCM(m_document), 1);
  EXPECT_TRUE(focus_on_name);
  EXPECT_EQ(codeIn, 1);
  EXPECT_EQ(yuvhIn, 1);  // the lossless dialog touches nothing but the coder
  EXPECT_EQ(JIfo.CmprMthd, kLossless);
  EXPECT_EQ(std::string(SaveName), m_work + "exact.jif");
}

}  // namespace

namespace {

// Both calls must return 0, just as after Cancel, and leave SaveName empty, so a caller that
// checks for 1 starts no job.
TEST_F(CompressDialogTest, ADialogThatCannotBeShownCountsAsCancelled) {
  open_document("/pics/a.tif [1:1]", 24, false);
  const HINSTANCE program = hInst;
  hInst = 0;  // no module: no template can be found
  const WORD sequential = Dlg_Sequential(m_document);
  const WORD lossless = Dlg_DPCM(m_document);
  // The module handle is restored before anything is checked, so that later tests can find their
  // templates even if an expectation here fails.
  hInst = program;
  EXPECT_EQ(sequential, 0);
  EXPECT_EQ(lossless, 0);
  EXPECT_STREQ(SaveName, "");
}

}  // namespace
