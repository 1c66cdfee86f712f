// The sources the manager can offer: shared modules in the sources folder beside the manager, or in the folders
// that TAVRIN_TWAIN_SOURCES names (separated by ':'), each exporting DS_Entry.
#pragma once

#include <string>
#include <vector>

#include "twain_protocol.h"

struct CatalogEntry {
  std::string module_name;  // what LoadLibrary opens: "<folder>/<base>.ds" for lib<base>.so
  TW_IDENTITY identity;     // as the source reports it, with the manager's Id
};

// Every source found, in a fixed order (folders in turn, files by name); a product name seen twice is listed once.
// Ids are 1, 2, 3 … in that order. Each module is loaded only for as long as it takes to ask its identity.
std::vector<CatalogEntry> find_sources(pTW_IDENTITY app);

// The entry with the Id (when nonzero), else the product name (when not empty); nullptr when neither matches.
const CatalogEntry* find_source(const std::vector<CatalogEntry>& catalog, const TW_IDENTITY& wanted);
const CatalogEntry* find_source_by_name(const std::vector<CatalogEntry>& catalog, const char* product_name);

struct LoadedSource {
  HINSTANCE module = 0;
  DSENTRYPROC entry = nullptr;
};
// Loads the module and binds DS_Entry; false (and nothing loaded) when either step fails.
bool load_source(const std::string& module_name, LoadedSource* loaded);
void unload_source(LoadedSource* loaded);
