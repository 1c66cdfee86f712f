// The help files shipped beside the program: every topic the help commands ask for is there and opens in the help
// window, the keyboard and menu topics name every key and menu item, and the text stays in the characters the
// help window can show.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "asset_test_support.h"
#include "testing.h"
#include "testing_dialogs.h"
#include "user/help_file.h"
#include "windows.h"

namespace {

// Looks at the shipped help files from three sides: load_help_file gives the parsed topics,
// WinHelp opens them as the program would, and the raw bytes are read here for the character
// check. A file that can't be opened yields an empty string, so a caller has to test for that
// before it trusts a loop over the text. The fixture clears the recorded message boxes before each
// test and closes the help window after it, so no test starts with the leftovers of another.
std::string contents_of(const std::string& name) {
  std::ifstream in(program_directory() + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class HelpFiles : public testing::Test {
 protected:
  void SetUp() override { tavrin_testing::clear_message_boxes(); }
  // Runs even when an ASSERT has ended the test early, so a failure can't leave the help window
  // open for the next test.
  void TearDown() override { WinHelp(0, nullptr, HELP_QUIT, 0); }
  const std::string m_help = program_directory() + "TAVRIN.HLP";
  const std::string m_help_on_help = program_directory() + "WINHELP.HLP";
};

TEST_F(HelpFiles, EveryTopicOfTheHelpCommandsOpensInTheHelpWindow) {
  const std::optional<HelpFile> file = load_help_file(m_help);
  ASSERT_TRUE(file) << m_help;
  ASSERT_TRUE(WinHelp(0, m_help.c_str(), HELP_INDEX, 0));
  // -1 means that no single topic is selected, which is what the index shows.
  EXPECT_EQ(tavrin_testing::help_topic_shown(), -1);
  for (const char* key : {"keyboard", "menu commands", "procedures"}) {
    SCOPED_TRACE(key);
    const HelpTopic* topic = file->find_key(key);
    ASSERT_NE(topic, nullptr);
    // WinHelp takes its data as an integer, so the key travels as a pointer cast to one.
    ASSERT_TRUE(WinHelp(0, m_help.c_str(), HELP_KEY, reinterpret_cast<uintptr_t>(key)));
    // find_key points into file->topics, so the subtraction gives the topic's index, the number
    // the help window reports.
    EXPECT_EQ(tavrin_testing::help_topic_shown(), topic - file->topics.data());
  }
  ASSERT_TRUE(WinHelp(0, m_help_on_help.c_str(), HELP_INDEX, 0));
  EXPECT_TRUE(tavrin_testing::recorded_message_boxes().empty());
}

TEST_F(HelpFiles, TopicsHaveTitlesTextAndKeysOfTheirOwn) {
  for (const std::string& path : {m_help, m_help_on_help}) {
    SCOPED_TRACE(path);
    const std::optional<HelpFile> file = load_help_file(path);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->title.empty());
    ASSERT_FALSE(file->topics.empty());
    // Made afresh for each file: both files may use the same key, but a repeat within one file
    // fails, even inside a single topic.
    std::set<std::string> keys;
    for (const HelpTopic& topic : file->topics) {
      EXPECT_FALSE(topic.title.empty());
      EXPECT_GT(topic.text.size(), 100u) << topic.title;
      for (const std::string& key : topic.keys) EXPECT_TRUE(keys.insert(key).second) << "key used twice: " << key;
    }
  }
}

TEST_F(HelpFiles, KeyboardAndMenuTopicsNameEveryKeyAndItem) {
  const std::optional<HelpFile> file = load_help_file(m_help);
  ASSERT_TRUE(file);
  // The names are found as plain substrings, so the punctuation matters: "Exit:" asks for an entry
  // of that form and isn't satisfied by the word "Exit" in passing.
  const struct {
    const char* topic;
    std::vector<const char*> names;
  } cases[] = {
      {"keyboard", {"F1:", "F2:", "F3:", "F4:", "F5:", "F6:", "F7:", "F8:", "+ (", "- (", "* (", "/ (", "Esc:", "drop them anywhere"}},
      {"procedures", {"drop them anywhere on Tavrin's window"}},
      {"menu commands",
       {"Open...", "Close:", "Save:", "Save As...", "Monitor Gamma...", "Acquire...", "Select Source...", "Exit:",
        "Lossy Compression...", "Lossless Compression...", "Zoom In:", "Zoom Out:", "Fit In Window:",
        "Image Info...", "Cascade:", "Tile:", "Arrange Icons:", "About:"}},
  };
  for (const auto& c : cases) {
    const HelpTopic* topic = file->find_key(c.topic);
    ASSERT_NE(topic, nullptr) << c.topic;
    for (const char* name : c.names) EXPECT_NE(topic->text.find(name), std::string::npos) << c.topic << ": " << name;
  }
}

// The help window draws the ANSI character set, so UTF-8 punctuation would show as stray letters.
TEST_F(HelpFiles, TextIsPlainAscii) {
  for (const char* name : {"TAVRIN.HLP", "WINHELP.HLP"}) {
    const std::string text = contents_of(name);
    ASSERT_FALSE(text.empty()) << name;
    for (size_t i = 0; i < text.size(); ++i) {
      // Plain char may be signed; a byte such as 0xE2 would then be negative and print as -30 in
      // the message.
      const unsigned char c = static_cast<unsigned char>(text[i]);
      // Newline is the only control character allowed, so a tab or the carriage return of a CR LF
      // line end fails as well.
      ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << name << " byte " << i << " is " << int(c);
    }
  }
}

}  // namespace
