// A folder laid out as an installation of the program: a copy of one executable of the build, with the libraries,
// the sources and the shipped files beside it, and the source manager only when asked for. The executable is
// copied rather than linked, because the folder it runs from is where it looks for its libraries and keeps its
// settings, and the build's own folder must stay as it is.
#pragma once

#include <string>

enum class Manager { Included, Missing };

// Fills `folder` (made if needed) from the folder of the running test program; returns the copied executable.
std::string make_program_folder(const std::string& folder, const std::string& executable, Manager manager);

// The running test program's own file name ("acquire_tests").
std::string this_program_name();

struct CommandRun {
  int status;  // the exit status, or -1 when the command did not end normally
  std::string output;  // standard output and errors together
};
CommandRun run_command(const std::string& command);
