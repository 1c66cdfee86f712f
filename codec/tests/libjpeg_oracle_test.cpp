// libjpeg as the outside oracle: it reads our sequential Huffman files (with the frame's component identifiers
// made 1, 2, 3 in a copy) to the same quantised coefficients, and we read its standard files to the picture it
// decodes, within 2 per sample.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include <jpeglib.h>

#include "YUV.h"
#include "blocks.h"
#include "fileinfo.h"
#include "job_fixture.h"
#include "mdib.h"
#include "quant.h"

namespace {

int zig_zag_of(int natural) { return zig_zag[natural]; }

// The frame header's component identifiers 0, 1, 2 become 1, 2, 3, as standard readers match them to the scans.
std::vector<uint8_t> with_standard_identifiers(std::vector<uint8_t> f) {
  for (size_t i = 2; i + 3 < f.size();) {
    const int code = f[i + 1], length = f[i + 2] << 8 | f[i + 3];
    if (code == 0xC0) {
      for (int c = 0; c < f[i + 9]; ++c) ++f[i + 10 + 3 * c];
      break;
    }
    i += 2 + length;
  }
  return f;
}

class LibjpegOracle : public JobTest {};

TEST_F(LibjpegOracle, ReadsOurSequentialHuffmanFilesToTheSameCoefficients) {
  struct Case {
    bool colour;
    int hor, ver;
  };
  for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 0}, Case{true, 1, 1}, Case{true, 1, 0}}) {
    const Picture picture = test_picture(45, 27, c.colour);
    const std::string path = temp_path("ours.jif");
    ASSERT_NE(compress(picture, {kSequential, 0, c.hor, c.ver, 50}, path), 0u);
    const std::vector<uint8_t> file = with_standard_identifiers(file_bytes(path));

    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&cinfo);

    // Our own coefficients of the same job: the working images, block by block.
    ASSERT_EQ(RGBtoYUV(m_window), 1);
    for (int ci = 0; ci < cinfo.num_components; ++ci) {
      const jpeg_component_info& comp = cinfo.comp_info[ci];
      QuantDivisors divisors;
      prepare_divisors(JIfo.QT[ci ? 1 : 0], divisors);
      for (JDIMENSION by = 0; by < comp.height_in_blocks; ++by) {
        JBLOCKARRAY row = cinfo.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&cinfo), arrays[ci], by, 1, FALSE);
        const int strip_rows = IMG[ci].RowsPerStrip;
        const int strip = static_cast<int>(by * 8 / strip_rows);
        const BYTE* samples = LockStrip(ci, strip) + static_cast<size_t>(by * 8 - strip * strip_rows) * IMG[ci].col;
        for (JDIMENSION bx = 0; bx < comp.width_in_blocks; ++bx) {
          int16_t ours[64];
          forward_block(samples + 8 * bx, IMG[ci].col, divisors, ours);
          for (int k = 0; k < 64; ++k)
            ASSERT_EQ(row[0][bx][k], ours[zig_zag_of(k)]) << "component " << ci << " block (" << bx << ", " << by
                                                         << ") natural position " << k;
        }
        UnlockStrip(ci, strip);
      }
    }
    free_working_images();
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
  }
}

// How a standard file lays out its scans.
enum class Scans {
  Interleaved,      // one sequential scan of every component
  OnePerComponent,  // sequential, a scan for each component
  Spectral,         // progressive: the DC band, then two AC bands, a scan for each component and band
  InterleavedDc,    // progressive: one DC scan of every component, then the AC bands as above
};

struct StandardFile {
  const char* name;
  bool colour;
  int hor, ver;  // luminance sampling factors (chroma 1 x 1)
  int restart_rows;
  Scans scans = Scans::Interleaved;
  // Tables assigned as another file may: luminance with quantisation table 1, DC table 1 and AC table 0,
  // chrominance the other way round (the last component of a progressive file with DC table 2 and AC table 3).
  bool reassigned_tables = false;
  int width = 53, height = 37;
  enum class Variant { None, SuccessiveApproximation, Arithmetic } variant = Variant::None;
  bool rgb = false;  // R, G, B components (identifiers 'R', 'G', 'B' and an Adobe segment), not YCbCr
};

bool progressive(Scans scans) { return scans == Scans::Spectral || scans == Scans::InterleavedDc; }

