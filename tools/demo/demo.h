// The demo of the system layer: its string ids, window classes and the procedures of its four windows.
#pragma once

#include "windows.h"

enum DemoString : UINT {
  IDS_TITLE_SCROLL = 1,
  IDS_TITLE_SHAPES,
  IDS_TITLE_PALETTE,
  IDS_TITLE_CLOCK,
  IDS_LINE_FORMAT,
  IDS_TICKS_FORMAT,
  IDS_SHAPES_LABEL,
  IDS_PALETTE_LABEL,
  IDS_SCREENSHOT_WRITTEN,
  IDS_SCREENSHOT_FAILED,
  IDS_USAGE,
};

extern HINSTANCE hInstDemo;
HINSTANCE RegisterDemoModule();
// The string with the id from the demo's table (an empty string when missing).
const char* DemoText(UINT id);

LRESULT CALLBACK ScrollWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ShapesWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PaletteWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ClockWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

constexpr int kScrollLines = 100;
