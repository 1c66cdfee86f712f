// The fully qualified form of a file name, as OpenFile reports it: absolute, with "." and ".." folded away.
// Purely lexical: the file need not exist and symbolic links are left as they are.
#pragma once

#include <string>

std::string full_path_name(const char* name);
