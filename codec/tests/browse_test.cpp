// The naming rules of the codec's file dialogs: how a typed name becomes a path and how patterns split.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "browse.h"

namespace {

struct SplitCase {
  const char* name;
  const char* dir;
  const char* pattern;
};

constexpr SplitCase kSplits[] = {
    {"/out/*.jif", "/out/", "*.jif"},
    {"*.*", "", "*.*"},
    {"sub/deeper/a?.qt", "sub/deeper/", "a?.qt"},
    {"/", "/", ""},
};

TEST(Browse, SeparateFileSplitsAfterTheLastSlash) {
  for (const SplitCase& c : kSplits) {
    std::string dir, pattern;
    SeparateFile(c.name, dir, pattern);
    EXPECT_EQ(dir, c.dir) << c.name;
    EXPECT_EQ(pattern, c.pattern) << c.name;
  }
}

struct ExtensionCase {
  const char* typed_pattern;
  const char* ext;  // DefExt after ChangeDefExt, starting from ".jif"
};

constexpr ExtensionCase kExtensions[] = {
    {"*.qt", ".qt"}, {"*.*", ".jif"}, {"*", ".jif"}, {"name.b?", ".jif"}, {"*.jpeg", ".jpeg"},
    {"*.an_extension_far_too_long_to_keep", ".jif"},
};

TEST(Browse, ChangeDefExtTakesOnlyAPlainExtensionThatFits) {
  for (const ExtensionCase& c : kExtensions) {
    char ext[kExtChars] = ".jif";
    ChangeDefExt(ext, c.typed_pattern);
    EXPECT_STREQ(ext, c.ext) << c.typed_pattern;
  }
}

struct PathCase {
  const char* typed;
  std::string expected;
};

TEST(Browse, ATypedNameIsAbsoluteHomeRelativeOrInTheCurrentDirectory) {
  std::strcpy(DefExt, ".jif");
  const char* home = std::getenv("HOME");
  const std::string here = Get_Current_Path();
  const PathCase cases[] = {
      {"result", here + "result.jif"},
      {"result.x", here + "result.x"},
      {"sub.d/result", here + "sub.d/result.jif"},  // a dot in a directory is no extension
      {"/abs/name", "/abs/name.jif"},
      {"~/pic", home ? std::string(home) + "/pic.jif" : here + "~/pic.jif"},
      {"", here + ".jif"},
  };
  for (const PathCase& c : cases) EXPECT_EQ(typed_file_path(c.typed), c.expected) << c.typed;
  EXPECT_EQ(typed_file_path(("/" + std::string(kPathChars, 'x')).c_str()), "");  // too long for SaveName
}

}  // namespace
