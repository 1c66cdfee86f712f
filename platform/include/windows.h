// The whole system layer, as the program's modules include it.
#pragma once

#include "windef.h"
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"
#include "windlg.h"
#include "winmenu.h"
