// The JIF headers: the segments the writer produces, what JPEGInfo reports, and every refusal of the readers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "codec_fixture.h"
#include "hut.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The two length bytes, high byte first, count themselves but not the marker, hence the + 2:
// segment(0xDD, {0, 0}) gives FF DD 00 04 00 00. A body may therefore hold at most 65,533 bytes
// before the field wraps.
Bytes segment(uint8_t code, const Bytes& body) {
  Bytes s = {0xFF, code, static_cast<uint8_t>((body.size() + 2) >> 8), static_cast<uint8_t>(body.size() + 2)};
  s.insert(s.end(), body.begin(), body.end());
  return s;
}

// The left side is taken by value, so a chain such as kSoi + kDqt + kEoi builds a new file and
// leaves the shared constants unchanged. Braced lists need an explicit Bytes{...} here, as an
// operator cannot take a bare list.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Bytes kSoi = {0xFF, 0xD8};
const Bytes kEoi = {0xFF, 0xD9};
// A grey scan header and two bytes of coded data, as the scan coders write them.
const Bytes kScan = segment(0xDA, {1, 1, 0x00, 0, 63, 0}) + Bytes{0x28, 0x28};

// The length comes to 8 + 3 * components, 11 for grey. Components are numbered from 0 and all get
// the same sampling byte (horizontal factor in the high four bits, vertical in the low four); the
// first uses quantisation table 0, the others table 1. Nothing is checked, so the refusal tests
// can ask for two components or a factor of 0.
Bytes frame(uint8_t code, uint8_t precision, uint8_t components, uint8_t factors = 0x11) {
  Bytes body = {precision, 0, 16, 0, 24, components};  // 16 rows, 24 columns
  for (uint8_t c = 0; c < components; ++c) body.insert(body.end(), {c, factors, static_cast<uint8_t>(c ? 1 : 0)});
  return segment(code, body);
}

// The high four bits of pq_tq announce the entry size and the low four the table number. The body
// is 64 one-byte entries whatever they say, so only this byte differs between the valid table and
// the refused ones.
Bytes quantisation(uint8_t pq_tq) {
  Bytes body = {pq_tq};
  body.insert(body.end(), 64, 1);
  return segment(0xDB, body);
}

// Packs all the tables into one segment. The first byte of each source array is skipped and tc_th
// (class in the high four bits, number in the low four) written in its place; the 16 code counts
// start at table + 1, and huffman_table_size must be given that address.
Bytes huffman(std::vector<std::pair<uint8_t, const uint8_t*>> tables) {
  Bytes body;
  for (auto [tc_th, table] : tables) {
    body.push_back(tc_th);
    body.insert(body.end(), table + 1, table + 1 + huffman_table_size(table + 1));
  }
  return segment(0xC4, body);
}

const Bytes kGreyTables = huffman({{0x00, DCHufLum}, {0x10, ACHufLum}});
const Bytes kDqt = quantisation(0x00);
// Our identification segment: the file is one of ours (resolutions 0).
const Bytes kIdentification = segment(0xEF, {'T', 'a', 'v', 'r', 'i', 'n', 0, 0, 0, 0});

// grey_scan(0, 63, 0) equals kScan; the parameters set the coefficient band and the successive
// approximation byte. The data bytes contain no 0xFF, so the search for the next marker in
// header_events does not stop inside them.
Bytes grey_scan(uint8_t ss, uint8_t se, uint8_t ah_al) {
  return segment(0xDA, {1, 1, 0x00, ss, se, ah_al}) + Bytes{0x28, 0x28};
}

// before_frame comes ahead of the valid quantisation table, and the Huffman tables come behind the
// frame, so the process is already known when they are read. Passing {} leaves a part out, and
// frame_segment may hold two frames.
Bytes grey_file(const Bytes& before_frame, const Bytes& frame_segment, const Bytes& tables) {
  return kSoi + before_frame + kDqt + segment(0xDD, {0, 0}) + frame_segment + tables + kScan + kEoi;
}

// What header_events saw, in file order. Frame and Scan let the loop go on; the other three end
// it, and Failed also stands for a file whose start was refused.
enum class Event { Frame, Scan, End, CutShort, Failed };

