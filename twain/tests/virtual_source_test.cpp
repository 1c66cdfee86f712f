// The virtual source end to end through the manager: each mechanism delivers the picture the dialog's settings
// describe; DIBs are bottom-up and blue-green-red; strips tile the picture; unknown sizes, Cancel and bad
// requests are answered as the protocol says.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "imgbank.h"
#include "picture_rows_support.h"
#include "testing.h"
#include "virtual_dialog.h"
#include "virtual_picture.h"
#include "twain_fixture.h"
#include "vorta_source.h"

namespace {

struct Scan {
  PictureKind kind;
  int width;
  int height;
  int bits;
  std::string file = {};
};

// Opens the source (the default one), negotiates as the program does, enables it, fills the dialog and presses Scan.
void scan_with(ProgramDriver& program, const Scan& scan, bool unknown_size = false) {
  ASSERT_EQ(program.open_manager(), TWRC_SUCCESS);
  ASSERT_EQ(program.open_default_source(), TWRC_SUCCESS);
  ASSERT_EQ(program.negotiate(), TWRC_SUCCESS);
  ASSERT_EQ(program.enable(), TWRC_SUCCESS);
  const HWND dialog = program.source_dialog();
  ASSERT_NE(dialog, 0);
  SendDlgItemMessage(dialog, kVirtualKind, CB_SETCURSEL, static_cast<WPARAM>(scan.kind), 0);
  SetDlgItemInt(dialog, kVirtualWidth, static_cast<UINT>(scan.width), FALSE);
  SetDlgItemInt(dialog, kVirtualHeight, static_cast<UINT>(scan.height), FALSE);
  const int depth_index = scan.bits == 1 ? 0 : scan.bits == 4 ? 1 : scan.bits == 8 ? 2 : 3;
  SendDlgItemMessage(dialog, kVirtualBits, CB_SETCURSEL, static_cast<WPARAM>(depth_index), 0);
  CheckDlgButton(dialog, kVirtualUnknownSize, unknown_size ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(dialog, kVirtualFile, scan.file.c_str());
  program.press(IDOK);
  ASSERT_EQ(program.pump_for_notice(), MSG_XFERREADY);
}

struct MechanismCase {
  const char* name;
  const char* source;
  const char* offered;  // TAVRIN_VIRTUAL_XFERMECH
  TW_UINT16 mechanism;  // what the program then chooses
  Scan scan;
};

const MechanismCase kMechanisms[] = {
    {"NativeCard24", "Virtual Source", "native", TWSX_NATIVE, {PictureKind::TestCard, 67, 41, 24}},
    {"NativeRamp8", "Virtual Source", "native", TWSX_NATIVE, {PictureKind::GreyRamp, 5, 3, 8}},
    {"NativeRamp4Odd", "Virtual Source", "native", TWSX_NATIVE, {PictureKind::GreyRamp, 7, 5, 4}},
    {"NativePattern1", "Virtual Source", "native", TWSX_NATIVE, {PictureKind::Pattern, 21, 17, 1}},
    {"MemoryCard24", "Virtual Source", "native,memory", TWSX_MEMORY, {PictureKind::TestCard, 256, 192, 24}},
    {"MemoryRamp4", "Virtual Source", "native,memory", TWSX_MEMORY, {PictureKind::GreyRamp, 33, 9, 4}},
    {"MemoryPattern1", "Virtual Source", "memory", TWSX_MEMORY, {PictureKind::Pattern, 100, 300, 1}},
    {"VortaCard24", "Virtual VORTA Source", "", kVortaXferMech, {PictureKind::TestCard, 64, 48, 24}},
    {"VortaRamp4", "Virtual VORTA Source", "", kVortaXferMech, {PictureKind::GreyRamp, 9, 4, 4}},
    {"VortaPattern1", "Virtual VORTA Source", "", kVortaXferMech, {PictureKind::Pattern, 19, 11, 1}},
};

class VirtualMechanisms : public TwainTest, public ::testing::WithParamInterface<MechanismCase> {};

TEST_P(VirtualMechanisms, DeliverThePictureOfTheSettings) {
  const MechanismCase& c = GetParam();
  ScopedEnv offered("TAVRIN_VIRTUAL_XFERMECH", c.offered);
  choose_default(c.source);
  scan_with(*program, c.scan);
  EXPECT_EQ(program->mechanism, c.mechanism);
  const ReceivedImage image = program->transfer();
  ASSERT_EQ(image.rc, TWRC_XFERDONE);
  // A unary + copies a packed field, which the macros would otherwise bind by reference.
  EXPECT_EQ(+image.info.ImageWidth, c.scan.width);
  EXPECT_EQ(+image.info.ImageLength, c.scan.height);
  EXPECT_EQ(+image.info.BitsPerPixel, c.scan.bits);
  const std::vector<BYTE> expected = virtual_source_rows(c.scan.kind, c.scan.width, c.scan.height, c.scan.bits);
  if (c.mechanism == TWSX_NATIVE) {
    int width = 0, height = 0, bits = 0;
    EXPECT_EQ(rows_of_dib(image.dib, &width, &height, &bits), expected);
    EXPECT_EQ(width, c.scan.width);
    EXPECT_EQ(height, c.scan.height);
    EXPECT_EQ(bits, c.scan.bits);
  } else if (c.mechanism == TWSX_MEMORY) {
    EXPECT_EQ(rows_of_strips(image.strips), expected);
  } else {
    ASSERT_NE(image.image, 0u);
    IMGHEADER header{};
    ASSERT_FALSE(imgbank_failed(GET_IMGHEADER(image.image, &header)));
    EXPECT_EQ(header.wiWidth, c.scan.width);
    EXPECT_EQ(header.wiHeight, c.scan.height);
    EXPECT_EQ(header.wiFilebpp, c.scan.bits);
    EXPECT_EQ(rows_of_image(image.image, c.scan.width, c.scan.height, c.scan.bits), expected);
    FREE_IMG(image.image);
  }
  EXPECT_TRUE(program->terminate());  // straight from the finished transfer, with no MSG_ENDXFER
}

INSTANTIATE_TEST_SUITE_P(Table, VirtualMechanisms, ::testing::ValuesIn(kMechanisms),
                         [](const auto& info) { return std::string(info.param.name); });

// The native DIB in its own terms: a full colour table, rows bottom-up, each padded to 4 bytes, blue first.
TEST_F(TwainTest, NativeDibIsBottomUpAndBlueFirst) {
  ScopedEnv offered("TAVRIN_VIRTUAL_XFERMECH", "native");
  choose_default("Virtual Source");
  scan_with(*program, {PictureKind::TestCard, 16, 8, 24});
  const ReceivedImage image = program->transfer();
  ASSERT_EQ(image.rc, TWRC_XFERDONE);
  BITMAPINFOHEADER info;
  std::memcpy(&info, image.dib.data(), sizeof info);
  EXPECT_EQ(info.biSize, 40u);
  EXPECT_EQ(info.biHeight, 8);
  const BYTE* first_stored = image.dib.data() + 40;  // 24 bits: no colour table
  // The picture's last row (stored first) is the red-to-blue ramp: pure red at the left, as blue 0, green 0, red 255.
  EXPECT_EQ(first_stored[0], 0);
  EXPECT_EQ(first_stored[1], 0);
  EXPECT_EQ(first_stored[2], 255);
  // The top row (stored last) starts with the white bar, then yellow at x = 2: blue 0, green 255, red 255.
  const BYTE* last_stored = first_stored + 7 * 48;
  EXPECT_EQ(last_stored[0], 255);
  EXPECT_EQ(last_stored[6], 0);
  EXPECT_EQ(last_stored[7], 255);
  EXPECT_EQ(last_stored[8], 255);
}

TEST_F(TwainTest, NativeOneBitDibHasBlackAndWhiteTable) {
  ScopedEnv offered("TAVRIN_VIRTUAL_XFERMECH", "native");
  choose_default("Virtual Source");
  scan_with(*program, {PictureKind::Pattern, 20, 16, 1});
  const ReceivedImage image = program->transfer();
  ASSERT_EQ(image.rc, TWRC_XFERDONE);
  ASSERT_EQ(image.dib.size(), 40u + 8u + 16u * 4u);
  const BYTE* table = image.dib.data() + 40;
  EXPECT_EQ(std::vector<BYTE>(table, table + 8), (std::vector<BYTE>{0, 0, 0, 0, 255, 255, 255, 0}));
  // Top row, stored last: white squares of 8 at x 0-7 and 16-19, black at 8-15.
  const BYTE* top = image.dib.data() + 48 + 15 * 4;
  EXPECT_EQ(top[0], 0xFF);
  EXPECT_EQ(top[1], 0x00);
  EXPECT_EQ(top[2], 0xF0);
}

// A picture file as the picture: its own size, its colours at the chosen depth.
TEST_F(TwainTest, PictureFileIsScannedAtItsOwnSize) {
  const std::string file = config + "/three-by-two.bmp";
  const BYTE bmp[] = {
      'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header: size 78, bits at 54
      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0,             // info header: 3 wide, 2 high (bottom-up)
      1, 0, 24, 0, 0, 0, 0, 0, 24, 0, 0, 0,            // one plane, 24 bits, no compression, 24 bytes
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0,  // bottom row: white, black, grey; padding
      0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,        // top row: red, green, blue (stored blue first)
  };
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
  ScopedEnv offered("TAVRIN_VIRTUAL_XFERMECH", "memory");
  choose_default("Virtual Source");
  scan_with(*program, {PictureKind::File, 50, 50, 24, file});
  const ReceivedImage image = program->transfer();
  ASSERT_EQ(image.rc, TWRC_XFERDONE);
  EXPECT_EQ(rows_of_strips(image.strips),
            (std::vector<BYTE>{255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0}));
}

TEST_F(TwainTest, MemoryStripsTileThePictureInOrder) {
  choose_default("Virtual Source");
  scan_with(*program, {PictureKind::TestCard, 256, 192, 24});
  const ReceivedImage image = program->transfer();
  ASSERT_EQ(image.rc, TWRC_XFERDONE);
  ASSERT_GT(image.strips.size(), 2u);
  TW_UINT32 next = 0;
  for (const ReceivedStrip& strip : image.strips) {
    EXPECT_EQ(+strip.header.YOffset, next);
    EXPECT_EQ(+strip.header.XOffset, 0u);
    EXPECT_EQ(+strip.header.Columns, 256u);
    EXPECT_EQ(+strip.header.BytesPerRow, 768u);
    EXPECT_EQ(+strip.header.BytesWritten, strip.header.Rows * 768u);
    next += strip.header.Rows;
  }
  EXPECT_EQ(next, 192u);
}

TEST_F(TwainTest, MemoryBufferTooSmallForARowIsRefused) {
  choose_default("Virtual Source");
  scan_with(*program, {PictureKind::TestCard, 100, 10, 24});
  TW_IMAGEINFO info{};
  ASSERT_EQ(program->to_source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_SUCCESS);
  std::vector<BYTE> buffer(299);
  TW_IMAGEMEMXFER xfer{};
  xfer.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, 299, buffer.data()};
  EXPECT_EQ(program->to_source(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &xfer), TWRC_FAILURE);
  EXPECT_EQ(program->condition(), TWCC_BADVALUE);
  xfer.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, 300, nullptr};
  EXPECT_EQ(program->to_source(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &xfer), TWRC_FAILURE);
}

