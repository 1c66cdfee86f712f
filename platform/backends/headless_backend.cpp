// The headless backend: a screen in memory, input only from tests, nothing shown.
// It never blocks: waiting with no limit reports that no input can come, and timed waits just sleep.
#include <chrono>
#include <thread>

#include "backends/backend.h"
#include "gdi/screen.h"

namespace {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend() {
    int width, height;
    screen_size_from_environment(width, height);
    screen_resize(width, height);
  }
  const char* name() const override { return "headless"; }
  void present(const Region&) override {}
  bool wait_input(int timeout_ms) override {
    if (timeout_ms < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
    return true;
  }
  void set_cursor(CursorShape) override {}
  bool input_possible() const override { return false; }
  // An in-process clipboard, so that cut and paste work between the program's own fields.
  void set_clipboard_text(const std::string& text) override { m_clipboard = text; }
  std::string clipboard_text() override { return m_clipboard; }

 private:
  std::string m_clipboard;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend() { return std::make_unique<HeadlessBackend>(); }
