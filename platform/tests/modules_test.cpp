// Modules: loading a library by its classic name, binding by ordinal and by name, linked libraries, usage counts.
#include <gtest/gtest.h>

#include <string>

#include "module.h"
#include "winbase.h"

// Loads test libraries, looks up their functions and calls them, and checks the handles, usage
// counts and error codes on the way. A handle of 32 or more means success, and smaller values are
// error codes. Loaded modules are shared by the whole process, so the tests free what they load;
// the usage counts here rely on that.
extern "C" const ModuleDefinition tavrin_module_linkmod;

namespace {

using IntFunction = int (*)(int);
using TextFunction = const char* (*)();
using AnswerFunction = int (*)();

TEST(Modules, LoadLibraryBindsByOrdinalAndByName) {
  const HINSTANCE module = LoadLibrary("TESTMOD.DLL");
  ASSERT_GE(module, 32) << "error " << module;

  // MAKEINTRESOURCE passes an ordinal where a name is expected; 2 is the ordinal of Twice in
  // TESTMOD. The result is a generic pointer, so it must be cast to the function's real signature
  // before the call.
  auto twice = reinterpret_cast<IntFunction>(GetProcAddress(module, MAKEINTRESOURCE(2)));
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice(21), 42);
  // The lower-case spelling finds Greeting, so names are matched without regard to case.
  auto greeting = reinterpret_cast<TextFunction>(GetProcAddress(module, "greeting"));
  ASSERT_NE(greeting, nullptr);
  EXPECT_STREQ(greeting(), "greetings from TESTMOD");
  EXPECT_EQ(reinterpret_cast<FARPROC>(twice), GetProcAddress(module, "Twice"));

  // This function is absent from the export table, so only the library's own symbol can supply it.
  auto unlisted = reinterpret_cast<AnswerFunction>(GetProcAddress(module, "Unlisted"));
  ASSERT_NE(unlisted, nullptr);
  EXPECT_EQ(unlisted(), 42);
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(9)), nullptr);
  EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
  FreeLibrary(module);
}

TEST(Modules, UsageCountsKeepTheLibraryUntilTheLastFree) {
  const HINSTANCE first = LoadLibrary("testmod.dll");
  // Directory and letter case do not matter once the library is loaded: the same handle comes back
  // and its count rises to 2.
  const HINSTANCE second = LoadLibrary("/some/where/TESTMOD.DLL");  // found already loaded
  ASSERT_GE(first, 32);
  EXPECT_EQ(second, first);
  EXPECT_EQ(GetModuleHandle("TESTMOD"), first);
  EXPECT_EQ(GetModuleUsage(first), 2);
  // The first free leaves a count of 1 and lookups still work. The second unloads the library,
  // after which the old handle and the name find nothing.
  FreeLibrary(first);
  EXPECT_NE(GetProcAddress(first, MAKEINTRESOURCE(2)), nullptr);
  FreeLibrary(first);
  EXPECT_EQ(GetModuleUsage(first), 0);
  EXPECT_EQ(GetProcAddress(first, MAKEINTRESOURCE(2)), nullptr);
  EXPECT_EQ(GetModuleHandle("TESTMOD"), 0);
  FreeLibrary(first);  // a stale handle is ignored
}

TEST(Modules, FailuresReturnClassicCodesBelow32) {
  // Code 2 is the classic "file not found", given here for a bad or null name too. Code 11 means
  // that the file was found but is not a usable library.
  EXPECT_EQ(LoadLibrary("NOSUCH.DLL"), 2);
  EXPECT_EQ(LoadLibrary("BAD NAME.DLL"), 2);
  EXPECT_EQ(LoadLibrary(nullptr), 2);
  EXPECT_EQ(LoadLibrary("PLATFORM.DLL"), 11);  // a library without a module record
  EXPECT_EQ(GetModuleHandle("NOSUCH"), 0);
  EXPECT_EQ(GetProcAddress(0, "Twice"), nullptr);
}

TEST(Modules, LinkedLibraryIsFoundAndNeverUnloaded) {
  const HMODULE linked = GetModuleHandle("LINKMOD");
  ASSERT_GE(linked, 32);
  EXPECT_EQ(LoadLibrary("LINKMOD.DLL"), linked);
  auto answer = reinterpret_cast<AnswerFunction>(GetProcAddress(linked, MAKEINTRESOURCE(5)));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 7);
  // One load is followed by three frees, yet the count stays at 1 because a linked library has to
  // remain available.
  FreeLibrary(linked);
  FreeLibrary(linked);
  FreeLibrary(linked);
  EXPECT_EQ(GetModuleHandle("linkmod.dll"), linked);
  EXPECT_EQ(GetModuleUsage(linked), 1);
  EXPECT_EQ(tavrin_module_linkmod.export_count, 1u);
}

TEST(Modules, FileNameIsTheLibraryOrTheExecutable) {
  const HINSTANCE module = LoadLibrary("TESTMOD.DLL");
  char path[512];
  const UINT length = GetModuleFileName(module, path, sizeof path);
  EXPECT_EQ(length, std::string(path).size());
  EXPECT_TRUE(std::string(path).ends_with("/libtestmod.so")) << path;
  // Four bytes hold three characters and the terminator, and the returned length counts only the
  // characters.
  char cut[4];
  EXPECT_EQ(GetModuleFileName(module, cut, sizeof cut), 3u);
  EXPECT_EQ(std::string(cut), std::string(path, 3));
  FreeLibrary(module);

  // The record is static because the module stays registered after this test returns.
  static const ModuleDefinition program = {"PROGTEST", nullptr, 0, nullptr, 0, nullptr, 0};
  const HINSTANCE instance = RegisterProgramModule(&program);
  ASSERT_GE(instance, 32);
  // Registering the same record again gives the same instance, and a null name then stands for the
  // program. Its file is the running executable, so the check below depends on the test binary's
  // name.
  EXPECT_EQ(RegisterProgramModule(&program), instance);
  EXPECT_EQ(GetModuleHandle(nullptr), instance);
  EXPECT_EQ(GetModuleHandle("PROGTEST"), instance);
  GetModuleFileName(instance, path, sizeof path);
  EXPECT_TRUE(std::string(path).ends_with("/platform_tests")) << path;
}

}  // namespace
