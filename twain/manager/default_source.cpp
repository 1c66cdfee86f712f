// The user's default source, as the one entry of a per-user settings file.
#include "default_source.h"

#include "user_files.h"

namespace {

constexpr char kFile[] = "twain-source";
constexpr char kKey[] = "source";

}  // namespace

std::string read_default_source() {
  const auto settings = read_user_settings(kFile);
  const auto found = settings.find(kKey);
  return found == settings.end() ? std::string() : found->second;
}

bool write_default_source(const std::string& product_name) {
  return write_user_settings(kFile, {{kKey, product_name}});
}
