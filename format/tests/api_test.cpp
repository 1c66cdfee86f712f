// The four exports as the program uses them: files in and out of image objects, the file information record,
// the default colour table, the messages shown on failure, and saves that never lose the old file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>

#include <tiffio.h>

#include "format.h"
#include "test_pictures.h"
#include "testing.h"

namespace format_test {
namespace {

using namespace format;

// Copies an image object's rows into a picture so that its colours can be compared.
MemoryPicture picture_of(LONG image) {
  IMGINFO img{};
  EXPECT_EQ(GET_IMGINFO(DWORD(image), &img), LONG(sizeof img));
  PictureInfo info;
  info.width = img.ImgHd.wiWidth;
  info.height = img.ImgHd.wiHeight;
  info.bits = img.ImgHd.wiFilebpp;
  info.gray = img.ImgHd.wiImgAttr & kImgGray;
  std::memcpy(info.palette.data(), img.ColTab, sizeof img.ColTab);
  MemoryPicture picture(info);
  for (uint32_t y = 0; y < info.height; ++y) {
    tag_LnLock1 lock{};
    EXPECT_EQ(LOCK_LINES(DWORD(image), WORD(y), 1, &lock), 0);
    std::memcpy(picture.writable_row(y), lock.LnTab[0], row_bytes(info));
    UNLOCK_LINES(lock.h, 1);
  }
  return picture;
}

class FormatApi : public testing::Test {
 protected:
  void SetUp() override {
    tavrin_testing::clear_message_boxes();
  }
  std::string path(const char* name) const { return m_dir + "/" + name; }
  std::string only_message() const {
    const auto& boxes = tavrin_testing::recorded_message_boxes();
    return boxes.size() == 1 ? boxes[0].text : std::to_string(boxes.size()) + " message boxes";
  }
  ScratchDirectory m_scratch;
  const std::string& m_dir = m_scratch.path;
};

TEST_F(FormatApi, ReadsAndWritesEveryFormatThroughImageObjects) {
  const struct {
    const Codec* codec;
    WORD type;
    unsigned bits;
    bool gray;
  } cases[] = {{&kBmpCodec, kTypeBmp, 4, false},        {&kPcxCodec, kTypePcx, 24, false},
               {&kTgaCodec, kTypeTgaRle, 8, true},      {&kTiffCodec, kTypeTiffCcitt, 1, false},
               {&kTiffCodec, kTypeTiffLzw, 24, false},  {&kGifCodec, kTypeGif, 8, false}};
  // A budget below the image store's reserve puts every picture in temporary files; a large one keeps it in memory.
  for (const DWORD budget : {DWORD(0xFFFFFFFF), DWORD(300000)}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.codec->name) + (budget == 300000 ? " in temporary files" : " in memory"));
      tavrin_testing::set_global_budget(budget);
      MemoryPicture original = make_picture(c.bits, c.gray, 45, 23);
      write_file(path("in"), encode(*c.codec, original, HIBYTE(c.type)));

      const LONG image = READ_IMAGEFILE(path("in").c_str(), 0);
      ASSERT_GE(image, 0) << only_message();
      tagImgHeader header{};
      GET_IMGHEADER(DWORD(image), &header);
      EXPECT_EQ(header.wiFileType, c.type);
      EXPECT_EQ(bool(header.wiImgAttr & kImgGray), c.gray);
      EXPECT_EQ(HIWORD(header.mhRester), budget == 300000 ? kGmFileBlock : kGmMemoryBlock);
      EXPECT_EQ(first_difference(rgb_of(original), rgb_of(picture_of(image))), "");

      ASSERT_EQ(WRITE_IMAGEFILE(0, image, header.wiFileType, path("out").c_str()), 1) << only_message();
      FREE_IMG(DWORD(image));
      EXPECT_EQ(first_difference(rgb_of(original), rgb_of(decode(read_file(path("out"))).picture)), "");
    }
  }
  tavrin_testing::set_global_budget(0xFFFFFFFF);
  EXPECT_TRUE(tavrin_testing::recorded_message_boxes().empty());
}

