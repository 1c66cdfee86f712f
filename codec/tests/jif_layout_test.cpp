// The file layout the processes write: segment order and lengths, restart marker sequences, scan headers.
#include <cstring>

#include "job_fixture.h"
#include "options.h"
#include "prog.h"

namespace {

// Runs whole compression jobs and compares the bytes of the files they write with fixed marker
// lists. Each test compresses a synthetic picture through the fixture, reads the file back and
// lets segments_of cut it into records, whose codes, lengths and header bytes are then checked.
// The cases cover the sequential, progressive and lossless processes with both coders. Some tests
// also decode the file, so a layout that matches its list but cannot be read back still fails.
struct Segment {
  int code;
  int length;  // 0 for markers without a length (SOI, EOI, RSTm)
  std::vector<uint8_t> header;  // the bytes after the length, for table and scan headers
};

// Every marker of a file in order, entropy-coded data skipped (stuffed 0xFF 0x00 is data).
std::vector<Segment> segments_of(const std::vector<uint8_t>& f) {
  std::vector<Segment> out;
  for (size_t i = 0; i + 1 < f.size(); ++i) {
    // Of two 0xFF bytes in a row the first is passed over as fill, so the second can still open a
    // marker.
    if (f[i] != 0xFF || f[i + 1] == 0x00 || f[i + 1] == 0xFF) continue;
    const int code = f[i + 1];
    if (code == 0xD8 || code == 0xD9 || (code >= 0xD0 && code <= 0xD7)) {
      out.push_back({code, 0, {}});
      ++i;
      continue;
    }
    const int length = f[i + 2] << 8 | f[i + 3];
    // The length counts its own two bytes but not the marker. For FF DD 00 04 00 02 at i the
    // header is the two bytes from i + 4, and i moves on by 5, plus 1 from the loop, to the next
    // marker. After an SOS header the walk carries on through the coded data byte by byte.
    out.push_back({code, length, std::vector<uint8_t>(f.begin() + i + 4, f.begin() + i + 2 + length)});
    i += 1 + length;
  }
  return out;
}

std::vector<int> codes_of(const std::vector<Segment>& segments) {
  std::vector<int> codes;
  for (const Segment& s : segments) codes.push_back(s.code);
  return codes;
}

int count(const std::vector<Segment>& segments, int code) {
  int n = 0;
  for (const Segment& s : segments) n += s.code == code;
  return n;
}

using JifLayout = JobTest;

TEST_F(JifLayout, GreySequentialHuffmanSegmentsInOrder) {
  ASSERT_NE(compress(test_picture(16, 16, false), {kSequential, 0, 0, 0, 50}, temp_path("a.jif")), 0u);
  const std::vector<Segment> s = segments_of(file_bytes(temp_path("a.jif")));
  // A 16 x 16 picture has two block rows, hence two intervals and the single restart marker 0xD0
  // between them.
  const std::vector<int> expected = {0xD8, 0xEF, 0xFE, 0xDB, 0xDD, 0xC0, 0xC4, 0xDA, 0xD0, 0xD9};
  EXPECT_EQ(codes_of(s), expected);
  // Two length bytes, one precision and slot byte, and 64 table entries.
  EXPECT_EQ(s[3].length, 67);
  EXPECT_EQ(s[4].length, 4);
  EXPECT_EQ(s[4].header, (std::vector<uint8_t>{0, 2}));  // RI: blocks per row
  EXPECT_EQ(s[5].length, 11);
  // 2 + (17 + 12) + (17 + 162): a DC and an AC table, each with a class byte and 16 code counts
  // before its symbols.
  EXPECT_EQ(s[6].length, 210);
  EXPECT_EQ(s[7].length, 8);
  // One component with selector 1, tables 0 and 0, the full band 0 to 63, no successive
  // approximation.
  EXPECT_EQ(s[7].header, (std::vector<uint8_t>{1, 1, 0x00, 0, 63, 0}));
}

TEST_F(JifLayout, RestartMarkersCountModuloEightWithNoneAfterTheLastInterval) {
  // 80 rows: ten intervals, nine markers.
  ASSERT_NE(compress(test_picture(8, 80, false), {kSequential, 1, 0, 0, 50}, temp_path("a.jif")), 0u);
  std::vector<int> restarts;
  for (const Segment& s : segments_of(file_bytes(temp_path("a.jif"))))
    if (s.code >= 0xD0 && s.code <= 0xD7) restarts.push_back(s.code);
  EXPECT_EQ(restarts, (std::vector<int>{0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD0}));
  const std::vector<uint8_t> f = file_bytes(temp_path("a.jif"));
  // The file ends in FF D9, so this is the byte just before EOI. A restart marker there would
  // already have shown up in the list above.
  EXPECT_NE(f[f.size() - 3], 0xFF);  // the last interval's data, then EOI
}

TEST_F(JifLayout, TablesByProcessAndCoder) {
  struct Case {
    int8_t process;
    int coder;
    bool colour;
    std::vector<int> head;  // codes up to the first scan
    // Colour doubles the table pairs: 2 + 2 * 208 = 418. Progressive files need 14 bytes more for
    // grey and 28 more for colour. With 0 a DHT segment fails the comparison wherever it stands,
    // since no segment is that short.
    int dht_length;
  };
  const Case cases[] = {
      {kLossless, 0, false, {0xD8, 0xEF, 0xFE, 0xDD, 0xC3, 0xC4, 0xDA}, 210},
      {kLossless, 1, false, {0xD8, 0xEF, 0xFE, 0xDD, 0xCB, 0xDA}, 0},
      {kSequential, 1, true, {0xD8, 0xEF, 0xFE, 0xDB, 0xDD, 0xC1, 0xDA}, 0},
      {kSequential, 0, true, {0xD8, 0xEF, 0xFE, 0xDB, 0xDD, 0xC0, 0xC4, 0xDA}, 418},
      {kProgressive, 0, false, {0xD8, 0xEF, 0xFE, 0xDB, 0xDD, 0xC2, 0xC4, 0xDA}, 224},
      {kProgressive, 0, true, {0xD8, 0xEF, 0xFE, 0xDB, 0xDD, 0xC2, 0xC4, 0xDA}, 446},
      {kProgressive, 1, true, {0xD8, 0xEF, 0xFE, 0xDB, 0xDD, 0xCA, 0xDA}, 0},
  };
  for (const Case& c : cases) {
    const std::string path = temp_path("t.jif");
    ASSERT_NE(compress(test_picture(24, 16, c.colour), {c.process, c.coder, 0, 0, 50}, path), 0u);
    const std::vector<Segment> s = segments_of(file_bytes(path));
    std::vector<int> head;
    for (const Segment& seg : s) {
      head.push_back(seg.code);
      // The comparison stops at the first SOS, because restart markers and further scans depend on
      // the picture size and the process.
      if (seg.code == 0xDA) break;
    }
    EXPECT_EQ(head, c.head) << int(c.process) << "/" << c.coder;
    for (const Segment& seg : s) {
      if (seg.code == 0xC4) {
        EXPECT_EQ(seg.length, c.dht_length);
      }
    }
  }
}

// Lossless colour codes red, green and blue unconverted, and says so: an Adobe segment with transform 0 and the
// component identifiers 'R', 'G', 'B' in the frame and the scans.
TEST_F(JifLayout, LosslessColourHasThreeScansEndedByRestartMarkers) {
  ASSERT_NE(compress(test_picture(10, 3, true), {kLossless, 0, 1, 1, 50}, temp_path("a.jif")), 0u);
  const std::vector<Segment> s = segments_of(file_bytes(temp_path("a.jif")));
  // The first two scans end in 0xD7 although an SOS follows directly; the last scan stops at 0xD6,
  // as EOI closes its eighth interval.
  EXPECT_EQ(codes_of(s), (std::vector<int>{0xD8, 0xEF, 0xFE, 0xEE, 0xDD, 0xC3, 0xC4, 0xDA, 0xD0, 0xD1, 0xD2, 0xD3,
                                           0xD4, 0xD5, 0xD6, 0xD7, 0xDA, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
                                           0xD7, 0xDA, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD9}));
  EXPECT_EQ(s[3].header, (std::vector<uint8_t>{'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 0}));
  // The frame carries the true size, 3 rows by 10 columns, not the padded working size. All
  // sampling factors are 0x11 even though the job asked for subsampling with hor and ver 1.
  EXPECT_EQ(s[5].header, (std::vector<uint8_t>{8, 0, 3, 0, 10, 3, 'R', 0x11, 0, 'G', 0x11, 1, 'B', 0x11, 1}));
  // Working images of 16 x 8: eight one-row intervals per component.
  std::vector<int> after_frame;
  bool seen = false;
  for (const Segment& seg : s) {
    if (seg.code == 0xDA) {
      seen = true;
      EXPECT_EQ(seg.length, 12);
      // All three scans repeat one header that names all three components. The trailing 1, 0, 0
      // select predictor 1 without a point transform.
      EXPECT_EQ(seg.header, (std::vector<uint8_t>{3, 'R', 0x10, 'G', 0x20, 'B', 0x20, 1, 0, 0}));
    }
    if (seen) after_frame.push_back(seg.code);
  }
  std::vector<int> expected;
  for (int scan = 0; scan < 3; ++scan) {
    expected.push_back(0xDA);
    // The same sequence once more, built from the rule: eight intervals give eight markers when
    // another scan follows and seven in the last one.
    for (int m = 0; m < (scan < 2 ? 8 : 7); ++m) expected.push_back(0xD0 + m);
  }
  expected.push_back(0xD9);
  EXPECT_EQ(after_frame, expected);
  Picture decoded;
  EXPECT_GT(decompress(temp_path("a.jif"), &decoded), 0);
}

TEST_F(JifLayout, ProgressiveColourWritesEveryBandOfEveryComponent) {
  ASSERT_NE(compress(test_picture(40, 24, true), {kProgressive, 0, 0, 0, 50}, temp_path("a.jif")), 0u);
  const std::vector<Segment> s = segments_of(file_bytes(temp_path("a.jif")));
  // 16 bands for each of 3 components.
  EXPECT_EQ(count(s, 0xDA), 48);
  // Three block rows per scan: two restart markers in each.
  int restarts = 0;
  for (int code = 0xD0; code <= 0xD7; ++code) restarts += count(s, code);
  EXPECT_EQ(restarts, 48 * 2);
  int band = 0;
  for (const Segment& seg : s) {
    if (seg.code != 0xDA) continue;
    // Scans run through the components within a band before the next band starts. Scan 4, for
    // example, is component 1 of entry 1, whose limits are Def_Sptrm[2] and Def_Sptrm[3].
    const int component = band % 3, entry = band / 3;
    EXPECT_EQ(seg.header[1], component + 1);
    EXPECT_EQ(seg.header[2], component ? 0x11 : 0x00);
    EXPECT_EQ(seg.header[3], Def_Sptrm[2 * entry]);
    EXPECT_EQ(seg.header[4], Def_Sptrm[2 * entry + 1]);
    ++band;
  }
}

TEST_F(JifLayout, ProgressiveFinishedAfterBandZeroHoldsOnlyDcScans) {
  set_progressive_last_band(0);
  const DWORD result = compress(test_picture(40, 24, true), {kProgressive, 1, 0, 0, 50}, temp_path("a.jif"));
  // The setting outlives the job, so it is put back before the assertion, which would leave the
  // test at once on failure.
  set_progressive_last_band(-1);
  ASSERT_NE(result, 0u);
  const std::vector<Segment> s = segments_of(file_bytes(temp_path("a.jif")));
  EXPECT_EQ(count(s, 0xDA), 3);
  Picture decoded;
  EXPECT_GT(decompress(temp_path("a.jif"), &decoded), 0);
}

TEST_F(JifLayout, ABandZeroReachingIntoTheAcIsWrittenAsDcThenAc) {
  // (0, 5) then (6, 63): band 0 becomes a DC scan and an AC scan of 1...5 for each component.
  const int8_t table[32] = {0, 5, 6, 63};
  std::memcpy(Sptrm, table, sizeof table);
  ASSERT_NE(compress(test_picture(24, 16, false), {kProgressive, 0, 0, 0, 50}, temp_path("a.jif")), 0u);
  std::vector<std::pair<int, int>> bands;
  // For a single component the band limits sit at offsets 3 and 4, after the count, the selector
  // and the table byte.
  for (const Segment& seg : segments_of(file_bytes(temp_path("a.jif"))))
    if (seg.code == 0xDA) bands.emplace_back(seg.header[3], seg.header[4]);
  EXPECT_EQ(bands, (std::vector<std::pair<int, int>>{{0, 0}, {1, 5}, {6, 63}}));
  Picture decoded;
  EXPECT_GT(decompress(temp_path("a.jif"), &decoded), 0);
}

}  // namespace
