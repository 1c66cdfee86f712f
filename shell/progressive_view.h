// The temporary document of a progressive compression: the picture rebuilt from the bands so far, shown while the
// job waits in a message loop of its own until the user closes it.
#pragma once

#include "windows.h"

// Shows `image` in a document titled SaveName (hwndTmp) and runs the program's messages until it closes; the
// document owns the image from then on. Returns 1 when the user closed it, 0 when the program is quitting (the
// quit message is posted again for the main loop).
int TmpFile(LONG image);
// Grays the commands that would start another job or close the frame: the Compression menu, Open, Save, Save As,
// acquisition, Exit and the recently-opened entries.
void gray_job_menus();
