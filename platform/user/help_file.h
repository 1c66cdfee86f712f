// The help file the help window shows: plain text of keyed topics, in this format (one directive per line):
//
//   # a comment
//   .title Tavrin Help            the window's title (once, before the first topic)
//   .topic keyboard|Keyboard      a topic: its key, then after '|' the title the index shows (the key when absent)
//   .key keys                     another key of the topic just begun (any number)
//   .context 12                   the topic's context number for HELP_CONTEXT
//   Any other line                text of the current topic; an empty line separates paragraphs
//
// Keys match without regard to case. Lines may end in "\r\n". A file without topics is empty, not broken.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct HelpTopic {
  std::vector<std::string> keys;
  std::string title;
  unsigned long context = 0;  // 0: none
  std::string text;           // paragraphs joined by "\n\n"; lines within a paragraph by spaces
};

struct HelpFile {
  std::string title;
  std::vector<HelpTopic> topics;

  const HelpTopic* find_key(const std::string& key) const;
  const HelpTopic* find_context(unsigned long context) const;
};

HelpFile parse_help_file(const std::string& contents);
std::optional<HelpFile> load_help_file(const std::string& path);