class JifHeaderTest : public CodecTest {
 protected:
  // Row, Col and the resolutions have unequal high and low bytes, so a swapped byte order shows in
  // the output. The values stay in JIfo afterwards: a test that reads the headers back has to
  // clear the fields it checks, or it would only see what was set here.
  Bytes written_headers(int8_t type, int8_t process, int8_t coder) {
    JIfo.IMGTyp = type;
    JIfo.CmprMthd = process;
    JIfo.CodMthd = coder;
    JIfo.Row = 0x0102;
    JIfo.Col = 0x0304;
    JIfo.SubHorY = 2, JIfo.SubVerY = 1, JIfo.SubHorU = JIfo.SubVerU = JIfo.SubHorV = JIfo.SubVerV = 1;
    JIfo.HorRes = 300;
    JIfo.VerRes = 72;
    JIfo.RI = 0x2A;
    write_jif_headers();
    return Bytes(pCode, pCode + Off);
  }

  // Runs the decoder's header loop over a file; a scan is stepped over to the next marker, as a scan decoder
  // leaves it.
  std::vector<Event> header_events(const Bytes& file) {
    open_for_reading(file);
    std::vector<Event> events;
    if (!begin_jif_headers()) return {Event::Failed};
    // The bound ends the test should the reader keep returning headers without advancing; the
    // files here need far fewer than 20 rounds.
    for (int guard = 0; guard < 20; ++guard) {
      switch (next_jif_header()) {
        case JifHeader::Frame: events.push_back(Event::Frame); break;
        case JifHeader::Failed: events.push_back(Event::Failed); return events;
        case JifHeader::End: events.push_back(Event::End); return events;
        case JifHeader::CutShort: events.push_back(Event::CutShort); return events;
        case JifHeader::Scan:
          events.push_back(Event::Scan);
          // Off stands on the 0xFF of the scan marker, so 2 + length leads to the first data byte:
          // with a length of 8, Off + 10. The search that follows passes over 0xFF 0x00, which is
          // data, and has no bound of its own, so a file whose scan header is accepted must have a
          // marker behind the scan data.
          Off = static_cast<WORD>(Off + 2 + (pCode[Off + 2] << 8 | pCode[Off + 3]));
          while (!(pCode[Off] == 0xFF && pCode[Off + 1] != 0x00)) ++Off;
          break;
      }
    }
    return events;
  }
};

// Markers and lengths of a file's segments, up to its first scan.
std::vector<std::pair<int, int>> segment_list(const Bytes& bytes) {
  // The start marker carries no length field, so it is entered by hand with 0 and the walk begins
  // behind it.
  std::vector<std::pair<int, int>> list = {{bytes[1], 0}};
  for (size_t p = 2; p + 4 <= bytes.size() && bytes[p] == 0xFF;) {
    const int length = bytes[p + 2] << 8 | bytes[p + 3];
    list.push_back({bytes[p + 1], length});
    // The length excludes the two marker bytes. Behind a scan header this step lands on coded
    // data, which does not begin with 0xFF in these files, and the walk ends.
    p += 2 + length;
  }
  return list;
}

// ---- Writer --------------------------------------------------------------------------------------
TEST_F(JifHeaderTest, GreySequentialHuffmanSegmentsInOrder) {
  const Bytes headers = written_headers(kGreyImage, kSequential, kHuffmanCoding);
  // Each length includes its own two bytes: 12 is the 10-byte identification, 67 one table byte
  // and 64 entries, 11 a frame with one component. The notice is stored without a terminating
  // zero. In 210, the DC table takes 1 + 16 + 12 bytes and the AC table 1 + 16 + 162.
  const std::vector<std::pair<int, int>> expected = {{0xD8, 0},  {0xEF, 12}, {0xFE, 2 + int(std::strlen(kJifNotice))},
                                                     {0xDB, 67}, {0xDD, 4},  {0xC0, 11}, {0xC4, 210}};
  EXPECT_EQ(segment_list(headers), expected);
  // The body starts at 6, behind the start marker and the segment's own marker and length. After
  // the name come the resolutions, high byte first: 300 is 01 2C and 72 is 00 48.
  EXPECT_EQ(Bytes(headers.begin() + 6, headers.begin() + 16),
            (Bytes{'T', 'a', 'v', 'r', 'i', 'n', 0x01, 0x2C, 0x00, 0x48}));
}