// The scan script of a layout (none for a single interleaved scan), without successive approximation.
std::vector<jpeg_scan_info> scan_script(Scans scans, int components) {
  std::vector<jpeg_scan_info> script;
  if (scans == Scans::Interleaved) return script;
  if (scans == Scans::InterleavedDc) script.push_back({components, {0, 1, 2, 0}, 0, 0, 0, 0});
  for (int c = 0; c < components; ++c) {
    if (scans == Scans::OnePerComponent) script.push_back({1, {c, 0, 0, 0}, 0, 63, 0, 0});
    if (scans == Scans::Spectral) script.push_back({1, {c, 0, 0, 0}, 0, 0, 0, 0});
  }
  for (int band : {1, 2})
    for (int c = 0; c < components && progressive(scans); ++c)
      script.push_back({1, {c, 0, 0, 0}, band == 1 ? 1 : 6, band == 1 ? 5 : 63, 0, 0});
  return script;
}

// A file written by libjpeg from the picture's bytes as RGB, restarting every `restart_rows` MCU rows.
std::vector<uint8_t> libjpeg_file(const Picture& p, const StandardFile& kind) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = p.width;
  cinfo.image_height = p.height;
  cinfo.input_components = p.channels();
  cinfo.in_color_space = p.colour ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 85, TRUE);
  if (kind.rgb) jpeg_set_colorspace(&cinfo, JCS_RGB);
  cinfo.restart_in_rows = kind.restart_rows;
  cinfo.comp_info[0].h_samp_factor = kind.hor;
  cinfo.comp_info[0].v_samp_factor = kind.ver;
  if (kind.reassigned_tables) {
    for (int c = 0; c < cinfo.num_components; ++c) {
      const bool last_progressive = c == 2 && progressive(kind.scans);
      cinfo.comp_info[c].quant_tbl_no = c == 0 ? 1 : 0;
      cinfo.comp_info[c].dc_tbl_no = last_progressive ? 2 : c == 0 ? 1 : 0;
      cinfo.comp_info[c].ac_tbl_no = last_progressive ? 3 : c == 0 ? 0 : 1;
    }
  }
  const std::vector<jpeg_scan_info> script = scan_script(kind.scans, p.channels());
  if (!script.empty()) {
    cinfo.scan_info = script.data();
    cinfo.num_scans = static_cast<int>(script.size());
  }
  if (kind.variant == StandardFile::Variant::SuccessiveApproximation) jpeg_simple_progression(&cinfo);
  cinfo.arith_code = kind.variant == StandardFile::Variant::Arithmetic;
  jpeg_start_compress(&cinfo, TRUE);
  for (int y = 0; y < p.height; ++y) {
    JSAMPROW row = const_cast<JSAMPROW>(&p.bytes[static_cast<size_t>(y) * p.width * p.channels()]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

// libjpeg's decoding to R, G, B with chroma by pixel replication and its precise inverse transform.
Picture libjpeg_decoded(const std::vector<uint8_t>& file) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), file.size());
  jpeg_read_header(&cinfo, TRUE);
  const bool colour = cinfo.num_components == 3;
  cinfo.do_fancy_upsampling = FALSE;
  cinfo.dct_method = JDCT_FLOAT;
  jpeg_start_decompress(&cinfo);
  Picture p{static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), colour, {}};
  p.bytes.resize(static_cast<size_t>(p.width) * p.height * p.channels());
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &p.bytes[static_cast<size_t>(cinfo.output_scanline) * p.width * p.channels()];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return p;
}

