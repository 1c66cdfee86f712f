// Shared set-up of the process tests: a program directory with a settings file, synthetic pictures in the image
// store, a document window holding one, and whole compression and decompression jobs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "JPEG.h"
#include "codebuf.h"
#include "imgbank.h"
#include "message_recorder.h"
#include "windows.h"

// A picture as plain bytes: grey (1 byte per pixel) or colour (p0 p1 p2 per pixel).
struct Picture {
  int width = 0;
  int height = 0;
  bool colour = false;
  std::vector<uint8_t> bytes;

  int channels() const { return colour ? 3 : 1; }
  uint8_t at(int x, int y, int k) const { return bytes[(static_cast<size_t>(y) * width + x) * channels() + k]; }
};

// A smooth picture with some edges, so that every coder path (runs, large values) is exercised.
Picture test_picture(int width, int height, bool colour);

struct JobOptions {
  int8_t process = kSequential;
  int coder = 0;       // codeIn: 0 Huffman, 1 arithmetic
  int hor = 0;         // yuvhIn
  int ver = 0;         // yuvvIn
  int level = 50;
};

class JobTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new image object holding the picture; freed at the end of the test.
  LONG make_image(const Picture& picture);
  Picture read_image(LONG image);
  // Frees every image made so far (for tests that run many jobs).
  void free_images();
  // A document window whose window word at byte 2 is the image, made the active window.
  HWND document_window(LONG image);
  // SetJIfo and JPEGEncode of the picture into `path`; the JPEGEncode result.
  DWORD compress(const Picture& picture, const JobOptions& options, const std::string& path);
  // JPEGDecode of `path` into a picture; the handle's sign says whether it worked.
  LONG decompress(const std::string& path, Picture* picture);
  std::string temp_path(const std::string& name) const;
  std::vector<uint8_t> file_bytes(const std::string& path) const;
  void write_file(const std::string& path, const std::vector<uint8_t>& bytes) const;
  std::vector<int> message_ids() const;
  // Files in the program directory (swap files left behind, temporary outputs).
  std::vector<std::string> stray_files() const;

  std::string m_dir;
  std::vector<LONG> m_images;
  HWND m_window = 0;
};
