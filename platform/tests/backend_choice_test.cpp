// A program never runs invisibly: SDL2's drivers that show nothing are refused as if no display existed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "backends/backend.h"

namespace {

class InvisibleDriver : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) m_saved = old;
    setenv("SDL_VIDEODRIVER", GetParam(), 1);
  }
  void TearDown() override {
    if (m_saved.empty()) unsetenv("SDL_VIDEODRIVER");
    else setenv("SDL_VIDEODRIVER", m_saved.c_str(), 1);
  }
  std::string m_saved;
};

TEST_P(InvisibleDriver, IsRefused) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(make_sdl_backend(), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no display"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Drivers, InvisibleDriver, ::testing::Values("offscreen", "dummy"));

}  // namespace