TEST_F(JifHeaderTest, FrameCodeAndTablesFollowProcessAndCoder) {
  // Colour doubles the tables within one segment: 2 + 2 * 65 = 132 and 2 + 2 * 208 = 418.
  // Progressive adds 14 bytes for each DC and AC pair, giving 224 and 446. Lossless has no
  // quantisation table and arithmetic coding no Huffman table. The last case pins that an unknown
  // process, 7, is written as sequential.
  const struct {
    int8_t type, process, coder;
    int frame;
    int dqt, dht;  // segment lengths, 0 = absent
  } cases[] = {
      {kGreyImage, kSequential, kHuffmanCoding, 0xC0, 67, 210},
      {kGreyImage, kProgressive, kHuffmanCoding, 0xC2, 67, 224},
      {kGreyImage, kLossless, kHuffmanCoding, 0xC3, 0, 210},
      {kColourImage, kSequential, kHuffmanCoding, 0xC0, 132, 418},
      {kColourImage, kProgressive, kHuffmanCoding, 0xC2, 132, 446},
      {kColourImage, kLossless, kHuffmanCoding, 0xC3, 0, 418},
      {kGreyImage, kSequential, kArithmeticCoding, 0xC1, 67, 0},
      {kColourImage, kProgressive, kArithmeticCoding, 0xCA, 132, 0},
      {kGreyImage, kLossless, kArithmeticCoding, 0xCB, 0, 0},
      {kGreyImage, 7, kHuffmanCoding, 0xC0, 67, 210},
  };
  for (const auto& c : cases) {
    int frame = 0, dqt = 0, dht = 0, dri = 0;
    for (auto [code, length] : segment_list(written_headers(c.type, c.process, c.coder))) {
      // 0xC4 lies among the frame codes but marks Huffman tables. For dqt and dht the last
      // segment's length wins, so the colour figures are met only if both tables share one
      // segment.
      if (code >= 0xC0 && code <= 0xCF && code != 0xC4) frame = code;
      if (code == 0xDB) dqt = length;
      if (code == 0xC4) dht = length;
      if (code == 0xDD) dri = length;
    }
    const std::string what = std::to_string(c.type) + "/" + std::to_string(c.process) + "/" + std::to_string(c.coder);
    EXPECT_EQ(frame, c.frame) << what;
    EXPECT_EQ(dqt, c.dqt) << what;
    EXPECT_EQ(dht, c.dht) << what;
    EXPECT_EQ(dri, 4) << what;
  }
}

TEST_F(JifHeaderTest, ColourFrameHeaderBytes) {
  const Bytes headers = written_headers(kColourImage, kSequential, kArithmeticCoding);
  const Bytes expected = {0xFF, 0xC1, 0, 17, 8, 0x01, 0x02, 0x03, 0x04, 3, 0, 0x21, 0, 1, 0x11, 1, 2, 0x11, 1};
  // With arithmetic coding no Huffman segment follows, so the frame header is the last thing
  // written and can be taken from the end: 2 marker bytes and a length of 17, that is 8 + 3 * 3.
  EXPECT_EQ(Bytes(headers.end() - expected.size(), headers.end()), expected);
}

TEST_F(JifHeaderTest, WrittenTablesAreCopiedIntoTheRecord) {
  // The 0xEE filling shows bytes left untouched: the record must hold the counts and values, then
  // zeros up to 272 bytes, which is 16 counts and room for 256 values.
  std::memset(JIfo.HTAC[1], 0xEE, sizeof JIfo.HTAC[1]);
  written_headers(kColourImage, kProgressive, kHuffmanCoding);
  Bytes expected(PrgrACHufChr + 1, PrgrACHufChr + sizeof PrgrACHufChr);
  expected.resize(272, 0);
  EXPECT_EQ(Bytes(JIfo.HTAC[1], JIfo.HTAC[1] + 272), expected);
}

// ---- JPEGInfo ------------------------------------------------------------------------------------
class JpegInfoTest : public JifHeaderTest {
 protected:
  // The code buffer handle is allocated after the base fixture is set up and freed before that is
  // taken down, so the two nest.
  void SetUp() override {
    JifHeaderTest::SetUp();
    Codeh = GlobalAlloc(GMEM_MOVEABLE, kCodeBufferSize);
    ASSERT_NE(Codeh, 0);
  }
  void TearDown() override {
    GlobalFree(Codeh);
    JifHeaderTest::TearDown();
  }
  // JPEGInfo closes the file itself.
  WORD info(const std::string& path) {
    const WORD result = JPEGInfo(path.c_str());
    JIfo.iFile = -1;
    return result;
  }
};

