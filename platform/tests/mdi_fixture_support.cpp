// The frame, document and module of the menu and MDI tests.
#include "mdi_fixture_support.h"

#include "module.h"

namespace {

// A nested menu written as a flat list: MF_POPUP opens a level, and the entry with MF_END is the
// last of its level. MF_END on "&2:1" closes Zoom, on "&Hidden" closes View, and on "&About" the
// bar, which so has four items: File, View, Window and About. make_frame and the tests count on
// these positions.
const MenuTemplate kFrameMenu[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, kCmdOpen, "&Open...\tF2"},
    {MF_STRING, kCmdClose, "&Close"},
    {MF_GRAYED, kCmdSave, "&Save"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, kCmdExit, "E&xit"},
    {MF_POPUP, 0, "&View"},
    {MF_POPUP, 0, "&Zoom"},
    {MF_STRING, kCmdZoom1, "&1:1"},
    {MF_END, kCmdZoom2, "&2:1"},
    {MF_END | MF_CHECKED, 9999, "&Hidden"},
    {MF_POPUP, 0, "&Window"},
    {MF_STRING, kCmdCascade, "&Cascade"},
    {MF_END, kCmdTile, "&Tile"},
    {MF_END, kCmdAbout, "&About"},
};

// FVIRTKEY entries match a key code together with its modifiers; the 'a' entry lacks it and
// matches the typed character. FACCEL_END marks the last entry. Ctrl+S leads to the Save item,
// which the menu above starts out grayed.
const AccelTableEntry kFrameAccelerators[] = {
    {FVIRTKEY, VK_F2, kCmdOpen},
    {FVIRTKEY | FSHIFT, VK_F2, kCmdClose},
    {FVIRTKEY | FCONTROL, 'S', kCmdSave},
    {FVIRTKEY | FALT, 'X', kCmdExit},
    {0, 'a', kCmdAbout},
    {FVIRTKEY | FACCEL_END, VK_F5, kCmdTile},
};

const ResourceItem kResources[] = {
    {RT_MENU, MAKEINTRESOURCE(kMenuFrame), kFrameMenu, sizeof kFrameMenu},
    {RT_ACCELERATOR, MAKEINTRESOURCE(kAccelFrame), kFrameAccelerators, sizeof kFrameAccelerators},
};

const ModuleDefinition kModule = {"MDITEST", nullptr, 0, nullptr, 0, kResources, std::size(kResources)};

// Window procedures are plain functions without access to the fixture, so what they share with it
// lives here.
FrameHook g_frame_hook;
LPARAM g_creation_value = 0;
HWND g_client = 0;

// Records first, so a message that the hook stops still shows up in received(). While the frame
// itself is being created g_client is 0, because the client is made after it.
LRESULT CALLBACK TestFrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  received().push_back({hwnd, msg, wParam, lParam});
  if (g_frame_hook && g_frame_hook(hwnd, msg, wParam, lParam)) return 0;
  return DefFrameProc(hwnd, g_client, msg, wParam, lParam);
}

LRESULT CALLBACK TestDocumentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  received().push_back({hwnd, msg, wParam, lParam});
  // CREATESTRUCT points to the MDICREATESTRUCT that the document was created with, and the
  // caller's value sits in that one's lParam.
  if (msg == WM_CREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    g_creation_value = static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams)->lParam;
  }
  return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

void register_classes() {
  WNDCLASS wc{};
  // The classes stay registered from one test to the next, and registering a name twice would fail
  // the assertion below.
  if (GetClassInfo(0, "TestFrame", &wc)) return;
  wc.lpfnWndProc = TestFrameProc;
  wc.hInstance = mdi_test_module();
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszMenuName = MAKEINTRESOURCE(kMenuFrame);
  wc.lpszClassName = "TestFrame";
  ASSERT_TRUE(RegisterClass(&wc));
  // The document class reuses the structure, so module, cursor and background carry over from the
  // frame class.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = TestDocumentProc;
  wc.lpszMenuName = nullptr;
  wc.hIcon = LoadIcon(0, IDI_APPLICATION);  // with a class icon, a minimised document hears WM_PAINTICON
  wc.lpszClassName = "TestDocument";
  ASSERT_TRUE(RegisterClass(&wc));
}

}  // namespace

