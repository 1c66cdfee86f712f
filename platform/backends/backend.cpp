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

static std::unique_ptr<Backend> choose() {
  const char* forced = std::getenv("TAVRIN_BACKEND");
  if (forced && std::strcmp(forced, "headless") == 0) return make_headless_backend();
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if ((forced && std::strcmp(forced, "sdl2") == 0) || (!forced && display)) {
    if (auto sdl = make_sdl_backend()) return sdl;
    std::fprintf(stderr, "tavrin: no SDL2 window could be opened; running headless\n");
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
