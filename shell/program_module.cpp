// The program module's definition; both the program and the command-line tool register it before anything
// loads a string, since MPError reads its texts through hInst.
#include "program_module.h"

#include "GBLDATA.h"
#include "menu.h"
#include "program_strings.h"

const ModuleDefinition kProgramModule = {
    "TAVRIN",
    nullptr,
    0,
    kProgramStrings,
    kProgramStringCount,
    kShellResources,
    kShellResourceCount,
};

HINSTANCE RegisterTavrinProgram() {
  hInst = RegisterProgramModule(&kProgramModule);
  return hInst;
}
