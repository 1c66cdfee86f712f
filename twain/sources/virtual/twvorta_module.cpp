// The virtual source as a VORTA source: it also offers the VORTA mechanism and reports the VORTA manufacturer.
#include "virtual_module_tables.h"
#include "vorta_source.h"

const VirtualFlavour kVirtualFlavour = {"TWVORTA", kVortaManufacturer, "Virtual VORTA Source", "twain-vorta",
                                         true};

TAVRIN_MODULE(twvorta, "TWVORTA", kVirtualExports, kVirtualStrings, nullptr);
