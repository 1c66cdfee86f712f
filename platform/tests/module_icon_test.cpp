// A module's own icons: loaded by id from its record, drawn from their palette rows, shown for a minimised window
// of a class that names one.
#include "window_recorder_support.h"

#include "module.h"

namespace {

// Row 0 blue, row 1 starts cyan then dark red; everything else transparent.
constexpr const char* kClear = "................................";
// Defines a small icon as rows of palette digits, wraps it in a module record, and checks it
// through LoadIcon and DrawIcon and on a minimised window. Each character is one pixel and a dot
// is transparent, so the expected colours can be read straight from the rows. The last row holds a
// single character, which also covers a row shorter than 32. Both tests register the same module
// record and then load icon 3 from the instance they get.
const ResourceIcon kIcons[] = {{3,
                                {"CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC", "E1..............................", kClear, kClear,
                                 kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear,
                                 kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear,
                                 kClear, kClear, kClear, kClear, kClear, "Z"}}};  // a bad digit stays transparent
// The other tables of the record stay empty. The record refers to kIcons instead of copying it, so
// that table must live as long as the module is registered.
ModuleDefinition icon_module() {
  ModuleDefinition m{"ICONTEST", nullptr, 0, nullptr, 0, nullptr, 0};
  m.icons = kIcons;
  m.icon_count = std::size(kIcons);
  return m;
}
const ModuleDefinition kModule = icon_module();

using ModuleIcon = WindowTest;

TEST_F(ModuleIcon, LoadedByIdOnceAndDrawnFromItsRows) {
  const HINSTANCE instance = RegisterProgramModule(&kModule);
  const HICON icon = LoadIcon(instance, MAKEINTRESOURCE(3));
  ASSERT_NE(icon, 0);
  // A second load of the same id gives the same handle, and an id missing from the table gives 0.
  EXPECT_EQ(LoadIcon(instance, MAKEINTRESOURCE(3)), icon);
  EXPECT_EQ(LoadIcon(instance, MAKEINTRESOURCE(4)), 0);
  EXPECT_NE(LoadIcon(0, IDI_APPLICATION), icon);

  // A popup without border or caption at the screen's origin makes client and screen coordinates
  // equal, so the points below serve for both drawing and reading.
  const HWND top = make_top(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  tavrin_testing::run_until_idle();
  HDC hdc = GetDC(top);
  const RECT all{0, 0, 100, 100};
  // The white ground makes transparent pixels recognisable as 0xFFFFFF.
  FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(DrawIcon(hdc, 10, 20, icon));
  ReleaseDC(top, hdc);
  // Drawn at (10, 20), the icon covers x 10 to 41 and y 20 to 51. So (41, 20) is the last blue
  // pixel of row 0 and (42, 20) lies just outside. In row 1, x 10 is cyan, 11 dark red and 12
  // transparent; (10, 51) is the bad digit.
  const struct {
    int x, y;
    DWORD colour;
  } pixels[] = {{10, 20, 0x0000FF}, {41, 20, 0x0000FF}, {10, 21, 0x00FFFF}, {11, 21, 0x800000},
                {12, 21, 0xFFFFFF}, {20, 30, 0xFFFFFF}, {10, 51, 0xFFFFFF}, {42, 20, 0xFFFFFF}};
  for (const auto& p : pixels) EXPECT_EQ(pixel_at(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(ModuleIcon, AMinimisedWindowShowsItsClassIcon) {
  const HINSTANCE instance = RegisterProgramModule(&kModule);
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(3));
  wc.lpszClassName = "IconFrame";
  ASSERT_TRUE(RegisterClass(&wc));
  const HWND frame = CreateWindow("IconFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0,
                                  instance, nullptr);
  ShowWindow(frame, SW_MINIMIZE);
  tavrin_testing::run_until_idle();
  RECT r;
  GetWindowRect(frame, &r);
  // The icon starts at the corner of the minimised window, so the first two pixels down are the
  // start of rows 0 and 1.
  EXPECT_EQ(pixel_at(r.left, r.top), 0x0000FFu);
  EXPECT_EQ(pixel_at(r.left, r.top + 1), 0x00FFFFu);
  // The window has to go first, because a class cannot be unregistered while a window still uses
  // it.
  DestroyWindow(frame);
  UnregisterClass("IconFrame", instance);
}

}  // namespace
