// Test stand-in for MPError: the codec's tests check which message a step shows, not how the box looks.
#include "message_recorder.h"

#include <cstdarg>
#include <cstring>

#include "message.h"

std::vector<RecordedMessage>& recorded_messages() {
  static std::vector<RecordedMessage> messages;
  return messages;
}

// Messages with a placeholder take the file name; the codec passes it to every message, so reading one
// string argument is always safe.
extern "C" int MPError(int id, ...) {
  va_list args;
  va_start(args, id);
  const char* text = va_arg(args, const char*);
  va_end(args);
  recorded_messages().push_back({id, text ? text : ""});
  return 1;
}
