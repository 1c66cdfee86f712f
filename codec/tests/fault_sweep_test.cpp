// Fault sweeps over whole jobs of every process and coder: the n-th global allocation fails, the n-th file write
// finds the disk full, Esc arrives at the n-th status step, the input is cut short at its n-th read, for every n
// until a job no longer meets the fault. Each run ends in a result or one message (none for Esc), with no global
// memory kept, no working image, no swap, temporary or image-store file, and an existing output file unchanged.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GBLDATA.h"
#include "fileinfo.h"
#include "job_fixture.h"
#include "job_status.h"
#include "mdib.h"
#include "options.h"
#include "testing.h"

namespace {

const std::vector<uint8_t> kOldContent = {'o', 'l', 'd'};

struct Process {
  int8_t process;
  int coder;
};

// The fault of one run: armed before the job, and whether the job met it, read after.
struct Fault {
  std::function<void(unsigned n)> arm;
  std::function<bool()> pending;  // true when the job ended before the fault
  bool silent;                    // the job ends without a message (Esc)
  bool warns = false;             // a job that works may still say one thing (a damaged input)
};

// Esc at the n-th status message of the job.
unsigned status_steps_left = 0;
void escape_at_step(UINT, WPARAM, LPARAM) {
  if (status_steps_left > 0 && --status_steps_left == 0) request_job_abort();
}

const Fault kAllocationFails{tavrin_testing::fail_allocation_after, tavrin_testing::allocation_failure_pending,
                             false};
const Fault kDiskFull{tavrin_testing::fail_write_after, tavrin_testing::write_failure_pending, false};
const Fault kEscape{[](unsigned n) {
                      clear_job_abort();
                      status_steps_left = n;
                      set_status_observer(escape_at_step);
                    },
                    [] { return status_steps_left > 0; }, true};

// Files of this process's image-store folders (pictures held on disk); a finished job leaves only its inputs.
int image_store_files() {
  const std::string prefix = "tavrin-imgbank-" + std::to_string(::getpid()) + "-";
  int files = 0;
  for (const auto& folder : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
    if (folder.path().filename().string().starts_with(prefix) && folder.is_directory())
      for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(folder.path())) ++files;
  return files;
}

class FaultSweep : public JobTest, public ::testing::WithParamInterface<Process> {
 protected:
  void TearDown() override {
    disarm();
    JobTest::TearDown();
  }

  static void disarm() {
    tavrin_testing::fail_allocation_after(0);
    tavrin_testing::fail_write_after(0);
    tavrin_testing::observe_reads(nullptr);
    set_status_observer(nullptr);
    status_steps_left = 0;
    clear_job_abort();
  }

  // The codec's messages and the libraries' message boxes of the last run.
  std::vector<std::string> messages() const {
    std::vector<std::string> all;
    for (int id : message_ids()) all.push_back(std::to_string(id));
    for (const RecordedMessageBox& box : tavrin_testing::recorded_message_boxes()) all.push_back(box.text);
    return all;
  }

  // What every run must leave behind, whether the job worked or not.
  void expect_clean_end(const std::vector<std::string>& messages, bool worked, const Fault& fault) {
    if (fault.warns && worked) {
      EXPECT_LE(messages.size(), 1u) << ::testing::PrintToString(messages);
    } else if (worked || fault.silent) {
      EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
    } else {
      EXPECT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    }
    EXPECT_TRUE(stray_files().empty()) << ::testing::PrintToString(stray_files());
    for (int slot = 0; slot < kWorkingSlots; ++slot) EXPECT_FALSE(slot_in_use(slot)) << "slot " << slot;
  }

  // Runs `job` with the fault at n = 1, 2, ... until a run ends before the fault; `job` answers whether it worked.
  void sweep(const Fault& fault, const std::function<bool()>& job, const std::function<void(bool worked)>& check) {
    for (unsigned n = 1;; ++n) {
      SCOPED_TRACE(::testing::Message() << "fault at " << n);
      recorded_messages().clear();
      tavrin_testing::clear_message_boxes();
      const DWORD in_use = tavrin_testing::global_bytes_in_use();
      const int stored = image_store_files();
      fault.arm(n);
      const bool worked = job();
      const bool met = !fault.pending();
      disarm();
      expect_clean_end(messages(), worked, fault);
      EXPECT_EQ(tavrin_testing::global_bytes_in_use(), in_use);
      EXPECT_EQ(image_store_files(), stored);
      check(worked);
      if (!met) {
        EXPECT_TRUE(worked);
        EXPECT_GT(n, 1u) << "the job never met the fault";
        break;
      }
      if (::testing::Test::HasFailure() || n > 20000) break;
    }
  }

