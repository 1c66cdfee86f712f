// The Save Image File dialog: the format proposed for a document, the formats and compressions offered per image
// type, the file type words, and replacing an existing file only when the user says so.
#include "file_dialog_fixture.h"
#include "file_dialog_templates.h"
#include "file_formats.h"
#include "saveas.h"
#include "testing.h"
#include "testing_dialogs.h"

namespace {

using namespace dialog_user;

// Each test hands save() a document title and an image type, plus a function that plays the user;
// the dialog's answers are then read from m_request, m_path and the recorded message boxes.
class SaveAsDialogTest : public FileDialogTest {
 protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "SaveAsDocument";
    // The result is not checked, so a class still registered from an earlier test does not fail
    // this one.
    RegisterClass(&wc);
  }
  int save(const char* title, WORD imagetype, std::function<void(HWND)> user) {
    const HWND document = CreateWindow("SaveAsDocument", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150,
                                       0, 0, 0, nullptr);
    // The user's part must be in place before Dlg_SaveAs, which returns only once the dialog has
    // ended.
    tavrin_testing::on_next_dialog(std::move(user));
    // 0xFFFF marks a file type that was never set, and the path starts empty, so whatever a test
    // finds there afterwards was put there by this dialog.
    m_request = {imagetype, 0xFFFF, m_path};
    m_path[0] = '\0';
    const int result = Dlg_SaveAs(document, &m_request);
    DestroyWindow(document);
    return result;
  }
  tagSAVEASSTRUCT m_request{};
  char m_path[kFilePathSize] = {};
};

// SetSaveFormat is called directly, without a dialog. Format 0, TIFF, is the fallback for a
// missing extension, for one not offered, and for a format that cannot hold the image type: ".gif"
// gives 4 for type 0 but 0 for type 6.
TEST_F(SaveAsDialogTest, ProposesTheFormatOfTheExtensionWhenTheImageTypeAllowsIt) {
  const struct {
    const char* name;
    WORD imagetype;
    BYTE format;
  } cases[] = {
      {"/pictures/pic.bmp", 4, 2},
      {"/pictures/PIC.BMP", 6, 2},       // names keep their case; extensions match in any case
      {"/pictures/pic.gif", 6, 0},       // no GIF for true colour: TIFF
      {"/pictures/pic.gif", 0, 4},
      {"/pictures/pic.tga", 5, 1},
      {"/pictures/pic.pcx", 5, 0},       // gray: TIFF and TARGA only
      {"/pictures/pic.pcx", 6, 3},
      {"/pictures/pic.jif", 6, 0},       // never saved here
      {"/pictures/picture", 4, 0},
      {"/home/a.b/pic.pcx", 6, 3},       // dots of directories do not count
      {"/pictures/holiday.2024.tga", 6, 1},  // long names: the last extension
  };
  for (const auto& c : cases) EXPECT_EQ(SetSaveFormat(c.name, c.imagetype), c.format) << c.name << " " << c.imagetype;
}

