// Process-test set-up: each test runs in its own program directory with a settings file whose level n holds the
// standard example tables scaled by n / 50, so that level 50 is the standard pair.
#include "job_fixture.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "GBLDATA.h"
#include "document_class.h"
#include "fileinfo.h"
#include "mdib.h"
#include "options.h"
#include "quant.h"
#include "testing.h"

namespace {

// Gives each test a private program directory, known global settings and helpers that run whole
// jobs through the image store. Compressing copies a picture into a new image, attaches it to the
// document window, sets the option globals and then calls SetJIfo before JPEGEncode; decompressing
// runs JPEGDecode and copies the result out. The jobs communicate through process-wide globals, so
// SetUp resets those the tests change and TearDown releases window, images and files in that
// order. Images are recorded in m_images, which decides what gets freed.
void write_settings_file(const std::string& path) {
  std::vector<uint8_t> bytes(13441, 0);
  for (int level = 1; level <= 100; ++level) {
    for (int k = 0; k < 64; ++k) {
      // Adding 25 rounds to the nearest value. An entry of 16 becomes 32 at level 100, but 0 at
      // level 1, which the clamp below raises to 1 because a quantiser step must not be zero.
      const int l = (Def_Lun[k] * level + 25) / 50, c = (Def_Chr[k] * level + 25) / 50;
      // Each level takes 128 bytes, luminance first and chrominance 64 bytes later, with entry k
      // stored at its zig-zag position.
      bytes[(level - 1) * 128 + zig_zag[k]] = static_cast<uint8_t>(l < 1 ? 1 : l > 255 ? 255 : l);
      bytes[(level - 1) * 128 + 64 + zig_zag[k]] = static_cast<uint8_t>(c < 1 ? 1 : c > 255 ? 255 : c);
    }
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  // A directory that cannot be opened gives an empty list.
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* entry = ::readdir(d)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
  }
  return names;
}

}  // namespace

Picture test_picture(int width, int height, bool colour) {
  Picture p{width, height, colour, {}};
  p.bytes.resize(static_cast<size_t>(width) * height * p.channels());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < p.channels(); ++k) {
        // The largest results are 227, 236 and 241 for channels 0, 1 and 2, so the inversion below
        // cannot go negative. The width and height checks avoid a division by zero for one-pixel
        // sides.
        int v = (x * 255 / (width > 1 ? width - 1 : 1) * (k + 1) + y * 200 / (height > 1 ? height - 1 : 1)) / (k + 2);
        // Cells of 5 x 7 pixels, with every fourth one along a row or column inverted.
        if ((x / 5 + y / 7) % 4 == 0) v = 255 - v;  // edges
        p.bytes[(static_cast<size_t>(y) * width + x) * p.channels() + k] = static_cast<uint8_t>(v & 0xFF);
      }
  return p;
}

void JobTest::SetUp() {
  char pattern[] = "/tmp/tavrin_codec_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  // The trailing slash matters, as file names are appended to m_dir directly.
  m_dir = std::string(pattern) + "/";
  std::strcpy(TavrinPath, m_dir.c_str());
  write_settings_file(m_dir + "TAVRIN.INI");
  recorded_messages().clear();
  InitIMG();
  ASSERT_NE(test_document_class(), nullptr);
  // compress overwrites these globals and some tests replace Sptrm, so each test has to start from
  // the defaults.
  DefCompLevelIn = 50;
  yuvhIn = yuvvIn = 0;
  codeIn = 0;
  usercontrol = 0;
  std::memcpy(Sptrm, Def_Sptrm, sizeof Sptrm);
}

void JobTest::TearDown() {
  if (m_window) DestroyWindow(m_window);
  hwndActive = 0;
  free_images();
  // The directory can only be removed once it is empty.
  for (const std::string& name : files_in(m_dir)) std::remove((m_dir + name).c_str());
  ::rmdir(m_dir.c_str());
  TavrinPath[0] = '\0';
  tavrin_testing::fake_free_space(-1);
}

void JobTest::free_images() {
  for (LONG image : m_images) FREE_IMG(static_cast<DWORD>(image));
  // Forgetting the handles keeps TearDown from freeing them a second time.
  m_images.clear();
}