  // A compression of a small colour picture over an existing file, which must be replaced only by a whole file.
  // `room`, when given, is all the global memory the job may take beyond the picture.
  void sweep_compression(const Fault& fault, DWORD room = 0) {
    const Process p = GetParam();
    const HWND window = document_window(make_image(test_picture(24, 20, true)));
    if (room) tavrin_testing::set_global_budget(tavrin_testing::global_bytes_in_use() + room);
    const std::string path = temp_path("out.jif");
    std::strncpy(SaveName, path.c_str(), sizeof SaveName - 1);
    codeIn = static_cast<int16_t>(p.coder);
    yuvhIn = yuvvIn = 1;
    const auto job = [&] {
      write_file(path, kOldContent);
      JIfo.CmprMthd = p.process;
      return SetJIfo() && JPEGEncode(window) != 0;
    };
    const auto check = [&](bool worked) {
      if (worked) {
        EXPECT_GT(decompress(path, nullptr), 0);
        FREE_IMG(static_cast<DWORD>(m_images.back()));
        m_images.pop_back();
      } else {
        EXPECT_EQ(file_bytes(path), kOldContent);
      }
    };
    sweep(fault, job, check);
  }

  // A decompression of a file of the process; a picture that is made is freed again.
  void sweep_decompression(const Fault& fault) {
    const Process p = GetParam();
    const std::string path = temp_path("in.jif");
    ASSERT_NE(compress(test_picture(24, 20, true), {p.process, p.coder, 1, 1, 50}, path), 0u);
    const std::vector<uint8_t> input = file_bytes(path);
    const auto job = [&] {
      write_file(path, input);
      const LONG image = JPEGDecode(path.c_str());
      if (image > 0) FREE_IMG(static_cast<DWORD>(image));
      return image > 0;
    };
    sweep(fault, job, [](bool) {});
  }
};

TEST_P(FaultSweep, EveryAllocationFailingInACompression) { sweep_compression(kAllocationFails); }
TEST_P(FaultSweep, EveryAllocationFailingInADecompression) { sweep_decompression(kAllocationFails); }
TEST_P(FaultSweep, EveryWriteFindingTheDiskFullInACompression) { sweep_compression(kDiskFull); }

// With a budget that sends the working images to swap files, the writes of those files fail in turn too.
TEST_P(FaultSweep, EveryWriteFindingTheDiskFullWithSwapFiles) {
  sweep_compression(kDiskFull, kCodeBufferSize + 24 * 1024);
  tavrin_testing::set_global_budget(1u << 30);
}

TEST_P(FaultSweep, EscAtEveryStatusStepOfACompression) { sweep_compression(kEscape); }
TEST_P(FaultSweep, EscAtEveryStatusStepOfADecompression) { sweep_decompression(kEscape); }

// The file being decoded is cut in half just before its n-th read, as when another program rewrites it. It then
// decodes to what it holds with a warning, or is refused.
std::string cut_path;
unsigned reads_until_cut = 0;
void cut_at_read(HFILE) {
  if (reads_until_cut == 0 || --reads_until_cut > 0) return;
  std::ifstream in(cut_path, std::ios::binary | std::ios::ate);
  if (::truncate(cut_path.c_str(), static_cast<off_t>(in.tellg()) / 2) != 0) ADD_FAILURE() << cut_path;
}

TEST_P(FaultSweep, InputCutShortAtEveryRead) {
  cut_path = temp_path("in.jif");
  const Fault cut{[](unsigned n) {
                    reads_until_cut = n;
                    tavrin_testing::observe_reads(cut_at_read);
                  },
                  [] { return reads_until_cut > 0; }, false, true};
  sweep_decompression(cut);
}

std::string process_name(const ::testing::TestParamInfo<Process>& info) {
  static const char* const kProcesses[] = {"", "Sequential", "Progressive", "Lossless"};
  return std::string(kProcesses[info.param.process]) + (info.param.coder ? "Arithmetic" : "Huffman");
}

INSTANTIATE_TEST_SUITE_P(EveryProcess, FaultSweep,
                         ::testing::Values(Process{kSequential, 0}, Process{kSequential, 1}, Process{kProgressive, 0},
                                           Process{kProgressive, 1}, Process{kLossless, 0}, Process{kLossless, 1}),
                         process_name);

}  // namespace
