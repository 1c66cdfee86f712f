// SIGINT as the system's Esc: the first interrupt asks the running job to stop at its next Esc test.
// A second interrupt ends the process at once, as users of command-line tools expect.
#pragma once

#include "windows.h"

void install_interrupt_handler();
bool interrupted();
// Queues the Esc key for `window` when an interrupt is pending and none is queued yet, so that the FORMAT
// library's Esc test (PeekMessage for the focus window) sees it; the codec is asked directly.
void forward_interrupt_as_escape(HWND window);
