// Whole jobs through tavrin-jif: round trips for every process, coder and sampling on odd-sized pictures, info,
// convert, exit statuses, messages on standard error, and files left as they were when a job fails.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "interrupt.h"
#include "job_status.h"
#include "jobs.h"
#include "tool_test_support.h"

namespace {

// Runs compress, decompress, info and convert jobs in a scratch folder and judges them by exit
// status, output text and the files left behind. Most tests go through run_tool; the interrupt
// test calls run_compress itself, inside child processes. The shared path is round_trip: write the
// picture, compress it to out.jif, decompress that to back.pnm and read the result. These names
// are fixed, so a second round trip in a test overwrites the first one's files, and whatever is
// wanted from out.jif has to be taken before that.
class ToolJobs : public ::testing::Test {
 protected:
  ScratchFolder m_folder;

  // Compresses `picture` with the options, decompresses it again and returns the result (width 0 on failure).
  TestPicture round_trip(const TestPicture& picture, const std::vector<std::string>& options) {
    const std::string in = m_folder.path(picture.channels == 3 ? "in.ppm" : "in.pgm");
    const std::string jif = m_folder.path("out.jif");
    // The .pnm ending fits either kind of picture: a grey one is expected back with one channel
    // and a colour one with three.
    const std::string back = m_folder.path("back.pnm");
    write_netpbm_file(in, picture);
    std::vector<std::string> arguments{"compress"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {in, jif});
    const ToolRun compressed = run_tool(arguments);
    // ASSERT macros can't be used in a function that returns a value, so a failed compression is
    // recorded and the steps go on. Callers therefore check the size of the result before they use
    // its samples.
    EXPECT_EQ(compressed.exit_status, 0) << compressed.err;
    const ToolRun decompressed = run_tool({"decompress", jif, back});
    EXPECT_EQ(decompressed.exit_status, 0) << decompressed.err;
    return read_netpbm_file(back);
  }
};

// A row of the round-trip table. The options are one string with single spaces between the words,
// as split() expects, and the bound is exclusive: the RMS difference has to stay below it.
struct RoundTrip {
  const char* options;
  int channels;
  double rms_bound;  // 0: exact
};

// The bounds are those of the level-50 steps on the test picture with some room; subsampling loses colour at the
// picture's sharp edges. The lossless process keeps the working images exactly, so grey pictures come back
// unchanged and colour ones differ only by the rounding of the colour conversion.
const RoundTrip kRoundTrips[] = {
    {"--process lossless", 1, 0},
    {"--process lossless --coder arithmetic", 1, 0},
    {"--process lossless", 3, 1.5},
    {"--process lossless --coder arithmetic", 3, 1.5},
    {"", 1, 6},
    {"--coder arithmetic", 1, 6},
    {"--process progressive", 1, 6},
    {"--process progressive --coder arithmetic", 1, 6},
    {"", 3, 7},
    {"--coder arithmetic", 3, 7},
    {"--sampling 2x2", 3, 11},
    {"--sampling 2x1 --coder arithmetic", 3, 11},
    {"--sampling 4x3", 3, 11},
    {"--process progressive", 3, 7},
    {"--process progressive --coder arithmetic --sampling 2x2", 3, 11},
    {"--level 1", 3, 4},
    {"--level 1", 1, 1.5},
};

// Cuts at every single space. Empty text gives no words at all, so a row with "" adds no argument
// to the command line; two spaces in a row would give an empty word, which would be passed on as
// an argument.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(' ', start);
    // For "--level 1" the first turn finds the space at 7 and takes "--level"; the second starts
    // at 8 and finds none. The length is then npos - start, which substr cuts down to the rest of
    // the text, "1".
    words.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return words;
}

}  // namespace

TEST_F(ToolJobs, RoundTripsEveryProcessCoderAndSampling) {
  for (const RoundTrip& r : kRoundTrips) {
    // Neither side is a multiple of 8: 37 is 4 * 8 + 5 and 23 is 2 * 8 + 7. The blocks at the
    // right and bottom edges are only partly filled, so the codec has to fill them up and cut the
    // picture back to size.
    const TestPicture picture = make_test_picture(37, 23, r.channels);
    const TestPicture back = round_trip(picture, split(r.options));
    // A failed round trip has width 0; stopping here keeps the sample comparison below from
    // running on pictures of different sizes.
    ASSERT_EQ(back.width, 37) << r.options;
    ASSERT_EQ(back.height, 23) << r.options;
    EXPECT_EQ(back.channels, r.channels) << r.options;
    // An exact row needs a branch of its own, since a difference of 0 isn't less than a bound of
    // 0.
    if (r.rms_bound == 0) {
      EXPECT_EQ(back.samples, picture.samples) << r.options;
    } else {
      EXPECT_LT(rms_difference(back, picture), r.rms_bound) << r.options << " channels " << r.channels;
    }
  }
}

