// The virtual source as an ordinary source: native and memory transfers.
#include "virtual_module_tables.h"

const VirtualFlavour kVirtualFlavour = {"TWVIRTUAL", "Tavrin", "Virtual Source", "twain-virtual", false};

TAVRIN_MODULE(twvirtual, "TWVIRTUAL", kVirtualExports, kVirtualStrings, nullptr);
