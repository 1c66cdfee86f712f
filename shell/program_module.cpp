// The program module's definition; both the program and the command-line tool register it before anything
// loads a string, since MPError reads its texts through hInst.
#include "program_module.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

#include "GBLDATA.h"
#include "dialog_templates.h"
#include "file_dialog_templates.h"
#include "menu.h"
#include "program_icon.h"
#include "program_strings.h"

namespace {

// Each part of the program keeps its resources in a table beside its own code; the module holds them in one.
// Joined when the module is registered, not at start-up, so no table is read before it is initialised.
std::vector<ResourceItem> joined(std::initializer_list<std::span<const ResourceItem>> tables) {
  std::vector<ResourceItem> all;
  for (std::span<const ResourceItem> table : tables) {
    for (const ResourceItem& item : table) all.push_back(item);
  }
  return all;
}

}  // namespace

HINSTANCE RegisterTavrinProgram() {
  static const std::vector<ResourceItem> resources =
      joined({kFileDialogTemplates, kCodecDialogResources, {kShellResources, kShellResourceCount}});
  static const ResourceIcon icon = [] {
    ResourceIcon made{kProgramIcon, {}};
    std::copy(std::begin(kProgramIconRows), std::end(kProgramIconRows), made.rows);
    return made;
  }();
  static const ModuleDefinition program_module = {
      "TAVRIN", nullptr, 0, kProgramStrings, kProgramStringCount, resources.data(), resources.size(), &icon, 1,
  };
  hInst = RegisterProgramModule(&program_module);
  return hInst;
}
