// Shared by the tests of the files shipped beside the program.
#pragma once

#include <string>

// The program directory, where the build puts the program, its tests and the files it ships (ends in '/').
std::string program_directory();
