// Fuzz entry of the settings file reader: any bytes as TAVRIN.INI, read at start-up into the recently-opened list
// and its menu entries, then written back. Whatever the file holds, the list keeps at most five terminated names.
#include <cstdint>
#include <cstring>

#include "GBLDATA.h"
#include "fuzz_file.h"
#include "ini_envi.h"
#include "menu.h"
#include "testing.h"
#include "winmenu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::strcpy(TavrinPath, fuzz_scratch_folder().c_str());
  fuzz_scratch_file("TAVRIN.INI", data, size);
  hMainMenu = CreateMenu();
  AppendMenu(hMainMenu, MF_POPUP, CreatePopupMenu(), "File");
  Initialize_Environment(0);
  if (NumOpenedFile < 0 || NumOpenedFile > kMaxOpenedFiles) __builtin_trap();
  for (int i = 0; i < NumOpenedFile; ++i)
    if (!std::memchr(stOpened[i].Filename, '\0', sizeof stOpened[i].Filename)) __builtin_trap();
  Save_Environment(0);
  DestroyMenu(hMainMenu);
  hMainMenu = 0;
  tavrin_testing::clear_message_boxes();
  return 0;
}