TEST_F(FormatApi, EachFailureShowsItsOwnMessageOnce) {
  write_file(path("text.tif"), std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
  MemoryPicture picture = make_picture(24, false, 30, 30);
  std::vector<uint8_t> bmp = encode(kBmpCodec, picture, kCompressNone);
  bmp.resize(bmp.size() / 2);
  write_file(path("cut.bmp"), bmp);
  const struct {
    const char* file;
    const char* message;
  } cases[] = {{"missing.bmp", "Can't open the file"},
               {"text.tif", "is not a TIFF, TARGA, bitmap, PC Paintbrush or GIF file"},
               {"cut.bmp", "is damaged or incomplete"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    tavrin_testing::clear_message_boxes();
    EXPECT_LT(READ_IMAGEFILE(path(c.file).c_str(), 0), 0);
    EXPECT_NE(only_message().find(c.message), std::string::npos) << only_message();
    EXPECT_NE(only_message().find(c.file), std::string::npos);
  }
}

// A tiled RGB TIFF of one 2048 × 2048 tile of zeros: 12 MB decoded from a few kilobytes of Deflate data.
void write_zero_tile(const std::string& path) {
  constexpr uint32_t kSide = 2048;
  write_libtiff_rgb(path, RgbImage{kSide, kSide, std::vector<uint8_t>(size_t(kSide) * kSide * 3, 0)},
                    COMPRESSION_ADOBE_DEFLATE, kSide);
}

TEST_F(FormatApi, ForgedOrOversizedTilesAreRefusedBeforeMemoryIsTaken) {
  write_zero_tile(path("zeros.tif"));
  const struct {
    const char* file;
    DWORD budget;
    const char* message;
  } cases[] = {
      // 21840 × 8192 RGB in one LZW tile of 20 bytes: no LZW data that short decodes to 536 MB.
      {FORMAT_FIXTURES "/tiff-tile-of-536-mb-in-20-bytes.tif", 64u << 20, "is damaged or incomplete"},
      // A plausible 12 MB tile that the budget cannot hold beside anything else.
      {"zeros.tif", 8u << 20, "There is not enough memory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    tavrin_testing::clear_message_boxes();
    tavrin_testing::set_global_budget(c.budget);
    tavrin_testing::take_global_peak();
    const std::string file = c.file[0] == '/' ? c.file : path(c.file);
    EXPECT_LT(READ_IMAGEFILE(file.c_str(), 0), 0);
    EXPECT_LT(tavrin_testing::take_global_peak(), 1u << 20);
    EXPECT_NE(only_message().find(c.message), std::string::npos) << only_message();
  }
  tavrin_testing::set_global_budget(0xFFFFFFFF);
  const LONG image = READ_IMAGEFILE(path("zeros.tif").c_str(), 0);  // the same file within a larger budget
  ASSERT_GE(image, 0);
  FREE_IMG(DWORD(image));
}

// A white page in Group 4 fax coding: a few kilobytes that decode to side² / 8 bytes.
void write_white_fax_page(const std::string& path, uint32_t side) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, side);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, side);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, side);
  const std::vector<uint8_t> row((side + 7) / 8, 0);
  for (uint32_t y = 0; y < side; ++y) TIFFWriteScanline(tiff, const_cast<uint8_t*>(row.data()), y, 0);
  TIFFClose(tiff);
}

// The picture goes into the image store row by row, so its blocks move to temporary files and the memory in use
// stays within the budget however small the file was.
TEST_F(FormatApi, AFileThatDecodesToFarMoreThanTheBudgetIsStreamedWithinIt) {
  constexpr uint32_t kSide = 16000;  // 32 MB of rows
  write_white_fax_page(path("page.tif"), kSide);
  ASSERT_LT(std::filesystem::file_size(path("page.tif")), 64u << 10);
  tavrin_testing::set_global_budget(8u << 20);
  tavrin_testing::take_global_peak();
  const LONG image = READ_IMAGEFILE(path("page.tif").c_str(), 0);
  EXPECT_LE(tavrin_testing::take_global_peak(), 8u << 20);
  tavrin_testing::set_global_budget(0xFFFFFFFF);
  ASSERT_GE(image, 0) << only_message();
  for (WORD y : {WORD(0), WORD(kSide / 2), WORD(kSide - 1)}) {
    tag_LnLock1 lock{};
    ASSERT_EQ(LOCK_LINES(DWORD(image), y, 1, &lock), 0);
    const uint8_t* row = static_cast<const uint8_t*>(lock.LnTab[0]);
    EXPECT_EQ(std::count(row, row + kSide / 8, row[0]), kSide / 8) << y;
    UNLOCK_LINES(lock.h, 1);
  }
  FREE_IMG(DWORD(image));
}

