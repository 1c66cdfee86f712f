// Where the program and its files live: the executable's own directory, or a per-user copy for an installed program
// or when that directory is read-only.
// Every directory returned here ends in '/'.
#pragma once

#include <string>

std::string executable_path();
std::string executable_directory();
// The folder of the system layer's own library, where the other libraries sit too: the executable's directory in
// the build, the private library folder of an installed program.
std::string library_directory();
// $XDG_DATA_HOME/tavrin/ (default ~/.local/share/tavrin/), created and seeded with the files under shipped_dir
// that it does not hold yet; empty when it cannot be made.
std::string user_program_directory(const std::string& shipped_dir);
