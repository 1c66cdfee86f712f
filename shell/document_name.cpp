// A document's file name from its title. Titles are as long as the path they were given, so the whole title is read.
#include "document_name.h"

#include <cstring>

std::string document_name(HWND document) {
  const int length = GetWindowTextLength(document);
  if (length <= 0) return {};
  std::string title(static_cast<size_t>(length) + 1, '\0');
  GetWindowText(document, title.data(), length + 1);
  title.resize(std::strlen(title.c_str()));
  const size_t bracket = title.rfind('[');
  if (bracket != std::string::npos) title.resize(bracket > 0 ? bracket - 1 : 0);
  return title;
}
