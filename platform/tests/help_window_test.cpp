// The help file format and WinHelp: the index, keyed topics, a missing file or key reported in a message box.
#include <unistd.h>

#include <fstream>

#include "dialog_fixture.h"
#include "user/help_file.h"

namespace {

// Sample help text shared by the parser test and the window tests. It mixes CRLF and LF line ends
// and has a comment and a title ahead of the first topic. The first topic adds an extra key and a
// context number, the second has neither, and the last line starts with a dot but is no known
// directive.
const char kHelp[] =
    "# Tavrin's help\r\n"
    ".title Tavrin Help\r\n"
    ".topic keyboard|Keyboard\r\n"
    ".key keys\n"
    ".context 12\n"
    "F5 compresses the active picture.\n"
    "F4 acquires.\n"
    "\n"
    "Esc stops a job.\n"
    ".topic menu commands|Menu Commands\n"
    "The File menu opens pictures.\n"
    ".bogus directive is text\n";

// Lines of a paragraph are joined with one space and a blank line becomes a paragraph break, so
// the first topic's four text lines, one of them blank, give two paragraphs.
TEST(HelpFile, TopicsKeysAndParagraphs) {
  const HelpFile file = parse_help_file(kHelp);
  EXPECT_EQ(file.title, "Tavrin Help");
  ASSERT_EQ(file.topics.size(), 2u);
  EXPECT_EQ(file.topics[0].title, "Keyboard");
  EXPECT_EQ(file.topics[0].text, "F5 compresses the active picture. F4 acquires.\n\nEsc stops a job.");
  EXPECT_EQ(file.topics[1].text, "The File menu opens pictures. .bogus directive is text");
  // Keys match without regard to case or surrounding blanks, and the name before the bar in .topic
  // is a key too.
  EXPECT_EQ(file.find_key("KEYS"), &file.topics[0]);
  EXPECT_EQ(file.find_key(" menu commands "), &file.topics[1]);
  EXPECT_EQ(file.find_key("procedures"), nullptr);
  EXPECT_EQ(file.find_context(12), &file.topics[0]);
  // The second topic has no .context line, yet asking for 0 must not find it.
  EXPECT_EQ(file.find_context(0), nullptr);
  EXPECT_TRUE(parse_help_file("text before any topic\n.key x\n").topics.empty());
}

class HelpWindow : public DialogTest {
 protected:
  // mkstemp creates the file under a unique name. The descriptor is closed at once because the
  // text is written through the path, and the temporary stream is flushed and closed at the end of
  // its statement, before WinHelp reads the file.
  void SetUp() override {
    DialogTest::SetUp();
    // An array, not a pointer to a literal, because mkstemp overwrites the X characters in place.
    char name[] = "/tmp/help-test-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    m_path = name;
    std::ofstream(m_path) << kHelp;
  }
  void TearDown() override {
    // The help window is closed while its file still exists.
    WinHelp(0, m_path.c_str(), HELP_QUIT, 0);
    unlink(m_path.c_str());
    DialogTest::TearDown();
  }
  std::string m_path;
};

TEST_F(HelpWindow, IndexAndKeyedTopicsAreShownAndTheKeyboardMovesAround) {
  ASSERT_TRUE(WinHelp(0, m_path.c_str(), HELP_INDEX, 0));
  const HWND help = tavrin_testing::help_window_handle();
  ASSERT_TRUE(IsWindowVisible(help));
  // -1 means that the index is showing instead of a topic.
  EXPECT_EQ(tavrin_testing::help_topic_shown(), -1);
  char caption[64];
  GetWindowText(help, caption, sizeof caption);
  EXPECT_STREQ(caption, "Tavrin Help - Help");
  press(VK_DOWN);
  press(VK_RETURN);
  tavrin_testing::run_until_idle();
  EXPECT_EQ(tavrin_testing::help_topic_shown(), 1);
  press(VK_BACK);
  tavrin_testing::run_until_idle();
  EXPECT_EQ(tavrin_testing::help_topic_shown(), -1);
  ASSERT_TRUE(WinHelp(0, m_path.c_str(), HELP_KEY, reinterpret_cast<uintptr_t>("keyboard")));
  EXPECT_EQ(tavrin_testing::help_window_handle(), help);  // one help window, reused
  EXPECT_EQ(tavrin_testing::help_topic_shown(), 0);
  EXPECT_TRUE(tavrin_testing::recorded_message_boxes().empty());
}

TEST_F(HelpWindow, MissingFileOrKeyIsReported) {
  EXPECT_FALSE(WinHelp(0, "/nonexistent/TAVRIN.HLP", HELP_INDEX, 0));
  EXPECT_EQ(tavrin_testing::help_window_handle(), 0);
  // Unlike a missing file, a missing key still counts as success: the index opens and the message
  // box explains why.
  ASSERT_TRUE(WinHelp(0, m_path.c_str(), HELP_KEY, reinterpret_cast<uintptr_t>("procedures")));
  EXPECT_EQ(tavrin_testing::help_topic_shown(), -1);
  const auto& boxes = tavrin_testing::recorded_message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Cannot find the help file /nonexistent/TAVRIN.HLP.");
  EXPECT_EQ(boxes[0].caption, "Help");
  EXPECT_EQ(boxes[1].text, "There is no help topic for \"procedures\"; the index is shown instead.");
}

}  // namespace
