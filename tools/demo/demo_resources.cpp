// The demo's menu and accelerator tables, found through its module like any program's resources.
#include "demo.h"

namespace {

// Lays out the frame's menu and shortcuts as constant arrays, which the resource list publishes by
// type and identifier. An MF_POPUP entry starts a submenu that runs to the next MF_END; the MF_END
// on About closes the menu bar itself.
const MenuTemplate kFrameMenu[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, IDM_TEXT, "&Text\tF2"},
    {MF_STRING, IDM_DRAWING, "&Drawing\tF3"},
    {MF_STRING, IDM_PALETTE, "&Palette\tF4"},
    {MF_STRING, IDM_TIMER, "T&imer"},
    {MF_STRING, IDM_CONTROLS, "C&ontrols...\tF6"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, IDM_SAVE, "&Save\tCtrl+S"},  // nothing to save: shows a grayed item
    {MF_STRING, IDM_CLOSE, "&Close\tCtrl+F4"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, IDM_EXIT, "E&xit"},
    {MF_POPUP, 0, "&Window"},
    {MF_STRING, IDM_CASCADE, "&Cascade\tShift+F5"},
    {MF_STRING, IDM_TILE, "&Tile\tShift+F4"},
    {MF_END, IDM_ARRANGE, "&Arrange Icons"},
    {MF_END, IDM_ABOUT, "&About"},
};

// A key named in a menu text works only if something translates it. Ctrl+F4 needs no entry because
// the message loop calls TranslateMDISysAccel first. FACCEL_END must stay on the last entry.
const AccelTableEntry kFrameAccelerators[] = {
    {FVIRTKEY, VK_F2, IDM_TEXT},
    {FVIRTKEY, VK_F3, IDM_DRAWING},
    {FVIRTKEY, VK_F4, IDM_PALETTE},
    {FVIRTKEY, VK_F6, IDM_CONTROLS},
    {FVIRTKEY | FCONTROL, 'S', IDM_SAVE},
    {FVIRTKEY | FSHIFT, VK_F5, IDM_CASCADE},
    {FVIRTKEY | FSHIFT | FACCEL_END, VK_F4, IDM_TILE},
};

}  // namespace

// The sizes are in bytes, not entries.
const ResourceItem kDemoResources[] = {
    {RT_MENU, MAKEINTRESOURCE(IDR_FRAME_MENU), kFrameMenu, sizeof kFrameMenu},
    {RT_ACCELERATOR, MAKEINTRESOURCE(IDR_FRAME_ACCEL), kFrameAccelerators, sizeof kFrameAccelerators},
};
const size_t kDemoResourceCount = sizeof kDemoResources / sizeof kDemoResources[0];
