// Operations of the window manager shared by its files: geometry changes, showing, activation.
#pragma once

#include "user/window_record.h"

// Recomputes the client area after a style change (scroll bars, caption) with the same window rectangle.
void frame_changed(Window& w);
void show_internal(Window& w, bool show);
// After the screen changed size: a maximised top-level window takes the new size, a normal one is kept reachable.
void fit_to_new_desktop(Window& w, int width, int height);
// The place of the n-th icon along the bottom of an area, left to right, rows upwards.
IRect icon_slot_rect(const IRect& area, int slot);
// Puts a top-level window at the top with the windows it owns above it, in their order: an owned dialog is never
// hidden behind its owner.
void raise_with_owned(HWND top);
HWND activate_window(HWND top, int how);
// Gives activation to another top-level window when `leaving` is hidden, minimised or destroyed.
void activate_other(HWND leaving);
void set_caption_active(Window& w, bool active);
// Sends WM_CANCELMODE to the window holding the capture (a drag or an open menu) and takes the capture away.
void cancel_mode();
// What closing the OS window does: asks every top-level window, and quits only when all agree.
void end_session();
