// Hooks for driving the window manager in tests and tools: injected input, running the queue until idle,
// the display depth, and the screen as a PNG picture.
#pragma once

#include <string>
#include <vector>

#include "windef.h"

namespace tavrin_testing {

// Input arrives as from the backend and becomes messages when the queue is read. button: 0 left, 1 right, 2 middle.
void inject_mouse_move(int x, int y);
void inject_mouse_button(int x, int y, int button, bool down);
void inject_click(int x, int y);  // left button down and up
void inject_key(int virtual_key, bool down);
void inject_key_press(int virtual_key);  // down and up
// A character typed through the keyboard layout (Windows-1252), as the on-screen backend delivers text.
void inject_char(BYTE character);
// Wheel notches at a screen point: positive up, negative down.
void inject_wheel(int x, int y, int notches_up);
// Files dropped at a screen point, as the on-screen backend delivers a drop from the desktop.
void inject_drop(int x, int y, std::vector<std::string> files);

// Dispatches (translating keys) until no message, input or paint is waiting; timers that are not due are left.
// Returns the number of messages dispatched.
int run_until_idle();

// 1, 4, 8 or 24 bits, as TAVRIN_DISPLAY_DEPTH sets it; resets the system palette to its static colours.
void set_display_depth(int bits);

// Destroys every window, timer and waiting message and the capture, so that each test starts from an empty screen.
void reset_window_manager();

// The screen reaches the backend at most once per interval while work runs (16 ms unless set here; 0 presents
// at every chance) and always before the layer waits. Counts every present since the start.
void set_present_interval_ms(int ms);
unsigned present_count();
RECT last_present_bounds();      // the bounding box of what the last present uploaded
unsigned last_present_pixels();  // how many pixels it uploaded

bool write_screen_png(const char* path);
const char* backend_name();  // "headless" or "sdl2"
DWORD screen_pixel(int x, int y);  // 0x00RRGGBB, or 0xFFFFFFFF outside the screen

}  // namespace tavrin_testing
