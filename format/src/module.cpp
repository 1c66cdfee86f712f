// The FORMAT module: its four exports by ordinal and its string resources.
// The ordinals are what the program binds to; the names stay exported as plain symbols too.
#include "format.h"
#include "messages.h"
#include "module.h"

namespace {

const ModuleExport kExports[] = {
    TAVRIN_EXPORT(kOrdREAD_IMAGEFILE, READ_IMAGEFILE),
    TAVRIN_EXPORT(kOrdWRITE_IMAGEFILE, WRITE_IMAGEFILE),
    TAVRIN_EXPORT(kOrdGET_FILEINFO, GET_FILEINFO),
    TAVRIN_EXPORT(kOrdGET_DEFCOLTAB, GET_DEFCOLTAB),
};

}  // namespace

extern "C" const ModuleDefinition tavrin_module_format = {
    "FORMAT", kExports, sizeof kExports / sizeof kExports[0], format::kFormatStrings, format::kFormatStringCount,
    nullptr, 0,
};
