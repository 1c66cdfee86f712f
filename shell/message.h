// MPError, the program's one message-box function, and the style code it reads.
// The first three characters of every message string are its style code; they never reach the box.
#pragma once

#include "GBLDATA.h"

// Shows string `id` of the program's table, its placeholders filled from the extra arguments, in a box owned by
// the frame and captioned with string 19. Returns the box's answer (IDOK ... IDNO).
extern "C" int MPError(int id, ...);

// The MB_ style of a three-letter code: icon, buttons, default button and modality.
UINT message_box_style(const char code[3]);