TEST_F(ToolJobs, HigherLevelsWriteSmallerFiles) {
  const TestPicture picture = make_test_picture(64, 48, 3);
  write_netpbm_file(m_folder.path("in.ppm"), picture);
  // The largest size_t lets the first level pass; from then on each file must be strictly smaller
  // than the one before.
  size_t previous = SIZE_MAX;
  for (const char* level : {"1", "25", "50", "75", "100"}) {
    const std::string jif = m_folder.path(std::string("l") + level + ".jif");
    ASSERT_EQ(run_tool({"compress", "--level", level, m_folder.path("in.ppm"), jif}).exit_status, 0);
    const size_t size = file_bytes(jif).size();
    EXPECT_LT(size, previous) << "level " << level;
    previous = size;
  }
}

TEST_F(ToolJobs, ProgressiveFileFinishedAfterBandZeroHoldsOnlyTheAverages) {
  const TestPicture picture = make_test_picture(40, 24, 3);
  const TestPicture full = round_trip(picture, {"--process", "progressive"});
  // Has to be read before the next round trip, which writes its own out.jif over this one.
  const size_t full_size = file_bytes(m_folder.path("out.jif")).size();
  const TestPicture dc = round_trip(picture, {"--process", "progressive", "--last-band", "0"});
  ASSERT_EQ(dc.width, 40);
  EXPECT_LT(file_bytes(m_folder.path("out.jif")).size(), full_size);
  // Every 8x8 block of a DC-only picture is flat.
  for (int y = 0; y < 8; ++y) EXPECT_EQ(dc.samples[(y * 40 + 3) * 3], dc.samples[3 * 3]) << y;
  // The shorter file must also be the poorer picture: leaving out the later bands costs accuracy.
  EXPECT_LT(rms_difference(full, picture), rms_difference(dc, picture));
}

TEST_F(ToolJobs, InfoPrintsTheHeaderFields) {
  // Called only for the out.jif it leaves behind, so the returned picture is dropped.
  round_trip(make_test_picture(37, 23, 3), {"--sampling", "2x1", "--coder", "arithmetic"});
  const ToolRun info = run_tool({"info", m_folder.path("out.jif")});
  ASSERT_EQ(info.exit_status, 0) << info.err;
  // The newline at the end of each text pins the whole value, so "width: 37" can't be met by 370.
  // The original size is the raw picture, 37 * 23 * 3 = 2553 bytes, and 2x1 belongs to the
  // luminance, with 1x1 for each of the two colour components.
  for (const char* line : {"process: sequential\n", "coder: arithmetic\n", "precision: 8\n", "width: 37\n",
                           "height: 23\n", "type: colour\n", "sampling: 2x1 1x1 1x1\n", "original size: 2553\n"}) {
    EXPECT_NE(info.out.find(line), std::string::npos) << line << " in\n" << info.out;
  }
}

TEST_F(ToolJobs, ConvertsThroughTheFormatLibrary) {
  // A row of 19 pixels takes 57 bytes. BMP pads its rows to a multiple of 4, here 60, so padding
  // that was miscounted would shift the samples.
  const TestPicture picture = make_test_picture(19, 11, 3);
  write_netpbm_file(m_folder.path("in.ppm"), picture);
  for (const std::vector<std::string>& target : std::vector<std::vector<std::string>>{
           {"a.tif", "lzw"}, {"b.tif", "rle"}, {"c.tga", "rle"}, {"d.bmp", ""}, {"e.pcx", ""}}) {
    std::vector<std::string> arguments{"convert", m_folder.path("in.ppm"), m_folder.path(target[0])};
    // An empty second entry stands for no --compression option, which leaves the choice to the
    // tool.
    if (!target[1].empty()) arguments.insert(arguments.end(), {"--compression", target[1]});
    const ToolRun there = run_tool(arguments);
    ASSERT_EQ(there.exit_status, 0) << target[0] << ": " << there.err;
    const ToolRun back = run_tool({"convert", m_folder.path(target[0]), m_folder.path("back.ppm")});
    ASSERT_EQ(back.exit_status, 0) << target[0] << ": " << back.err;
    // Equality is the right test because LZW and run-length coding lose nothing, and neither does
    // a colour picture stored as it is.
    EXPECT_EQ(read_netpbm_file(m_folder.path("back.ppm")).samples, picture.samples) << target[0];
  }
}

