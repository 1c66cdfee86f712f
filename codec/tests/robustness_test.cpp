// Damaged files: every mutation of a valid file must end in a result or a message, inside the buffers and in
// bounded time. Run under the sanitizers, this is the codec's small standing fuzz test.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "arith.h"
#include "codec_fixture.h"
#include "coder.h"
#include "decode.h"
#include "hcode.h"
#include "hut.h"

namespace {

class RobustnessTest : public CodecTest {
 protected:
  // A colour file: headers, one scan of `blocks` coded with `coder` and restart markers, EOI.
  std::vector<uint8_t> valid_file(int8_t coder, int blocks) {
    JIfo.IMGTyp = kColourImage;
    JIfo.CmprMthd = kSequential;
    JIfo.CodMthd = coder;
    JIfo.Row = JIfo.Col = 64;
    JIfo.SubHorY = JIfo.SubVerY = JIfo.SubHorU = JIfo.SubVerU = JIfo.SubHorV = JIfo.SubVerV = 1;
    std::fill(&JIfo.QT[0][0], &JIfo.QT[0][0] + 256, 4);
    write_jif_headers();
    start_encoding();
    CodeBufPoint = Off;
    const uint8_t scan[] = {0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
    put_code_marker(scan[0]);
    for (size_t i = 1; i < sizeof scan; ++i) put_code_byte(scan[i]);
    Init_H_Coder(1);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> value(-60, 60);
    for (int b = 0; b < blocks; ++b) {
      if (b % 30 == 0) {
        if (b) {
          EXPECT_TRUE(coder == kHuffmanCoding ? ajust_byte() : flush());
          put_code_marker(static_cast<BYTE>(0xD0 + (b / 30 - 1) % 8));
        }
        reset_bit_writer(), pred = {};
        if (coder == kArithmeticCoding) initenc();
      }
      std::memset(zz, 0, sizeof zz);
      for (int k = 0; k < 10; ++k) zz[k * k % 64] = static_cast<int16_t>(value(random));
      EXPECT_TRUE(coder == kHuffmanCoding ? encode_dc(b % 3) && encode_ac(b % 3) : encode_a_dc(b % 3) && encode_a_ac());
    }
    EXPECT_TRUE(coder == kHuffmanCoding ? ajust_byte() : flush());
    put_code_marker(0xD9);
    std::vector<uint8_t> file = encoded_bytes();
    close_file();
    return file;
  }

  // The header loop and a stand-in scan decoder that decodes a bounded number of blocks and then walks to the
  // next marker the way the scan decoders look for one.
  void decode_everything(const std::vector<uint8_t>& file) {
    open_for_reading(file);
    if (begin_jif_headers()) {
      for (int event = 0; event < 50; ++event) {
        const JifHeader header = next_jif_header();
        if (header == JifHeader::Failed || header == JifHeader::End) break;
        if (header != JifHeader::Scan) continue;
        CodeBufPoint = static_cast<WORD>(Off + 2);
        ensure_code_bytes(2);
        CodeBufPoint = static_cast<WORD>(CodeBufPoint + 11);
        markersign = 'n';
        ByteCnt = 0;
        pred = {};
        if (JIfo.CodMthd == kHuffmanCoding) Init_decoder(1); else initdec();
        for (int b = 0; b < 400 && markersign == 'n'; ++b)
          JIfo.CodMthd == kHuffmanCoding ? (void)decode_block(b % 3) : a_decode_block(b % 3);
        for (;;) {
          ensure_code_bytes(2);
          if (Codep[CodeBufPoint] == 0xFF && Codep[CodeBufPoint + 1] != 0x00 &&
              (Codep[CodeBufPoint + 1] < 0xD0 || Codep[CodeBufPoint + 1] > 0xD7))
            break;
          ++CodeBufPoint;
        }
        Off = CodeBufPoint;
      }
    }
    close_file();
  }
};

TEST_F(RobustnessTest, DamagedFilesEndInAResultOrAMessage) {
  for (int8_t coder : {kHuffmanCoding, kArithmeticCoding}) {
    const std::vector<uint8_t> valid = valid_file(coder, 600);
    std::mt19937 random(coder);
    for (int round = 0; round < 400; ++round) {
      std::vector<uint8_t> file = valid;
      std::uniform_int_distribution<size_t> at(0, file.size() - 1);
      const int kind = round % 4;
      if (kind == 3) {
        file.resize(at(random));
      } else {
        for (int n = 1 + round % 5; n > 0; --n) {
          const size_t i = kind == 0 ? at(random) % 700 : at(random);  // headers or anywhere
          file[i] = kind == 2 ? 0xFF : static_cast<uint8_t>(random());
        }
      }
      decode_everything(file);
    }
  }
  SUCCEED();
}

}  // namespace
