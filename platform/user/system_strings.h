// Ids of the layer's own string table (module "USER"): button texts of message boxes and the help window's texts.
#pragma once

#include <string>

#include "windef.h"

enum SystemString : UINT {
  // Message box buttons: kStrButtonBase + IDOK … IDNO.
  kStrButtonBase = 0,
  kStrHelpCaption = 20,
  kStrHelpIndex = 21,
  kStrHelpBack = 22,
  kStrHelpMissingFile = 23,
  kStrHelpMissingKey = 24,
  kStrHelpIndexHeading = 25,
  kStrHelpBoxCaption = 26,
};

// The text of a string of the layer's table ("" when missing).
std::string system_string(UINT id);
