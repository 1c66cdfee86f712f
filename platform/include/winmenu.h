// Menus, accelerators and the multiple-document interface of the system layer.
#pragma once

#include "windef.h"
#include "winuser.h"
