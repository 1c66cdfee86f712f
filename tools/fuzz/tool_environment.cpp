/*
 * Starts the tool headless on the first call only, through a local static's initialiser; later
 * calls do nothing.
 */
#include "tool_environment.h"

#include <cstdlib>

#include "imgbank.h"
#include "jif_strings.h"
#include "program_module.h"

void start_tool_for_fuzzing() {
  static const bool started = [] {
    setenv("TAVRIN_BACKEND", "headless", 1);
    RegisterJifStrings();
    RegisterTavrinProgram();
    imgbank_without_dialogs();
    return true;
  }();
  (void)started;
}
