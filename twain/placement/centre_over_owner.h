// Where the manager's and the sources' dialogs open: over the middle of the program's window that owns them, so
// they appear where the user is looking, as the program's own dialogs do, and never off the screen.
#pragma once

#include "windows.h"

// Moves the dialog, size kept, so that it is centred over its owner (over the screen when it has no visible
// owner), then just far enough back onto the screen that all of it shows, or its top left corner when it is
// larger than the screen.
void centre_over_owner(HWND dialog);
