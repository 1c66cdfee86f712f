// Shared by the window and painting tests: a clean window manager per test and a window class whose procedure
// records every message it gets, so that tests compare message sequences with constant tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing_screen.h"
#include "windows.h"

struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Received& o) const {
    return hwnd == o.hwnd && message == o.message && wParam == o.wParam && lParam == o.lParam;
  }
};

// Every message the recording windows received, in order.
std::vector<Received>& received();
// The messages of the record, without their parameters.
std::vector<UINT> received_messages(HWND only = 0);
// Registers "Recorder" (white background, arrow cursor, double clicks) on first use.
void register_recorder_class();
// A procedure the recorder calls first for a message; returning true means it was handled (result in *result).
using RecorderHook = bool (*)(HWND, UINT, WPARAM, LPARAM, LRESULT* result);
void set_recorder_hook(RecorderHook hook);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  HWND make_top(DWORD style, int x, int y, int cx, int cy, const char* title = "Top");
  HWND make_child(HWND parent, DWORD style, int x, int y, int cx, int cy, int id = 1);
};

// Where the window's client area begins on the screen.
inline POINT client_origin(HWND hwnd) {
  POINT p{0, 0};
  ClientToScreen(hwnd, &p);
  return p;
}

// A screen pixel as COLORREF-free 0xRRGGBB.
inline DWORD pixel_at(int x, int y) { return tavrin_testing::screen_pixel(x, y); }
