// LINKMOD: a library linked into the tests rather than loaded by name, as IMGBANK is linked into the program.
#include "module.h"

extern "C" int LinkedAnswer() { return 7; }

namespace {
const ModuleExport kExports[] = {TAVRIN_EXPORT(5, LinkedAnswer)};
}  // namespace

TAVRIN_MODULE(linkmod, "LINKMOD", kExports, nullptr, nullptr);
