// The file information dialogs reached through Info in the Open dialog: a TIFF described by the FORMAT library,
// a JIF file from its headers (with the ratio printed "%2ld.%2ld"), and the failures of both.
#include "file_dialog_fixture.h"
#include "file_dialog_templates.h"
#include "file_formats.h"
#include "file_info_dialogs.h"
#include "format.h"
#include "imgbank.h"
#include "open.h"
#include "testing.h"
#include "testing_dialogs.h"

namespace {

using namespace dialog_user;

// A gray 49 x 49 JIF header (2,401 bytes of samples) in a file of 200 bytes: the ratio 12.005.
std::vector<unsigned char> ratio_jif() {
  std::vector<unsigned char> bytes = {
      0xFF, 0xD8,                                               // SOI
      0xFF, 0xEF, 0x00, 0x0C, 'T', 'a', 'v', 'r', 'i', 'n',     // APP15: identifier,
      0x00, 0x48, 0x00, 0x48,                                   //   72 x 72 dpi
      0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x31, 0x00, 0x31,     // SOF0: 8 bits, 49 rows, 49 columns,
      0x01, 0x00, 0x11, 0x00,                                   //   one component
      0xFF, 0xD9,                                               // EOI
  };
  bytes.resize(200, 0);
  return bytes;
}

class FileInfoTest : public FileDialogTest {
 protected:
  // Opens the Open dialog with the format chosen and the name typed, presses Info, lets `info` look at what
  // follows (an information dialog, or nothing), and cancels the Open dialog.
  void info_on(int format, const std::string& name, std::function<void(HWND)> info) {
    bool info_shown = false;
    tavrin_testing::on_next_dialog([&](HWND dialog) {
      choose_entry(dialog, kIdFormatList, format);
      clear_field(dialog, kIdFileName);
      type(name);
      settle(dialog);
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kIdInfo)));
      tavrin_testing::on_next_dialog([&](HWND shown) {
        info_shown = true;
        if (info) info(shown);
        press(VK_RETURN);
      });
      click(dialog, kIdInfo);
      settle(dialog);
      ASSERT_TRUE(IsWindow(dialog));  // Info never ends the Open dialog
      tavrin_testing::clear_dialog_hooks();
      press(VK_ESCAPE);
    });
    char path[kFilePathSize];
    tagOPENSTRUCT request{0, path};
    EXPECT_EQ(Dlg_Open_File(0, &request), 0);
    EXPECT_EQ(info_shown, info != nullptr);
  }
};

TEST_F(FileInfoTest, ATiffIsDescribedByTheFormatLibrary) {
  IMGINFO img{};
  img.ImgHd.wiFilebpp = 24;
  img.ImgHd.wiWidth = 40;
  img.ImgHd.wiHeight = 30;
  const LONG image = ALLOC_IMG(&img);
  ASSERT_GE(image, 0);
  ASSERT_EQ(WRITE_IMAGEFILE(0, image, kTypeTiffLzw, path("pic.tif").c_str()), 1);
  FREE_IMG(DWORD(image));

  info_on(kTiffFormat, "pic.tif", [&](HWND info) {
    EXPECT_EQ(text_of(info, kIdInfoName), path("pic.tif"));
    EXPECT_EQ(text_of(info, kIdInfoFormat), "Tag Image File Format (.tif)");
    EXPECT_EQ(text_of(info, kIdInfoType), "24-bit True Color");
    EXPECT_EQ(text_of(info, kIdInfoCompression), "LZW Compressed");
    EXPECT_EQ(text_of(info, kIdInfoWidth), "40");
    EXPECT_EQ(text_of(info, kIdInfoHeight), "30");
    EXPECT_EQ(text_of(info, kIdInfoSize), "0");  // under 1,024 bytes
  });
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(FileInfoTest, AJifFileIsDescribedFromItsHeaders) {
  write_file("ratio.jif", ratio_jif());
  info_on(kJifFormat, "ratio.jif", [&](HWND info) {
    char caption[64];
    GetWindowText(info, caption, sizeof caption);
    EXPECT_STREQ(caption, "Current File Information");
    EXPECT_EQ(text_of(info, kIdJifName), path("ratio.jif"));
    EXPECT_EQ(text_of(info, kIdJifType), "Grayscale");
    EXPECT_EQ(text_of(info, kIdJifProcess), "Sequential DCT");
    EXPECT_EQ(text_of(info, kIdJifWidth), "49");
    EXPECT_EQ(text_of(info, kIdJifHeight), "49");
    EXPECT_EQ(text_of(info, kIdJifResolution), "72");
    EXPECT_EQ(text_of(info, kIdJifOriginalSize), "2401");
    EXPECT_EQ(text_of(info, kIdJifCompressedSize), "200");
    EXPECT_EQ(text_of(info, kIdJifRatio), "12. 5");
  });
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(FileInfoTest, FailuresShowTheirMessageAndNoDialog) {
  IMGINFO img{};
  img.ImgHd.wiFilebpp = 24;
  img.ImgHd.wiWidth = 4;
  img.ImgHd.wiHeight = 4;
  const LONG image = ALLOC_IMG(&img);
  ASSERT_GE(image, 0);
  ASSERT_EQ(WRITE_IMAGEFILE(0, image, kTypeBmp, path("pic.bmp").c_str()), 1);
  FREE_IMG(DWORD(image));
  write_file("text.jif", {'h', 'e', 'l', 'l', 'o'});
  const struct {
    int format;
    const char* name;
    std::string message;
  } cases[] = {
      {kTiffFormat, "missing.tif", "'missing.tif' doesn't not exist."},
      // The message and the format's text each end in a point, as they always have.
      {kTiffFormat, "pic.bmp", "'pic.bmp'is not in Tag Image File Format.."},
      {3, "pic.bmp", "'pic.bmp'is not in PC Paintbrush File Format.."},
      {kJifFormat, "text.jif", "'" + path("text.jif") + "' is not in JPEG interchange file format."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tavrin_testing::clear_message_boxes();
    info_on(c.format, c.name, nullptr);
    EXPECT_EQ(shown_messages(), std::vector<std::string>{c.message});
  }
}

TEST_F(FileInfoTest, NoMemoryForTheCodeBufferIsReported) {
  write_file("ratio.jif", ratio_jif());
  tavrin_testing::fail_allocation_after(1);
  Dlg_JPEGFileInfo(0, path("ratio.jif").c_str());
  tavrin_testing::fail_allocation_after(0);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"Out of memory."});
}

TEST(JifRatioText, PrintsWholeAndThousandthsEachInTwoPlaces) {
  const struct {
    DWORD original, compressed;
    const char* text;
  } cases[] = {
      {2401, 200, "12. 5"},
      {100, 100, " 1. 0"},
      {12345, 1000, "12.345"},
      {9999999, 5000000, " 1.999"},  // the remainder times 1,000 no longer fits 32 bits
      {5, 0, " 0. 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(jif_ratio_text(c.original, c.compressed), c.text) << c.original;
}

}  // namespace
