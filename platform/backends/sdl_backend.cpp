// The SDL2 backend: one resizable OS window that shows the screen, scaled by a whole factor on high-density
// displays; its keys, buttons and cursors map to the classic ones. Resizing the window resizes the screen.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "backends/backend.h"
#include "backends/text_charset.h"
#include "gdi/screen.h"
#include "user/window_record.h"
#include "winuser.h"

namespace {

int virtual_key(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    default: return 0;
  }
}

int button_index(Uint8 button) {
  if (button == SDL_BUTTON_RIGHT) return 1;
  if (button == SDL_BUTTON_MIDDLE) return 2;
  return 0;
}

// The whole factor by which the screen is shown: TAVRIN_SCALE when set, else from the display's density where
// SDL can tell it (96 dpi is 1x), never so large that the screen would not fit on the display.
int display_scale(int width, int height) {
  int scale = 1;
  const char* forced = std::getenv("TAVRIN_SCALE");
  if (forced && *forced) {
    scale = std::clamp(std::atoi(forced), 1, 4);
    return scale;
  }
  float dpi = 0;
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) scale = std::clamp(static_cast<int>((dpi + 12) / 96), 1, 4);
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    while (scale > 1 && (width * scale > usable.w || height * scale > usable.h)) --scale;
  return scale;
}

