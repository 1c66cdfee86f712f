// The argument handling of tavrin-jif: what each command line asks for, and which usage error it makes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "jif_strings.h"

namespace {

// Hands whole command lines to parse_command_line and checks the ParsedCommandLine that comes
// back. The helper splits a line at runs of whitespace, so no argument here can hold a space, and
// an empty line gives an empty vector, the case of a program started without arguments. Refused
// lines sit in one table that a single loop walks; accepted lines have tests of their own, which
// read the fields of the request.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> result;
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

// A line that must be refused, with the message id expected for it. The named word is empty where
// the message has none to name, or where the faulty value is itself empty, as after "--level=".
struct Refusal {
  const char* line;
  UINT error;
  const char* first;  // the word the message names
};

// Apart from the one mistake it is there for, a row is kept valid, so the expected error doesn't
// hang on the order of the parser's checks. "--last-band 16" therefore comes with "--process
// progressive"; without it the only-progressive error would apply too. A bad value is named by the
// value, a misplaced option by the option.
const Refusal kRefusals[] = {
    {"", IDS_JIF_NO_COMMAND, ""},
    {"squash a b", IDS_JIF_UNKNOWN_COMMAND, "squash"},
    {"compress a.ppm", IDS_JIF_MISSING_FILES, "compress"},
    {"compress a.ppm b.jif c.jif", IDS_JIF_EXTRA_FILE, "c.jif"},
    {"info", IDS_JIF_MISSING_FILES, "info"},
    {"compress --fast a.ppm b.jif", IDS_JIF_UNKNOWN_OPTION, "--fast"},
    {"compress a.ppm b.jif --level", IDS_JIF_MISSING_VALUE, "--level"},
    {"compress --level 0 a.ppm b.jif", IDS_JIF_BAD_VALUE, "0"},
    {"compress --level 101 a.ppm b.jif", IDS_JIF_BAD_VALUE, "101"},
    {"compress --level 5x a.ppm b.jif", IDS_JIF_BAD_VALUE, "5x"},
    {"compress --level= a.ppm b.jif", IDS_JIF_BAD_VALUE, ""},
    {"compress --process jpeg a.ppm b.jif", IDS_JIF_BAD_VALUE, "jpeg"},
    {"compress --coder rle a.ppm b.jif", IDS_JIF_BAD_VALUE, "rle"},
    {"compress --sampling 5x1 a.ppm b.jif", IDS_JIF_BAD_VALUE, "5x1"},
    {"compress --sampling 2 a.ppm b.jif", IDS_JIF_BAD_VALUE, "2"},
    {"compress --sampling 0x2 a.ppm b.jif", IDS_JIF_BAD_VALUE, "0x2"},
    {"compress --last-band 16 --process progressive a.ppm b.jif", IDS_JIF_BAD_VALUE, "16"},
    {"compress --bands b.bt a.ppm b.jif", IDS_JIF_ONLY_PROGRESSIVE, "--bands"},
    {"compress --last-band 3 a.ppm b.jif", IDS_JIF_ONLY_PROGRESSIVE, "--last-band"},
    {"compress --process lossless --level 9 a.ppm b.jif", IDS_JIF_NOT_LOSSLESS, "--level"},
    {"compress --process lossless --sampling 2x2 a.ppm b.jif", IDS_JIF_NOT_LOSSLESS, "--sampling"},
    {"compress --level 9 --luminance-table l.qt a.ppm b.jif", IDS_JIF_LEVEL_AND_TABLES, ""},
    {"decompress --level 9 a.jif b.ppm", IDS_JIF_OPTION_NOT_HERE, "--level"},
    {"compress --compression lzw a.ppm b.jif", IDS_JIF_OPTION_NOT_HERE, "--compression"},
    {"convert --compression zip a.ppm b.tif", IDS_JIF_BAD_VALUE, "zip"},
};

}  // namespace

