// Resources: strings and typed items from the tables a module declares, found through its instance handle.
// Each item gets one HRSRC and at most one loaded HGLOBAL however often it is asked for, so no lookup leaks handles.
#include "kernel/resources.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "kernel/global_memory.h"
#include "kernel/handle_table.h"
#include "kernel/modules.h"
#include "winbase.h"

namespace {

struct FoundResource {
  HINSTANCE module;
  const ResourceItem* item;
  HGLOBAL loaded;      // 0 until LoadResource
  unsigned load_count;  // LoadResource calls not yet matched by FreeResource
};

struct ResourceTable {
  HandleTable<FoundResource, 12> found;
  std::map<const ResourceItem*, HRSRC> by_item;
};

ResourceTable& resources() {
  static ResourceTable table;
  return table;
}

// An integer id, or the classic "#123" spelling of one; -1 for a real name.
long integer_id(const char* id) {
  if (IS_INTRESOURCE(id)) return static_cast<long>(reinterpret_cast<uintptr_t>(id));
  if (id[0] != '#' || id[1] == '\0') return -1;
  char* end = nullptr;
  const unsigned long value = std::strtoul(id + 1, &end, 10);
  return *end == '\0' && value <= 0xFFFF ? static_cast<long>(value) : -1;
}

// Resource names and type names compare without regard to case, as the classic resource compiler stored them.
bool same_id(const char* a, const char* b) {
  if (!a || !b) return false;
  const long id_a = integer_id(a);
  const long id_b = integer_id(b);
  if (id_a >= 0 || id_b >= 0) return id_a == id_b;
  return strcasecmp(a, b) == 0;
}

FoundResource* found_resource(HINSTANCE instance, HRSRC resource) {
  FoundResource* found = resources().found.find(resource);
  return found && found->module == instance ? found : nullptr;
}

}  // namespace

void release_module_resources(HINSTANCE module) {
  ResourceTable& table = resources();
  table.found.for_each([&](HRSRC handle, FoundResource& found) {
    if (found.module != module) return;
    if (found.loaded) GlobalFree(found.loaded);
    table.by_item.erase(found.item);
    table.found.erase(handle);
  });
}

extern "C" {

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  const ModuleDefinition* module = module_definition(instance);
  if (!module || !buffer || size <= 0) return 0;
  for (size_t i = 0; i < module->string_count; ++i) {
    const ResourceString& entry = module->strings[i];
    if (entry.id != id || !entry.text) continue;
    const size_t length = std::min(std::strlen(entry.text), static_cast<size_t>(size - 1));
    std::memcpy(buffer, entry.text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
  }
  buffer[0] = '\0';
  return 0;
}

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  const ModuleDefinition* module = module_definition(instance);
  if (!module) return 0;
  ResourceTable& table = resources();
  for (size_t i = 0; i < module->resource_count; ++i) {
    const ResourceItem* item = &module->resources[i];
    if (!same_id(item->type, type) || !same_id(item->name, name)) continue;
    if (auto known = table.by_item.find(item); known != table.by_item.end()) return known->second;
    const HRSRC handle = table.found.insert(FoundResource{instance, item, 0, 0});
    if (handle) table.by_item[item] = handle;
    return handle;
  }
  return 0;
}

HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
  FoundResource* found = found_resource(instance, resource);
  if (!found) return 0;
  // A caller may have passed the handle to GlobalFree itself; then a fresh one is made.
  if (!found->loaded || global_static_data(found->loaded) != found->item->data) {
    found->loaded = global_wrap_static(found->item->data, found->item->size);
    found->load_count = 0;
    if (!found->loaded) return 0;
  }
  ++found->load_count;
  return found->loaded;
}

LPVOID LockResource(HGLOBAL resource) { return GlobalLock(resource); }

BOOL FreeResource(HGLOBAL resource) {
  if (!resource) return TRUE;
  BOOL failed = TRUE;
  resources().found.for_each([&](HRSRC, FoundResource& found) {
    if (found.loaded != resource) return;
    failed = FALSE;
    if (--found.load_count > 0) return;
    GlobalFree(found.loaded);
    found.loaded = 0;
  });
  return failed;
}

DWORD SizeofResource(HINSTANCE instance, HRSRC resource) {
  const FoundResource* found = found_resource(instance, resource);
  return found ? found->item->size : 0;
}

}  // extern "C"
