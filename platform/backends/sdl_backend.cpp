// The SDL2 backend: one resizable OS window that shows the screen, scaled by a whole factor on high-density
// displays; its keys, buttons and cursors map to the classic ones. Resizing the window resizes the screen.
#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "backends/backend.h"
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

class SdlBackend : public Backend {
 public:
  bool open() {
    // One texture blitted per frame needs no GPU, and the software renderer also draws into X servers without
    // GL (Xvfb, remote displays); SDL_RENDER_DRIVER in the environment still chooses another.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    int width, height;
    screen_size_from_environment(width, height);
    m_window = SDL_CreateWindow("Tavrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) return false;
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) return false;
    screen_resize(width, height);
    if (!make_texture()) return false;
    for (int i = 0; i < SDL_NUM_SYSTEM_CURSORS; ++i) m_cursors[i] = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(i));
    return true;
  }

  ~SdlBackend() override {
    for (SDL_Cursor* c : m_cursors)
      if (c) SDL_FreeCursor(c);
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_Quit();
  }

  const char* name() const override { return "sdl2"; }
  bool input_possible() const override { return true; }

  void present(const Region& changed) override {
    const Surface& screen = screen_surface();
    const IRect r = changed.bounds().intersect({0, 0, screen.width, screen.height});
    if (r.empty() && !m_exposed) return;
    if (!r.empty()) {
      const SDL_Rect area{r.left, r.top, r.width(), r.height()};
      SDL_UpdateTexture(m_texture, &area, screen.row(r.top) + r.left, screen.width * 4);
    }
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(m_renderer, &out_w, &out_h);
    const int scale = std::max(1, out_w / std::max(1, screen.width));
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    const SDL_Rect target{0, 0, screen.width * scale, screen.height * scale};
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
    SDL_RenderPresent(m_renderer);
    m_exposed = false;
  }

  bool wait_input(int timeout_ms) override {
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
  bool make_texture() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    const Surface& screen = screen_surface();
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screen.width, screen.height);
    m_exposed = true;
    return m_texture != nullptr;
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        // Closing the OS window closes the program's windows as a user closing each would.
        for (HWND h : window_get(user_state().desktop)->children) PostMessage(h, WM_CLOSE, 0, 0);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          const int w = std::max(64, e.window.data1), h = std::max(64, e.window.data2);
          screen_resize(w, h);
          make_texture();
          user_screen_resized(w, h);
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          m_exposed = true;
          present(Region());
        }
        break;
      case SDL_MOUSEMOTION: input_queue_push({InputEvent::Kind::MouseMove, e.motion.x, e.motion.y, 0, 0}); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        input_queue_push({e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp,
                          e.button.x, e.button.y, button_index(e.button.button), 0});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (const int vk = virtual_key(e.key.keysym.sym))
          input_queue_push({e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, 0, 0, vk});
        break;
      default: break;
    }
  }

  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  SDL_Cursor* m_cursors[SDL_NUM_SYSTEM_CURSORS] = {};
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