TEST_F(TwainTest, UnknownSizeIsReportedAsMinusOne) {
  choose_default("Virtual Source");
  scan_with(*program, {PictureKind::TestCard, 40, 30, 24}, true);
  TW_IMAGEINFO info{};
  ASSERT_EQ(program->to_source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_SUCCESS);
  EXPECT_EQ(+info.ImageWidth, -1);
  EXPECT_EQ(+info.ImageLength, -1);
}

// Enabled without its dialog, the source scans at once with the settings it last had.
TEST_F(TwainTest, WithoutItsDialogTheSourceScansAtOnce) {
  ScopedEnv offered("TAVRIN_VIRTUAL_XFERMECH", "native");
  choose_default("Virtual Source");
  reach(4);
  ASSERT_EQ(program->negotiate(), TWRC_SUCCESS);
  ASSERT_EQ(program->enable(false), TWRC_SUCCESS);
  EXPECT_EQ(program->source_dialog(), 0);
  ASSERT_EQ(program->pump_for_notice(), MSG_XFERREADY);
  const ReceivedImage image = program->transfer();
  ASSERT_EQ(image.rc, TWRC_XFERDONE);
  EXPECT_FALSE(image.dib.empty());
}

// The source is unloaded after every image, so it keeps the user's last settings in a file of its own.
TEST_F(TwainTest, TheDialogShowsTheLastSettingsAgain) {
  ScopedEnv offered("TAVRIN_VIRTUAL_XFERMECH", "native");
  choose_default("Virtual Source");
  scan_with(*program, {PictureKind::Pattern, 33, 44, 4});
  ASSERT_EQ(program->transfer().rc, TWRC_XFERDONE);
  ASSERT_TRUE(program->terminate());
  reach(5);
  const HWND dialog = program->source_dialog();
  EXPECT_EQ(SendDlgItemMessage(dialog, kVirtualKind, CB_GETCURSEL, 0, 0), static_cast<LRESULT>(PictureKind::Pattern));
  EXPECT_EQ(GetDlgItemInt(dialog, kVirtualWidth, nullptr, FALSE), 33u);
  EXPECT_EQ(GetDlgItemInt(dialog, kVirtualHeight, nullptr, FALSE), 44u);
  EXPECT_EQ(SendDlgItemMessage(dialog, kVirtualBits, CB_GETCURSEL, 0, 0), 1);  // 4 bits
}

