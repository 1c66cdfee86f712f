// Reading the help window's text file of keyed topics. Any bytes are accepted: unknown directives are text, and
// a topic's lines are joined into paragraphs so that the window can wrap them to its width.
#include "user/help_file.h"

#include <strings.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Strips spaces and tabs only; a line of nothing else gives an empty string.
std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The name must be followed by a blank or the line's end, so ".topics" is not taken for ".topic"
// and stays text. rest is written only on a match.
bool directive(const std::string& line, const char* name, std::string& rest) {
  const size_t n = std::char_traits<char>::length(name);
  if (line.compare(0, n, name) != 0 || (line.size() > n && line[n] != ' ' && line[n] != '\t')) return false;
  rest = trimmed(line.substr(n));
  return true;
}

// paragraph_open carries over between calls: the lines "a", "b", "", "c" become "a b\n\nc".
// Several empty lines in a row still make one break, and those before the first text add nothing.
void add_text_line(HelpTopic& topic, const std::string& line, bool& paragraph_open) {
  const std::string text = trimmed(line);
  if (text.empty()) {
    paragraph_open = false;
    return;
  }
  if (!topic.text.empty()) topic.text += paragraph_open ? " " : "\n\n";
  topic.text += text;
  paragraph_open = true;
}

}  // namespace

// The first match in file order wins. The pointer leads into topics, so it holds only while that
// vector is unchanged.
const HelpTopic* HelpFile::find_key(const std::string& key) const {
  const std::string wanted = trimmed(key);
  for (const HelpTopic& t : topics)
    for (const std::string& k : t.keys)
      if (strcasecmp(k.c_str(), wanted.c_str()) == 0) return &t;
  return nullptr;
}

const HelpTopic* HelpFile::find_context(unsigned long context) const {
  // Zero marks a topic without a number, so a request for context 0 must find nothing.
  for (const HelpTopic& t : topics)
    if (context && t.context == context) return &t;
  return nullptr;
}

HelpFile parse_help_file(const std::string& contents) {
  HelpFile file;
  std::istringstream in(contents);
  std::string line, rest;
  bool paragraph_open = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    if (directive(line, ".title", rest)) {
      file.title = rest;
    } else if (directive(line, ".topic", rest)) {
      HelpTopic topic;
      const size_t bar = rest.find('|');
      // Without a bar, substr(0, npos) takes the whole rest as the key.
      const std::string key = trimmed(rest.substr(0, bar));
      topic.keys.push_back(key);
      topic.title = bar == std::string::npos ? key : trimmed(rest.substr(bar + 1));
      file.topics.push_back(std::move(topic));
      paragraph_open = false;
    } else if (!file.topics.empty() && directive(line, ".key", rest)) {
      file.topics.back().keys.push_back(rest);
    } else if (!file.topics.empty() && directive(line, ".context", rest)) {
      // Text that is no number reads as 0, which leaves the topic without a context.
      file.topics.back().context = std::strtoul(rest.c_str(), nullptr, 10);
    } else if (!file.topics.empty()) {
      add_text_line(file.topics.back(), line, paragraph_open);
    }
  }
  return file;
}

// Only a file that cannot be opened gives nullopt; an empty one parses to a HelpFile without
// topics.
std::optional<HelpFile> load_help_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream contents;
  contents << in.rdbuf();
  return parse_help_file(contents.str());
}
