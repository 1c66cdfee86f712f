// The palette device of depth 8: realising into the system palette (foreground first, background into what is
// left), the static colours that never move, WM_PALETTECHANGED to the other top-level windows and
// WM_QUERYNEWPALETTE on activation.
#include <vector>

#include "window_recorder_support.h"

namespace {

class GdiPalette : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    tavrin_testing::set_display_depth(8);
  }
};

// A palette of n grays from `first` upwards in steps of 1, none of them a static colour.
HPALETTE make_palette(int n, int first) {
  std::vector<BYTE> storage(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(n);
  for (int i = 0; i < n; ++i) {
    const BYTE v = static_cast<BYTE>(first + i);
    log->palPalEntry[i] = {v, v, static_cast<BYTE>(v + 1), 0};
  }
  return CreatePalette(log);
}

UINT realise_in(HWND hwnd, HPALETTE palette, BOOL background) {
  HDC hdc = GetDC(hwnd);
  HPALETTE old = SelectPalette(hdc, palette, background);
  const UINT changed = RealizePalette(hdc);
  SelectPalette(hdc, old, TRUE);
  ReleaseDC(hwnd, hdc);
  return changed;
}

std::vector<Received> palette_messages() {
  std::vector<Received> out;
  for (const Received& r : received())
    if (r.message == WM_PALETTECHANGED || r.message == WM_QUERYNEWPALETTE) out.push_back(r);
  return out;
}

TEST_F(GdiPalette, ForegroundRealisationFillsTheFreeEntriesAndTellsTheOthers) {
  const HWND back = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, "Back");
  const HWND front = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 0, 100, 100, "Front");
  HPALETTE palette = make_palette(100, 20);
  received().clear();
  EXPECT_EQ(realise_in(front, palette, FALSE), 100u);
  EXPECT_EQ(palette_messages(), (std::vector<Received>{{back, WM_PALETTECHANGED, front, 0}}));
  PALETTEENTRY system[256];
  ASSERT_EQ(GetSystemPaletteEntries(0, 0, 256, system), 256u);
  EXPECT_EQ(system[10].peRed, 20);   // the first free entry
  EXPECT_EQ(system[109].peRed, 119);
  EXPECT_EQ(system[0].peRed, 0);     // statics stay
  EXPECT_EQ(system[255].peRed, 255);
  EXPECT_EQ(system[249].peRed, 255);
  EXPECT_EQ(system[249].peGreen, 0);
  // Realising the same palette again changes nothing and tells nobody.
  received().clear();
  EXPECT_EQ(realise_in(front, palette, FALSE), 0u);
  EXPECT_TRUE(palette_messages().empty());
  DeleteObject(palette);
}

TEST_F(GdiPalette, BackgroundPalettesTakeOnlyWhatIsLeft) {
  const HWND back = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, "Back");
  const HWND front = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 0, 100, 100, "Front");
  HPALETTE fore = make_palette(200, 10);
  HPALETTE rear = make_palette(100, 150);  // 60 colours shared with the foreground, 40 new
  realise_in(front, fore, FALSE);
  EXPECT_EQ(realise_in(back, rear, FALSE), 36u);  // not the foreground window: only the 36 free entries
  // The foreground palette's entries stayed where they were: realising it again changes nothing.
  EXPECT_EQ(realise_in(front, fore, FALSE), 0u);
  DeleteObject(fore);
  DeleteObject(rear);
}

TEST_F(GdiPalette, PaletteIndexesDrawThroughTheSystemPalette) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
  tavrin_testing::run_until_idle();
  HPALETTE palette = make_palette(3, 40);
  HDC hdc = GetDC(top);
  SelectPalette(hdc, palette, FALSE);
  RealizePalette(hdc);
  SetPixel(hdc, 5, 5, PALETTEINDEX(2));
  EXPECT_EQ(GetPixel(hdc, 5, 5), RGB(42, 42, 43));
  // A plain RGB colour shows as the nearest static colour on a palette device.
  SetPixel(hdc, 6, 5, RGB(250, 5, 5));
  EXPECT_EQ(GetPixel(hdc, 6, 5), RGB(255, 0, 0));
  SelectPalette(hdc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
  ReleaseDC(top, hdc);
  DeleteObject(palette);
}

TEST_F(GdiPalette, ActivationAsksForTheNewPalette) {
  const HWND first = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, "First");
  make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 0, 100, 100, "Second");
  received().clear();
  SetActiveWindow(first);
  EXPECT_EQ(palette_messages(), (std::vector<Received>{{first, WM_QUERYNEWPALETTE, 0, 0}}));
  const std::vector<UINT> order = received_messages(first);
  EXPECT_EQ(order.front(), static_cast<UINT>(WM_QUERYNEWPALETTE));  // before it is told it is active
}

TEST_F(GdiPalette, NoPaletteMessagesOnTrueColour) {
  tavrin_testing::set_display_depth(24);
  const HWND first = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, "First");
  make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 0, 100, 100, "Second");
  HPALETTE palette = make_palette(10, 30);
  received().clear();
  SetActiveWindow(first);
  EXPECT_EQ(realise_in(first, palette, FALSE), 0u);
  EXPECT_TRUE(palette_messages().empty());
  DeleteObject(palette);
}

}  // namespace
