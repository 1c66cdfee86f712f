// The status bar ("qimStatusBar"): one line of text, and during long jobs a meter that inverts the bar from the
// left with the percentage after the text. Other modules drive it with messages 1077-1079 (job_status.h).
#pragma once

#include "windows.h"

constexpr UINT kStringReady = 500;
constexpr UINT kStringSelectCommand = 501;
constexpr UINT kStringEscHint = 503;
constexpr WPARAM kStatusImageInfo = 1126;  // WM_COMMAND: the image information of hwndActive

LRESULT CALLBACK StatusBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The text the bar shows now, percentage included while the meter runs.
const char* status_bar_text();
