// The screen: one 32-bit surface that every window draws into, and the rectangles changed since the last present.
// Its size comes from the backend; resizing keeps the top-left pixels and marks everything changed.
#pragma once

#include <vector>

#include "gdi/region.h"
#include "gdi/surface.h"

Surface& screen_surface();
void screen_resize(int width, int height);
void screen_mark_dirty(const IRect& r);
bool screen_has_dirty();
// Hands the changed area to the caller (a backend presenting it) and starts a new one.
Region screen_take_dirty();