LONG JobTest::make_image(const Picture& picture) {
  tag_ImgInfo info{};
  info.ImgHd.wiFilebpp = picture.colour ? 24 : 8;
  info.ImgHd.wiWidth = static_cast<WORD>(picture.width);
  info.ImgHd.wiHeight = static_cast<WORD>(picture.height);
  info.ImgHd.wiXdpi = info.ImgHd.wiYdpi = 300;
  if (!picture.colour) {
    info.ImgHd.wiImgAttr = kImgGray;
    info.ImgHd.wiClrUsed = 256;
    // An identity palette: index i shows as grey level i.
    for (int i = 0; i < 256; ++i) info.ColTab[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  }
  const LONG image = ALLOC_IMG(&info);
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_GT(image, 0);
  const size_t row = static_cast<size_t>(picture.width) * picture.channels();
  for (int y = 0; y < picture.height; ++y) {
    tag_LnLock1 lock;
    EXPECT_FALSE(imgbank_failed(LOCK_LINES(static_cast<DWORD>(image), static_cast<WORD>(y), 1, &lock)));
    std::memcpy(lock.LnTab[0], picture.bytes.data() + y * row, row);
    // Written lines are released with 0 here, while read_image passes 1 after only reading.
    UNLOCK_LINES(lock.h, 0);
  }
  m_images.push_back(image);
  return image;
}

Picture JobTest::read_image(LONG image) {
  tagImgHeader header;
  EXPECT_FALSE(imgbank_failed(GET_IMGHEADER(static_cast<DWORD>(image), &header)));
  // Size and depth come from the stored header, so a test can compare them with what it expected.
  Picture p{header.wiWidth, header.wiHeight, header.wiFilebpp == 24, {}};
  const size_t row = static_cast<size_t>(p.width) * p.channels();
  p.bytes.resize(row * p.height);
  for (int y = 0; y < p.height; ++y) {
    tag_LnLock1 lock;
    EXPECT_FALSE(imgbank_failed(LOCK_LINES(static_cast<DWORD>(image), static_cast<WORD>(y), 1, &lock)));
    std::memcpy(p.bytes.data() + y * row, lock.LnTab[0], row);
    UNLOCK_LINES(lock.h, 1);
  }
  return p;
}

HWND JobTest::document_window(LONG image) {
  // One window serves all jobs of a test; later calls only exchange the image it holds.
  if (!m_window) m_window = CreateWindow(test_document_class(), "document", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
  EXPECT_TRUE(m_window);
  SetWindowLong(m_window, 2, image);
  hwndActive = m_window;
  return m_window;
}

DWORD JobTest::compress(const Picture& picture, const JobOptions& options, const std::string& path) {
  const HWND window = document_window(make_image(picture));
  std::strncpy(SaveName, path.c_str(), sizeof SaveName - 1);
  JIfo.CmprMthd = options.process;
  codeIn = static_cast<int16_t>(options.coder);
  yuvhIn = static_cast<int16_t>(options.hor);
  yuvvIn = static_cast<int16_t>(options.ver);
  DefCompLevelIn = static_cast<int16_t>(options.level);
  // A result of 0 therefore means that either SetJIfo or JPEGEncode failed; tests look at the
  // recorded messages to tell why.
  if (!SetJIfo()) return 0;
  ComSize = 0;
  return JPEGEncode(window);
}

LONG JobTest::decompress(const std::string& path, Picture* picture) {
  const LONG image = JPEGDecode(path.c_str());
  if (image > 0) {
    // Registered even when the caller passes no picture, so the image is still freed at the end.
    // On failure the picture stays untouched.
    m_images.push_back(image);
    if (picture) *picture = read_image(image);
  }
  return image;
}

std::string JobTest::temp_path(const std::string& name) const { return m_dir + name; }

std::vector<uint8_t> JobTest::file_bytes(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  // A missing file reads as an empty vector, which tests use to check that no output was written.
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void JobTest::write_file(const std::string& path, const std::vector<uint8_t>& bytes) const {
  // The temporary stream closes at the end of the statement, so the file is complete on return.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<int> JobTest::message_ids() const {
  std::vector<int> ids;
  for (const RecordedMessage& m : recorded_messages()) ids.push_back(m.id);
  return ids;
}

std::vector<std::string> JobTest::stray_files() const {
  std::vector<std::string> names;
  for (const std::string& name : files_in(m_dir))
    if (name.rfind("swap.", 0) == 0 || name[0] == '.') names.push_back(name);
  return names;
}
