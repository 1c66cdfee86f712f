// Modules: the program and its libraries behind HINSTANCE handles; LoadLibrary("X.DLL") opens libx.so.
// A module handle is never below 32, because LoadLibrary's results below 32 are error codes.
#include "kernel/modules.h"

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/handle_table.h"
#include "kernel/program_directory.h"
#include "kernel/resources.h"
#include "winbase.h"

namespace {

enum LoadError : HINSTANCE {
  kFileNotFound = 2,
  kOutOfMemory = 8,
  kBadFormat = 11,
};

enum class ModuleOrigin { Program, Linked, Loaded };

struct LoadedModule {
  const ModuleDefinition* definition;
  void* library;  // from dlopen; nullptr for the program
  std::string path;
  std::string base_name;  // lower-case file base name, "show256" for SHOW256.DLL
  int usage;
  ModuleOrigin origin;
};

HandleTable<LoadedModule, 10, 32>& modules() {
  static HandleTable<LoadedModule, 10, 32> table;
  return table;
}

HINSTANCE g_program = 0;  // the last module registered by RegisterProgramModule

// "C:\\WIN\\SHOW256.DLL", "show256.dll" and "SHOW256" all name "show256"; empty when the name cannot be a
// module (the base name becomes part of a symbol and a file name).
std::string base_name_of(const char* name) {
  const char* start = name;
  for (const char* c = name; *c; ++c) {
    if (*c == '/' || *c == '\\') start = c + 1;
  }
  std::string base(start);
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.erase(dot);
  for (char& c : base) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return {};
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return base;
}

std::string directory_of(const char* name) {
  const char* slash = std::strrchr(name, '/');
  return slash ? std::string(name, static_cast<size_t>(slash - name + 1)) : std::string();
}

HINSTANCE find_module(const std::string& base) {
  HINSTANCE found = 0;
  modules().for_each([&](HINSTANCE handle, LoadedModule& module) {
    if (!found && (module.base_name == base || strcasecmp(module.definition->name, base.c_str()) == 0)) {
      found = handle;
    }
  });
  return found;
}

std::string record_symbol(const std::string& base) { return "tavrin_module_" + base; }

std::string file_of_symbol(const void* symbol) {
  Dl_info info;
  return dladdr(symbol, &info) && info.dli_fname ? std::string(info.dli_fname) : std::string();
}

// A library linked into the program has its record in the process already; it is adopted, never unloaded.
HINSTANCE adopt_linked_module(const std::string& base) {
  const auto* definition =
      static_cast<const ModuleDefinition*>(dlsym(RTLD_DEFAULT, record_symbol(base).c_str()));
  if (!definition || !definition->name) return 0;
  std::string path = file_of_symbol(definition);
  void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  return modules().insert(
      LoadedModule{definition, library, std::move(path), base, 1, ModuleOrigin::Linked});
}

HINSTANCE open_library(const char* name, const std::string& base) {
  const std::string file = "lib" + base + ".so";
  // An explicit directory first, then beside the program, then beside the system layer (an installed program's
  // private library folder), then the normal library path.
  std::vector<std::string> places;
  if (const std::string directory = directory_of(name); !directory.empty()) places.push_back(directory + file);
  places.push_back(executable_directory() + file);
  if (library_directory() != executable_directory()) places.push_back(library_directory() + file);
  bool file_exists = false;
  void* library = nullptr;
  for (const std::string& place : places) {
    if (access(place.c_str(), F_OK) != 0) continue;
    file_exists = true;
    library = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library) break;
  }
  if (!library && !file_exists) library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return file_exists ? kBadFormat : kFileNotFound;

  const auto* definition = static_cast<const ModuleDefinition*>(dlsym(library, record_symbol(base).c_str()));
  if (!definition || !definition->name) {
    dlclose(library);
    return kBadFormat;
  }
  const HINSTANCE handle = modules().insert(
      LoadedModule{definition, library, file_of_symbol(definition), base, 1, ModuleOrigin::Loaded});
  if (!handle) {
    dlclose(library);
    return kOutOfMemory;
  }
  return handle;
}

