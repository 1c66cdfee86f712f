// Directory listings as the classic list boxes show them: plain files matching a pattern, "[name]" for
// directories, "[..]" for the parent and "[/]" for the root (there are no drives).
#pragma once

#include <string>
#include <vector>

#include "windef.h"

// pattern may carry a directory ("/tmp/*.tif"); a missing directory lists nothing. DDL_ flags choose the kinds.
std::vector<std::string> directory_listing(const std::string& pattern, UINT flags);
// Whether a file name matches a pattern: '*' and '?' as usual, letters without regard to case, and "x.*"
// also matching "x" as the classic "*.*" matches names without an extension.
bool name_matches(const std::string& pattern, const std::string& name);
