// The result, progressive step and image information dialogs: their figures against the job's counts and the
// image's header, and the answers they give.
#include <cstring>

#include "JPEG.h"
#include "codebuf.h"
#include "dialog_fixture.h"
#include "dialog_ids.h"
#include "imgbank.h"
#include "options.h"
#include "result_dialogs.h"

namespace {

struct RatioCase {
  DWORD original, compressed;
  const char* shown;
};

TEST(CompressionRatio, HasTwoDecimalsAndAWholePartAtLeastTwoWide) {
  constexpr RatioCase kCases[] = {
      {921600, 46080, "20.00"},
      {100000, 30000, " 3.33"},
      {401, 20, "20.05"},
      {5, 10, " 0.50"},
      {4000000000u, 43000000u, "93.02"},  // the remainder times 100 passes 32 bits
      {1000, 0, ""},
  };
  for (const RatioCase& c : kCases) {
    EXPECT_EQ(compression_ratio_text(c.original, c.compressed), c.shown) << c.original << "/" << c.compressed;
  }
}

class ResultDialogTest : public DialogTest {};

struct ResultFigures {
  std::string original, compressed, ratio, seconds;
  bool view_enabled = false;
};

ResultFigures read_figures(HWND dialog) {
  return {DialogTest::text_of(dialog, kIdOriginalSize), DialogTest::text_of(dialog, kIdCompressedSize),
          DialogTest::text_of(dialog, kIdRatio), DialogTest::text_of(dialog, kIdSeconds),
          IsWindowEnabled(GetDlgItem(dialog, kIdView)) != 0};
}

TEST_F(ResultDialogTest, ShowsTheJobsFiguresAndViewAnswers446) {
  open_document("/pics/a.tif [1:1]", 24, false, 640, 480);  // 921,600 bytes
  JIfo.CmprMthd = kSequential;
  ComSize = 46080;
  cT = 3;
  ResultFigures figures;
  on_dialog([&](HWND dialog) {
    figures = read_figures(dialog);
    click(dialog, kIdView);
  });
  EXPECT_EQ(Dlg_Result(m_document), kIdView);
  EXPECT_EQ(figures.original, "921600");
  EXPECT_EQ(figures.compressed, "46080");
  EXPECT_EQ(figures.ratio, "20.00");
  EXPECT_EQ(figures.seconds, "3");
  EXPECT_TRUE(figures.view_enabled);
}

TEST_F(ResultDialogTest, ALosslessResultCannotAnswerViewAndIgnoresEscape) {
  open_document("/pics/a.tif [1:1]", 8, true, 100, 100);
  JIfo.CmprMthd = kLossless;
  ComSize = 5000;
  bool open_after_keys = false;
  ResultFigures figures;
  on_dialog([&](HWND dialog) {
    figures = read_figures(dialog);
    SendMessage(dialog, WM_COMMAND, kIdView, 0);  // even sent directly, View does nothing
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    open_after_keys = IsWindow(dialog);
    click(dialog, IDOK);
  });
  EXPECT_EQ(Dlg_Result(m_document), IDOK);
  EXPECT_TRUE(open_after_keys);
  EXPECT_FALSE(figures.view_enabled);
  EXPECT_EQ(figures.ratio, " 2.00");
}

struct StepCase {
  int action;  // a button, or VK_ESCAPE
  int answer;
};

TEST_F(ResultDialogTest, TheStepDialogShowsTheBytesSoFarAndAnswersEachButton) {
  open_document("/pics/a.tif [1:1]", 24, false, 100, 100);  // 30,000 bytes
  ComSize = 0;
  Off = 3000;  // nothing written out yet: all of it still in the code buffer
  const StepCase cases[] = {{IDOK, 1}, {kIdView, 446}, {IDCANCEL, 2}, {VK_ESCAPE, 2}};
  for (const StepCase& c : cases) {
    std::string so_far, ratio, band_end;
    on_dialog([&](HWND dialog) {
      so_far = text_of(dialog, kIdCompressedSize);
      ratio = text_of(dialog, kIdRatio);
      band_end = text_of(dialog, kIdBandEnd);
      if (c.action == VK_ESCAPE) press(VK_ESCAPE);
      else click(dialog, c.action);
    });
    EXPECT_EQ(Dlg_Step(m_document, 2), c.answer) << c.action;
    EXPECT_EQ(so_far, "3000");
    EXPECT_EQ(ratio, "10.00");
    EXPECT_EQ(band_end, "7");  // entry 2 of the default table is (4, 7)
  }
}

struct InfoCase {
  int bits;
  bool grey;
  const char* type;
};

TEST_F(ResultDialogTest, ImageInformationDescribesTheDocumentsImage) {
  const InfoCase cases[] = {
      {24, false, "24-bit True Color"},
      {8, true, "Grayscale 256-level"},
      {8, false, "Indexed 256-Color"},
      {4, true, "Grayscale 16-level"},
      {1, false, "Black & White"},
  };
  for (const InfoCase& c : cases) {
    open_document("/pics/Mixed.Case.tif [1:2]", c.bits, c.grey, 2000, 1000);
    tagImgHeader header;
    GET_IMGHEADER(static_cast<DWORD>(m_image), &header);
    std::string title, width, height, resolution, type, kilobytes;
    on_dialog([&](HWND dialog) {
      title = text_of(dialog, kIdInfoTitle);
      width = text_of(dialog, kIdInfoWidth);
      height = text_of(dialog, kIdInfoHeight);
      resolution = text_of(dialog, kIdInfoResolution);
      type = text_of(dialog, kIdInfoType);
      kilobytes = text_of(dialog, kIdInfoKilobytes);
      press(VK_RETURN);
    });
    EXPECT_EQ(Dlg_Image_Info(m_document), 1);
    EXPECT_EQ(title, "/pics/Mixed.Case.tif [1:2]");  // names keep their case
    EXPECT_EQ(width, "2000");
    EXPECT_EQ(height, "1000");
    EXPECT_EQ(resolution, "300");
    EXPECT_EQ(type, c.type) << c.bits;
    EXPECT_EQ(kilobytes, std::to_string(header.dwiImgSize / 1024)) << c.bits;
  }
}

}  // namespace