class SdlBackend : public Backend {
 public:
  bool open() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    // These drivers run without showing anything: a program on them would run invisibly.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
      SDL_SetError("no display to show a window on (SDL video driver \"%s\")", driver ? driver : "none");
      return false;
    }
    int width, height;
    screen_size_from_environment(width, height);
    m_scale = display_scale(width, height);
    m_window = SDL_CreateWindow("Tavrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * m_scale,
                                height * m_scale, SDL_WINDOW_RESIZABLE);
    if (!m_window) return false;
    screen_resize(width, height);
    m_exposed = true;
    for (int i = 0; i < SDL_NUM_SYSTEM_CURSORS; ++i) m_cursors[i] = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(i));
    return true;
  }

  ~SdlBackend() override {
    for (SDL_Cursor* c : m_cursors)
      if (c) SDL_FreeCursor(c);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_Quit();
  }

  const char* name() const override { return "sdl2"; }
  bool input_possible() const override { return true; }
  bool text_from_layout() const override { return true; }

  void set_title(const char* title) override { SDL_SetWindowTitle(m_window, utf8_from_windows1252(title).c_str()); }

  void set_clipboard_text(const std::string& text) override {
    SDL_SetClipboardText(utf8_from_windows1252(text).c_str());
  }

  std::string clipboard_text() override {
    char* text = SDL_GetClipboardText();
    std::string result = text ? windows1252_from_utf8(text) : std::string();
    SDL_free(text);
    return result;
  }

  // Copies only the changed rectangles into the window's surface and uploads only those: a job that changes
  // one row per poll costs one row, not a frame.
  void present(const Region& changed) override {
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    Surface& screen = screen_surface();
    if (!target || screen.width <= 0) return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(screen.pixels.data(), screen.width, screen.height, 32,
                                                             screen.width * 4, SDL_PIXELFORMAT_RGB888);
    if (!source) return;
    std::vector<SDL_Rect> uploads;
    if (m_exposed) {
      SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
      copy(source, target, {0, 0, screen.width, screen.height});
      uploads.push_back({0, 0, target->w, target->h});
    } else {
      for (const IRect& r : changed.rects()) {
        const IRect part = r.intersect({0, 0, screen.width, screen.height});
        if (!part.empty()) uploads.push_back(copy(source, target, part));
      }
    }
    SDL_FreeSurface(source);
    if (!uploads.empty()) SDL_UpdateWindowSurfaceRects(m_window, uploads.data(), static_cast<int>(uploads.size()));
    m_exposed = false;
  }

  bool wait_input(int timeout_ms) override {
    // Asking the X server for events costs far more than a job's poll for Esc; a hand cannot tell a key seen
    // now from one seen within a couple of milliseconds, so polls in between look only at what SDL holds.
    const Uint64 now = SDL_GetTicks64();
    if (timeout_ms == 0 && now - m_last_pump < kPumpIntervalMs) return true;
    m_last_pump = now;
    SDL_Event e;
    bool got = timeout_ms == 0 ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, timeout_ms < 0 ? 100000 : timeout_ms);
    while (got) {
      handle(e);
      got = SDL_PollEvent(&e);
    }
    return true;
  }

  void set_cursor(CursorShape shape) override {
    static const SDL_SystemCursor kMap[] = {SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_WAIT,     SDL_SYSTEM_CURSOR_IBEAM,
                                            SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_SIZEALL,
                                            SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZEWE,
                                            SDL_SYSTEM_CURSOR_SIZENS};
    SDL_Cursor* c = m_cursors[kMap[static_cast<int>(shape)]];
    if (c) SDL_SetCursor(c);
  }

 private:
  // Copies a screen rectangle to the window, enlarged by the scale as whole pixels; returns the window's area.
  SDL_Rect copy(SDL_Surface* source, SDL_Surface* target, const IRect& r) {
    SDL_Rect from{r.left, r.top, r.width(), r.height()};
    const SDL_Rect area{r.left * m_scale, r.top * m_scale, r.width() * m_scale, r.height() * m_scale};
    SDL_Rect to = area;  // the blit clips it
    if (m_scale == 1) SDL_BlitSurface(source, &from, target, &to);
    else SDL_BlitScaled(source, &from, target, &to);
    return area;
  }

  void push_mouse(InputEvent::Kind kind, int x, int y, int button) {
    input_queue_push({kind, x / m_scale, y / m_scale, button, 0});
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        // Closing the OS window ends the session of the desktop, which asks every program window first.
        PostMessage(user_state().desktop, WM_CLOSE, 0, 0);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          const int w = std::max(64, e.window.data1 / m_scale), h = std::max(64, e.window.data2 / m_scale);
          screen_resize(w, h);
          m_exposed = true;
          user_screen_resized(w, h);
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          m_exposed = true;
          present(Region());
        }
        break;
      case SDL_MOUSEMOTION: push_mouse(InputEvent::Kind::MouseMove, e.motion.x, e.motion.y, 0); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        push_mouse(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp,
                   e.button.x, e.button.y, button_index(e.button.button));
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        InputEvent wheel{InputEvent::Kind::Wheel, x / m_scale, y / m_scale, 0, 0};
        wheel.notches_y = e.wheel.y * flip;
        wheel.notches_x = e.wheel.x * flip;
        input_queue_push(wheel);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (const int vk = virtual_key(e.key.keysym.sym))
          input_queue_push({e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, 0, 0, vk});
        break;
      case SDL_DROPBEGIN: m_dropped.clear(); break;
      case SDL_DROPFILE:
        if (e.drop.file) m_dropped.emplace_back(e.drop.file);
        SDL_free(e.drop.file);
        break;
      case SDL_DROPCOMPLETE: deliver_drop(); break;
      case SDL_TEXTINPUT:
        for (const char c : windows1252_from_utf8(e.text.text))
          input_queue_push({InputEvent::Kind::Char, 0, 0, 0, static_cast<unsigned char>(c)});
        break;
      default: break;
    }
  }

  // The names of one drag arrive one event each and go on as one drop where the pointer is. The desktop holds the
  // pointer while it drags, so the window has not seen it move: the position is asked of the display.
  void deliver_drop() {
    if (m_dropped.empty()) return;
    int x = 0, y = 0, window_x = 0, window_y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(m_window, &window_x, &window_y);
    const Surface& screen = screen_surface();
    InputEvent drop{InputEvent::Kind::Drop, std::clamp((x - window_x) / m_scale, 0, std::max(0, screen.width - 1)),
                    std::clamp((y - window_y) / m_scale, 0, std::max(0, screen.height - 1)), 0, 0};
    drop.files = std::move(m_dropped);
    m_dropped.clear();
    input_queue_push(drop);
  }

  static constexpr Uint64 kPumpIntervalMs = 2;
  std::vector<std::string> m_dropped;
  SDL_Window* m_window = nullptr;
  Uint64 m_last_pump = 0;
  SDL_Cursor* m_cursors[SDL_NUM_SYSTEM_CURSORS] = {};
  int m_scale = 1;
  bool m_exposed = true;
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend() {
  auto sdl = std::make_unique<SdlBackend>();
  if (!sdl->open()) {
    std::fprintf(stderr, "tavrin: SDL2: %s\n", SDL_GetError());
    return nullptr;
  }
  return sdl;
}
