// The file a document window stands for, read from its title, which is the only place the program keeps it.
#pragma once

#include <string>

#include "windows.h"

// The title without the zoom suffix " [a:b]": everything before the character in front of the last "[".
std::string document_name(HWND document);
