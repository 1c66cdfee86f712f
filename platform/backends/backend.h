// What a backend does for the layer: present changed parts of the screen, deliver input, show a cursor.
// Everything above it (windows, painting, messages) runs the same whichever backend is chosen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gdi/region.h"

struct InputEvent {
  enum class Kind { MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp, Char, Wheel, Drop };
  Kind kind = Kind::MouseMove;
  int x = 0, y = 0;  // screen coordinates of mouse, wheel and drop events
  int button = 0;    // 0 left, 1 right, 2 middle
  int vk = 0;        // virtual key of key events; the character (Windows-1252) of Char events
  int notches_y = 0, notches_x = 0;  // wheel turns: up and right are positive
  std::vector<std::string> files = {};  // the paths of a drop, as the file system spells them
};

enum class CursorShape { Arrow, Wait, IBeam, Cross, UpArrow, SizeAll, SizeNWSE, SizeNESW, SizeWE, SizeNS };

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  virtual void present(const Region& changed) = 0;
  // Collects waiting input, waiting up to timeout_ms (negative: without limit) when none is there yet.
  // Returns false when no input can ever come, so that a waiting loop must not block.
  virtual bool wait_input(int timeout_ms) = 0;
  virtual void set_cursor(CursorShape shape) = 0;
  // False when input can only come from what tests injected already, so modal loops must not wait for more.
  virtual bool input_possible() const = 0;
  // True when typed characters arrive as Char events from the user's keyboard layout; the key messages then
  // only make the control characters (Enter, Tab, Backspace, Esc, Ctrl+letter).
  virtual bool text_from_layout() const { return false; }
  virtual void set_title(const char*) {}
  // Text of the clipboard, in the layer's character set (Windows-1252).
  virtual void set_clipboard_text(const std::string& text) = 0;
  virtual std::string clipboard_text() = 0;
};

// Chosen on first use: TAVRIN_BACKEND=headless|sdl2 forces one; otherwise SDL2 when a display exists.
Backend& backend();
std::unique_ptr<Backend> make_headless_backend();
std::unique_ptr<Backend> make_sdl_backend();  // null when SDL2 cannot open a window

// The raw input queue of the window manager, which turns events into messages when they are retrieved.
void input_queue_push(const InputEvent& event);

// Screen size from TAVRIN_SCREEN ("WxH"), 1024 x 768 when unset or out of range.
void screen_size_from_environment(int& width, int& height);
