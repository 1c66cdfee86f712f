// The error report: picks the sentence for a code from MSG's strings and shows it in a message box.
// Names of any length are cut to fit the formatting limit rather than overrun it.
#include "msg.h"

#include <cstdio>
#include <string>

#include "msg_strings.h"

namespace {

HINSTANCE msg_instance() { return GetModuleHandle("MSG"); }

std::string load_string(WORD id) {
  char text[512];
  int length = LoadString(msg_instance(), id, text, sizeof text);
  return std::string(text, length > 0 ? length : 0);
}

// Replaces the one %s of a sentence; names are cut so that a hostile length cannot grow the box without end.
std::string with_name(const std::string& sentence, LPCSTR name) {
  constexpr size_t kMaxName = 260;
  std::string cut(name);
  if (cut.size() > kMaxName) cut = cut.substr(0, kMaxName) + "...";
  size_t at = sentence.find("%s");
  if (at == std::string::npos) return sentence;
  return sentence.substr(0, at) + cut + sentence.substr(at + 2);
}

}  // namespace

extern "C" int ERROR_MSG(WORD code, LPCSTR text, LPCSTR module) {
  LPCSTR module_name = module ? module : "";
  std::string sentence;
  if (text) sentence = with_name(load_string(kNamedSentence + code), text);
  if (sentence.empty()) sentence = load_string(code);
  if (sentence.empty()) {
    std::string unknown = load_string(kStrUnknownError);
    size_t at = unknown.find("%u");
    if (at != std::string::npos) unknown.replace(at, 2, std::to_string(code));
    sentence = with_name(unknown, module_name);
  }
  std::string caption = with_name(load_string(kStrCaption), module_name);
  return MessageBox(0, sentence.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}
