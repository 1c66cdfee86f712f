// The classic look in numbers: system colours and metrics, and brushes of the system colours for the
// window manager's own drawing (shared, never deleted).
#pragma once

#include "winuser.h"

HBRUSH sys_color_brush(int index);
