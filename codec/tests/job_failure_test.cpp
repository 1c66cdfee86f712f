// Jobs that fail or are aborted: an existing file of the output's name survives, nothing is left behind, and the
// messages are the ones the failing step owns (none for Esc).
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>

#include "GBLDATA.h"
#include "fileinfo.h"
#include "job_fixture.h"
#include "job_status.h"
#include "mdib.h"
#include "prog.h"
#include "testing.h"

namespace {

const std::vector<uint8_t> kOldContent = {'o', 'l', 'd'};

class JobFailures : public JobTest {
 protected:
  std::string existing_output() {
    const std::string path = temp_path("out.jif");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(kOldContent.data()), 3);
    return path;
  }
  void expect_nothing_left() {
    EXPECT_TRUE(stray_files().empty()) << ::testing::PrintToString(stray_files());
    for (int slot = 0; slot < kWorkingSlots; ++slot) EXPECT_FALSE(slot_in_use(slot)) << slot;
  }
};

int meter_messages_until_abort = 0;
void abort_on_meter(UINT message, WPARAM wParam, LPARAM) {
  if (message == kStatusMeter && wParam == 4 && --meter_messages_until_abort == 0) request_job_abort();
}

TEST_F(JobFailures, EscBeforeTheFirstStripAbortsWithoutAMessage) {
  const std::string path = existing_output();
  const LONG image = make_image(test_picture(40, 40, false));
  const HWND window = document_window(image);
  ShowWindow(window, SW_SHOW);
  SetFocus(window);
  PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
  std::strcpy(SaveName, path.c_str());
  JIfo.CmprMthd = kSequential;
  ASSERT_EQ(SetJIfo(), 1);
  EXPECT_EQ(JPEGEncode(window), 0u);
  EXPECT_TRUE(message_ids().empty());
  EXPECT_EQ(file_bytes(path), kOldContent);
  expect_nothing_left();
}

TEST_F(JobFailures, AnAbortInTheMiddleOfEveryProcessKeepsTheOldFile) {
  set_status_observer(abort_on_meter);
  for (int8_t process : {kSequential, kProgressive, kLossless}) {
    for (int coder : {0, 1}) {
      const std::string path = existing_output();
      meter_messages_until_abort = 3;
      EXPECT_EQ(compress(test_picture(64, 64, true), {process, coder, 1, 1, 50}, path), 0u);
      EXPECT_EQ(file_bytes(path), kOldContent) << int(process);
      expect_nothing_left();
    }
  }
  set_status_observer(nullptr);
  EXPECT_TRUE(message_ids().empty());
}

// The progressive transform of the whole frame looks for Esc at every block row: after an Esc at its first row
// it does not go on to a third. Its meter starts with the number of block rows (80 here).
int transform_rows_after_abort = 0;
bool transform_running = false;
void abort_in_transform(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kStatusMeter) return;
  if (wParam == 3) transform_running = HIWORD(lParam) == 80;
  if (wParam != 4 || !transform_running || lParam > 80) return;
  if (lParam == 1) request_job_abort();
  transform_rows_after_abort = static_cast<int>(lParam);
}

TEST_F(JobFailures, EscStopsTheProgressiveTransformWithinABlockRow) {
  set_status_observer(abort_in_transform);
  const std::string path = existing_output();
  EXPECT_EQ(compress(test_picture(64, 640, false), {kProgressive, 0, 0, 0, 50}, path), 0u);
  set_status_observer(nullptr);
  EXPECT_EQ(transform_rows_after_abort, 1);
  EXPECT_EQ(file_bytes(path), kOldContent);
  EXPECT_TRUE(message_ids().empty());
  expect_nothing_left();
}

// The rebuild from the coefficient images (a view of the bands, or the decoder's last step) stops at Esc too.
TEST_F(JobFailures, EscStopsTheBandViewRebuild) {
  clear_job_abort();
  JIfo = {};
  JIfo.IMGTyp = kGreyImage;
  ASSERT_EQ(AllocIMG("__Y", 2, 64, 64, 1, 8, 0, 0, 1), 0);
  ASSERT_EQ(AllocIMG("__DCTY", 2, 64, 64, 1, 16, 0, 0, 1), 3);
  EXPECT_EQ(ViewBand(-1), 1);
  request_job_abort();
  EXPECT_EQ(ViewBand(-1), 0);
  clear_job_abort();
  free_working_images();
}

