// The nine exported functions of a display driver, by ordinal, as each driver's module record lists them.
#pragma once

#include "module.h"

namespace display {

extern const ModuleExport kDriverExports[9];

}  // namespace display
