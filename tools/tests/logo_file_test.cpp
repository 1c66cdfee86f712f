// The logo picture the build draws: it reads back through the FORMAT library as the logo window reads it, and a
// generator without its fonts fails the build instead of shipping a logo without lettering.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "asset_test_support.h"
#include "format.h"
#include "testing.h"

namespace {

constexpr WORD kLogoWidth = 400, kLogoHeight = 250;

TEST(LogoFile, ReadsBackAsA24BitPictureOfTheLogoSize) {
  tavrin_testing::clear_message_boxes();
  const std::string path = program_directory() + "TVLOGO.TIF";
  const LONG image = READ_IMAGEFILE(path.c_str(), 0);
  ASSERT_GE(image, 0) << path;
  tagImgHeader header{};
  ASSERT_GE(GET_IMGHEADER(DWORD(image), &header), 0);
  EXPECT_EQ(header.wiWidth, kLogoWidth);
  EXPECT_EQ(header.wiHeight, kLogoHeight);
  EXPECT_EQ(header.wiFilebpp, 24);

  // The name is white lettering on the dark ground: a row through it must hold both.
  constexpr WORD kNameRow = 100;
  tag_LnLock1 lock{};
  ASSERT_EQ(LOCK_LINES(DWORD(image), kNameRow, 1, &lock), 0);
  int white = 0, dark = 0;
  for (int x = kLogoWidth / 2; x < kLogoWidth; ++x) {
    const BYTE* p = lock.LnTab[0] + 3 * x;
    white += p[0] > 230 && p[1] > 230 && p[2] > 230;
    dark += p[0] < 80 && p[1] < 80 && p[2] < 140;
  }
  UNLOCK_LINES(lock.h, 1);
  FREE_IMG(DWORD(image));
  EXPECT_GT(white, 10);
  EXPECT_GT(dark, 50);
  EXPECT_TRUE(tavrin_testing::recorded_message_boxes().empty());
}

TEST(LogoFile, GeneratorWithoutItsFontsFailsAndWritesNothing) {
  std::string folder = (std::filesystem::temp_directory_path() / "tavrin-logo-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string output = folder + "/TVLOGO.TIF";
  // An empty folder stands in for the fonts.
  const std::string command = "TAVRIN_FONT_DIR='" + folder + "' '" + program_directory() +
                              "make-tavrin-logo' '" + output + "' 2.1 2>/dev/null";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_FALSE(std::filesystem::exists(output));
  std::filesystem::remove_all(folder);
}

}  // namespace