TEST_F(JobFailures, AFullDiskReportsOnceAndKeepsTheOldFile) {
  const std::string path = existing_output();
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  limit.rlim_cur = 70000;  // the first window (65,280 bytes) fits, the second does not
  setrlimit(RLIMIT_FSIZE, &limit);
  const DWORD result = compress(test_picture(400, 300, true), {kSequential, 0, 0, 0, 1}, path);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(message_ids(), std::vector<int>{10024});
  EXPECT_EQ(recorded_messages()[0].argument, path);
  EXPECT_EQ(file_bytes(path), kOldContent);
  expect_nothing_left();
}

TEST_F(JobFailures, AMissingSettingsFileWritesNothing) {
  std::remove(temp_path("TAVRIN.INI").c_str());
  EXPECT_EQ(compress(test_picture(16, 16, false), {kSequential, 0, 0, 0, 50}, temp_path("new.jif")), 0u);
  EXPECT_EQ(message_ids(), std::vector<int>{10013});
  EXPECT_TRUE(file_bytes(temp_path("new.jif")).empty());
}

TEST_F(JobFailures, ADecodingThatFailsAfterTheFrameLeavesNoWorkingImage) {
  const std::string path = temp_path("a.jif");
  ASSERT_NE(compress(test_picture(16, 40, false), {kSequential, 0, 0, 0, 50}, path), 0u);
  std::vector<uint8_t> bytes = file_bytes(path);
  // Remove the second restart marker: the interval after it runs into the third.
  for (size_t i = bytes.size() - 3, seen = 0; i > 0; --i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xD1 && ++seen == 1) {
      bytes.erase(bytes.begin() + i, bytes.begin() + i + 2);
      break;
    }
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  tavrin_testing::set_global_budget(64 * 1024 + 4096);  // the working image goes to its swap file
  EXPECT_EQ(decompress(path, nullptr), -1);
  tavrin_testing::set_global_budget(1u << 30);
  EXPECT_EQ(message_ids(), std::vector<int>{10040});
  expect_nothing_left();
}

// A scan that names one component twice would lock one swap-file strip twice; it is refused before any strip
// is touched, with the working images on disk (where a shared strip buffer was once freed while still in use).
TEST_F(JobFailures, AScanNamingAComponentTwiceIsRefused) {
  const std::string path = temp_path("a.jif");
  ASSERT_NE(compress(test_picture(333, 217, true), {kSequential, 0, 1, 1, 50}, path), 0u) << ::testing::PrintToString(message_ids());
  std::vector<uint8_t> bytes = file_bytes(path);
  size_t sos = 0;
  while (!(bytes[sos] == 0xFF && bytes[sos + 1] == 0xDA)) ++sos;
  bytes[sos + 7] = bytes[sos + 5];  // the second selector names the first component again
  write_file(path, bytes);
  tavrin_testing::set_global_budget(tavrin_testing::global_bytes_in_use() + 3000000);
  EXPECT_EQ(decompress(path, nullptr), -1);
  tavrin_testing::set_global_budget(1u << 30);
  EXPECT_EQ(message_ids(), std::vector<int>{10040});
  expect_nothing_left();
}

// Scans that follow one another without a table between are checked like the first: a later scan of successive
// approximation is refused, not decoded to a wrong picture.
TEST_F(JobFailures, EveryProgressiveScanIsCheckedBeforeItIsDecoded) {
  const std::string path = temp_path("a.jif");
  ASSERT_NE(compress(test_picture(40, 24, false), {kProgressive, 0, 0, 0, 50}, path), 0u);
  std::vector<uint8_t> bytes = file_bytes(path);
  size_t sos = 0;
  for (int seen = 0; seen < 2; ++sos)
    if (bytes[sos] == 0xFF && bytes[sos + 1] == 0xDA) ++seen;
  --sos;
  ASSERT_EQ(bytes[sos + 4], 1);
  bytes[sos + 9] = 0x01;  // Ah = 0, Al = 1
  write_file(path, bytes);
  EXPECT_EQ(decompress(path, nullptr), -1);
  EXPECT_EQ(message_ids(), std::vector<int>{10047});
  expect_nothing_left();
}