FARPROC export_by_ordinal(const ModuleDefinition& definition, WORD ordinal) {
  for (size_t i = 0; i < definition.export_count; ++i) {
    if (definition.exports[i].ordinal == ordinal) return definition.exports[i].proc;
  }
  return nullptr;
}

// Exported names are matched without regard to case, as the classic loader did.
FARPROC export_by_name(const LoadedModule& module, const char* name) {
  const ModuleDefinition& definition = *module.definition;
  for (size_t i = 0; i < definition.export_count; ++i) {
    const char* export_name = definition.exports[i].name;
    if (export_name && strcasecmp(export_name, name) == 0) return definition.exports[i].proc;
  }
  // Every export also keeps its exact name as a symbol, so functions missing from the table are still found.
  void* scope = module.library ? module.library : RTLD_DEFAULT;
  return reinterpret_cast<FARPROC>(dlsym(scope, name));
}

}  // namespace

const ModuleDefinition* module_definition(HINSTANCE module) {
  const LoadedModule* found = modules().find(module);
  return found ? found->definition : nullptr;
}

extern "C" {

HINSTANCE RegisterProgramModule(const ModuleDefinition* module) {
  if (!module || !module->name) return 0;
  HINSTANCE existing = 0;
  modules().for_each([&](HINSTANCE handle, LoadedModule& entry) {
    if (entry.definition == module) existing = handle;
  });
  if (!existing) {
    std::string base = base_name_of(module->name);
    existing = modules().insert(
        LoadedModule{module, nullptr, executable_path(), std::move(base), 1, ModuleOrigin::Program});
  }
  if (existing) g_program = existing;
  return existing;
}

HINSTANCE LoadLibrary(LPCSTR name) {
  if (!name) return kFileNotFound;
  const std::string base = base_name_of(name);
  if (base.empty()) return kFileNotFound;
  HINSTANCE handle = find_module(base);
  if (!handle) handle = adopt_linked_module(base);
  if (!handle) return open_library(name, base);
  // The adopted record starts with its one permanent use; every other LoadLibrary adds one.
  LoadedModule* module = modules().find(handle);
  ++module->usage;
  return handle;
}

void FreeLibrary(HINSTANCE handle) {
  LoadedModule* module = modules().find(handle);
  if (!module) return;
  if (module->origin != ModuleOrigin::Loaded) {
    if (module->usage > 1) --module->usage;
    return;
  }
  if (--module->usage > 0) return;
  void* library = module->library;
  release_module_resources(handle);
  modules().erase(handle);
  dlclose(library);
}

FARPROC GetProcAddress(HINSTANCE handle, LPCSTR name) {
  const LoadedModule* module = modules().find(handle);
  if (!module || !name) return nullptr;
  if (IS_INTRESOURCE(name)) return export_by_ordinal(*module->definition, LOWORD(reinterpret_cast<uintptr_t>(name)));
  return export_by_name(*module, name);
}

// A null name asks for the program itself.
HMODULE GetModuleHandle(LPCSTR name) {
  if (!name) return g_program;
  const std::string base = base_name_of(name);
  if (base.empty()) return 0;
  const HINSTANCE handle = find_module(base);
  return handle ? handle : adopt_linked_module(base);
}

UINT GetModuleFileName(HINSTANCE handle, LPSTR buffer, int size) {
  const LoadedModule* module = modules().find(handle);
  if (!module || !buffer || size <= 0) return 0;
  const size_t length = std::min(module->path.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, module->path.data(), length);
  buffer[length] = '\0';
  return static_cast<UINT>(length);
}

int GetModuleUsage(HINSTANCE handle) {
  const LoadedModule* module = modules().find(handle);
  return module ? module->usage : 0;
}

}  // extern "C"
