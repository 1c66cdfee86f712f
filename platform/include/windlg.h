// Dialogs, controls, directory lists, drawn message boxes and the help window of the system layer.
#pragma once

#include "windef.h"
#include "winuser.h"