TEST_F(JpegInfoTest, DescribesAFileWrittenByTheEncoder) {
  Bytes file = written_headers(kColourImage, kProgressive, kArithmeticCoding) + kScan + kEoi;
  const std::string path = write_file(file);
  // Cleared only after the file is built, so that every field checked below must come from
  // JPEGInfo.
  JIfo = {};
  ASSERT_EQ(info(path), 1);
  EXPECT_STREQ(JIfo.Name, path.c_str());
  EXPECT_EQ(JIfo.CmprMthd, kProgressive);
  EXPECT_EQ(JIfo.CodMthd, kArithmeticCoding);
  EXPECT_EQ(JIfo.IMGTyp, kColourImage);
  // The unary + passes a copy of the value, as EXPECT_EQ would otherwise bind a reference to the
  // record's member.
  EXPECT_EQ(+JIfo.Row, 0x0102);
  EXPECT_EQ(+JIfo.Col, 0x0304);
  EXPECT_EQ(JIfo.SubHorY, 2);
  EXPECT_EQ(JIfo.SubVerV, 1);
  EXPECT_EQ(+JIfo.HorRes, 300);
  EXPECT_EQ(+JIfo.VerRes, 72);
  EXPECT_EQ(JIfo.DPres, 8);
  EXPECT_EQ(+JIfo.CmprdSiz, file.size());
  EXPECT_EQ(+JIfo.OrgSiz, 3u * 0x0102 * 0x0304);
  EXPECT_FLOAT_EQ(+JIfo.CmprRatio, float(JIfo.OrgSiz) / float(file.size()));
  EXPECT_TRUE(recorded_messages().empty());
}

TEST_F(JpegInfoTest, RefusalsNameTheFile) {
  // This segment takes 2,104 bytes, which puts the frame at offset 2 + 2,104 + 69 + 6 = 2,181.
  // JPEGInfo refuses that, while the decoder's loop accepts frames much further in, as tested
  // below.
  const Bytes late_frame = segment(0xFE, Bytes(2100, 'x'));
  const struct {
    const char* what;
    Bytes file;
    int message;
  } cases[] = {
      {"no SOI", Bytes{0xFF, 0xD9}, 10012},
      {"one byte", Bytes{0xFF}, 10012},
      {"baseline precision 12", grey_file({}, frame(0xC0, 12, 1), kGreyTables), 10015},
      {"two components", grey_file({}, frame(0xC0, 8, 2), kGreyTables), 10016},
      {"frame after 2,048 bytes", grey_file(late_frame, frame(0xC0, 8, 1), kGreyTables), 10012},
      {"no frame", kSoi + kDqt + kEoi, 10012},
      {"segment length 0", kSoi + Bytes{0xFF, 0xFE, 0, 0} + frame(0xC0, 8, 1) + kEoi, 10012},
  };
  for (const auto& c : cases) {
    recorded_messages().clear();
    const std::string path = write_file(c.file);
    EXPECT_EQ(info(path), 0) << c.what;
    // Exactly one message is allowed; a second one for the same file fails the test as well.
    ASSERT_EQ(message_ids(), std::vector<int>{c.message}) << c.what;
    EXPECT_EQ(recorded_messages()[0].argument, path) << c.what;
  }
  recorded_messages().clear();
  const std::string missing = m_path + ".missing";
  EXPECT_EQ(info(missing), 0);
  ASSERT_EQ(message_ids(), std::vector<int>{10014});
  EXPECT_EQ(recorded_messages()[0].argument, missing);
}

