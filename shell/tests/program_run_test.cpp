// The real program from start to end, driven by a script of a user's input: files from the command line, zoom
// keys, tile and cascade, closing, dropping files on the frame, and the settings file that the end writes. The
// screen is judged by counting the pure colours of the pictures, which nothing else on the screen uses.
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "single_instance.h"

namespace {

using ProgramRun = ProgramRunTest;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00, kMagenta = 0xFF00FF,
                   kCyan = 0x00FFFF;
constexpr int kWidth = 60, kHeight = 40;  // every picture; the left half in one colour, the right in another
constexpr size_t kCountAt = 12800, kEntrySize = 128;

// A 24-bit BMP file, written by hand: 14-byte file header, 40-byte info header, rows bottom-up padded to 4 bytes.
void write_bmp(const std::string& path, uint32_t left, uint32_t right) {
  const int row_bytes = (kWidth * 3 + 3) & ~3;
  const uint32_t pixels = static_cast<uint32_t>(row_bytes * kHeight);
  std::vector<unsigned char> file(54 + pixels, 0);
  auto put16 = [&](size_t at, uint32_t v) { file[at] = v & 0xFF, file[at + 1] = (v >> 8) & 0xFF; };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
  file[0] = 'B', file[1] = 'M';
  put32(2, 54 + pixels);  // file size
  put32(10, 54);          // offset of the pixels
  put32(14, 40);          // info header size
  put32(18, kWidth);
  put32(22, kHeight);
  put16(26, 1);   // planes
  put16(28, 24);  // bits per pixel
  put32(34, pixels);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t c = x < kWidth / 2 ? left : right;
      unsigned char* p = &file[54 + static_cast<size_t>(y * row_bytes + x * 3)];
      p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = (c >> 16) & 0xFF;  // blue, green, red
    }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
}

// How many pixels of the screen picture have each colour asked about.
std::map<uint32_t, int> count_colours(const std::string& png_path) {
  std::map<uint32_t, int> counts;
  for (uint32_t c : {kRed, kGreen, kBlue, kYellow, kMagenta, kCyan}) counts[c] = 0;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, png_path.c_str())) return counts;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return counts;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const uint32_t c = static_cast<uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    if (auto it = counts.find(c); it != counts.end()) ++it->second;
  }
  return counts;
}

// The recently-opened list of a settings file: its count byte and its names.
std::vector<std::string> opened_list(const std::vector<unsigned char>& settings) {
  std::vector<std::string> names;
  if (settings.size() <= kCountAt) return names;
  for (size_t i = 0; i < settings[kCountAt] && kCountAt + 1 + (i + 1) * kEntrySize <= settings.size(); ++i)
    names.emplace_back(reinterpret_cast<const char*>(&settings[kCountAt + 1 + i * kEntrySize]));
  return names;
}