TEST_F(TwainTest, CancelAsksToCloseAndLeavesNothingOpen) {
  choose_default("Virtual Source");
  reach(5);
  program->press(IDCANCEL);
  EXPECT_EQ(program->pump_for_notice(), MSG_CLOSEDSREQ);
  EXPECT_TRUE(program->terminate());
  EXPECT_EQ(program->source_dialog(), 0);
  EXPECT_EQ(program->condition(), TWCC_SUCCESS);
}

TEST_F(TwainTest, BadSettingsInTheDialogAreExplainedAndNothingIsScanned) {
  choose_default("Virtual Source");
  reach(5);
  SetDlgItemText(program->source_dialog(), kVirtualWidth, "0");
  program->press(IDOK);
  EXPECT_EQ(program->pump_for_notice(), MSG_NULL);
  ASSERT_EQ(tavrin_testing::recorded_message_boxes().size(), 1u);
  EXPECT_EQ(tavrin_testing::recorded_message_boxes()[0].caption, "Virtual Source");
}

// A file that cannot be read is explained once, by the reader, and nothing is scanned.
TEST_F(TwainTest, MissingPictureFileIsExplainedOnce) {
  choose_default("Virtual Source");
  reach(5);
  const HWND dialog = program->source_dialog();
  SendDlgItemMessage(dialog, kVirtualKind, CB_SETCURSEL, static_cast<WPARAM>(PictureKind::File), 0);
  SetDlgItemText(dialog, kVirtualFile, (config + "/no-such-picture.tif").c_str());
  program->press(IDOK);
  EXPECT_EQ(program->pump_for_notice(), MSG_NULL);
  EXPECT_EQ(tavrin_testing::recorded_message_boxes().size(), 1u);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
}

