// Golden files: tiny pictures coded by every process and coder, compared byte for byte from the first scan on
// (the headers have their own tests). The bytes were computed once and checked by hand in part: the grey
// progressive DC scan opens with 0x85 0xC0, the luminance codes 100 001 (a difference of -6) and 011 10 (+2),
// which are the quantised averages -6 and -4 of its first two blocks. A change to any coding rule (runs,
// predictors, restarts, end-of-band decisions, sampling) changes them.
#include <cstdio>
#include <string>

#include "job_fixture.h"

namespace {

// Every pixel differs from its neighbours, so that the sample each chroma value is taken from matters.
Picture golden_picture(int width, int height, bool colour) {
  // The byte list starts empty and the loops fill it row by row, one byte a pixel for grey and
  // three for colour, so the 16 by 16 picture of the test holds 256 or 768 bytes. The content
  // depends on nothing but the arguments, which fixed expected bytes require.
  Picture p{width, height, colour, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The cast keeps the sum modulo 256: at x = 15, y = 15 it is 555 + 165 = 720, stored as 208.
      // A step to the right adds 37 and a step down adds 11, so the wrap cannot make two adjoining
      // pixels of a row or column equal.
      p.bytes.push_back(static_cast<uint8_t>(x * 37 + y * 11));
      if (!colour) continue;
      // The step to the right is 2x + 1 and the step down 3(2y + 1), both odd, so neither vanishes
      // modulo 256. Diagonal neighbours can agree in this byte, as (1, 1) and (2, 0) do with 4,
      // but then the other two bytes still tell them apart.
      p.bytes.push_back(static_cast<uint8_t>(x * x + 3 * y * y));
      // Over 16 by 16 pixels this falls from 255 to 45 without wrapping, while the other two bytes
      // climb and wrap, so the three channels do not follow each other and the chroma varies.
      p.bytes.push_back(static_cast<uint8_t>(255 - 9 * x - 5 * y));
    }
  return p;
}

// Skips to the first 0xFF 0xDA pair and prints everything from there, marker included, as
// lower-case hex without separators, the form the table below uses. Without such a pair the scan
// stops at the last byte, and the short result then fails the comparison; an empty file gives an
// empty string.
std::string hex_from_first_scan(const std::vector<uint8_t>& file) {
  size_t sos = 0;
  while (sos + 1 < file.size() && !(file[sos] == 0xFF && file[sos + 1] == 0xDA)) ++sos;
  std::string hex;
  // Two hex digits and the terminating zero that snprintf writes.
  char two[3];
  for (size_t i = sos; i < file.size(); ++i) {
    std::snprintf(two, sizeof two, "%02x", file[i]);
    hex += two;
  }
  return hex;
}

struct Golden {
  const char* name;
  bool colour;
  // In the order of the initialisers below: the process, the coder (0 Huffman, 1 arithmetic), then
  // two flags that are 1, 1 in the 2x2 rows, 1, 0 in the 2x1 row and 0, 0 in the rest. The last
  // number is the same in every row; changing it for a lossy row would call for new bytes.
  JobOptions options;
  const char* bytes;  // hex, from the first SOS marker to EOI
};

constexpr int8_t S = kSequential, P = kProgressive, L = kLossless;

// The hex can be read by hand. In the grey progressive rows each scan opens with ffda0008, one
// component, its tables, then the first and last coefficient: 0000 is the DC scan, 0103 the band 1
// to 3, 383f the band 56 to 63. Each of these scans has one ffd0, between the two rows of blocks.
// After it the DC prediction starts again from 0: the Huffman row's 1c is 00, 011 10 and a padding
// 0, so the lower blocks have the averages 0 and +2.
const Golden kGoldens[] = {
    {"sequential Huffman 2x2", true, {S, 0, 1, 1, 50},
     "ffda000c03010002110311003f008534f9429ca9f4ab6ce9a6db83210d29c6d881f99bfc071d69f76f2bc91a79d75200"
     "33985360fc7a5507d903b4691c70b21c65db73807a1da3bf20f7ae9c7622552e9bfebe76fd48b3947d9be8ad6eedef6b"
     "f95bee00ffd9"},
    {"sequential arithmetic 2x2", true, {S, 1, 1, 1, 50},
     "ffda000c03010002110311003f00d1572e19447ce25e56e08a123b71e36c4e9c0accec444c2efc4a717ca86197d40bcb"
     "bb279b7e249963737b05125f10a1359832260a3014503b61f21c9b811b821478eac588b0d97520bbc80f5638696670eb"
     "2aa7b441ba0ec12742adb3c224378ddff84ffb7c66fc931313e3fb50ffd9"},
    {"progressive Huffman grey", false, {P, 0, 0, 0, 50},
     "ffda000801010000000085c0ffd01cffda0008010100010300b244bb8ea0ffd0c512b76080ffda0008010100040700b1"
     "e8c5cbdbf4721b70ffd0ff00896585ce3d0598ffda0008010100080b006552bd5d40ffd047a80d50ffda00080101000c"
     "0f0032c756ba9540ffd0ef4b48c0ffda00080101001013008554a956ffd09a44a8d080ffda00080101001417006d2bf5"
     "80ffd05aa8a8ffda0008010100181b0025ebb454ffd0aef6a8ffda00080101001c1f00db5dc480ffd0d1486240ffda00"
     "080101002023001502a0ffd0d6a0d4ffda0008010100242700e798ffd0aeb5ffda0008010100282b00009d4280ffd0fa"
     "fa6dffda00080101002c2f003a5454ffd0ccffda0008010100303300ccffd0ccffda0008010100343700d2bad4ffd0ae"
     "95ffda0008010100383f00af9d40ffd0f766ffd9"},
    {"progressive arithmetic grey", false, {P, 1, 0, 0, 50},
     "ffda0008010100000000d138ffd048ffda0008010100010300267c440f9f10ffd04392fd10a580ffda00080101000407"
     "0026486d7afc323e4ad85028ffd081be8625a31bbf59f0ffda0008010100080b004b423114e0ffd03045ea50ffda0008"
     "0101000c0f003cf38b5403e0beffd07df0df69d640ffda00080101001013002b9d630897ffd046431a9feeffda000801"
     "01001417004b2d08ffd0349b4effda0008010100181b003d6c9294ffd0764860ffda00080101001c1f009811a4ffd09a"
     "51cadf40ffda000801010020230038e0d0ffd09d9880ffda000801010024270088ffd074ffda0008010100282b003859"
     "3203a0ffd07ed05a80ffda00080101002c2f003c54a0ffd060ffda000801010030330060ffd060ffda00080101003437"
     "009a06ffd07680ffda0008010100383f0066ffd07670ffd9"},
    {"progressive Huffman 2x1", true, {P, 0, 1, 0, 50},
     "ffda000801010000000086d8ffd0b140ffda0008010211000000efffd060ffda000801031100000080ffd090ffda0008"
     "0101000103004c3e5674ffd0bb795f60ffda0008010211010300bc6d08ffd0af32ffda00080103110103007240ffd08a"
     "60ffda00080101000407000a6b86db82ffd07923481da3ffda0008010211040700a9e600ffd0d5d5ffda000801031104"
     "07009d3548ffd0c9d3ffda0008010100080b002a6b210cffd0ebaea448e384ffda0008010211080b0089ffd08ee0ffda"
     "0008010311080b0044ffd0e4ffda00080101000c0f00aca740ffd0005590d4ffda00080102110c0f006c80ffd020ffda"
     "00080103110c0f00f358ffd0cf54ffda000801010010130015db10ffd03ac23570ffda000801021110130020ffd0e4ff"
     "da000801031110130020ffd05b80ffda0008010100141700a9f580ffd04d81b738ffda000801021114170020ffd0dec0"
     "ffda000801031114170020ffd0e6ffda0008010100181b00ab54ffd0a806a0ffda0008010211181b0020ffd020ffda00"
     "08010311181b00de40ffd020ffda00080101001c1f00ccffd0af22ffda00080102111c1f0020ffd020ffda0008010311"
     "1c1f00c880ffd0cc80ffda0008010100202300ccffd035da2affda000801021120230020ffd0cc80ffda000801031120"
     "230020ffd064ffda0008010100242700af20ffd015efffda000801021124270020ffd020ffda000801031124270020ff"
     "d020ffda0008010100282b00af2a80ffd0af30ffda0008010211282b0020ffd020ffda0008010311282b00dc40ffd0e6"
     "ffda00080101002c2f00af3a80ffd0a9a8ffda00080102112c2f0020ffd0de40ffda00080103112c2f0020ffd0de40ff"
     "da0008010100303300ccffd0aeb5ffda000801021130330020ffd07b80ffda000801031130330020ffd0cc80ffda0008"
     "010100343700ccffd0ccffda000801021134370020ffd020ffda000801031134370020ffd020ffda0008010100383f00"
     "ccffd0ccffda0008010211383f0020ffd020ffda0008010311383f0020ffd020ffd9"},
    {"lossless Huffman colour", true, {L, 0, 0, 0, 50},
     "ffda000c03521047204220010000f9ff00a5e97a5e97a5e97e24e97a5e97a5e97a5f893a50ffd0f0ae97a5e97a5e97a5"
     "f893a5e97a5e97a5e97e24e940ffd1f15e97a5e97a5e97a5f893a5e97a5e97a5e97e24e940ffd2f20e97a5e97a5e97a5"
     "f893a5e97a5e97a5f893a5e940ffd3f2be97a5e97a5e97e24e97a5e97a5e97a5f893a5e940ffd4f36e97a5e97a5e97e2"
     "4e97a5e97a5e97a5f893a5e940ffd5e07a5e97a5e97a5f893a5e97a5e97a5e97e24e97a5ffd6e33a5e97a5e97e24e97a"
     "5e97a5e97a5f893a5e97a5ffd7e5fa5e97a5e97e24e97a5e97a5e97a5f893a5e97a5ffd0c2e97a5e97a5f893a5e97a5e"
     "97a5e97e24e97a5e94ffd1cde97a5e97e24e97a5e97a5e97a5f893a5e97a5e94ffd283a5e97a5f893a5e97a5e97a5e97"
     "e24e97a5e97a50ffd393a5e97a5f893a5e97a5e97a5e97e24e97a5e97a50ffd4bfd2f4bd2fc49d2f4bd2f4bd2fc49d2f"
     "4bd2f4bd28ffd5dae97a5f893a5e97a5e97a5e97e24e97a5e97a5e94ffd6e97a5e97e24e97a5e97a5e97a5f893a5e97a"
     "5e97a5ffd7ffda000c03521047204220010000fe7f77aefd3d7dbdfe8fa7eafafecfb7ee80ffd0fc09debbf4f5f6f7fa"
     "3e9fabebfb3edfbaffd1fc2ddebbf4f5f6f7fa3e9fabebfb3edfbaffd2fc69debbf4f5f6f7fa3e9fabebfb3edfbaffd3"
     "fcbddebbf4f5f6f7fa3e9fabebfb3edff0e0ffd4f8a77aefd3d7dbdfe8fa7eafafecff000d7ba0ffd5f2ddebbf4f5f6f"
     "7fa3e9fabebff0c7b7ee80ffd6f4ddebbf4f5f6f7fa3e9ff000a7afecfb7ee80ffd7fd01debbf4f5f6ff00077a3e9fab"
     "ebfb3edfbaffd0fdcddebfc0dd3d7dbdfe8fa7eafafecfb7ee80ffd1fcaddebbf4f5f6f7fa3e9fabebfb3edff0e0ffd2"
     "f29debbf4f5f6f7fa3e9fabebff0c7b7ee80ffd3fb077aefd3d7dbdffc21e9fabebfb3edfba0ffd4fdeddff026fd3d7d"
     "bdfe8fa7eafafecfb7ee80ffd5f8b77aefd3d7dbdfe8fa7eafafecff000d7ba0ffd6fa377aefd3d7dbdfe8ff00097abe"
     "bfb3edfba0ffd7ffda000c03521047204220010000fdff009b9b9b9b9b9b9b9b9b9b9b9b9b9b98ffd0fdeb9b9b9b9b9b"
     "9b9b9b9b9b9b9b9b9b98ffd1fdd79b9b9b9b9b9b9b9b9b9b9b9b9b9b98ffd2fdc39b9b9b9b9b9b9b9b9b9b9b9b9b9b98"
     "ffd3fdaf9b9b9b9b9b9b9b9b9b9b9b9b9b9b98ffd4fd9b9b9b9b9b9b9b9b9b9b9b9b9b9b9b98ffd5fd879b9b9b9b9b9b"
     "9b9b9b9b9b9b9b9b98ffd6fd739b9b9b9b9b9b9b9b9b9b9b9b9b9b98ffd7fd5f9b9b9b9b9b9b9b9b9b9b9b9b9b9b98ff"
     "d0fd4b9b9b9b9b9b9b9b9b9b9b9b9b9b9b98ffd1fd379b9b9b9b9b9b9b9b9b9b9b9b9b9b98ffd2fd239b9b9b9b9b9b9b"
     "9b9b9b9b9b9b9b98ffd3fd0f9b9b9b9b9b9b9b9b9b9b9b9b9b9b98ffd4fbee6e6e6e6e6e6e6e6e6e6e6e6e6e6e60ffd5"
     "fb9e6e6e6e6e6e6e6e6e6e6e6e6e6e6e60ffd6fb4e6e6e6e6e6e6e6e6e6e6e6e6e6e6e60ffd9"},
    {"lossless arithmetic grey", false, {L, 1, 0, 0, 50},
     "ffda0008010110010000c38efd750e67b532eef1dde3b9d1d0af3cbbbc7778eef1dde3b9d1d0af40ffd0c3db66ae25a4"
     "b5dde3bbc7778ee74742bcf2eef1dde3bbc7778ee74742bdffd1c3ecdf68a5a4b5dde3bbc7778ee74742bcf2eef1dde3"
     "bbc7778ee74742bdffd2c40394b4ad4cbbbc7778eef1dce8e8579e5dde3bbc7778ee74742bcf2ef0ffd3c413a5f57bb7"
     "8eef1dde3b9d1d0af3cbbbc7778eef1dde3b9d1d0af3cbbcffd4c41c94236b7778eef1dde3b9d1d0af3cbbbc7778eef1"
     "dde3b9d1d0af3cbbc0ffd5c4c93b783499ed4cbbbc773a3a15e797778eef1dde3bbc773a3a15e79778ffd6c4f0c8694b"
     "496bbbc773a3a15e797778eef1dde3bbc773a3a15e797778efffd7c51a79e99a4b5dde3b9d1d0af3cbbbc7778eef1dde"
     "3b9d1d0af3cbbbc778ffd0c76230f6ede3bbc773a3a15e797778eef1dde3bbc773a3a15e797778efffd1c95a42d37778"
     "ee74742bcf2eef1dde3bbc7778ee74742bcf2eef1dde3bc0ffd2d04aff0063532ee74742bcf2eef1dde3bbc7778ee747"
     "42bcf2eef1dde3bcffd3fb4270f3532ee74742bcf2eef1dde3bbc7778ee74742bcf2eef1dde3bcffd4f88135f6ede3b9"
     "d1d0af3cbbbc7778eef1dce8e8579e5dde3bbc7778efffd5f7a39299aece8e8579e5dde3bbc7778eef1dce8e8579e5dd"
     "e3bbc7778ef0ffd6f74ceed7dd54c3cec032eef1dde3bbc7778ee74742bcf2eef1dde3bbc778ffd9"},
};

using GoldenFiles = JobTest;

// At 16 by 16 pixels a 2x2 picture is a single unit of four luminance blocks and two chroma
// blocks, so its scan has no restart marker. The 2x1 picture has two rows of units, and the
// lossless ones have 16 sample rows, enough for the restart number to pass D7 and begin again at
// D0.
TEST_F(GoldenFiles, EveryProcessAndCoderWritesItsGoldenBytes) {
  for (const Golden& g : kGoldens) {
    const std::string path = temp_path("golden.jif");
    // A return of 0 means that nothing usable was written, so the test ends here instead of
    // comparing a file that may be left from the row before, as all rows share one path.
    ASSERT_NE(compress(golden_picture(16, 16, g.colour), g.options, path), 0u) << g.name;
    // EXPECT lets the loop go on after a mismatch, so one run names every process and coder that a
    // changed rule affects. The std::string on the left makes this a comparison of text, not of
    // pointers.
    EXPECT_EQ(hex_from_first_scan(file_bytes(path)), g.bytes) << g.name;
  }
}

}  // namespace
