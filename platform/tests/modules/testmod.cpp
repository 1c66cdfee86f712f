// TESTMOD: a library loaded by name in the module and resource tests, with exports, strings and typed resources.
// Its ordinals and resource ids are what the tests bind to; changing them breaks those tests.
#include "module.h"
#include "winbase.h"

extern "C" {
int Twice(int value) { return 2 * value; }
const char* Greeting() { return "greetings from TESTMOD"; }
// Deliberately missing from the export table: found by its symbol name only.
int Unlisted() { return 42; }
}

namespace {
const ModuleExport kExports[] = {TAVRIN_EXPORT(2, Twice), TAVRIN_EXPORT(3, Greeting)};
const ResourceString kStrings[] = {{1, "Hello, world"}, {2, ""}};
const BYTE kPalette[] = {0, 0, 0, 255, 255, 255};
const char kMenuRecord[] = "menu record";
const ResourceItem kResources[] = {
    {"PalTab", MAKEINTRESOURCE(1), kPalette, sizeof kPalette},
    {RT_MENU, "MAINMENU", kMenuRecord, sizeof kMenuRecord},
};
}  // namespace

TAVRIN_MODULE(testmod, "TESTMOD", kExports, kStrings, kResources);
