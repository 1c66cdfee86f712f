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

struct ModuleDefinition {
  const char* name;  // classic module name, e.g. "IMGBANK"
  const ModuleExport* exports;
  size_t export_count;
  const ResourceString* strings;
  size_t string_count;
  const ResourceItem* resources;
  size_t resource_count;
};

// A library defines `extern "C" const ModuleDefinition tavrin_module_<lowercase name>`; an executable passes its
// own definition here at start-up and uses the returned instance handle as its hInstance.
extern "C" HINSTANCE RegisterProgramModule(const ModuleDefinition* module);
