// Fault sweeps over opening and saving a small picture in every format: the n-th global allocation fails, or the
// disk fills after n bytes of the new file. Each run ends with the picture or one message, no global memory kept,
// no temporary file, and the file saved over unchanged unless the save worked.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "format.h"
#include "test_pictures.h"
#include "testing.h"

namespace format_test {
namespace {

const std::vector<uint8_t> kOldContent = {'o', 'l', 'd'};

struct Saved {
  const char* name;
  WORD type;
  WORD bits;
};

class FormatFaultSweep : public testing::TestWithParam<Saved> {
 protected:
  void SetUp() override {
    tavrin_testing::clear_message_boxes();
    IMGINFO info{};
    info.ImgHd.wiFilebpp = GetParam().bits;
    info.ImgHd.wiWidth = 21;
    info.ImgHd.wiHeight = 13;
    for (int i = 0; i < 256; ++i) info.ColTab[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 3), 0};
    m_image = ALLOC_IMG(&info);
    ASSERT_GE(m_image, 0);
    for (WORD y = 0; y < 13; ++y) {
      tag_LnLock1 lock{};
      ASSERT_EQ(LOCK_LINES(DWORD(m_image), y, 1, &lock), 0);
      for (WORD x = 0; x < info.ImgHd.wiWidthBytes; ++x) lock.LnTab[0][x] = BYTE(x * 7 + y * 13);
      UNLOCK_LINES(lock.h, 0);
    }
  }
  void TearDown() override {
    tavrin_testing::fail_allocation_after(0);
    FREE_IMG(DWORD(m_image));
  }

  std::string path() const { return m_scratch.path + "/picture." + GetParam().name; }
  int files_in_folder() const {
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_scratch.path)) ++files;
    return files;
  }

  // One run: the job's answer, then what every run must leave.
  void expect_clean_end(bool worked, DWORD in_use) {
    const auto& boxes = tavrin_testing::recorded_message_boxes();
    EXPECT_EQ(boxes.size(), worked ? 0u : 1u) << (boxes.empty() ? "" : boxes[0].text);
    EXPECT_EQ(tavrin_testing::global_bytes_in_use(), in_use);
    EXPECT_EQ(files_in_folder(), 1);  // the picture's file, and no temporary file beside it
    tavrin_testing::clear_message_boxes();
  }

  int save() { return WRITE_IMAGEFILE(0, m_image, GetParam().type, path().c_str()); }

  ScratchDirectory m_scratch;
  LONG m_image = -1;
};

TEST_P(FormatFaultSweep, EveryAllocationFailingInAnOpen) {
  ASSERT_EQ(save(), 1);
  for (unsigned n = 1; !HasFailure(); ++n) {
    SCOPED_TRACE(n);
    const DWORD in_use = tavrin_testing::global_bytes_in_use();
    tavrin_testing::fail_allocation_after(n);
    const LONG image = READ_IMAGEFILE(path().c_str(), 0);
    const bool met = !tavrin_testing::allocation_failure_pending();
    tavrin_testing::fail_allocation_after(0);
    if (image >= 0) FREE_IMG(DWORD(image));
    expect_clean_end(image >= 0, in_use);
    if (!met) {
      EXPECT_GT(n, 1u) << "no allocation to fail";
      break;
    }
  }
}

TEST_P(FormatFaultSweep, EveryAllocationFailingInASave) {
  for (unsigned n = 1; !HasFailure(); ++n) {
    SCOPED_TRACE(n);
    write_file(path(), kOldContent);
    const DWORD in_use = tavrin_testing::global_bytes_in_use();
    tavrin_testing::fail_allocation_after(n);
    const bool worked = save() == 1;
    const bool met = !tavrin_testing::allocation_failure_pending();
    tavrin_testing::fail_allocation_after(0);
    expect_clean_end(worked, in_use);
    if (!worked) {
      EXPECT_EQ(read_file(path()), kOldContent);
    }
    if (!met) {
      EXPECT_GT(n, 1u) << "no allocation to fail";
      break;
    }
  }
}

// The file size limit makes the disk full after `room` bytes of the new file, for every room the file needs.
TEST_P(FormatFaultSweep, TheDiskFillingAtEveryLengthOfASave) {
  write_file(path(), {});
  ASSERT_EQ(save(), 1);
  const size_t whole = read_file(path()).size();
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  for (size_t room = 0; room < whole && !HasFailure(); room += 1 + room / 8) {
    SCOPED_TRACE(room);
    write_file(path(), kOldContent);
    const DWORD in_use = tavrin_testing::global_bytes_in_use();
    rlimit limit = saved;
    limit.rlim_cur = std::max<size_t>(room, kOldContent.size());
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool worked = save() == 1;
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(worked);
    expect_clean_end(worked, in_use);
    EXPECT_EQ(read_file(path()), kOldContent);
  }
  std::signal(SIGXFSZ, old_handler);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, FormatFaultSweep,
                         testing::Values(Saved{"bmp", kTypeBmp, 8}, Saved{"pcx", kTypePcx, 24},
                                         Saved{"tga", kTypeTgaRle, 24}, Saved{"tif", kTypeTiffLzw, 24},
                                         Saved{"gif", kTypeGif, 8}),
                         [](const testing::TestParamInfo<Saved>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace format_test