TEST_F(FormatApi, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  write_file(path("old.bmp"), {'o', 'l', 'd'});
  IMGINFO img{};
  img.ImgHd.wiFilebpp = 24;
  img.ImgHd.wiWidth = 300;
  img.ImgHd.wiHeight = 300;
  const LONG image = ALLOC_IMG(&img);
  ASSERT_GE(image, 0);

  // A true-colour picture has no GIF form.
  EXPECT_NE(WRITE_IMAGEFILE(0, image, kTypeGif, path("old.bmp").c_str()), 1);
  EXPECT_NE(only_message().find("can't be saved"), std::string::npos) << only_message();

  // The disk fills up half-way: the file size limit makes every write past 4 KB fail.
  tavrin_testing::clear_message_boxes();
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const int written = WRITE_IMAGEFILE(0, image, kTypeBmp, path("old.bmp").c_str());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_NE(written, 1);
  EXPECT_NE(only_message().find("Can't write the file"), std::string::npos) << only_message();
  FREE_IMG(DWORD(image));

  EXPECT_EQ(read_file(path("old.bmp")), (std::vector<uint8_t>{'o', 'l', 'd'}));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir)) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(FormatApi, FileInfoDescribesTheFormatAskedForOnly) {
  MemoryPicture picture = make_picture(1, false, 640, 480);
  write_file(path("fax.tif"), encode(kTiffCodec, picture, kCompressCcitt));
  FILEINFO info{};
  std::string name = path("fax.tif");
  info.filename = name.data();
  info.filetype = kFileTiff;
  ASSERT_TRUE(GET_FILEINFO(&info));
  EXPECT_EQ(info.filetype, kTypeTiffCcitt);
  EXPECT_EQ(info.imagewidth, 640u);
  EXPECT_EQ(info.imageheight, 480u);
  EXPECT_EQ(info.imagetype, 0);
  EXPECT_EQ(info.xresolution, 150);
  EXPECT_EQ(info.filesize, read_file(name).size());
  EXPECT_STREQ(info.software, "Tavrin");
  EXPECT_NE(info.date, 0);
  EXPECT_EQ(info.bmpinfo, 0);
  EXPECT_EQ(info.dibdata, 0);

  info.filetype = kFileBmp;
  EXPECT_FALSE(GET_FILEINFO(&info));
  info.filetype = kFileTga;
  EXPECT_FALSE(GET_FILEINFO(&info));
  EXPECT_TRUE(tavrin_testing::recorded_message_boxes().empty());
}

TEST(DefaultColours, TrueColourGetsTheEvenlySpreadTable) {
  RGBQUAD table[256];
  EXPECT_EQ(GET_DEFCOLTAB(6, table), 1);
  EXPECT_EQ(table[0].rgbRed + table[0].rgbGreen + table[0].rgbBlue, 0);
  EXPECT_EQ(table[255].rgbRed + table[255].rgbGreen + table[255].rgbBlue, 3 * 255);
  EXPECT_EQ(table[0b101'011'10].rgbRed, 5 * 255 / 7);
  EXPECT_EQ(table[0b101'011'10].rgbGreen, 3 * 255 / 7);
  EXPECT_EQ(table[0b101'011'10].rgbBlue, 2 * 255 / 3);
}

TEST(Module, ExportsByOrdinal) {
  const HINSTANCE module = LoadLibrary("FORMAT.DLL");
  ASSERT_GE(module, 32);
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(2)), reinterpret_cast<FARPROC>(&READ_IMAGEFILE));
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(3)), reinterpret_cast<FARPROC>(&WRITE_IMAGEFILE));
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(4)), reinterpret_cast<FARPROC>(&GET_FILEINFO));
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(5)), reinterpret_cast<FARPROC>(&GET_DEFCOLTAB));
}

}  // namespace
}  // namespace format_test
