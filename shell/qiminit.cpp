// Start-up steps: the display driver chosen by the screen's depth and bound by ordinal, the four window classes,
// and the frame with its accelerators, menus and settings.
#include "GBLDATA.h"
#include "ini_envi.h"
#include "mdib.h"
#include "menu.h"
#include "qim30.h"
#include "qimchild.h"
#include "qimchild_view.h"
#include "status.h"
#include "twain.h"

namespace {

constexpr int kTitleChars = 79;
constexpr UINT kFrameTitle = 18;

// Fields not set here stay zero. The background is either a real brush or a system colour index
// plus 1 cast to one.
BOOL register_class(UINT style, WNDPROC proc, int extra, HICON icon, HBRUSH background, LPCSTR menu, LPCSTR name) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra;
  wc.hInstance = hInst;
  wc.hIcon = icon;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszMenuName = menu;
  wc.lpszClassName = name;
  return RegisterClass(&wc);
}

// MAKEINTRESOURCE passes the number where a name would go. An ordinal the library lacks gives
// null, which is why draw_rect tests HandleToDisplay before calling it.
template <typename Proc>
Proc bind(WORD ordinal) {
  return reinterpret_cast<Proc>(GetProcAddress(hdsplib, MAKEINTRESOURCE(ordinal)));
}

// Who the program is to the source manager: version 1.0, US English, control and image groups.
TW_IDENTITY program_identity() {
  TW_IDENTITY id{};
  id.Version = TW_VERSION{1, 0, 13, 1, {}};
  id.ProtocolMajor = 1;
  id.ProtocolMinor = 0;
  id.SupportedGroups = DG_CONTROL | DG_IMAGE;
  // Each size includes the terminator, so a longer string is cut to fit; a string absent from the
  // resources leaves its field empty.
  LoadString(hInst, 112, id.Version.Info, sizeof id.Version.Info);
  LoadString(hInst, 113, id.Manufacturer, sizeof id.Manufacturer);
  LoadString(hInst, 114, id.ProductFamily, sizeof id.ProductFamily);
  LoadString(hInst, 115, id.ProductName, sizeof id.ProductName);
  return id;
}

}  // namespace

// Depths without a case of their own, such as 15, 16 and 24 bits, share the last driver.
const char* display_driver_name(int depth) {
  switch (depth) {
    case 1: return "SHOWMONO.DLL";
    case 4: return "SHOW16.DLL";
    case 8: return "SHOW256.DLL";
    default: return "SHOW16M.DLL";
  }
}

HINSTANCE LoadDisplayDLL() {
  const HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  // Neither figure is enough alone: a 16-colour screen may report 1 bit in 4 planes, which makes
  // 4, and a 256-colour one 8 bits in 1 plane, which makes 8.
  const int depth = GetDeviceCaps(ic, BITSPIXEL) * GetDeviceCaps(ic, PLANES);
  DeleteDC(ic);
  hdsplib = LoadLibrary(display_driver_name(depth));
  // LoadLibrary reports failure as a value below 32, not as null. Storing 0 gives later code one
  // value to test, and the procedure pointers are left untouched.
  if (hdsplib < 32) return hdsplib = 0;
  GetHandlePalette = bind<GETHANDLEPALETTEPROC>(kOrdGETHANDLEPALETTE);
  HandleToDisplay = bind<HANDLETODISPLAYPROC>(kOrdHANDLETODISPLAY);
  GetDIBPalette = bind<GETDIBPALETTEPROC>(kOrdGETDIBPALETTE);
  DIBToDisplay = bind<DIBTODISPLAYPROC>(kOrdDIBTODISPLAY);
  GetDspmsStatus = bind<GETDSPMSSTATUSPROC>(kOrdGETDSPMSSTATUS);
  SetDspmsStatus = bind<SETDSPMSSTATUSPROC>(kOrdSETDSPMSSTATUS);
  return hdsplib;
}

// Registration stops at the first class that fails, and the result is then zero. The extra byte
// counts must cover the window words that each procedure reads and writes, two of 16 bits for the
// view.
BOOL InitializeApplication() {
  const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  return register_class(0, QIMFrameWndProc, 0, LoadIcon(hInst, MAKEINTRESOURCE(kProgramIcon)), 0,
                        MAKEINTRESOURCE(kFrameMenuResource), "qimframe") &&
         register_class(0, QIMMDIChildWndProc, kDocExtraBytes, LoadIcon(0, IDI_APPLICATION), white, nullptr,
                        "qimchild") &&
         register_class(CS_DBLCLKS, PaintWndProc, kViewExtraBytes, 0, white, nullptr, "qimPaint") &&
         register_class(0, StatusBarWndProc, 0, 0, static_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr, "qimStatusBar");
}

HACCEL InitializeInstance(LPSTR, int nCmdShow) {
  char title[kTitleChars + 1] = {};
  LoadString(hInst, kFrameTitle, title, sizeof title);
  CreateWindow("qimframe", title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 2, 2, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
               hInst, nullptr);
  // The result of CreateWindow is not used: both globals have to be set by the time it returns. A
  // return of 0 here or after the accelerators means that no later step has run.
  if (!hwndFrame || !hwndMDIClient) return 0;
  hAccel = LoadAccelerators(hInst, MAKEINTRESOURCE(kAcceleratorResource));
  if (!hAccel) return 0;
  ShowWindow(hwndFrame, nCmdShow);
  UpdateWindow(hwndFrame);
  Select_FrameMenu(0);
  // The source manager needs the frame as its parent window, so this can only follow the frame's
  // creation.
  const TW_IDENTITY identity = program_identity();
  DCInitialize(&identity, hwndFrame);
  InitIMG();
  Initialize_Environment(hwndFrame);
  return hAccel;
}