// Files of other encoders declare the standard colour space (a JFIF segment): they open in the standard JFIF
// colours and the standard transform's precision, as libjpeg decodes them.
TEST_F(LibjpegOracle, DecodesStandardFilesAsLibjpegDoes) {
  using S = Scans;
  const StandardFile kFiles[] = {
      {"baseline 4:2:0", true, 2, 2, 0},
      {"baseline 4:2:0 restarts", true, 2, 2, 1},
      {"baseline 4:4:4", true, 1, 1, 0},
      {"baseline 4:2:2 restarts", true, 2, 1, 1},
      {"grey", false, 1, 1, 0},
      {"grey restarts", false, 1, 1, 1},
      {"progressive 4:2:0", true, 2, 2, 0, S::Spectral},
      {"progressive 4:4:4", true, 1, 1, 0, S::Spectral},
      {"progressive grey", false, 1, 1, 0, S::Spectral},
      {"baseline 4:2:0 tables reassigned", true, 2, 2, 0, S::Interleaved, true},
      {"grey tables reassigned", false, 1, 1, 0, S::Interleaved, true, 37, 23},
      {"scan per component 4:2:0", true, 2, 2, 0, S::OnePerComponent, false, 37, 23},
      {"scan per component 4:2:2 restarts", true, 2, 1, 1, S::OnePerComponent, false, 37, 23},
      {"scan per component 4:4:0 tables reassigned", true, 1, 2, 0, S::OnePerComponent, true, 37, 23},
      {"scan per component 4:4:4 restarts", true, 1, 1, 2, S::OnePerComponent},
      {"scan per component R, G, B", true, 1, 1, 0, S::OnePerComponent, false, 37, 23, StandardFile::Variant::None,
       true},
      {"progressive 4:2:0 tables reassigned", true, 2, 2, 0, S::Spectral, true, 37, 23},
      {"progressive grey restarts", false, 1, 1, 1, S::Spectral, false, 37, 23},
      {"progressive interleaved DC 4:2:0", true, 2, 2, 0, S::InterleavedDc, false, 37, 23},
      {"progressive interleaved DC 4:2:2 restarts", true, 2, 1, 1, S::InterleavedDc},
      {"progressive interleaved DC 4:4:4 tables reassigned", true, 1, 1, 0, S::InterleavedDc, true, 37, 23},
  };
  for (const StandardFile& kind : kFiles) {
    const Picture picture = test_picture(kind.width, kind.height, kind.colour);
    const std::vector<uint8_t> file = libjpeg_file(picture, kind);
    const std::string path = temp_path("theirs.jpg");
    write_file(path, file);
    Picture ours;
    ASSERT_GT(decompress(path, &ours), 0) << kind.name << ::testing::PrintToString(message_ids());
    const Picture theirs = libjpeg_decoded(file);
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    for (size_t i = 0; i < ours.bytes.size(); ++i)
      ASSERT_LE(std::abs(ours.bytes[i] - theirs.bytes[i]), 2)
          << kind.name << ": first differing sample at pixel " << i / ours.channels() << " channel "
          << i % ours.channels();
  }
  EXPECT_TRUE(message_ids().empty());
}

// Files written by cjpeg with its own scan scripts and quantisation table slots (37 x 23), restarting inside block
// rows: each component in its own sequential scan, and a progressive file whose DC scan interleaves the
// components and whose end-of-band runs reach the end of a row before the restart that closes them.
TEST_F(LibjpegOracle, DecodesFilesOfTheCommandLineEncoderAsLibjpegDoes) {
  for (const char* name : {"cjpeg-420-scan-per-component-restart-every-2-mcus.jpg",
                           "cjpeg-422-progressive-interleaved-dc-restart-every-3-mcus.jpg"}) {
    const std::string path = std::string(CODEC_FIXTURES) + "/" + name;
    Picture ours;
    ASSERT_GT(decompress(path, &ours), 0) << name << ::testing::PrintToString(message_ids());
    const Picture theirs = libjpeg_decoded(file_bytes(path));
    ASSERT_EQ(ours.bytes.size(), theirs.bytes.size()) << name;
    for (size_t i = 0; i < ours.bytes.size(); ++i)
      ASSERT_LE(std::abs(ours.bytes[i] - theirs.bytes[i]), 2) << name << ": first differing sample " << i;
  }
  EXPECT_TRUE(message_ids().empty());
}

// Variants this system does not decode are refused rather than decoded to a wrong picture: successive
// approximation, and the standard's arithmetic coding (its contexts and conditioning), even of a 1 x 1 picture.
TEST_F(LibjpegOracle, RefusesTheVariantsItDoesNotDecode) {
  using V = StandardFile::Variant;
  const StandardFile kFiles[] = {
      {.name = "successive approximation", .colour = true, .hor = 2, .ver = 2, .restart_rows = 0,
       .variant = V::SuccessiveApproximation},
      {.name = "arithmetic", .colour = true, .hor = 2, .ver = 2, .restart_rows = 0, .variant = V::Arithmetic},
      {.name = "arithmetic grey", .colour = false, .hor = 1, .ver = 1, .restart_rows = 0, .variant = V::Arithmetic},
  };
  for (const StandardFile& kind : kFiles) {
    for (int side : {1, 40}) {
      write_file(temp_path("theirs.jpg"), libjpeg_file(test_picture(side, side, kind.colour), kind));
      recorded_messages().clear();
      EXPECT_EQ(decompress(temp_path("theirs.jpg"), nullptr), -1) << kind.name;
      EXPECT_EQ(message_ids(), std::vector<int>{10047}) << kind.name;
    }
  }
}

}  // namespace
