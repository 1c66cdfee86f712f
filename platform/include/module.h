// How a module (the program or a shared library) declares its exports and resources in one place.
// LoadLibrary("NAME.DLL") opens libname.so and reads the record `tavrin_module_name` from it.
#pragma once

#include "windef.h"

struct ModuleExport {
  WORD ordinal;
  const char* name;
  FARPROC proc;
};

struct ResourceString {
  WORD id;
  const char* text;
};

// A typed or table resource (menu, dialog, accelerator, "PalTab" …): bytes or a record the owner defines.
struct ResourceItem {
  const char* type;  // MAKEINTRESOURCE(RT_…) or a type name such as "PalTab"
  const char* name;  // MAKEINTRESOURCE(id) or a resource name
  const void* data;
  DWORD size;
};

// An icon of the module: 32 x 32 pixels as 32 rows of 32 characters. Each character is a hex digit naming a
// colour of the classic 16-colour palette (0 black, 1 dark red, 2 dark green, 3 dark yellow, 4 dark blue,
// 5 dark magenta, 6 dark cyan, 7 light gray, 8 dark gray, 9 red, A green, B yellow, C blue, D magenta, E cyan,
// F white) or '.' for a transparent pixel. LoadIcon(instance, MAKEINTRESOURCE(id)) finds it.
struct ResourceIcon {
  WORD id;
  const char* rows[32];
};

struct ModuleDefinition {
  const char* name;  // classic module name, e.g. "IMGBANK"
  const ModuleExport* exports;
  size_t export_count;
  const ResourceString* strings;
  size_t string_count;
  const ResourceItem* resources;
  size_t resource_count;
  const ResourceIcon* icons = nullptr;
  size_t icon_count = 0;
};

// A library defines `extern "C" const ModuleDefinition tavrin_module_<lowercase name>`, most simply with
//
//   static const ModuleExport kExports[] = {TAVRIN_EXPORT(2, GetHandlePalette), TAVRIN_EXPORT(3, HandleToDisplay)};
//   static const ResourceString kStrings[] = {{1, "Out of memory"}};
//   TAVRIN_MODULE(show256, "SHOW256", kExports, kStrings, nullptr);   // nullptr: no such entries
//
// LoadLibrary("SHOW256.DLL") then opens libshow256.so and reads that record. A library linked into the program
// instead of loaded by name (IMGBANK, FORMAT) is found the same way: GetModuleHandle("IMGBANK") or
// LoadLibrary("IMGBANK.DLL") picks up its record from the running process; such a library is never unloaded.
//
// An executable declares its record the same way (or as a plain ModuleDefinition), passes it here at start-up
// and uses the returned instance handle as its hInstance.
extern "C" HINSTANCE RegisterProgramModule(const ModuleDefinition* module);

template <typename T, size_t N>
constexpr size_t tavrin_table_size(const T (&)[N]) {
  return N;
}
constexpr size_t tavrin_table_size(std::nullptr_t) { return 0; }

#define TAVRIN_EXPORT(ordinal, function) \
  ModuleExport { ordinal, #function, reinterpret_cast<FARPROC>(&function) }

#define TAVRIN_MODULE(symbol, classic_name, exports, strings, resources)                           \
  extern "C" const ModuleDefinition tavrin_module_##symbol = {                                       \
      classic_name, exports, tavrin_table_size(exports), strings, tavrin_table_size(strings), resources, \
      tavrin_table_size(resources)}
