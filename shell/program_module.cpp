// The program module's definition; both the program and the command-line tool register it before anything
// loads a string, since MPError reads its texts through hInst.
#include "program_module.h"

#include <span>
#include <vector>

#include "GBLDATA.h"
#include "dialog_templates.h"
#include "program_strings.h"

namespace {

// Each part of the program keeps its resources beside the procedures that read them; the record joins them.
const std::span<const ResourceItem> kResourceParts[] = {
    kCodecDialogResources,
};

const std::vector<ResourceItem>& program_resources() {
  static const std::vector<ResourceItem> joined = [] {
    std::vector<ResourceItem> items;
    for (const auto& part : kResourceParts)
      for (const ResourceItem& item : part) items.push_back(item);
    return items;
  }();
  return joined;
}

}  // namespace

const ModuleDefinition kProgramModule = {
    "TAVRIN",
    nullptr,
    0,
    kProgramStrings,
    kProgramStringCount,
    program_resources().data(),
    program_resources().size(),
};

HINSTANCE RegisterTavrinProgram() {
  hInst = RegisterProgramModule(&kProgramModule);
  return hInst;
}
