// Status items and the gamma tables they drive, through GETDSPMSSTATUS / SETDSPMSSTATUS of every driver.
#include <cmath>

#include "driver_fixture.h"

namespace {

const char* const kAllDrivers[] = {"SHOWMONO.DLL", "SHOW16.DLL", "SHOW256.DLL", "SHOW16M.DLL"};

class StatusTest : public testing::TestWithParam<const char*> {};

TEST_P(StatusTest, SetReturnsThePreviousValueThenTheSameValue) {
  Driver& d = driver(GetParam());
  EXPECT_EQ(d.SETDSPMSSTATUS(kDspRedGamma, 140), 200);
  EXPECT_EQ(d.SETDSPMSSTATUS(kDspRedGamma, 140), 140);
  EXPECT_EQ(d.GETDSPMSSTATUS(kDspRedGamma), 140);
  EXPECT_EQ(d.GETDSPMSSTATUS(kDspGreenGamma), 200);
  EXPECT_EQ(d.GETDSPMSSTATUS(kDspBlueGamma), 200);
  EXPECT_EQ(d.GETDSPMSSTATUS(kDspThreshold), 50);
  EXPECT_EQ(d.GETDSPMSSTATUS(kDspMatrix), 0);
  EXPECT_EQ(d.SETDSPMSSTATUS(kDspThreshold, 60), 50);
  EXPECT_EQ(d.SETDSPMSSTATUS(kDspMatrix, 3), 0);
  EXPECT_EQ(d.WEP(0), 1);
}

TEST_P(StatusTest, UnknownItemsReadZeroAndChangeNothing) {
  Driver& d = driver(GetParam());
  EXPECT_EQ(d.GETDSPMSSTATUS(5), 0);
  EXPECT_EQ(d.SETDSPMSSTATUS(5, 7), 7);
  EXPECT_EQ(d.GETDSPMSSTATUS(5), 0);
  // A matrix number outside 0..4 names no matrix and is refused like an unknown item.
  EXPECT_EQ(d.SETDSPMSSTATUS(kDspMatrix, 9), 9);
  EXPECT_EQ(d.SETDSPMSSTATUS(kDspMatrix, -1), -1);
  EXPECT_EQ(d.GETDSPMSSTATUS(kDspMatrix), 0);
}

INSTANTIATE_TEST_SUITE_P(AllDrivers, StatusTest, testing::ValuesIn(kAllDrivers));

// SHOW16M copies gamma-corrected channels, so its result shows the gamma tables directly.
struct GammaCase {
  int16_t gamma;
  BYTE in;
  BYTE out;
};

class GammaTest : public testing::TestWithParam<GammaCase> {};

TEST_P(GammaTest, TableEntryFollowsTheCurve) {
  const GammaCase c = GetParam();
  Driver& d = driver("SHOW16M.DLL");
  for (int16_t item : {kDspRedGamma, kDspGreenGamma, kDspBlueGamma}) d.SETDSPMSSTATUS(item, c.gamma);
  const Dib dib = make_dib(24, 1, 1, {}, [&](int, int) { return std::vector<BYTE>{c.in, c.in, c.in}; });
  const DeviceResult r = take_pair(d.DIBTODEVICE(dib.header(), dib.bits.data(), 0, 0, 1, 1, 1, 0, nullptr));
  EXPECT_EQ(r.bits[0], c.out);
  EXPECT_EQ(r.bits[1], c.out);
  EXPECT_EQ(r.bits[2], c.out);
}

INSTANTIATE_TEST_SUITE_P(Curve, GammaTest,
                         testing::Values(GammaCase{140, 128, 155}, GammaCase{200, 65, 128}, GammaCase{200, 64, 127},
                                         GammaCase{139, 255, 255}, GammaCase{139, 0, 0},
                                         // 1/255 in double makes the "identity" gamma drop some values by one.
                                         GammaCase{100, 33, 32}, GammaCase{100, 128, 128},
                                         // Gammas of 0 or below still give defined tables.
                                         GammaCase{0, 254, 0}, GammaCase{0, 255, 255}, GammaCase{-100, 1, 255}));

TEST(GammaChannels, EachChannelHasItsOwnTable) {
  Driver& d = driver("SHOW16M.DLL");
  d.SETDSPMSSTATUS(kDspRedGamma, 140);
  d.SETDSPMSSTATUS(kDspBlueGamma, 140);  // equal to red's: taken over rather than recomputed
  // DIB pixels are blue, green, red; the result is blue, green, red.
  const Dib dib = make_dib(24, 1, 1, {}, [](int, int) { return std::vector<BYTE>{128, 128, 128}; });
  const DeviceResult r = take_pair(d.DIBTODEVICE(dib.header(), dib.bits.data(), 0, 0, 1, 1, 1, 0, nullptr));
  EXPECT_EQ(r.bits[0], 155);
  EXPECT_EQ(r.bits[1], 180);
  EXPECT_EQ(r.bits[2], 155);
}

}  // namespace
