// Scanning through the running program: F4 opens the default source's dialog, Scan brings one new untitled
// document holding the source's picture whatever the transfer mechanism, Cancel brings none, Select Source
// changes the source F4 opens (and, cancelled, changes nothing), and a source that cannot tell the size of a memory
// transfer is refused.
#include <filesystem>
#include <fstream>
#include <string>

#include "GBLDATA.h"
#include "acquire_fixture.h"
#include "dc_state.h"
#include "imgbank.h"
#include "menu.h"
#include "qimchild.h"
#include "testing.h"
#include "testing_dialogs.h"
#include "testing_screen.h"

namespace {

using tavrin_testing::recorded_message_boxes;

// The tests drive the program through its menu, keys and dialogs, then look at what a user would
// see: windows, titles, message boxes and the menu state. A parameterised test scans one picture
// per transfer path and compares the stored rows with the rows the virtual source should produce.
// The remaining tests cover the ways an acquisition ends without a picture, the choice of a
// source, and the layout of the File menu. These two names must match both the stored default and
// the caption of the source's dialog.
constexpr char kVirtual[] = "Virtual Source";
constexpr char kVorta[] = "Virtual VORTA Source";

// The first line of a file; empty when there is none.
std::string first_line(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string window_title(HWND hwnd) {
  char text[64] = {};
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

struct ScanCase {
  const char* name;
  const char* source;
  const char* offered;  // the mechanisms the virtual source offers
  ScanSettings scan;
};

// Small odd sizes exercise padding and half-used bytes: 67 pixels of 24 bits fill 201 of 204
// bytes, and 7 pixels of 4 bits end in the middle of a byte. Where native and memory are both
// offered, DCAcquire picks memory. The VORTA case takes its own mechanism whatever is offered.
const ScanCase kScans[] = {
    {"NativeCard24", kVirtual, "native", {PictureKind::TestCard, 67, 41, 24}},
    {"NativeRamp4Odd", kVirtual, "native", {PictureKind::GreyRamp, 7, 5, 4}},
    {"NativePattern1", kVirtual, "native", {PictureKind::Pattern, 21, 17, 1}},
    {"NativeRamp8", kVirtual, "native", {PictureKind::GreyRamp, 5, 3, 8}},
    {"MemoryCard24", kVirtual, "native,memory", {PictureKind::TestCard, 256, 192, 24}},
    {"MemoryRamp4", kVirtual, "native,memory", {PictureKind::GreyRamp, 33, 9, 4}},
    {"MemoryPattern1", kVirtual, "memory", {PictureKind::Pattern, 100, 300, 1}},
    {"VortaCard24", kVorta, "", {PictureKind::TestCard, 64, 48, 24}},
};

class ScanIntoDocument : public AcquireTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanIntoDocument, F4AndScanMakeAnUntitledModifiedDocumentOfThePicture) {
  const ScanCase& c = GetParam();
  // The offer has to be in place before F4, because DCAcquire asks for the mechanisms as soon as
  // the source is open.
  setenv("TAVRIN_VIRTUAL_XFERMECH", c.offered, 1);
  choose_default(c.source);
  tavrin_testing::inject_key_press(VK_F4);
  pump();
  const HWND dialog = source_dialog(c.source);
  ASSERT_NE(dialog, 0);
  // The dialog is not modal, so grey entries are what keeps the user from starting a second
  // acquisition.
  EXPECT_FALSE(menu_enabled(IDM_ACQUIRE));
  EXPECT_FALSE(menu_enabled(IDM_SELECTSOURCE));

  fill_dialog(dialog, c.scan);
  press(dialog, IDOK);

  EXPECT_TRUE(recorded_message_boxes().empty());
  EXPECT_EQ(source_dialog(c.source), 0) << "the source is closed after its image";
  EXPECT_TRUE(menu_enabled(IDM_ACQUIRE));
  EXPECT_TRUE(menu_enabled(IDM_SELECTSOURCE));
  const std::vector<HWND> docs = documents();
  ASSERT_EQ(docs.size(), 1u);
  // rfind with position 0 tests for a prefix, which leaves the zoom figure open.
  EXPECT_EQ(window_title(docs[0]).rfind("Untitled [", 0), 0u) << "the title and its zoom";
  // The picture exists only in memory, so the document must count as changed and as having no
  // file.
  EXPECT_EQ(GetWindowWord(docs[0], kDocFlags), kDocModified | kDocNoFile);
  const DWORD image = document_image(docs[0]);
  IMGHEADER header{};
  ASSERT_FALSE(imgbank_failed(GET_IMGHEADER(image, &header)));
  EXPECT_EQ(header.wiWidth, c.scan.width);
  EXPECT_EQ(header.wiHeight, c.scan.height);
  EXPECT_EQ(header.wiFilebpp, c.scan.bits);
  // Comparing all rows would reveal an upside-down picture, swapped colour channels or a strip put
  // in the wrong place, which the header checks above cannot.
  EXPECT_EQ(rows_of_image(image, c.scan.width, c.scan.height, c.scan.bits),
            virtual_source_rows(c.scan.kind, c.scan.width, c.scan.height, c.scan.bits));
}

// The case name becomes part of the test name, so it must be unique and consist of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, ScanIntoDocument, ::testing::ValuesIn(kScans),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the session ends through a close request, not a transfer, so DCTerminate runs without
// DCTransferImage.
TEST_F(AcquireTest, CancelInTheSourceClosesItWithoutDocumentOrMessage) {
  choose_default(kVirtual);
  SendMessage(hwndFrame, WM_COMMAND, IDM_ACQUIRE, 0);
  pump();
  const HWND dialog = source_dialog(kVirtual);
  ASSERT_NE(dialog, 0);
  press(dialog, IDCANCEL);
  EXPECT_EQ(source_dialog(kVirtual), 0);
  EXPECT_TRUE(documents().empty());
  EXPECT_TRUE(recorded_message_boxes().empty());
  EXPECT_TRUE(menu_enabled(IDM_ACQUIRE));
}

TEST_F(AcquireTest, UnknownSizeOfAMemoryTransferIsRefused) {
  // Memory is the only offer because the size check sits in Alloc_MHANDLE, which native transfer
  // does not use.
  setenv("TAVRIN_VIRTUAL_XFERMECH", "memory", 1);
  choose_default(kVirtual);
  SendMessage(hwndFrame, WM_COMMAND, IDM_ACQUIRE, 0);
  pump();
  const HWND dialog = source_dialog(kVirtual);
  ASSERT_NE(dialog, 0);
  ScanSettings scan{PictureKind::TestCard, 40, 30, 24};
  // The dialog still gets a width and a height; the ticked box makes the source report them as
  // unknown.
  scan.unknown_size = true;
  fill_dialog(dialog, scan);
  press(dialog, IDOK);
  ASSERT_FALSE(recorded_message_boxes().empty());
  // The first box is the one to check, since DCTransferImage adds its own message after that of
  // Alloc_MHANDLE.
  EXPECT_EQ(recorded_message_boxes().front().text, "ImageWidth or ImageHeight returned from Source = -1.");
  EXPECT_TRUE(documents().empty());
  EXPECT_EQ(source_dialog(kVirtual), 0);
  EXPECT_TRUE(menu_enabled(IDM_ACQUIRE));
}

TEST_F(AcquireTest, NoSourceAtAllIsExplainedUnderTheManagersCaption) {
  setenv("TAVRIN_TWAIN_SOURCES", m_dir.c_str(), 1);  // a folder without source modules
  SendMessage(hwndFrame, WM_COMMAND, IDM_ACQUIRE, 0);
  pump();
  unsetenv("TAVRIN_TWAIN_SOURCES");
  // Exactly one box: opening the source fails and is explained, and closing the manager afterwards
  // succeeds silently.
  ASSERT_EQ(recorded_message_boxes().size(), 1u);
  EXPECT_EQ(recorded_message_boxes()[0].caption, "TWAIN Error");
  EXPECT_EQ(recorded_message_boxes()[0].text.rfind("Sorry, no TWAIN Source found", 0), 0u);
  EXPECT_TRUE(menu_enabled(IDM_ACQUIRE));
  // The manager was closed again: a second try explains itself the same way rather than as a sequence error.
  tavrin_testing::clear_message_boxes();
  setenv("TAVRIN_TWAIN_SOURCES", m_dir.c_str(), 1);
  SendMessage(hwndFrame, WM_COMMAND, IDM_ACQUIRE, 0);
  unsetenv("TAVRIN_TWAIN_SOURCES");
  ASSERT_EQ(recorded_message_boxes().size(), 1u);
  EXPECT_EQ(recorded_message_boxes()[0].text.rfind("Sorry, no TWAIN Source found", 0), 0u);
}

TEST_F(AcquireTest, SelectSourceChoiceIsTheSourceF4Opens) {
  choose_default(kVirtual);
  // The action is registered before the command, because the dialog appears while SendMessage is
  // still running.
  tavrin_testing::on_next_dialog([](HWND dialog) {
    const HWND list = GetDlgItem(dialog, 101);
    // Starting from -1 searches the whole list from its first entry.
    SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kVorta));
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  SendMessage(hwndFrame, WM_COMMAND, IDM_SELECTSOURCE, 0);
  pump();
  EXPECT_TRUE(recorded_message_boxes().empty());
  SendMessage(hwndFrame, WM_COMMAND, IDM_ACQUIRE, 0);
  pump();
  // DCAcquire empties dsID before opening, so this shows that the choice was kept as the manager's
  // default and not just in the program's memory.
  EXPECT_NE(source_dialog(kVorta), 0);
  EXPECT_EQ(source_dialog(kVirtual), 0);
}

// The user moves the selection in Select Source and then cancels: nothing is said, the manager is closed again,
// the default stays as it was (or unchosen), and F4 opens the same source as before.
TEST_F(AcquireTest, CancelledSelectSourceChangesNothing) {
  struct Case {
    const char* stored;  // the user's earlier choice; nullptr: none yet
    const char* opened;
  };
  const std::string default_file = m_config + "/tavrin/twain-source";
  for (const Case& c : {Case{kVorta, kVorta}, Case{nullptr, kVirtual}}) {
    // Each round starts without a stored choice, so the second one really tests the state before
    // any selection.
    std::filesystem::remove(default_file);
    if (c.stored) choose_default(c.stored);
    // Without this flag the test would also pass if Select Source never showed its dialog.
    bool shown = false;
    tavrin_testing::on_next_dialog([&](HWND dialog) {
      shown = true;
      // The selection is moved to a source that neither case expects, so a cancel that stored it
      // anyway would show up below.
      SendDlgItemMessage(dialog, 101, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>("SANE Scanner"));
      RECT cancel;
      GetWindowRect(GetDlgItem(dialog, IDCANCEL), &cancel);
      tavrin_testing::inject_click((cancel.left + cancel.right) / 2, (cancel.top + cancel.bottom) / 2);
    });
    SendMessage(hwndFrame, WM_COMMAND, IDM_SELECTSOURCE, 0);
    pump();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(recorded_message_boxes().empty());
    // A closed manager means both a cleared flag and an unloaded library, as DCCloseDSM leaves
    // them.
    EXPECT_EQ(DCDSMOpen, 0);
    EXPECT_EQ(hDSMDLL, 0);
    // first_line gives an empty string for a missing file, which is what the round without a
    // stored choice expects.
    EXPECT_EQ(first_line(default_file), c.stored ? std::string("source ") + c.stored : "");
    EXPECT_TRUE(menu_enabled(IDM_ACQUIRE));
    EXPECT_TRUE(menu_enabled(IDM_SELECTSOURCE));
    SendMessage(hwndFrame, WM_COMMAND, IDM_ACQUIRE, 0);
    pump();
    const HWND dialog = source_dialog(c.opened);
    ASSERT_NE(dialog, 0) << c.opened;
    // Closes the source again, so that the next round finds the menu entries enabled and no
    // session open.
    press(dialog, IDCANCEL);
    EXPECT_TRUE(documents().empty());
  }
}

TEST_F(AcquireTest, FileMenuKeepsItsFirstEntriesAndEndsWithExit) {
  const HMENU file = GetSubMenu(hMainMenu, kFileMenuPos);
  char text[64] = {};
  // The lambda returns a copy because each call overwrites the shared buffer.
  const auto item = [&](int pos) {
    GetMenuString(file, pos, text, sizeof text, MF_BYPOSITION);
    return std::string(text);
  };
  // Positions count from 0 and include separators, so inserting an entry shifts all those after it
  // and fails the checks. The text after the tab is the shortcut shown to the user.
  EXPECT_EQ(item(1), "&Close");
  EXPECT_EQ(item(3), "Save &As...\tF3");
  EXPECT_EQ(item(5), "&Monitor Gamma...");
  EXPECT_EQ(item(7), "&Acquire...\tF4");
  EXPECT_EQ(item(8), "Select &Source...");
  EXPECT_EQ(item(10), "&Exit");
}

}  // namespace
