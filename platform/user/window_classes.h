// Looking up window classes, and registering the system classes (controls, MDI client) that no program removes.
#pragma once

#include <memory>

#include "user/window_record.h"

std::shared_ptr<WindowClass> find_class(LPCSTR name);
bool register_system_class(const WNDCLASS& wc);