TEST_F(ProgramRun, AUsersSessionFromTheCommandLineToTheSettingsFile) {
  const std::string a = m_dir + "a.bmp", b = m_dir + "b.bmp", c = m_dir + "c.bmp", d = m_dir + "d.bmp";
  write_bmp(a, kRed, kGreen);
  write_bmp(b, kBlue, kYellow);
  write_bmp(c, kMagenta, kMagenta);
  write_bmp(d, kCyan, kCyan);
  const std::vector<unsigned char> shipped = file_bytes(m_bin + "TAVRIN.INI");
  auto shot = [&](int n) { return m_dir + "shot" + std::to_string(n) + ".png"; };
  const Run run = run_program("a.bmp " + b,
                              "idle\n"
                              "key space\n"  // the logo waits for a key
                              "idle\n"
                              "png " + shot(1) + "\n"
                              "key plus\n"  // b, the active document, to 2:1
                              "idle\n"
                              "png " + shot(2) + "\n"
                              "key alt+w t\n"
                              "idle\n"
                              "png " + shot(3) + "\n"
                              "key alt+w c\n"
                              "idle\n"
                              "png " + shot(4) + "\n"
                              "key ctrl+f4\n"  // closes b
                              "idle\n"
                              "key minus\n"  // a to 1:2
                              "idle\n"
                              "png " + shot(5) + "\n"
                              "move 600 500\n"
                              "drop " + c + " " + m_dir + "missing.bmp " + d + "\n"
                              "idle\n"
                              "key enter\n"  // the message about the missing file
                              "idle\n"
                              "png " + shot(6) + "\n"
                              "quit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  const int half = kWidth / 2 * kHeight;

  // At the start both are shown, b over a where they overlap.
  std::map<uint32_t, int> seen = count_colours(shot(1));
  EXPECT_EQ(seen[kBlue], half);
  EXPECT_EQ(seen[kYellow], half);
  EXPECT_GT(seen[kRed] + seen[kGreen], 0);
  // Enlarged in a window of the same size, b shows its left part only.
  seen = count_colours(shot(2));
  EXPECT_GT(seen[kBlue], 0);
  EXPECT_EQ(seen[kYellow], 0);
  // Tiled, both are whole: a at 1:1, b at 2:1.
  seen = count_colours(shot(3));
  EXPECT_EQ(seen[kRed], half);
  EXPECT_EQ(seen[kGreen], half);
  EXPECT_EQ(seen[kBlue], 4 * half);
  EXPECT_EQ(seen[kYellow], 4 * half);
  // Cascaded, b lies whole over most of a.
  seen = count_colours(shot(4));
  EXPECT_EQ(seen[kBlue], 4 * half);
  EXPECT_LT(seen[kRed] + seen[kGreen], 2 * half);
  // b closed; a at 1:2.
  seen = count_colours(shot(5));
  EXPECT_EQ(seen[kBlue] + seen[kYellow], 0);
  EXPECT_EQ(seen[kRed], half / 4);
  EXPECT_EQ(seen[kGreen], half / 4);
  // Dropped: c and d open, the missing file between them is told and skipped.
  seen = count_colours(shot(6));
  EXPECT_GT(seen[kMagenta], 0);
  EXPECT_EQ(seen[kCyan], 2 * half) << "the last one opened is on top";

  const std::vector<unsigned char> settings = file_bytes(m_bin + "TAVRIN.INI");
  ASSERT_EQ(settings.size(), shipped.size());
  EXPECT_TRUE(std::equal(shipped.begin(), shipped.begin() + kCountAt, settings.begin())) << "the level tables stay";
  EXPECT_EQ(opened_list(settings), (std::vector<std::string>{d, c, b, a}));
  EXPECT_TRUE(std::filesystem::is_empty(m_runtime)) << "the lock and the socket went with the program";
}

TEST_F(ProgramRun, AListCountOutOfRangeIsReadAsEmptyAndWrittenAsZero) {
  std::vector<unsigned char> settings = file_bytes(m_bin + "TAVRIN.INI");
  ASSERT_GT(settings.size(), kCountAt);
  settings[kCountAt] = 6;
  std::ofstream(m_bin + "TAVRIN.INI", std::ios::binary)
      .write(reinterpret_cast<const char*>(settings.data()), static_cast<long>(settings.size()));
  const Run run = run_program("", "idle\nkey space\nidle\nquit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  const std::vector<unsigned char> written = file_bytes(m_bin + "TAVRIN.INI");
  ASSERT_EQ(written.size(), settings.size());
  EXPECT_EQ(written[kCountAt], 0);
  EXPECT_TRUE(std::equal(settings.begin(), settings.begin() + kCountAt, written.begin()));
}

// An instance that is ending has taken its socket away but still holds the lock: a start with files waits for it
// and then runs as the instance itself, instead of failing to hand the files over.
TEST_F(ProgramRun, AStartWhileTheInstanceEndsTakesOver) {
  const std::string a = m_dir + "a.bmp";
  write_bmp(a, kRed, kGreen);
  InstanceLock ending = acquire_instance_lock(m_runtime);
  ASSERT_GE(ending.lock_fd, 0);
  close(ending.listen_fd);
  ending.listen_fd = -1;
  std::filesystem::remove(m_runtime + "tavrin-" + std::to_string(getuid()) + ".sock");
  std::thread end_later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    release_instance_lock(ending);
  });
  const Run run = run_program(a, "idle\nkey space\nidle\nquit\n");
  end_later.join();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(opened_list(file_bytes(m_bin + "TAVRIN.INI")), std::vector<std::string>{a});
  EXPECT_TRUE(std::filesystem::is_empty(m_runtime));
}

// The instance ends while this start's files wait on its socket, never read: they are not lost, for this start
// hears no answer and becomes the instance itself.
TEST_F(ProgramRun, FilesQueuedOnAnEndingInstanceStillOpen) {
  const std::string a = m_dir + "a.bmp";
  write_bmp(a, kRed, kGreen);
  InstanceLock ending = acquire_instance_lock(m_runtime);
  ASSERT_GE(ending.listen_fd, 0);
  std::thread end_later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    release_instance_lock(ending);
  });
  const Run run = run_program(a, "idle\nkey space\nidle\nquit\n");
  end_later.join();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(opened_list(file_bytes(m_bin + "TAVRIN.INI")), std::vector<std::string>{a});
  EXPECT_TRUE(std::filesystem::is_empty(m_runtime));
}

}  // namespace