// ---- The decoder's header loop -----------------------------------------------------------------------
TEST_F(JifHeaderTest, HeaderLoopReadsWhatTheEncoderWrote) {
  const Bytes file = written_headers(kColourImage, kSequential, kHuffmanCoding) + kScan + kEoi;
  // Wipes what written_headers left in the record, so that the tables and fields compared below
  // can only have been read from the file.
  std::memset(JIfo.HTAC, 0, sizeof JIfo.HTAC);
  JIfo.RI = JIfo.HorRes = JIfo.SubHorY = 0;
  EXPECT_EQ(header_events(file), (std::vector<Event>{Event::Frame, Event::Scan, Event::End}));
  EXPECT_TRUE(recorded_messages().empty());
  EXPECT_EQ(+JIfo.RI, 0x2A);
  EXPECT_EQ(+JIfo.HorRes, 300);
  EXPECT_EQ(JIfo.SubHorY, 2);
  EXPECT_EQ(Bytes(JIfo.HTAC[1], JIfo.HTAC[1] + 16), Bytes(ACHufChr + 1, ACHufChr + 17));
  // At the end Off is left standing on the end marker, not behind it.
  EXPECT_EQ(pCode[Off + 1], 0xD9);
}

TEST_F(JifHeaderTest, HeaderLoopTakesGreySamplingAndReadsC9AsSequentialArithmetic) {
  // The identification segment is essential: the same kind of frame without it is refused with
  // 10047 further down. No Huffman tables are given, since arithmetic coding needs none, and a
  // precision of 12 is accepted here though 0xC0 refuses it.
  EXPECT_EQ(header_events(grey_file(kIdentification, frame(0xC9, 12, 1, 0x21), {})),
            (std::vector<Event>{Event::Frame, Event::Scan, Event::End}));
  EXPECT_EQ(JIfo.CmprMthd, kSequential);
  EXPECT_EQ(JIfo.CodMthd, kArithmeticCoding);
  EXPECT_EQ(JIfo.DPres, 12);
  EXPECT_EQ(JIfo.SubHorY, 2);
  EXPECT_EQ(JIfo.SubVerY, 1);
}

TEST_F(JifHeaderTest, HeaderSegmentsBeyondTheFirstWindowAreRead) {
  // The two segments take 80,008 bytes, more than a 16-bit offset can span, so the loop has to
  // move its buffer on through the file to reach the frame.
  const Bytes comments = segment(0xFE, Bytes(40000, 'c')) + segment(0xE1, Bytes(40000, 'e'));
  EXPECT_EQ(header_events(grey_file(comments, frame(0xC0, 8, 1), kGreyTables)),
            (std::vector<Event>{Event::Frame, Event::Scan, Event::End}));
  EXPECT_TRUE(recorded_messages().empty());
}

TEST_F(JifHeaderTest, ProgressiveFilesMayStoreTablesTwoAndThree) {
  // Table number 2 in a sequential file is refused with 10020, so this passes only because the
  // 0xC2 frame comes before the tables.
  const Bytes tables = huffman({{0x00, DCHufLum}, {0x10, PrgrACHufLum}, {0x02, DCHufChr}, {0x12, ACHufChr}});
  EXPECT_EQ(header_events(grey_file({}, frame(0xC2, 8, 1), tables)),
            (std::vector<Event>{Event::Frame, Event::Scan, Event::End}));
  EXPECT_EQ(Bytes(JIfo.HTAC[2], JIfo.HTAC[2] + 16), Bytes(ACHufChr + 1, ACHufChr + 17));
}

// A progressive file may define each Huffman table just before the scan that uses it, as standard encoders do.
TEST_F(JifHeaderTest, ProgressiveTablesMayComeScanByScan) {
  // The first scan needs only the DC table and the second, band 1 to 63, only the AC table.
  // Without the second Huffman segment the same file is refused with 10042, the last of the
  // refusal cases.
  const Bytes file = kSoi + kDqt + frame(0xC2, 8, 1) + huffman({{0x00, DCHufLum}}) + grey_scan(0, 0, 0) +
                     huffman({{0x10, PrgrACHufLum}}) + grey_scan(1, 63, 0) + kEoi;
  EXPECT_EQ(header_events(file), (std::vector<Event>{Event::Frame, Event::Scan, Event::Scan, Event::End}));
  EXPECT_TRUE(message_ids().empty());
}

