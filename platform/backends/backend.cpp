// Choosing the backend: an explicit TAVRIN_BACKEND wins; otherwise SDL2 when a display is there.
#include "backends/backend.h"
#include "testing_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void screen_size_from_environment(int& width, int& height) {
  width = 1024;
  height = 768;
  const char* value = std::getenv("TAVRIN_SCREEN");
  int w = 0, h = 0;
  if (value && std::sscanf(value, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192) {
    width = w;
    height = h;
  }
}

// A program must never run invisibly by accident: asked for a window and none can be shown, it stops; chosen
// headless for want of a display, it says so.
static std::unique_ptr<Backend> choose() {
  const char* forced = std::getenv("TAVRIN_BACKEND");
  if (forced && std::strcmp(forced, "headless") == 0) return make_headless_backend();
  if (forced && std::strcmp(forced, "sdl2") == 0) {
    if (auto sdl = make_sdl_backend()) return sdl;
    std::fprintf(stderr, "tavrin: TAVRIN_BACKEND=sdl2 but no window can be shown; stopping\n");
    std::exit(EXIT_FAILURE);
  }
  if (forced) std::fprintf(stderr, "tavrin: unknown TAVRIN_BACKEND \"%s\" (headless or sdl2)\n", forced);
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
    if (auto sdl = make_sdl_backend()) return sdl;
    std::fprintf(stderr, "tavrin: no window can be shown; running headless\n");
  } else {
    std::fprintf(stderr, "tavrin: no display; running headless\n");
  }
  return make_headless_backend();
}

Backend& backend() {
  static std::unique_ptr<Backend> chosen = choose();
  return *chosen;
}

namespace tavrin_testing {
const char* backend_name() { return backend().name(); }
}  // namespace tavrin_testing
