// PPM and PGM through image objects: exact round trips, the scaling of small maxima, and refused headers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "imgbank.h"
#include "netpbm.h"
#include "tool_test_support.h"

namespace {

// Sends pictures through image objects and compares what comes out: read_netpbm turns a file into
// an object, write_netpbm turns the object into a file again, and through_image_object joins the
// two for most tests. The tool environment is started before each test, ahead of the first image
// object. A negative result from read_netpbm means the file was refused; the joined path then
// returns an empty picture, which fails the comparisons of its callers.
class NetpbmTest : public ::testing::Test {
 protected:
  void SetUp() override { start_tool_environment(); }

  // Takes a std::string and writes in binary mode, so zero bytes and newlines reach the file as
  // given. The temporary stream is closed at the end of its statement, so the file is complete
  // when the path is returned.
  std::string write_text(const std::string& name, const std::string& bytes) {
    const std::string path = m_folder.path(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  ScratchFolder m_folder;
};

// Reads `source`, writes it as `kind` and returns what was written.
TestPicture through_image_object(const std::string& source, const std::string& target, NetpbmKind kind) {
  const LONG image = read_netpbm(source);
  if (image < 0) return {};
  const int written = write_netpbm(image, target, kind);
  // The object belongs to this function once it is read, so it is freed whether or not the writing
  // worked.
  FREE_IMG(static_cast<DWORD>(image));
  return written ? read_netpbm_file(target) : TestPicture{};
}

}  // namespace

TEST_F(NetpbmTest, ColourAndGreyPicturesSurviveExactly) {
  for (const int channels : {3, 1}) {
    const TestPicture picture = make_test_picture(37, 21, channels);
    const std::string source = m_folder.path("in.pnm");
    write_netpbm_file(source, picture);
    const TestPicture back = through_image_object(source, m_folder.path("out.pnm"), NetpbmKind::AsPicture);
    EXPECT_EQ(back.channels, channels);
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 21);
    EXPECT_EQ(back.samples, picture.samples) << channels << " channels";
  }
}

TEST_F(NetpbmTest, GreyBecomesColourAndColourItsLuminanceWhenAsked) {
  const TestPicture grey = make_test_picture(5, 3, 1);
  write_netpbm_file(m_folder.path("grey.pgm"), grey);
  const TestPicture colour = through_image_object(m_folder.path("grey.pgm"), m_folder.path("c.ppm"), NetpbmKind::Colour);
  ASSERT_EQ(colour.channels, 3);
  for (size_t i = 0; i < grey.samples.size(); ++i) {
    EXPECT_EQ(colour.samples[3 * i], grey.samples[i]);
    EXPECT_EQ(colour.samples[3 * i + 2], grey.samples[i]);
  }
  TestPicture red{1, 1, 3, {200, 0, 0}};
  write_netpbm_file(m_folder.path("red.ppm"), red);
  const TestPicture luminance = through_image_object(m_folder.path("red.ppm"), m_folder.path("l.pgm"), NetpbmKind::Grey);
  ASSERT_EQ(luminance.channels, 1);
  // Red has a weight of 77 in 256ths, and the 128 rounds to nearest: 77 * 200 + 128 = 15528, and
  // shifted right by 8 that is 60.
  EXPECT_EQ(luminance.samples[0], (77 * 200 + 128) >> 8);
}

TEST_F(NetpbmTest, OtherMaximaAreScaledAndCommentsSkipped) {
  // The length 3 is spelled out because the samples begin with a zero byte, which would otherwise
  // end the string at once. With a maximum of 15 the middle sample becomes 5 * 255 / 15 = 85.
  const std::string small = write_text("small.pgm", std::string("P5\n# made by hand\n3 1 # width height\n15\n") +
                                                       std::string("\x00\x05\x0F", 3));
  EXPECT_EQ(through_image_object(small, m_folder.path("out.pgm"), NetpbmKind::AsPicture).samples,
            (std::vector<uint8_t>{0, 85, 255}));
  // Two bytes a sample, most significant first.
  const std::string deep = write_text("deep.pgm", std::string("P5\n3 1\n65535\n") +
                                                     std::string("\xFF\xFF\x80\x00\x01\x00", 6));
  // Scaling rounds to nearest: 0x8000 gives 32768 * 255 / 65535, about 127.502, so 128, and 0x0100
  // gives about 0.996, so 1, where cutting off would give 127 and 0.
  EXPECT_EQ(through_image_object(deep, m_folder.path("out.pgm"), NetpbmKind::AsPicture).samples,
            (std::vector<uint8_t>{255, 128, 1}));
}

TEST_F(NetpbmTest, RefusesMalformedAndOversizedPictures) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  // short.pgm promises 16 bytes and brings 10; deep.pgm needs 2 * 2 = 4 and brings 3. A width of
  // 70000 is a readable number over the limit and gets the message that names 65535, while the
  // 20-digit width doesn't even fit in 64 bits and counts as malformed.
  const Case cases[] = {
      {"ascii.ppm", "P3\n1 1\n255\n0 0 0\n", "not a valid"},
      {"zero.ppm", "P6\n0 5\n255\n", "not a valid"},
      {"nomax.ppm", "P6\n4 4\n", "not a valid"},
      {"letters.ppm", "P6\n4 x\n255\n", "not a valid"},
      {"short.pgm", "P5\n4 4\n255\n0123456789", "not a valid"},
      {"deep.pgm", "P5\n2 1\n65535\n\x01\x02\x03", "not a valid"},
      {"deeper.pgm", "P5\n1 1\n65536\n\x01\x02", "not a valid"},
      {"wide.pgm", "P5\n70000 1\n255\n", "65535"},
      {"huge.pgm", "P5\n99999999999999999999 1\n255\n", "not a valid"},
  };
  for (const Case& c : cases) {
    const std::string path = write_text(c.name, c.bytes);
    ::testing::internal::CaptureStderr();
    // Not an ASSERT: leaving the loop here would skip GetCapturedStderr, which ends the capture
    // that each turn starts.
    EXPECT_LT(read_netpbm(path), 0) << c.name;
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(c.message), std::string::npos) << c.name;
  }
}