TEST_F(JifHeaderTest, EveryRefusalHasItsMessage) {
  Bytes too_many = {0x00};
  // 100 codes of 15 bits and 200 of 16 bits would fit as a prefix code, so the total of 300 is the
  // only reason to refuse this table.
  too_many.insert(too_many.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 200});
  too_many.insert(too_many.end(), 300, 0);
  // Three codes of one bit, where only two can exist; the count itself is well within 256.
  const Bytes not_prefix = {0x00, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
  const Bytes seq = frame(0xC0, 8, 1);
  // Where a case carries kIdentification, the file counts as one of ours, so the refusal must come
  // from the conditioning segment and not from the arithmetic coding itself.
  const struct {
    const char* what;
    Bytes file;
    int message;
  } cases[] = {
      {"no SOI", Bytes{0xFF, 0xD9, 0xFF, 0xD8}, 10012},
      {"one byte", Bytes{0xFF}, 10012},
      {"baseline precision 12", grey_file({}, frame(0xC0, 12, 1), kGreyTables), 10015},
      {"two components", grey_file({}, frame(0xC0, 8, 2), kGreyTables), 10016},
      {"16-bit quantisation table", grey_file(quantisation(0x10), seq, kGreyTables), 10017},
      {"quantisation table 4", grey_file(quantisation(0x04), seq, kGreyTables), 10018},
      {"Huffman table 4", grey_file({}, seq, huffman({{0x04, DCHufLum}})), 10019},
      {"sequential Huffman table 2", grey_file({}, seq, huffman({{0x02, DCHufLum}})), 10020},
      {"Huffman class 2", grey_file({}, frame(0xC2, 8, 1), huffman({{0x20, DCHufLum}})), 10020},
      {"DRI of length 5", kSoi + segment(0xDD, {0, 0, 0}) + seq + kGreyTables + kScan + kEoi, 10012},
      {"data where a marker is due", kSoi + Bytes{0x00, 0xFF} + seq + kEoi, 10012},
      {"segment past the end", kSoi + kDqt + Bytes{0xFF, 0xC0, 0x00, 0x40, 8}, 10012},
      {"segment length 1", kSoi + Bytes{0xFF, 0xFE, 0x00, 0x01} + seq + kEoi, 10012},
      {"sampling factor 0", grey_file({}, frame(0xC0, 8, 1, 0x01), kGreyTables), 10012},
      {"scan before the frame", kSoi + kDqt + kGreyTables + kScan + seq + kEoi, 10041},
      {"two frame headers", grey_file({}, seq + seq, kGreyTables), 10041},
      {"Huffman file without DHT", grey_file({}, seq, {}), 10042},
      {"DCT file without DQT", kSoi + seq + kGreyTables + kScan + kEoi, 10042},
      {"DHT of more than 256 codes", grey_file({}, seq, segment(0xC4, too_many)), 10043},
      {"DHT that is no prefix code", grey_file({}, seq, segment(0xC4, not_prefix)), 10043},
      {"EOI before any scan", kSoi + kDqt + seq + kGreyTables + kEoi, 10044},
      {"successive approximation", kSoi + kDqt + frame(0xC2, 8, 1) + kGreyTables + grey_scan(0, 0, 0x01) + kEoi,
       10047},
      {"arithmetic coding of another encoder", grey_file({}, frame(0xC9, 8, 1), {}), 10047},
      {"progressive precision 12", grey_file({}, frame(0xC2, 12, 1), kGreyTables), 10047},
      {"lossless predictor 7 of another encoder",
       kSoi + frame(0xC3, 8, 1) + kGreyTables + segment(0xDA, {1, 1, 0x00, 7, 0, 0}) + kEoi, 10047},
      {"arithmetic conditioning", grey_file(kIdentification, frame(0xC9, 8, 1), segment(0xCC, {0x00, 0x10})), 10047},
      {"progressive AC band before its table",
       kSoi + kDqt + frame(0xC2, 8, 1) + huffman({{0x00, DCHufLum}}) + grey_scan(0, 0, 0) + grey_scan(1, 63, 0) + kEoi,
       10042},
  };
  for (const auto& c : cases) {
    recorded_messages().clear();
    // header_events leaves its file open, so the one from the previous case is closed before the
    // next is opened.
    close_file();
    const std::vector<Event> events = header_events(c.file);
    // Only the last event is compared, as a frame or scan may have been accepted before the
    // refusal, for instance the DC scan ahead of the AC band that lacks its table.
    EXPECT_EQ(events.back(), Event::Failed) << c.what;
    ASSERT_EQ(message_ids(), std::vector<int>{c.message}) << c.what;
    EXPECT_EQ(recorded_messages()[0].argument, m_path) << c.what;
  }
}

}  // namespace
