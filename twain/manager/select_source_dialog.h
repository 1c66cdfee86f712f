// The manager's "Select Source" dialog: a list of the sources' product names, Select and Cancel.
#pragma once

#include <vector>

#include "source_catalog.h"

constexpr int kSelectSourceDialog = 100;
constexpr int kSelectSourceList = 101;

// The index of the chosen entry, or -1 when the user cancelled. `preselected` is the entry shown chosen at first.
int run_select_source_dialog(HINSTANCE manager, HWND owner, const std::vector<CatalogEntry>& catalog,
                             int preselected);
