// The lists of dropped files behind an HDROP: made by the input router when a drop reaches a window that accepts
// files, read and freed by the program through shellapi.h.
#pragma once

#include <string>
#include <vector>

#include "shellapi.h"

// A global block holding the names and the drop point (client coordinates of the receiver; nonclient when the
// point lies outside its client area). 0 when there is no memory for it.
HDROP make_drop_list(const std::vector<std::string>& files, POINT point, bool nonclient);
