// Resources: LoadString's truncation and the Find/Load/Lock/Free chain over integer ids, names and typed names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "module.h"
#include "winbase.h"

namespace {

// Ids 10, 11 and 12 stand for a normal text, an empty one and a null pointer. The tests expect the
// last two to load with length 0, the same result as id 99, which is not in the table.
const ResourceString kStrings[] = {{10, "Hello"}, {11, ""}, {12, nullptr}};
const BYTE kPalTab[] = {1, 2, 3, 4};
const char kDialog[] = "dialog record";
// The entries mix the ways to key a resource: a named type with an integer id, an integer type
// with an integer id, and an integer type with a string name. The menu entry shares kDialog's
// bytes but has a size of 5.
const ResourceItem kItems[] = {
    {"PalTab", MAKEINTRESOURCE(1), kPalTab, sizeof kPalTab},
    {RT_DIALOG, MAKEINTRESOURCE(1028), kDialog, sizeof kDialog},
    {RT_MENU, "QIMMENU", kDialog, 5},
};
const ModuleDefinition kProgram = {"RESTEST", nullptr, 0, kStrings, std::size(kStrings), kItems, std::size(kItems)};

class Resources : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so the same definition is registered again every
  // time.
  HINSTANCE instance_ = RegisterProgramModule(&kProgram);
};

TEST_F(Resources, LoadStringCopiesAtMostSizeMinusOneCharacters) {
  // The size counts the terminator: 6 just holds "Hello", 5 leaves room for "Hell" and returns 4,
  // and 1 holds the terminator alone.
  const struct {
    UINT id;
    int size;
    int count;
    const char* text;
  } cases[] = {
      {10, 64, 5, "Hello"}, {10, 6, 5, "Hello"}, {10, 5, 4, "Hell"}, {10, 1, 0, ""},
      {11, 64, 0, ""},      {12, 64, 0, ""},     {99, 64, 0, ""},
  };
  for (const auto& c : cases) {
    char buffer[80];
    // The fill makes an overrun visible, because buffer[c.size] is the first byte LoadString may
    // not touch. The largest size, 64, keeps that index inside the 80 bytes.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(LoadString(instance_, c.id, buffer, c.size), c.count) << c.id << "/" << c.size;
    EXPECT_STREQ(buffer, c.text) << c.id << "/" << c.size;
    EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
  }
  // With size 0 there is no room even for a terminator, so the byte must keep its value.
  char untouched = '#';
  EXPECT_EQ(LoadString(instance_, 10, &untouched, 0), 0);
  EXPECT_EQ(untouched, '#');
  EXPECT_EQ(LoadString(0, 10, &untouched, 1), 0);
}

TEST_F(Resources, FindsByIntegerIdNumberStringNameAndTypeName) {
  const HRSRC paltab = FindResource(instance_, MAKEINTRESOURCE(1), "paltab");
  ASSERT_NE(paltab, 0);
  // "#1" is the text form of integer id 1, and the type name matches in either case, so both
  // lookups must give one handle.
  EXPECT_EQ(FindResource(instance_, "#1", "PalTab"), paltab);
  EXPECT_EQ(SizeofResource(instance_, paltab), sizeof kPalTab);

  const HRSRC dialog = FindResource(instance_, MAKEINTRESOURCE(1028), RT_DIALOG);
  ASSERT_NE(dialog, 0);
  EXPECT_NE(dialog, paltab);
  EXPECT_NE(FindResource(instance_, "qimmenu", RT_MENU), 0);

  // The type is part of the key: 1028 exists, but only as a dialog.
  EXPECT_EQ(FindResource(instance_, MAKEINTRESOURCE(1028), RT_MENU), 0);
  EXPECT_EQ(FindResource(instance_, "NOPE", RT_MENU), 0);
  EXPECT_EQ(FindResource(instance_, "#x", "PalTab"), 0);
  EXPECT_EQ(FindResource(0, MAKEINTRESOURCE(1), "PalTab"), 0);
  EXPECT_EQ(SizeofResource(0, paltab), 0u);
}

TEST_F(Resources, LoadLockAndFreeShareOneHandlePerResource) {
  const HRSRC found = FindResource(instance_, MAKEINTRESOURCE(1), "PalTab");
  const HGLOBAL loaded = LoadResource(instance_, found);
  ASSERT_NE(loaded, 0);
  // The second load returns the same handle and raises its use count to 2, which is why two frees
  // succeed below and the third does not.
  EXPECT_EQ(LoadResource(instance_, found), loaded);
  // Locking gives the address of the registered table itself, not of a copy.
  EXPECT_EQ(LockResource(loaded), static_cast<const void*>(kPalTab));
  UnlockResource(loaded);
  EXPECT_EQ(GlobalSize(loaded), sizeof kPalTab);

  // FALSE means success here. The count goes from 2 to 1, then to 0, where the size reads 0, and a
  // further free reports failure with TRUE.
  EXPECT_EQ(FreeResource(loaded), FALSE);
  EXPECT_EQ(GlobalSize(loaded), sizeof kPalTab);  // still loaded once
  EXPECT_EQ(FreeResource(loaded), FALSE);
  EXPECT_EQ(GlobalSize(loaded), 0u);
  EXPECT_EQ(FreeResource(loaded), TRUE);
  EXPECT_EQ(LoadResource(instance_, 0), 0);
}

TEST(LibraryResources, ComeFromTheLibraryAndGoWithIt) {
  const HINSTANCE module = LoadLibrary("TESTMOD.DLL");
  // Values below 32 are error codes of LoadLibrary, not handles.
  ASSERT_GE(module, 32);
  char text[32];
  EXPECT_EQ(LoadString(module, 1, text, sizeof text), 12);
  EXPECT_STREQ(text, "Hello, world");
  const HRSRC menu = FindResource(module, "MainMenu", RT_MENU);
  const HGLOBAL loaded = LoadResource(module, menu);
  EXPECT_STREQ(static_cast<const char*>(LockResource(loaded)), "menu record");

  FreeLibrary(module);
  // Both the find handle and the loaded handle must go stale with the library, giving 0 and null
  // instead of pointing into an unloaded module.
  EXPECT_EQ(SizeofResource(module, menu), 0u);
  EXPECT_EQ(LockResource(loaded), nullptr);
}

}  // namespace
