// The SANE source against SANE's test backend (configured through SANE_CONFIG_DIR): each mode through each
// mechanism, compared with what scanimage makes of the same settings when it is installed.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "sane_dialog.h"
#include "sane_rows.h"
#include "scanimage_support.h"
#include "testing.h"
#include "scan_output.h"
#include "twain_fixture.h"

namespace {

class SaneTest : public TwainTest {
 protected:
  void SetUp() override {
    TwainTest::SetUp();
    sane_config = config + "/sane";
    std::system(("mkdir -p '" + sane_config + "'").c_str());
    std::ofstream(sane_config + "/dll.conf") << "test\n";
    std::ofstream(sane_config + "/test.conf") << "number_of_devices 1\ntest-picture \"Color pattern\"\n";
    setenv("SANE_CONFIG_DIR", sane_config.c_str(), 1);
    choose_default("SANE Scanner");
  }
  std::string sane_config;
};

struct SaneCase {
  const char* name;
  SaneMode mode;
  const char* offered_mode;  // scanimage's words for it
  TW_UINT16 mechanism;
  int bits;
};

const SaneCase kCases[] = {
    {"ColourNative", SaneMode::Colour, "Color", TWSX_NATIVE, 24},
    {"ColourMemory", SaneMode::Colour, "Color", TWSX_MEMORY, 24},
    {"GreyMemory", SaneMode::Grey, "Gray", TWSX_MEMORY, 8},
    {"LineartNative", SaneMode::Lineart, "Gray --depth 1", TWSX_NATIVE, 1},
};

class SaneModes : public SaneTest, public ::testing::WithParamInterface<SaneCase> {};

TEST_P(SaneModes, ScanMatchesScanimage) {
  const SaneCase& c = GetParam();
  ASSERT_EQ(program->open_manager(), TWRC_SUCCESS);
  ASSERT_EQ(program->open_default_source(), TWRC_SUCCESS);
  ASSERT_STREQ(program->source.ProductName, "SANE Scanner");
  ASSERT_EQ(program->set_one_value(ICAP_XFERMECH, TWTY_UINT16, c.mechanism), TWRC_SUCCESS);
  program->mechanism = c.mechanism;
  ASSERT_EQ(program->set_one_value(CAP_XFERCOUNT, TWTY_UINT16, 1), TWRC_SUCCESS);
  ASSERT_EQ(program->enable(), TWRC_SUCCESS);
  const HWND dialog = program->source_dialog();
  ASSERT_NE(dialog, 0);
  EXPECT_EQ(SendDlgItemMessage(dialog, kSaneDevice, CB_GETCOUNT, 0, 0), 1);
  SendDlgItemMessage(dialog, kSaneMode, CB_SETCURSEL, static_cast<WPARAM>(c.mode), 0);
  SetDlgItemInt(dialog, kSaneDpi, 50, FALSE);
  SetDlgItemInt(dialog, kSaneWidth, 40, FALSE);
  SetDlgItemInt(dialog, kSaneHeight, 30, FALSE);
  program->press(IDOK);
  ASSERT_EQ(program->pump_for_notice(), MSG_XFERREADY);
  const ReceivedImage image = program->transfer();
  ASSERT_EQ(image.rc, TWRC_XFERDONE);
  EXPECT_EQ(+image.info.BitsPerPixel, c.bits);  // + copies the packed field
  EXPECT_EQ(+image.info.XResolution.Whole, 50);
  std::vector<BYTE> rows;
  int width = image.info.ImageWidth, height = image.info.ImageLength;
  if (c.mechanism == TWSX_NATIVE) {
    int bits = 0;
    rows = rows_of_dib(image.dib, &width, &height, &bits);
    EXPECT_EQ(bits, c.bits);
  } else {
    EXPECT_GT(image.strips.size(), c.bits == 24 ? 1u : 0u);
    rows = rows_of_strips(image.strips);
  }
  EXPECT_TRUE(program->terminate());
  int reference_width = 0, reference_height = 0;
  const std::vector<BYTE> reference = scanimage_rows(sane_config, c.offered_mode, &reference_width, &reference_height);
  if (reference.empty()) GTEST_SKIP() << "scanimage is not installed";
  EXPECT_EQ(width, reference_width);
  EXPECT_EQ(height, reference_height);
  EXPECT_EQ(rows, reference);
}

INSTANTIATE_TEST_SUITE_P(Table, SaneModes, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaneTest, CancelBeforeScanningAsksToClose) {
  ASSERT_EQ(program->open_manager(), TWRC_SUCCESS);
  ASSERT_EQ(program->open_default_source(), TWRC_SUCCESS);
  ASSERT_EQ(program->enable(), TWRC_SUCCESS);
  program->press(IDCANCEL);
  EXPECT_EQ(program->pump_for_notice(), MSG_CLOSEDSREQ);
}

// Cancel pressed while the rows come in: the scan stops and the transfer ends as cancelled, with nothing left open.
TEST_F(SaneTest, CancelDuringTheTransferStopsTheScan) {
  ASSERT_EQ(program->open_manager(), TWRC_SUCCESS);
  ASSERT_EQ(program->open_default_source(), TWRC_SUCCESS);
  ASSERT_EQ(program->negotiate(), TWRC_SUCCESS);
  ASSERT_EQ(program->mechanism, TWSX_MEMORY);
  ASSERT_EQ(program->enable(), TWRC_SUCCESS);
  // A small picture, which SANE's test backend has sent whole before the user cancels: a backend that is stopped
  // while it still sends loses memory of its own.
  const HWND dialog = program->source_dialog();
  SetDlgItemInt(dialog, kSaneDpi, 50, FALSE);
  SetDlgItemInt(dialog, kSaneWidth, 10, FALSE);
  SetDlgItemInt(dialog, kSaneHeight, 10, FALSE);
  program->press(IDOK);
  ASSERT_EQ(program->pump_for_notice(), MSG_XFERREADY);
  TW_SETUPMEMXFER setup{};
  ASSERT_EQ(program->to_source(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_SUCCESS);
  std::vector<BYTE> buffer(setup.Preferred);
  TW_IMAGEMEMXFER xfer{};
  xfer.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, setup.Preferred, buffer.data()};
  ASSERT_EQ(program->to_source(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &xfer), TWRC_SUCCESS);
  program->press(IDCANCEL);  // seen by the source when it next looks at its dialog
  EXPECT_EQ(program->to_source(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &xfer), TWRC_CANCEL);
  EXPECT_TRUE(program->terminate());
  EXPECT_EQ(program->source_dialog(), 0);
  EXPECT_TRUE(tavrin_testing::recorded_message_boxes().empty());
}

TEST_F(SaneTest, WithoutScannersTheDialogSaysSoAndCannotScan) {
  std::ofstream(sane_config + "/dll.conf") << "\n";
  ASSERT_EQ(program->open_manager(), TWRC_SUCCESS);
  ASSERT_EQ(program->open_default_source(), TWRC_SUCCESS);
  ASSERT_EQ(program->enable(), TWRC_SUCCESS);
  const HWND dialog = program->source_dialog();
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  char text[128];
  GetDlgItemText(dialog, kSaneProgress, text, sizeof text);
  EXPECT_STREQ(text, "No scanner was found. Connect one and set up SANE for it.");
}

// Lines as SANE sends them, in the row form: 16-bit samples keep their high byte, lineart is inverted with
// the bits past the last pixel cleared, and the padding to 4 bytes is zero.
TEST(SaneRows, LinesBecomeRows) {
  SANE_Parameters grey16{SANE_FRAME_GRAY, SANE_TRUE, 6, 3, 1, 16};
  const uint16_t samples[3] = {0x12FF, 0xAB00, 0xFFFF};
  BYTE row[4] = {9, 9, 9, 9};
  convert_sane_line(grey16, reinterpret_cast<const BYTE*>(samples), row);
  EXPECT_EQ(std::vector<BYTE>(row, row + 4), (std::vector<BYTE>{0x12, 0xAB, 0xFF, 0}));

  SANE_Parameters lineart{SANE_FRAME_GRAY, SANE_TRUE, 2, 10, 1, 1};
  const BYTE bits[2] = {0x0F, 0x3F};  // pixels 0-3 white, 4-7 black, 8 white, 9 white, then six unused bits
  convert_sane_line(lineart, bits, row);
  EXPECT_EQ(std::vector<BYTE>(row, row + 4), (std::vector<BYTE>{0xF0, 0xC0, 0, 0}));

  SANE_Parameters three_pass{SANE_FRAME_RED, SANE_FALSE, 3, 3, 1, 8};
  EXPECT_EQ(row_bits_of(three_pass), 0);
}

}  // namespace