TEST_F(ToolJobs, ExitStatusTellsSuccessFailureAndUsage) {
  write_netpbm_file(m_folder.path("in.ppm"), make_test_picture(8, 8, 3));
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* stream_text;  // expected on stdout for 0, on stderr otherwise
  };
  // Status 2 goes with a request that is refused as asked, such as an output format the command
  // doesn't write; status 1 goes with a job that fails on its files, such as an input that is
  // missing or of the wrong kind.
  const std::vector<Case> cases = {
      {{"--help"}, 0, "Usage:"},
      {{"--version"}, 0, "Tavrin v2.1"},
      {{}, 2, "no command given"},
      {{"frobnicate"}, 2, "Try 'tavrin-jif --help'."},
      {{"compress", m_folder.path("in.ppm"), m_folder.path("out.png")}, 2, "unknown picture format"},
      {{"compress", m_folder.path("in.ppm"), m_folder.path("out.tif")}, 2, "must be a .jif file"},
      {{"convert", m_folder.path("in.ppm"), m_folder.path("out.bmp"), "--compression", "lzw"}, 2, "not available"},
      {{"convert", m_folder.path("in.ppm"), m_folder.path("out.jif")}, 2, "written by compress"},
      {{"compress", m_folder.path("missing.ppm"), m_folder.path("out.jif")}, 1, "can't read"},
      {{"compress", m_folder.path("in.ppm"), m_folder.path(std::string(150, 'n') + ".jif")}, 1, "127 characters"},
      // The codec's own message, without its style code.
      {{"decompress", m_folder.path("in.ppm"), m_folder.path("out.ppm")}, 1, "is not in JPEG interchange file format."},
      {{"info", m_folder.path("in.ppm")}, 1, "is not in JPEG interchange file format."},
  };
  for (const Case& c : cases) {
    const ToolRun run = run_tool(c.arguments);
    const std::string& stream = c.status == 0 ? run.out : run.err;
    EXPECT_EQ(run.exit_status, c.status) << (c.arguments.empty() ? "" : c.arguments[0]) << ": " << run.err;
    EXPECT_NE(stream.find(c.stream_text), std::string::npos) << c.stream_text << " in " << stream;
    EXPECT_EQ(run.err.find("IOA"), std::string::npos) << run.err;
  }
  // Several of the cases above name these two files as output, and all of those fail, so neither
  // may exist at the end.
  EXPECT_FALSE(file_exists(m_folder.path("out.jif")));
  EXPECT_FALSE(file_exists(m_folder.path("out.ppm")));
}

TEST_F(ToolJobs, FailedJobLeavesAnExistingOutputAsItWas) {
  const std::string jif = m_folder.path("keep.jif");
  write_netpbm_file(m_folder.path("good.ppm"), make_test_picture(16, 16, 3));
  ASSERT_EQ(run_tool({"compress", m_folder.path("good.ppm"), jif}).exit_status, 0);
  const std::vector<uint8_t> before = file_bytes(jif);
  {
    // The header promises 16 * 16 * 3 = 768 bytes of samples and only 5 follow. The stream is a
    // temporary, closed at the end of the statement, so the file is complete on disk before the
    // tool reads it.
    std::ofstream(m_folder.path("bad.ppm")) << "P6\n16 16\n255\nshort";
  }
  EXPECT_EQ(run_tool({"compress", m_folder.path("bad.ppm"), jif}).exit_status, 1);
  EXPECT_EQ(file_bytes(jif), before);
  EXPECT_EQ(run_tool({"decompress", m_folder.path("good.ppm"), m_folder.path("x.ppm")}).exit_status, 1);
}

// An interrupt stops the job at its next Esc test: exit status 1, a note naming the file, and the output as it
// was. The interrupt comes while the picture is read, or (through the codec's first status report) while the
// encoder runs.
TEST_F(ToolJobs, InterruptStopsTheJobAndKeepsTheOldFile) {
  // Needed here because run_compress is called directly, without run_tool.
  start_tool_environment();
  write_netpbm_file(m_folder.path("in.ppm"), make_test_picture(64, 64, 3));
  const std::string fresh = m_folder.path("fresh.jif");
  const std::string existing = m_folder.path("existing.jif");
  {
    std::ofstream(existing) << "the user's old file";
  }
  // The same two interrupts are tried on an output that doesn't exist yet and on one that does.
  for (const std::string& output : {fresh, existing}) {
    JifRequest request;
    request.command = JifCommand::Compress;
    request.input = m_folder.path("in.ppm");
    request.output = output;
    // EXPECT_EXIT runs the block in a child process, so the handler, the signal and std::exit
    // don't touch the test itself. The folder is shared, so what the child does to the files can
    // be checked afterwards.
    EXPECT_EXIT(
        {
          install_interrupt_handler();
          std::raise(SIGINT);
          std::exit(run_compress(request, 0));
        },
        ::testing::ExitedWithCode(1), "interrupted; '.*' was not written");
    // Here the signal waits for the codec's first status report, which puts it inside the encoder
    // rather than in the reading of the picture.
    EXPECT_EXIT(
        {
          install_interrupt_handler();
          set_status_observer([](UINT, WPARAM, LPARAM) {
            // Static because the lambda captures nothing and still has to remember across calls
            // that the signal was sent. Each child process starts with it false.
            static bool raised = false;
            if (!raised) std::raise(SIGINT);
            raised = true;
          });
          std::exit(run_compress(request, 0));
        },
        ::testing::ExitedWithCode(1), "interrupted; '.*' was not written");
  }
  EXPECT_FALSE(file_exists(fresh));
  EXPECT_EQ(file_bytes(existing), (std::vector<uint8_t>{'t', 'h', 'e', ' ', 'u', 's', 'e', 'r', '\'', 's', ' ', 'o',
                                                        'l', 'd', ' ', 'f', 'i', 'l', 'e'}));
  // Nothing but the old file is left in the folder: no partial file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path("")), {}), 2);
}