TEST_F(TwainTest, CapabilitiesOfferedAndRefused) {
  choose_default("Virtual VORTA Source");
  reach(4);
  EXPECT_EQ(program->offered_mechanisms(), (std::vector<TW_UINT16>{TWSX_NATIVE, TWSX_MEMORY, kVortaXferMech}));
  struct Refusal {
    TW_UINT16 cap;
    TW_UINT16 type;
    TW_UINT32 value;
    TW_UINT16 condition;
  };
  const Refusal refusals[] = {
      {CAP_XFERCOUNT, TWTY_INT16, 0, TWCC_BADVALUE},
      {CAP_XFERCOUNT, TWTY_INT16, 0xFFFE, TWCC_BADVALUE},  // −2
      {ICAP_XFERMECH, TWTY_UINT16, TWSX_FILE, TWCC_BADVALUE},
      {ICAP_XFERMECH, TWTY_STR32, TWSX_NATIVE, TWCC_BADVALUE},
      {ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB, TWCC_BADCAP},
  };
  for (const Refusal& r : refusals) {
    EXPECT_EQ(program->set_one_value(r.cap, r.type, r.value), TWRC_FAILURE) << r.cap << " " << r.value;
    EXPECT_EQ(program->condition(), r.condition) << r.cap << " " << r.value;
  }
  EXPECT_EQ(program->set_one_value(CAP_XFERCOUNT, TWTY_INT16, 0xFFFF), TWRC_SUCCESS);  // −1: as many as there are
}

}  // namespace
