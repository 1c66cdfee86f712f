// The program started inside a benchmark, as the tests start it: frame, MDI client, status bar and driver, with
// documents made from image objects built in memory or on file.
#pragma once

#include "windows.h"

// Starts the program on the headless screen; false when a step failed.
bool start_bench_program();
// A 24-bit picture of width x height with a pattern that changes along both axes.
LONG make_bench_image(int width, int height);
// Dispatches until idle; returns the number of paint messages the window received.
int pump_counting_paints(HWND hwnd);
// Dispatches until the window has received `paints` paint messages (or nothing is left to do).
void pump_until_paints(HWND hwnd, int paints);
