// The program directory as the program itself finds it.
#include "asset_test_support.h"

#include "winbase.h"

std::string program_directory() {
  char directory[4096];
  const UINT length = GetProgramDirectory(directory, sizeof directory);
  return length > 0 && length < sizeof directory ? directory : "./";
}
