// String ids of MSG's own resources: the sentence of error code c is string c, its form naming a file or
// directory is string kNamedSentence + c. Ids stay below 65536 for every code the image store raises.
#pragma once

#include "windef.h"

constexpr WORD kStrUnknownError = 1;  // "%u" code, "%s" module
constexpr WORD kStrCaption = 7;       // "%s" module
constexpr WORD kNamedSentence = 20000;
