/*
 * Resolves typed names by joining text: the home directory is put in first, then a name still
 * without a leading '/' goes behind the current directory. Parts such as ".." stay in the path.
 */
#include "typed_names.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

std::string Get_Current_Path() {
  std::vector<char> buffer(4096);
  if (!getcwd(buffer.data(), buffer.size())) return {};
  std::string path = buffer.data();
  if (path.back() != '/') path += '/';
  return path;
}

std::string home_expanded(const std::string& name) {
  const char* home = std::getenv("HOME");
  if (!home || !*home || name.empty() || name[0] != '~' || (name.size() > 1 && name[1] != '/')) return name;
  std::string path = home;
  if (path.back() != '/') path += '/';
  // A lone "~" has no slash to skip, hence 1 instead of 2.
  return path + name.substr(name.size() > 1 ? 2 : 1);
}

std::string typed_name_path(const std::string& name) {
  const std::string path = home_expanded(name);
  return !path.empty() && path[0] == '/' ? path : Get_Current_Path() + path;
}