// Image type 0 alone has four TIFF compressions, the others two. Types 3 and 5 have the shortest
// format list, with two entries; types 6 and 11 have four.
TEST_F(SaveAsDialogTest, OffersFormatsAndCompressionsThatCanHoldThePicture) {
  const struct {
    WORD imagetype;
    int formats;
    int tiff_compressions;
  } cases[] = {{0, 5, 4}, {1, 5, 2}, {2, 5, 2}, {3, 2, 2}, {4, 5, 2}, {5, 2, 2}, {6, 4, 2}, {11, 4, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(offered_format_count(c.imagetype), c.formats) << c.imagetype;
    EXPECT_EQ(compression_count(kTiffFormat, c.imagetype), c.tiff_compressions) << c.imagetype;
  }
  EXPECT_EQ(compression_count(1, 6), 2);  // TARGA: none, run-length
  EXPECT_EQ(compression_count(2, 6), 1);  // bitmap
  EXPECT_EQ(compression_count(3, 6), 1);  // PC Paintbrush
  EXPECT_EQ(compression_count(4, 4), 1);  // GIF
}

// Return_SaveAs takes no arguments and reads the two globals set in the loop. The low byte follows
// the format: 4 for TIFF, 5 for TARGA. For TARGA the high byte equals the compression index, but
// for TIFF it does not: indexes 1, 2 and 3 give 4, 2 and 3.
TEST(ReturnSaveAs, BuildsTheFileTypeWord) {
  const struct {
    BYTE format, compression;
    WORD filetype;
  } cases[] = {{0, 0, 0x0004}, {0, 1, 0x0404}, {0, 2, 0x0204}, {0, 3, 0x0304}, {1, 0, 0x0005},
               {1, 1, 0x0105}, {2, 0, 0x0000}, {3, 0, 0x0303}, {4, 0, 0x0402}};
  for (const auto& c : cases) {
    bSaveAsFileFormat = c.format;
    bCompress = c.compression;
    EXPECT_EQ(Return_SaveAs(), c.filetype) << int(c.format) << "/" << int(c.compression);
  }
}

TEST_F(SaveAsDialogTest, ProposesTheDocumentsFormatAndReturnsTheChosenCompression) {
  // This file must show up in the list only after the pattern has changed to "*.tif", which proves
  // that the list is filled anew with the format.
  write_file("old.tif", {0});
  // The title carries the zoom after the name, as a document's does; the proposed format must
  // still come from ".bmp".
  const int result = save("/pictures/pic.bmp [1:1]", 4, [&](HWND dialog) {
    settle(dialog);
    char caption[64];
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Save Image File");
    EXPECT_EQ(SendDlgItemMessage(dialog, kIdFormatList, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(selection(dialog, kIdFormatList), 2);
    EXPECT_EQ(text_of(dialog, kIdFileName), "*.bmp");
    EXPECT_EQ(SendDlgItemMessage(dialog, kIdCompression, CB_GETCOUNT, 0, 0), 1);
    // With a single compression there is nothing to choose, so the box is disabled.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kIdCompression)));
    EXPECT_EQ(text_of(dialog, kIdDirectoryText), m_dir);

    // TIFF for an indexed picture: none or LZW; LZW chosen.
    choose_entry(dialog, kIdFormatList, kTiffFormat);
    settle(dialog);
    EXPECT_EQ(text_of(dialog, kIdFileName), "*.tif");
    EXPECT_EQ(entries(dialog, kIdFileList), std::vector<std::string>{"old.tif"});
    EXPECT_EQ(SendDlgItemMessage(dialog, kIdCompression, CB_GETCOUNT, 0, 0), 2);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kIdCompression)));
    choose_entry(dialog, kIdCompression, 1);
    settle(dialog);
    EXPECT_EQ(bCompress, 1);

    // Another format starts again from its first compression.
    choose_entry(dialog, kIdFormatList, 1);
    settle(dialog);
    EXPECT_EQ(bCompress, 0);
    EXPECT_EQ(selection(dialog, kIdCompression), 0);
    choose_entry(dialog, kIdFormatList, kTiffFormat);
    // The detour through TARGA set the compression back to 0, so LZW has to be chosen again before
    // OK.
    choose_entry(dialog, kIdCompression, 1);
    clear_field(dialog, kIdFileName);
    type("New Picture.tif");
    press(VK_RETURN);
  });
  EXPECT_EQ(result, 1);
  // Format 0 with compression 1 is the word 0x0404, as in the ReturnSaveAs table.
  EXPECT_EQ(m_request.filetype, 0x0404);
  EXPECT_EQ(std::string(m_path), path("New Picture.tif"));
  EXPECT_EQ(bSaveAsFileFormat, kTiffFormat);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(SaveAsDialogTest, AnExistingFileIsReplacedOnlyAfterYes) {
  write_file("old.tga", {0});
  // The answers are used up in order: No for the double-click, Yes for the Enter that follows.
  // Both ways of accepting the name must ask, hence the same question twice at the end.
  tavrin_testing::script_message_boxes({IDNO, IDYES});
  // Starts as false so that the test also fails if the user's part never runs.
  bool stayed_after_no = false;
  const int result = save("/pictures/old.tga [1:2]", 6, [&](HWND dialog) {
    double_click_entry(dialog, kIdFileList, "old.tga");
    settle(dialog);
    stayed_after_no = IsWindow(dialog);
    press(VK_RETURN);
  });
  EXPECT_TRUE(stayed_after_no);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(m_request.filetype, 0x0005);
  EXPECT_EQ(std::string(m_path), path("old.tga"));
  const std::string question = "'" + path("old.tga") + "' has existed, replace it ?";
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{question, question}));
}

TEST_F(SaveAsDialogTest, CancelReturnsNothing) {
  const int result = save("untitled", 6, [&](HWND) { press(VK_ESCAPE); });
  EXPECT_EQ(result, 0);
  // The marker from save() is still there: Cancel leaves the request's file type untouched.
  EXPECT_EQ(m_request.filetype, 0xFFFF);
}

}  // namespace
