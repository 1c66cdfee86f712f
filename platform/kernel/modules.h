// Kernel-internal view of the module table: the record a module handle stands for.
#pragma once

#include "module.h"

// The record behind a program or library handle, or nullptr for a stale or invented handle.
const ModuleDefinition* module_definition(HINSTANCE module);
