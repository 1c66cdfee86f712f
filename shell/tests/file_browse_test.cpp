// The pattern rules of browsing and the paths that typed names stand for.
#include <cstdlib>

#include "file_browse.h"
#include "file_dialog_fixture.h"

namespace {

TEST(BrowsePattern, FollowsTheDotsOfTheFilePart) {
  const struct {
    const char* file_part;
    const char* pattern;
  } cases[] = {
      {"", "*.*"},         {"*", "*.*"},         {"pic", "*.*"},         {"a.b.c", "*.*"},  // no dot, two dots
      {"pic.TIF", "*.TIF"}, {"*.gif", "*.gif"},  {"x.y.z.w", "x.y.z.w"},  // one dot; three kept
      {".*", ".*"},         {".pic*", ".pic*"},  {".bashrc", "*.bashrc"},  // hidden-file patterns kept
  };
  for (const auto& c : cases) EXPECT_EQ(browse_pattern(c.file_part), c.pattern) << c.file_part;
}

class TypedPathTest : public FileDialogTest {};

TEST_F(TypedPathTest, AbsoluteHomeAndRelativeNames) {
  setenv("HOME", "/home/user", 1);
  const struct {
    std::string typed;
    std::string path;
  } cases[] = {
      {"/data/pic.tif", "/data/pic.tif"},
      {"~/pic.tif", "/home/user/pic.tif"},
      {"~", "/home/user/"},
      {"~user/pic.tif", path("~user/pic.tif")},  // another user's home is not looked up
      {"Pic.TIF", path("Pic.TIF")},
      {"sub/pic.tif", path("sub/pic.tif")},
      {std::string(5000, 'x'), ""},  // longer than any path the system opens
  };
  for (const auto& c : cases) EXPECT_EQ(typed_path(c.typed), c.path) << c.typed.substr(0, 40);
}

}  // namespace
