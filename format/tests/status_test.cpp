// The status bar sees a text, the Esc hint and a percent meter that ends; Esc between rows ends a read or a
// write without a message, without an image object and without touching the file being replaced. A file cut
// short or rewritten by someone else while it is read ends the read as damaged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "format.h"
#include "test_pictures.h"
#include "testing.h"

namespace format_test {
namespace {

using namespace format;

struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Seen> g_seen;
// What another process does to the file when the meter first moves.
void (*g_at_first_step)() = nullptr;

LRESULT CALLBACK recording_status_bar(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= 1077 && message <= 1079) {
    g_seen.push_back({message, wParam, lParam});
    if (message == 1078 && wParam == 4 && g_at_first_step) std::exchange(g_at_first_step, nullptr)();
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class StatusBar : public testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = recording_status_bar;
      wc.lpszClassName = "FormatTestStatus";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    m_bar = CreateWindow("FormatTestStatus", "", 0, 0, 0, 100, 20, 0, 0, 0, nullptr);
    ASSERT_TRUE(m_bar);
    g_seen.clear();
    tavrin_testing::clear_message_boxes();
    MemoryPicture picture = make_picture(24, false, 50, 300);
    write_file(m_dir + "/in.bmp", encode(kBmpCodec, picture, kCompressNone));
  }
  void TearDown() override {
    DestroyWindow(m_bar);
    g_at_first_step = nullptr;
  }
  void press_escape() { PostMessage(m_bar, WM_KEYDOWN, VK_ESCAPE, 0); }
  HWND m_bar = 0;
  ScratchDirectory m_scratch;
  const std::string& m_dir = m_scratch.path;
};

TEST_F(StatusBar, AReadShowsItsTextAndARunningMeterThatEnds) {
  const LONG image = READ_IMAGEFILE((m_dir + "/in.bmp").c_str(), m_bar);
  ASSERT_GE(image, 0);
  FREE_IMG(DWORD(image));
  ASSERT_GE(g_seen.size(), 5u);
  EXPECT_EQ(g_seen[0].message, 1077u);
  EXPECT_EQ(g_seen[0].wParam, 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(g_seen[0].lParam), "Reading picture file");
  EXPECT_EQ(g_seen[1].message, 1079u);
  EXPECT_EQ(g_seen[2].message, 1078u);
  EXPECT_EQ(g_seen[2].wParam, 3u);
  EXPECT_EQ(HIWORD(g_seen[2].lParam), 100);
  LPARAM last = 0;
  for (size_t i = 3; i + 1 < g_seen.size(); ++i) {
    EXPECT_EQ(g_seen[i].wParam, 4u);
    EXPECT_GT(g_seen[i].lParam, last);
    last = g_seen[i].lParam;
  }
  EXPECT_EQ(last, 100);
  EXPECT_EQ(g_seen.back().message, 1078u);
  EXPECT_EQ(g_seen.back().lParam, 101);
}

TEST_F(StatusBar, EscEndsAReadWithoutAMessage) {
  press_escape();
  EXPECT_LT(READ_IMAGEFILE((m_dir + "/in.bmp").c_str(), m_bar), 0);
  EXPECT_TRUE(tavrin_testing::recorded_message_boxes().empty());
  EXPECT_EQ(g_seen.back().lParam, 101);  // the meter is switched off
}

TEST_F(StatusBar, EscEndsAWriteAndKeepsTheOldFile) {
  const LONG image = READ_IMAGEFILE((m_dir + "/in.bmp").c_str(), 0);
  ASSERT_GE(image, 0);
  write_file(m_dir + "/old.tif", {'o', 'l', 'd'});
  press_escape();
  EXPECT_NE(WRITE_IMAGEFILE(m_bar, image, kTypeTiffLzw, (m_dir + "/old.tif").c_str()), 1);
  FREE_IMG(DWORD(image));
  EXPECT_TRUE(tavrin_testing::recorded_message_boxes().empty());
  EXPECT_EQ(read_file(m_dir + "/old.tif"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 2);
}

std::string g_victim;

TEST_F(StatusBar, AFileCutShortOrRewrittenWhileReadIsDamaged) {
  MemoryPicture picture = make_picture(24, false, 300, 300);
  const struct {
    const char* name;
    const Codec* codec;
    uint8_t compression;
    void (*change)();
  } cases[] = {
      {"TIFF strips cut short", &kTiffCodec, kCompressNone, [] { ASSERT_EQ(truncate(g_victim.c_str(), 4096), 0); }},
      {"LZW TIFF cut short", &kTiffCodec, kCompressLzw, [] { ASSERT_EQ(truncate(g_victim.c_str(), 4096), 0); }},
      {"bitmap cut short", &kBmpCodec, kCompressNone, [] { ASSERT_EQ(truncate(g_victim.c_str(), 4096), 0); }},
      // The same bytes written again: nothing is missing, but the reading may have mixed two versions.
      {"bitmap rewritten", &kBmpCodec, kCompressNone, [] { write_file(g_victim, read_file(g_victim)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_victim = m_dir + "/victim";
    write_file(g_victim, encode(*c.codec, picture, c.compression));
    tavrin_testing::clear_message_boxes();
    g_at_first_step = c.change;
    EXPECT_LT(READ_IMAGEFILE(g_victim.c_str(), m_bar), 0);
    EXPECT_EQ(g_at_first_step, nullptr);
    const auto& boxes = tavrin_testing::recorded_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("is damaged or incomplete"), std::string::npos) << boxes[0].text;
  }
}

}  // namespace
}  // namespace format_test
