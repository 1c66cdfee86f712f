// Finding sources on disk. A source is lib<base>.so whose base is a plain word, because the system layer's
// loader turns "<folder>/<base>.ds" into that file and finds the module's record by the same word.
#include "source_catalog.h"

#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "windows.h"

namespace {

// The dynamic linker is asked which shared object holds the address of find_sources, a function of
// this very module, so the path comes out right wherever the manager is installed. Empty when the
// lookup fails, "." when the path has no slash.
std::string folder_of_manager() {
  Dl_info info;
  if (!dladdr(reinterpret_cast<void*>(&find_sources), &info) || !info.dli_fname) return {};
  std::string path(info.dli_fname);
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::vector<std::string> source_folders() {
  std::vector<std::string> folders;
  // A non-empty variable replaces the default folder instead of adding to it.
  if (const char* list = std::getenv("TAVRIN_TWAIN_SOURCES"); list && *list) {
    std::string rest(list);
    size_t start = 0;
    // Empty pieces are skipped, and the last piece needs no colon after it. "/a::/b" gives "/a",
    // nothing at index 3, then "/b" with end at 6; start becomes 7, past the size, and the loop
    // stops.
    while (start <= rest.size()) {
      const size_t end = std::min(rest.find(':', start), rest.size());
      if (end > start) folders.push_back(rest.substr(start, end - start));
      start = end + 1;
    }
    return folders;
  }
  folders.push_back(folder_of_manager() + "/twain_sources");
  return folders;
}

// "libtwvirtual.so" → "twvirtual"; empty for files that cannot be a source module.
std::string base_of_module_file(const std::string& file) {
  constexpr std::string_view kPrefix = "lib", kSuffix = ".so";
  // The size test demands at least one character between prefix and suffix, so "lib.so" is refused
  // before substr runs.
  if (file.size() <= kPrefix.size() + kSuffix.size() || !file.starts_with(kPrefix) || !file.ends_with(kSuffix)) {
    return {};
  }
  std::string base = file.substr(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size());
  // A dot or hyphen in the base rules the file out: "libscan-2.so" is no source. The cast is
  // needed because isalnum is undefined for negative char values.
  for (char c : base) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return {};
  }
  return base;
}

std::vector<std::string> module_files_in(const std::string& folder) {
  std::vector<std::string> files;
  DIR* dir = opendir(folder.c_str());
  // A folder that cannot be opened counts as empty, so the search goes on with the next one.
  if (!dir) return files;
  while (const dirent* entry = readdir(dir)) {
    if (!base_of_module_file(entry->d_name).empty()) files.emplace_back(entry->d_name);
  }
  closedir(dir);
  // readdir promises no order; without the sort the Ids could differ from one search to the next.
  std::sort(files.begin(), files.end());
  return files;
}

bool ask_identity(const std::string& module_name, pTW_IDENTITY app, TW_IDENTITY* identity) {
  LoadedSource source;
  if (!load_source(module_name, &source)) return false;
  *identity = TW_IDENTITY{};
  const bool answered = source.entry(app, DG_CONTROL, DAT_IDENTITY, MSG_GET, identity) == TWRC_SUCCESS;
  unload_source(&source);
  // The texts come from another module, so the last byte of each is forced to zero before they are
  // read as C strings.
  identity->ProductName[sizeof identity->ProductName - 1] = '\0';
  identity->Manufacturer[sizeof identity->Manufacturer - 1] = '\0';
  identity->ProductFamily[sizeof identity->ProductFamily - 1] = '\0';
  return answered && identity->ProductName[0] != '\0';
}

}  // namespace

std::vector<CatalogEntry> find_sources(pTW_IDENTITY app) {
  std::vector<CatalogEntry> catalog;
  for (const std::string& folder : source_folders()) {
    for (const std::string& file : module_files_in(folder)) {
      CatalogEntry entry{folder + "/" + base_of_module_file(file) + ".ds", {}};
      if (!ask_identity(entry.module_name, app, &entry.identity)) continue;
      // The first source of a name wins, so an earlier folder takes precedence over a later one.
      if (find_source_by_name(catalog, entry.identity.ProductName)) continue;
      // Whatever Id the source reported is overwritten. The Id is the entry's index plus one, and
      // rejected modules use up no number.
      entry.identity.Id = static_cast<TW_UINT32>(catalog.size() + 1);
      catalog.push_back(entry);
    }
  }
  return catalog;
}

const CatalogEntry* find_source_by_name(const std::vector<CatalogEntry>& catalog, const char* product_name) {
  for (const CatalogEntry& entry : catalog) {
    if (std::strncmp(entry.identity.ProductName, product_name, sizeof(TW_STR32)) == 0) return &entry;
  }
  return nullptr;
}

const CatalogEntry* find_source(const std::vector<CatalogEntry>& catalog, const TW_IDENTITY& wanted) {
  // An Id that matches nothing is not final: the search falls through to the name.
  if (wanted.Id != 0) {
    for (const CatalogEntry& entry : catalog) {
      if (entry.identity.Id == wanted.Id) return &entry;
    }
  }
  if (wanted.ProductName[0] == '\0') return nullptr;
  // The caller's name may fill its whole field without a terminator, so a copy is cut off at the
  // last byte and compared.
  TW_STR32 name;
  std::memcpy(name, wanted.ProductName, sizeof name);
  name[sizeof name - 1] = '\0';
  return find_source_by_name(catalog, name);
}

bool load_source(const std::string& module_name, LoadedSource* loaded) {
  const HINSTANCE module = LoadLibrary(module_name.c_str());
  // LoadLibrary reports failure as an error code below 32, not only as zero.
  if (module < 32) return false;
  const auto entry = reinterpret_cast<DSENTRYPROC>(GetProcAddress(module, "DS_Entry"));
  if (!entry) {
    FreeLibrary(module);
    return false;
  }
  *loaded = LoadedSource{module, entry};
  return true;
}

void unload_source(LoadedSource* loaded) {
  // A record without a module is only cleared, so unloading twice frees the module once.
  if (loaded->module) FreeLibrary(loaded->module);
  *loaded = LoadedSource{};
}