HINSTANCE mdi_test_module() { return RegisterProgramModule(&kModule); }

LPARAM last_creation_value() { return g_creation_value; }

void set_frame_hook(FrameHook hook) { g_frame_hook = std::move(hook); }

void MdiTest::SetUp() {
  WindowTest::SetUp();
  register_classes();
  set_frame_hook(nullptr);
}

void MdiTest::TearDown() {
  set_frame_hook(nullptr);
  // Otherwise the next test's frame would pass its first messages on with the handle of an old
  // client.
  g_client = 0;
  WindowTest::TearDown();
}

// The order matters: the class menu comes with the frame, the client needs the Window popup from
// that menu, and g_client has to be set before the frame is shown so that activation reaches the
// client. The record is cleared last, leaving a test with its own messages.
void MdiTest::make_frame(int width, int height) {
  frame_ = CreateWindow("TestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, width, height, 0, 0,
                        mdi_test_module(), nullptr);
  ASSERT_TRUE(frame_);
  window_menu_ = GetSubMenu(GetMenu(frame_), 2);
  CLIENTCREATESTRUCT ccs{window_menu_, kFirstDocumentId};
  RECT r;
  GetClientRect(frame_, &r);
  client_ = CreateWindow("mdiclient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0,
                         r.right, r.bottom, frame_, 3245, mdi_test_module(), &ccs);
  ASSERT_TRUE(client_);
  g_client = client_;
  ShowWindow(frame_, SW_SHOWNORMAL);
  tavrin_testing::run_until_idle();
  received().clear();
}

// SendMessage returns after the document exists, so the structure can live on the stack. The
// result is the new window, or 0 if creation failed.
HWND MdiTest::add_document(const char* title, LPARAM value, int x, int y, int cx, int cy) {
  MDICREATESTRUCT mcs{"TestDocument", title, mdi_test_module(), static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<int16_t>(cx), static_cast<int16_t>(cy), 0, value};
  return static_cast<HWND>(SendMessage(client_, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

// The answer is packed: the document in the low word, and 1 in the high word if it is maximised.
HWND MdiTest::active() const { return LOWORD(SendMessage(client_, WM_MDIGETACTIVE, 0, 0)); }
bool MdiTest::active_maximised() const { return HIWORD(SendMessage(client_, WM_MDIGETACTIVE, 0, 0)) == 1; }

std::vector<std::string> MdiTest::window_list() const {
  std::vector<std::string> out;
  for (int i = 0; i < GetMenuItemCount(window_menu_); ++i) {
    const UINT id = GetMenuItemID(window_menu_, i);
    // The commands of the fixed items lie below kFirstDocumentId and a separator has 0. A popup
    // reports -1, which is the largest value as a UINT and needs its own test.
    if (id < kFirstDocumentId || id == static_cast<UINT>(-1)) continue;
    char text[80];
    GetMenuString(window_menu_, i, text, sizeof text, MF_BYPOSITION);
    const bool checked = GetMenuState(window_menu_, i, MF_BYPOSITION) & MF_CHECKED;
    out.push_back(std::string(checked ? "*" : "") + text);
  }
  return out;
}

std::vector<Received> MdiTest::only(UINT message) const {
  std::vector<Received> out;
  for (const Received& r : received())
    if (r.message == message) out.push_back(r);
  return out;
}

// Keys are released in the reverse order of pressing, as fingers would. This injects input only;
// the caller runs the message loop afterwards.
void press_with(const std::vector<int>& held, int key) {
  for (int k : held) tavrin_testing::inject_key(k, true);
  tavrin_testing::inject_key_press(key);
  for (auto it = held.rbegin(); it != held.rend(); ++it) tavrin_testing::inject_key(*it, false);
}
