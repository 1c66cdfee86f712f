// Menu 1 and accelerator table 2 of the frame.
#include "menu.h"

#include "module.h"
#include "winmenu.h"

namespace {

// Holds the frame's menu and its keyboard shortcuts as constant tables, and publishes both as
// resources. The menu is a flat list whose nesting comes from the flags: MF_POPUP opens a level
// and MF_END marks the last item of one, so 16:1 closes Zoom In, Image Info closes View and About
// closes the bar. An item added at the end of a popup must take over MF_END from the one before
// it. Key names after a tab are only label text; the keys work through the accelerator table,
// where F6 starts a command that has no menu item.
const MenuTemplate kFrameMenu[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, IDM_OPEN, "&Open...\tF2"},
    {MF_STRING, IDM_CLOSE, "&Close"},
    {MF_STRING, IDM_SAVE, "&Save"},
    {MF_STRING, IDM_SAVEAS, "Save &As...\tF3"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, IDM_GAMMA, "&Monitor Gamma..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, IDM_ACQUIRE, "&Acquire...\tF4"},
    {MF_STRING, IDM_SELECTSOURCE, "Select &Source..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, IDM_EXIT, "&Exit"},

    {MF_POPUP, 0, "&Compression"},
    {MF_STRING, IDM_LOSSY, "&Lossy Compression...\tF5"},
    {MF_END, IDM_LOSSLESS, "&Lossless Compression...\tF7"},

    {MF_POPUP, 0, "&View"},
    {MF_POPUP, 0, "&Zoom In"},
    {MF_STRING, IDM_ZOOM_BASE + 1, "&1:1"},
    {MF_STRING, IDM_ZOOM_BASE + 2, "&2:1"},
    {MF_STRING, IDM_ZOOM_BASE + 3, "&3:1"},
    {MF_STRING, IDM_ZOOM_BASE + 4, "&4:1"},
    {MF_STRING, IDM_ZOOM_BASE + 5, "&5:1"},
    {MF_STRING, IDM_ZOOM_BASE + 6, "&6:1"},
    {MF_STRING, IDM_ZOOM_BASE + 7, "&7:1"},
    {MF_STRING, IDM_ZOOM_BASE + 8, "&8:1"},
    {MF_STRING, IDM_ZOOM_BASE + 9, "&9:1"},
    {MF_STRING, IDM_ZOOM_BASE + 10, "10:1"},
    {MF_STRING, IDM_ZOOM_BASE + 11, "11:1"},
    {MF_STRING, IDM_ZOOM_BASE + 12, "12:1"},
    {MF_STRING, IDM_ZOOM_BASE + 13, "13:1"},
    {MF_STRING, IDM_ZOOM_BASE + 14, "14:1"},
    {MF_STRING, IDM_ZOOM_BASE + 15, "15:1"},
    {MF_END, IDM_ZOOM_BASE + 16, "16:1"},
    {MF_POPUP, 0, "Zoom &Out"},
    {MF_STRING, IDM_ZOOM_BASE - 1, "1:&1"},
    {MF_STRING, IDM_ZOOM_BASE - 2, "1:&2"},
    {MF_STRING, IDM_ZOOM_BASE - 3, "1:&3"},
    {MF_STRING, IDM_ZOOM_BASE - 4, "1:&4"},
    {MF_STRING, IDM_ZOOM_BASE - 5, "1:&5"},
    {MF_STRING, IDM_ZOOM_BASE - 6, "1:&6"},
    {MF_STRING, IDM_ZOOM_BASE - 7, "1:&7"},
    {MF_STRING, IDM_ZOOM_BASE - 8, "1:&8"},
    {MF_STRING, IDM_ZOOM_BASE - 9, "1:&9"},
    {MF_STRING, IDM_ZOOM_BASE - 10, "1:10"},
    {MF_STRING, IDM_ZOOM_BASE - 11, "1:11"},
    {MF_STRING, IDM_ZOOM_BASE - 12, "1:12"},
    {MF_STRING, IDM_ZOOM_BASE - 13, "1:13"},
    {MF_STRING, IDM_ZOOM_BASE - 14, "1:14"},
    {MF_STRING, IDM_ZOOM_BASE - 15, "1:15"},
    {MF_END, IDM_ZOOM_BASE - 16, "1:16"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, IDM_FIT, "&Fit In Window"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, IDM_IMAGEINFO, "&Image Info...\tF8"},

    {MF_POPUP, 0, "&Window"},
    {MF_STRING, IDM_CASCADE, "&Cascade"},
    {MF_STRING, IDM_TILE, "&Tile"},
    {MF_END, IDM_ARRANGE, "&Arrange Icons"},

    {MF_END, IDM_ABOUT, "About"},
};

// The function keys of the classic table, then the keys users of image viewers expect: + and - (main and keypad)
// zoom one step, * shows 1:1 and / fits the picture in its window.
const AccelTableEntry kAccelerators[] = {
    {FVIRTKEY, VK_F1, IDM_HELP_INDEX},
    {FVIRTKEY, VK_F2, IDM_OPEN},
    {FVIRTKEY, VK_F3, IDM_SAVEAS},
    {FVIRTKEY, VK_F4, IDM_ACQUIRE},
    {FVIRTKEY, VK_F5, IDM_LOSSY},
    {FVIRTKEY, VK_F6, IDM_PROGRESSIVE},
    {FVIRTKEY, VK_F7, IDM_LOSSLESS},
    {FVIRTKEY, VK_F8, IDM_IMAGEINFO},
    {FVIRTKEY, VK_ADD, IDM_ZOOM_IN_STEP},
    {FVIRTKEY, VK_SUBTRACT, IDM_ZOOM_OUT_STEP},
    {FVIRTKEY, VK_MULTIPLY, IDM_ZOOM_BASE + 1},
    {FVIRTKEY, VK_DIVIDE, IDM_FIT},
    {0, '+', IDM_ZOOM_IN_STEP},
    {0, '-', IDM_ZOOM_OUT_STEP},
    {0, '*', IDM_ZOOM_BASE + 1},
    {FACCEL_END, '/', IDM_FIT},
};

}  // namespace

// The sizes are in bytes and are right only because both names are arrays here; through a pointer
// sizeof would give the pointer's size. The extern declaration in menu.h has to be seen first,
// since a const object at namespace scope is otherwise private to its source file.
const ResourceItem kShellResources[] = {
    {RT_MENU, MAKEINTRESOURCE(kFrameMenuResource), kFrameMenu, sizeof kFrameMenu},
    {RT_ACCELERATOR, MAKEINTRESOURCE(kAcceleratorResource), kAccelerators, sizeof kAccelerators},
};
const size_t kShellResourceCount = sizeof kShellResources / sizeof kShellResources[0];
