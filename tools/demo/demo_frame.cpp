// The demo's MDI frame: a menu, accelerators and the four demo windows as documents (one of each kind, since
// each keeps its state in one record). Asked for a picture, it tours its menus with injected keys and writes
// the screen while a menu is open: once with documents and icons, once with a maximised document.
#include <cstdio>
#include <cstring>
#include <string>

#include "demo.h"
#include "testing_screen.h"

namespace {

// Posted to the frame to run the next tour step from the message loop, outside the handler that
// asks for it.
constexpr UINT WM_TOUR_STEP = WM_USER + 1;

// The class name serves as the key by which an open document is found, so no two kinds may share
// one.
struct DocumentKind {
  WORD command;
  LPCSTR cls;
  UINT title;
};
const DocumentKind kKinds[] = {
    {IDM_TEXT, "DemoScroll", IDS_TITLE_SCROLL},
    {IDM_DRAWING, "DemoShapes", IDS_TITLE_SHAPES},
    {IDM_PALETTE, "DemoPalette", IDS_TITLE_PALETTE},
    {IDM_TIMER, "DemoClock", IDS_TITLE_CLOCK},
};

// Still 0 for the frame messages that arrive before WM_CREATE.
HWND hwndClient = 0;
std::string g_png;
int g_clock_ticks = 0;
int g_tour_step = 0;  // 0: no tour; 1: first menu open; 2: second; 3: done

// Looks through the client's direct children and passes over windows of other classes. A class
// name has to fit the 32-byte buffer with its terminator to match.
HWND find_document(LPCSTR cls) {
  char name[32];
  for (HWND h = GetWindow(hwndClient, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (GetClassName(h, name, sizeof name) && std::strcmp(name, cls) == 0) return h;
  return 0;
}

// Opens the document of a kind, or brings the open one forward.
HWND open_document(const DocumentKind& kind) {
  if (const HWND open = find_document(kind.cls)) {
    SendMessage(hwndClient, WM_MDIACTIVATE, open, 0);
    // Activating a minimised document leaves it an icon, so it needs restoring as well.
    if (IsIconic(open)) SendMessage(hwndClient, WM_MDIRESTORE, open, 0);
    return open;
  }
  // The last field reaches ClockWndProc as its tick limit when the window is created; the other
  // kinds get 0.
  MDICREATESTRUCT mcs{kind.cls, DemoText(kind.title), hInstDemo, static_cast<int16_t>(CW_USEDEFAULT),
                      static_cast<int16_t>(CW_USEDEFAULT), static_cast<int16_t>(CW_USEDEFAULT),
                      static_cast<int16_t>(CW_USEDEFAULT), 0, kind.command == IDM_TIMER ? g_clock_ticks : 0};
  return static_cast<HWND>(SendMessage(hwndClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

// Alt must be down while the key is pressed, or the key would not open the menu with that
// mnemonic.
void press_alt_and(int key) {
  tavrin_testing::inject_key(VK_MENU, true);
  tavrin_testing::inject_key_press(key);
  tavrin_testing::inject_key(VK_MENU, false);
}

void write_picture(const std::string& path) {
  if (tavrin_testing::write_screen_png(path.c_str())) std::printf(DemoText(IDS_SCREENSHOT_WRITTEN), path.c_str());
  else std::fprintf(stderr, DemoText(IDS_SCREENSHOT_FAILED), path.c_str());
}

void tour_step(HWND hwnd) {
  if (g_tour_step == 1) {
    // Documents side by side, two of them minimised to icons, and the Window menu open over them.
    SendMessage(find_document("DemoShapes"), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    SendMessage(find_document("DemoPalette"), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // Tiling follows the minimising because icons are left out of it: the two remaining documents
    // share the client area.
    SendMessage(hwndClient, WM_MDITILE, MDITILE_VERTICAL, 0);
    press_alt_and('W');
  } else if (g_tour_step == 2) {
    SendMessage(hwndClient, WM_MDIMAXIMIZE, find_document("DemoScroll"), 0);
    press_alt_and('F');
  } else {
    PostMessage(hwnd, WM_CLOSE, 0, 0);
  }
}

void on_command(HWND hwnd, WORD id) {
  for (const DocumentKind& kind : kKinds)
    if (kind.command == id) {
      open_document(kind);
      return;
    }
  // The low word is the active document; the high word tells whether it is maximised and must not
  // get into the handle.
  const HWND active = LOWORD(SendMessage(hwndClient, WM_MDIGETACTIVE, 0, 0));
  switch (id) {
    case IDM_CLOSE:
      if (active) SendMessage(active, WM_CLOSE, 0, 0);
      break;
    case IDM_EXIT: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case IDM_CONTROLS: ShowControlsDialog(hwnd); break;
    case IDM_CASCADE: SendMessage(hwndClient, WM_MDICASCADE, 0, 0); break;
    case IDM_TILE: SendMessage(hwndClient, WM_MDITILE, MDITILE_VERTICAL, 0); break;
    case IDM_ARRANGE: SendMessage(hwndClient, WM_MDIICONARRANGE, 0, 0); break;
    case IDM_ABOUT: MessageBox(hwnd, DemoText(IDS_ABOUT), DemoText(IDS_TITLE_FRAME), MB_OK | MB_ICONINFORMATION); break;
    // Ids from IDM_FIRSTCHILD up come from the document list in the Window menu, and DefFrameProc
    // activates the document chosen there.
    default: DefFrameProc(hwnd, hwndClient, WM_COMMAND, id, 0); break;
  }
}

void on_create(HWND hwnd) {
  // The client adds its list of documents to the second menu, numbered from 200, clear of the
  // demo's own commands.
  CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(hwnd), 1), IDM_FIRSTCHILD};
  RECT r;
  GetClientRect(hwnd, &r);
  hwndClient = CreateWindow("mdiclient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                            0, 0, r.right, r.bottom, hwnd, 3245, hInstDemo, &ccs);
  for (const DocumentKind& kind : kKinds) open_document(kind);
  if (!g_png.empty()) {
    g_tour_step = 1;
    // Posted, so the first step runs after the creation has finished and the message loop is
    // running.
    PostMessage(hwnd, WM_TOUR_STEP, 0, 0);
  }
}

LRESULT CALLBACK DemoFrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: on_create(hwnd); return 0;
    case WM_COMMAND: on_command(hwnd, LOWORD(wParam)); return 0;
    case WM_TOUR_STEP: tour_step(hwnd); return 0;
    case WM_ENTERIDLE:
      // The tour's menu is open and everything is painted: the moment for the picture.
      if (wParam == MSGF_MENU && static_cast<HWND>(lParam) != hwnd && (g_tour_step == 1 || g_tour_step == 2)) {
        std::string path = g_png;
        if (g_tour_step == 2) {
          char name[512];
          // Drops a four-character ending: "demo.png" has 8 characters, so the stem is 4. A name
          // of four characters or fewer is kept whole.
          const size_t stem = g_png.size() > 4 ? g_png.size() - 4 : g_png.size();
          std::snprintf(name, sizeof name, DemoText(IDS_PNG_MAXIMISED), static_cast<int>(stem), g_png.c_str());
          path = name;
        }
        write_picture(path);
        // Advanced before the menu closes: a further idle message for the same menu then does not
        // match the step it was opened for, and WM_MENUSELECT finds the next step set.
        ++g_tour_step;
        // The first Escape closes the open menu, the second leaves the menu bar.
        tavrin_testing::inject_key_press(VK_ESCAPE);
        tavrin_testing::inject_key_press(VK_ESCAPE);
      }
      return 0;
    case WM_MENUSELECT:
      // Flags of 0xFFFF with no menu handle mean that the menu has closed. After the first picture
      // the step is 2 and the second menu opens; after the second it is 3 and the frame closes.
      // Without a tour it stays 0 and nothing is posted.
      if (LOWORD(lParam) == 0xFFFF && HIWORD(lParam) == 0 && g_tour_step >= 2) PostMessage(hwnd, WM_TOUR_STEP, 0, 0);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefFrameProc(hwnd, hwndClient, msg, wParam, lParam);
  }
}

}  // namespace

// Has to run after hInstDemo is set and before CreateDemoFrame, which creates the window by this
// class name.
BOOL RegisterDemoFrame() {
  WNDCLASS wc{};
  wc.lpfnWndProc = DemoFrameWndProc;
  wc.hInstance = hInstDemo;
  wc.hIcon = LoadIcon(0, IDI_APPLICATION);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszMenuName = MAKEINTRESOURCE(IDR_FRAME_MENU);
  wc.lpszClassName = "DemoFrame";
  return RegisterClass(&wc);
}

HWND CreateDemoFrame(const char* png_path, int clock_ticks) {
  // Both globals must be set before CreateWindow, because on_create runs inside that call and
  // reads them. A null path means no tour.
  g_png = png_path ? png_path : "";
  g_clock_ticks = clock_ticks;
  return CreateWindow("DemoFrame", DemoText(IDS_TITLE_FRAME), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0, hInstDemo, nullptr);
}

HWND DemoMDIClient() { return hwndClient; }
