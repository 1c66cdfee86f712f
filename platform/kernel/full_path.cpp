// The fully qualified form of a file name, as OpenFile reports it: absolute, with "." and ".." folded away.
// Purely lexical: the file need not exist and symbolic links are left as they are.
#include "kernel/full_path.h"

#include <unistd.h>

#include <climits>
#include <string_view>
#include <vector>

std::string full_path_name(const char* name) {
  std::string joined;
  if (name[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) joined = cwd;
    joined += '/';
  }
  joined += name;

  std::vector<std::string_view> parts;
  std::string_view rest = joined;
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();  // ".." of the root is the root
      continue;
    }
    parts.push_back(part);
  }

  std::string full;
  for (std::string_view part : parts) {
    full += '/';
    full += part;
  }
  return full.empty() ? "/" : full;
}
