// Shared set-up of the codec tests: each test gets its own temporary file and a zeroed 64 KB code buffer.
#include "codec_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "coder.h"
#include "windows.h"

// Puts the codec's globals into a known state before each test and backs the code buffer with a
// real file. Encoding tests open it with start_encoding and collect the result with encoded_bytes;
// decoding tests supply their bytes to start_decoding. JIfo.iFile is -1 while no file is open,
// which lets close_file run twice without harm and lets TearDown call it unconditionally.
void CodecTest::SetUp() {
  m_buffer.assign(kCodeBufferSize, 0);
  pCode = Codep = m_buffer.data();
  CodeBufPoint = Off = 0;
  ComSize = 0;
  markersign = 'n';
  pred = {};
  JIfo = {};
  // The process id and test name keep tests that run in parallel out of each other's files.
  m_path = ::testing::TempDir() + "codec_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jif";
  // The copy stops one short of the array; the terminator is the zero left by clearing JIfo above.
  std::strncpy(JIfo.Name, m_path.c_str(), sizeof JIfo.Name - 1);
  JIfo.iFile = -1;
  recorded_messages().clear();
}

void CodecTest::TearDown() {
  close_file();
  std::remove(m_path.c_str());
}

void CodecTest::close_file() {
  if (JIfo.iFile != -1) _lclose(static_cast<HFILE>(JIfo.iFile));
  JIfo.iFile = -1;
}

void CodecTest::start_encoding() {
  OFSTRUCT of;
  JIfo.iFile = static_cast<int16_t>(OpenFile(m_path.c_str(), &of, OF_CREATE | OF_WRITE));
  // The unary plus makes a temporary, because the macro's reference cannot bind to a packed field.
  ASSERT_NE(+JIfo.iFile, -1);
  CodeBufPoint = 0;
}

std::vector<uint8_t> CodecTest::encoded_bytes() {
  std::ifstream in(m_path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Bytes still waiting in the window are not in the file yet, so they are appended after it.
  bytes.insert(bytes.end(), Codep, Codep + CodeBufPoint);
  return bytes;
}

std::string CodecTest::write_file(const std::vector<uint8_t>& bytes) {
  std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return m_path;
}

void CodecTest::open_for_reading(const std::vector<uint8_t>& bytes) {
  write_file(bytes);
  OFSTRUCT of;
  JIfo.iFile = static_cast<int16_t>(OpenFile(m_path.c_str(), &of, OF_READ));
  ASSERT_NE(+JIfo.iFile, -1);
}

void CodecTest::start_decoding(const std::vector<uint8_t>& bytes) {
  open_for_reading(bytes);
  refill_code_window(kCodeWindow);
}

std::vector<int> CodecTest::message_ids() const {
  std::vector<int> ids;
  for (const RecordedMessage& m : recorded_messages()) ids.push_back(m.id);
  return ids;
}