// A file cut off inside its coded data decodes to what it holds, with a warning: the rows before the cut as in
// the whole file, the rows after it grey. A file cut inside its headers is refused.
TEST_F(JobFailures, AFileCutShortDecodesWhatItHolds) {
  struct Case {
    int8_t process;
    int coder;
    double kept;  // the share of the coded data (from the first scan on) that remains
    int rows_intact;
  };
  const Case cases[] = {
      {kSequential, 0, 0.5, 16}, {kSequential, 1, 0.5, 16}, {kLossless, 0, 0.2, 16},
      {kLossless, 1, 0.2, 16},   {kProgressive, 0, 0.6, 0}, {kProgressive, 1, 0.3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "process " << int(c.process) << " coder " << c.coder);
    const std::string path = temp_path("a.jif");
    ASSERT_NE(compress(test_picture(48, 64, true), {c.process, c.coder, 0, 0, 50}, path), 0u);
    Picture whole, cut;
    ASSERT_GT(decompress(path, &whole), 0);
    const std::vector<uint8_t> bytes = file_bytes(path);
    size_t sos = 0;
    while (!(bytes[sos] == 0xFF && bytes[sos + 1] == 0xDA)) ++sos;
    const size_t cut_at = sos + static_cast<size_t>(static_cast<double>(bytes.size() - sos) * c.kept);
    write_file(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut_at)));
    recorded_messages().clear();
    ASSERT_GT(decompress(path, &cut), 0) << ::testing::PrintToString(message_ids());
    EXPECT_EQ(message_ids(), std::vector<int>{10046});
    // Lossless colour codes its components one after the other: the first is intact in the first rows.
    for (int y = 0; y < c.rows_intact; ++y)
      for (int x = 0; x < 48; ++x) ASSERT_EQ(cut.at(x, y, 0), whole.at(x, y, 0)) << x << ", " << y;
    if (c.process == kSequential) {
      EXPECT_EQ(cut.at(47, 63, 0), 128);
    }
    expect_nothing_left();
  }
  const std::vector<uint8_t> bytes = file_bytes(temp_path("a.jif"));
  for (size_t n : {size_t{2}, size_t{100}}) {
    write_file(temp_path("b.jif"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
    recorded_messages().clear();
    EXPECT_EQ(decompress(temp_path("b.jif"), nullptr), -1);
    EXPECT_EQ(message_ids(), std::vector<int>{10012}) << n;
  }
}

TEST_F(JobFailures, EscDuringDecodingYieldsNoImageAndNoMessage) {
  const std::string path = temp_path("a.jif");
  ASSERT_NE(compress(test_picture(64, 64, true), {kProgressive, 0, 1, 1, 50}, path), 0u);
  set_status_observer(abort_on_meter);
  meter_messages_until_abort = 2;
  EXPECT_EQ(decompress(path, nullptr), -1);
  set_status_observer(nullptr);
  EXPECT_TRUE(message_ids().empty());
  expect_nothing_left();
}

}  // namespace

namespace {

// Truncated, padded and bit-flipped files of every process and coder: each decoding ends with an image or with a
// message, and leaves no working image and no swap file behind.
TEST_F(JobFailures, DamagedFilesEndWithAMessageAndLeaveNothingBehind) {
  for (int8_t process : {kSequential, kProgressive, kLossless}) {
    for (int coder : {0, 1}) {
      for (bool colour : {false, true}) {
        const std::string path = temp_path("good.jif");
        ASSERT_NE(compress(test_picture(colour ? 37 : 24, colour ? 21 : 16, colour), {process, coder, 1, 0, 50}, path),
                  0u);
        const std::vector<uint8_t> good = file_bytes(path);
        std::vector<std::vector<uint8_t>> damaged;
        for (size_t n = 0; n < good.size(); n += good.size() / 23 + 1)
          damaged.emplace_back(good.begin(), good.begin() + n);
        std::vector<uint8_t> padded = good;
        padded.insert(padded.end() - 2, 300, 0x5A);
        damaged.push_back(padded);
        for (size_t i = 2, k = 0; i < good.size(); i += good.size() / 41 + 1, ++k) {
          std::vector<uint8_t> flipped = good;
          flipped[i] ^= static_cast<uint8_t>(1u << (k % 8));
          damaged.push_back(flipped);
        }
        for (const std::vector<uint8_t>& bytes : damaged) {
          const std::string bad = temp_path("bad.jif");
          std::ofstream(bad, std::ios::binary | std::ios::trunc)
              .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
          recorded_messages().clear();
          const LONG image = JPEGDecode(bad.c_str());
          if (image > 0)
            FREE_IMG(static_cast<DWORD>(image));
          else
            EXPECT_EQ(recorded_messages().size(), 1u) << "process " << int(process) << " size " << bytes.size();
          expect_nothing_left();
        }
      }
    }
  }
}

}  // namespace
