// Test stand-in for the program's message box: records each MPError call (id and first text argument).
#pragma once

#include <string>
#include <vector>

struct RecordedMessage {
  int id;
  std::string argument;  // the first %s argument, when the message has one
};

std::vector<RecordedMessage>& recorded_messages();
