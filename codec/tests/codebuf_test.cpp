// The code buffer's window: when it is written, what a failed write leaves, and what a refill brings in.
#include <gtest/gtest.h>

#include <vector>

#include "codec_fixture.h"

namespace {

using CodeBufferTest = CodecTest;

// kCodeWindow bytes fill the window without a write. One more byte sends them all to the file and
// lands at index 0 itself, so file and buffer together hold kCodeWindow + 1 bytes.
TEST_F(CodeBufferTest, WindowIsWrittenWholeWhenTheNextByteArrives) {
  start_encoding();
  for (unsigned i = 0; i < kCodeWindow; ++i) ASSERT_TRUE(put_code_byte(static_cast<BYTE>(i)));
  EXPECT_EQ(ComSize, 0u);  // the last byte stays where a carry can still reach it
  ASSERT_TRUE(put_code_byte(0xAB));
  EXPECT_EQ(ComSize, kCodeWindow);
  EXPECT_EQ(CodeBufPoint, 1);
  EXPECT_EQ(Codep[0], 0xAB);
  const std::vector<uint8_t> file = encoded_bytes();
  ASSERT_EQ(file.size(), kCodeWindow + 1u);
  EXPECT_EQ(file[kCodeWindow - 1], static_cast<uint8_t>(kCodeWindow - 1));
}

// A marker takes two bytes. Begun at the window's last position, its second byte lies one past the
// window, and the next ordinary byte then writes all kCodeWindow + 1 bytes in one go.
TEST_F(CodeBufferTest, MarkersMayRunIntoTheSpareRoomAndLeaveWithTheWindow) {
  start_encoding();
  CodeBufPoint = kCodeWindow - 1;
  ASSERT_TRUE(put_code_marker(0xD3));
  EXPECT_EQ(CodeBufPoint, kCodeWindow + 1);
  ASSERT_TRUE(put_code_byte(0x42));
  EXPECT_EQ(ComSize, kCodeWindow + 1u);
  EXPECT_EQ(encoded_bytes().size(), kCodeWindow + 2u);
}

TEST_F(CodeBufferTest, FailedWriteShowsItsMessageOnceAndKeepsTheBuffer) {
  write_file({});
  OFSTRUCT of;
  JIfo.iFile = static_cast<int16_t>(OpenFile(m_path.c_str(), &of, OF_READ));  // writes to it fail
  // A full window makes the very next byte attempt the write.
  CodeBufPoint = kCodeWindow;
  EXPECT_FALSE(put_code_byte(0x01));
  EXPECT_EQ(message_ids(), std::vector<int>{10024});
  EXPECT_EQ(recorded_messages()[0].argument, m_path);
  EXPECT_EQ(ComSize, 0u);
  EXPECT_EQ(CodeBufPoint, kCodeWindow);
}

// The file is three bytes longer than a window, so the refill brings in 3 bytes and puts FF D9 at
// indexes 3 and 4, where a decoder running past the data finds an end of image.
TEST_F(CodeBufferTest, RefillBringsTheNextWindowAndEndsAShortFileWithMarkers) {
  std::vector<uint8_t> file(kCodeWindow + 3);
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 7);
  start_decoding(file);
  EXPECT_EQ(code_window_filled(), kCodeWindow);
  CodeBufPoint = kCodeWindow;
  data_get();
  EXPECT_EQ(CodeBufPoint, 0);
  EXPECT_EQ(code_window_filled(), 3);
  EXPECT_EQ(Codep[0], file[kCodeWindow]);
  EXPECT_EQ(Codep[2], file[kCodeWindow + 2]);
  EXPECT_EQ(Codep[3], 0xFF);
  EXPECT_EQ(Codep[4], 0xD9);
}

}  // namespace
