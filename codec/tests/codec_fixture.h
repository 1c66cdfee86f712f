// Shared set-up of the codec tests: a code buffer over a real temporary file, as a job has it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "JPEG.h"
#include "codebuf.h"
#include "message_recorder.h"

class CodecTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens a fresh file for the encoder's window writes; coded bytes start at CodeBufPoint 0.
  void start_encoding();
  // Everything the encoder produced: the bytes written to the file, then the buffer up to CodeBufPoint.
  std::vector<uint8_t> encoded_bytes();
  // Writes `bytes` to a file and opens it as JIfo.iFile for reading.
  void open_for_reading(const std::vector<uint8_t>& bytes);
  // The same, with the first window read in for the entropy decoders.
  void start_decoding(const std::vector<uint8_t>& bytes);
  // Writes `bytes` to the test's file and returns its path.
  std::string write_file(const std::vector<uint8_t>& bytes);
  // Closes JIfo.iFile.
  void close_file();
  std::vector<int> message_ids() const;

  std::vector<uint8_t> m_buffer;
  std::string m_path;
};
