// The system cursors and icons: handles for LoadCursor/LoadIcon and the cursor shown for each hit-test code.
#pragma once

#include "winuser.h"

HCURSOR cursor_for_hit(int hit);