TEST(CommandLine, RefusesBadUsageNamingTheWord) {
  for (const Refusal& r : kRefusals) {
    // The checks in this loop don't stop the test, so a single wrong row can't hide the others;
    // the printed line tells which row failed.
    const ParsedCommandLine parsed = parse_command_line(words(r.line));
    EXPECT_FALSE(parsed.ok) << r.line;
    EXPECT_EQ(parsed.error.id, r.error) << r.line;
    EXPECT_EQ(parsed.error.first, r.first) << r.line;
  }
}

TEST(CommandLine, CompressTakesEveryOptionInEitherForm) {
  // Mixes "--name=value" with "--name value". The level is left out because a level together with
  // a table is refused, as a row of kRefusals shows.
  const ParsedCommandLine parsed = parse_command_line(
      words("compress --process=progressive --coder arithmetic --sampling 2x1 --luminance-table l.qt "
            "--chrominance-table=c.qt --bands b.bt --last-band 4 in.ppm out.jif"));
  ASSERT_TRUE(parsed.ok);
  const JifRequest& r = parsed.request;
  EXPECT_EQ(r.command, JifCommand::Compress);
  // The words become numbers: progressive is 2 and arithmetic 5, against defaults of 1 and 4, so
  // an option that was dropped would show.
  EXPECT_EQ(r.compress.process, 2);
  EXPECT_EQ(r.compress.coder, 5);
  // The two factors differ on purpose: with 2x2 a swap of horizontal and vertical would go
  // unnoticed.
  EXPECT_EQ(r.compress.sampling_horizontal, 2);
  EXPECT_EQ(r.compress.sampling_vertical, 1);
  EXPECT_EQ(r.compress.luminance_table, "l.qt");
  EXPECT_EQ(r.compress.chrominance_table, "c.qt");
  EXPECT_EQ(r.compress.bands, "b.bt");
  EXPECT_EQ(r.compress.last_band, 4);
  EXPECT_EQ(r.input, "in.ppm");
  EXPECT_EQ(r.output, "out.jif");
}

TEST(CommandLine, CompressDefaultsAreSequentialHuffmanLevel50WithoutSubsampling) {
  const ParsedCommandLine parsed = parse_command_line(words("compress in.ppm out.jif"));
  ASSERT_TRUE(parsed.ok);
  const CompressOptions& o = parsed.request.compress;
  EXPECT_EQ(o.process, 1);
  EXPECT_EQ(o.coder, 4);
  EXPECT_EQ(o.level, 50);
  EXPECT_EQ(o.sampling_horizontal, 1);
  EXPECT_EQ(o.sampling_vertical, 1);
  // Zero is a band one can ask for, so an absent option needs a value of its own, -1.
  EXPECT_EQ(o.last_band, -1);
}

TEST(CommandLine, OptionsMayFollowTheFilesAndDashesEndThem) {
  ParsedCommandLine parsed = parse_command_line(words("compress in.ppm out.jif --level 7"));
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.request.compress.level, 7);
  // The "--" makes both dashed names files and isn't counted as a file itself.
  parsed = parse_command_line(words("convert -- -odd.ppm -odd.tif"));
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.request.input, "-odd.ppm");
  EXPECT_EQ(parsed.request.output, "-odd.tif");
}

TEST(CommandLine, HelpAndVersionWinWherever) {
  // The level is out of range and both files are missing, yet help is what comes back.
  EXPECT_EQ(parse_command_line(words("compress --level 999 --help")).request.command, JifCommand::Help);
  EXPECT_EQ(parse_command_line(words("--version")).request.command, JifCommand::Version);
  EXPECT_EQ(parse_command_line(words("-h")).request.command, JifCommand::Help);
  // After "--" the words are file names, even these.
  EXPECT_TRUE(parse_command_line(words("info -- --help")).ok);
  EXPECT_EQ(parse_command_line(words("info -- --help")).request.input, "--help");
}

TEST(CommandLine, ConvertTakesACompression) {
  const ParsedCommandLine parsed = parse_command_line(words("convert a.ppm b.tif --compression lzw"));
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.request.command, JifCommand::Convert);
  // The compression stays the word that was typed, unlike process and coder, which are turned into
  // numbers.
  EXPECT_EQ(parsed.request.compression, "lzw");
}
