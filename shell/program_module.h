// The program's own module, "TAVRIN": the record an executable registers at start so that LoadString and the
// other resource calls find the program's resources through hInst.
#pragma once

#include "module.h"

// Registers the program module, stores its instance handle in hInst and returns it (0 on failure).
HINSTANCE RegisterTavrinProgram();
