// Shared by the menu and MDI tests: a module with a frame menu and an accelerator table, and a frame and a
// document class whose procedures record every message (into received()) and pass the rest to the MDI defaults.
#pragma once

#include <functional>

#include "window_recorder_support.h"

enum : WORD {
  kCmdOpen = 100, kCmdClose, kCmdSave, kCmdExit, kCmdZoom1, kCmdZoom2, kCmdCascade, kCmdTile, kCmdAbout,
  kFirstDocumentId = 500,
  kMenuFrame = 1, kAccelFrame = 2,
};

HINSTANCE mdi_test_module();
// The creation value (MDICREATESTRUCT lParam) that the last document found in its WM_CREATE.
LPARAM last_creation_value();

// Called for every message the frame gets before the default; return true to stop it there.
using FrameHook = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;
void set_frame_hook(FrameHook hook);

class MdiTest : public WindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A visible, active frame with its menu and an MDI client filling it; the window menu is popup 2.
  void make_frame(int width = 640, int height = 480);
  HWND add_document(const char* title, LPARAM value = 0, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT,
                    int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT);
  HWND active() const;
  bool active_maximised() const;
  // Window-menu entries after the separator that the client appends, as their texts.
  std::vector<std::string> window_list() const;
  // Only the messages of the record that have this number.
  std::vector<Received> only(UINT message) const;

  HWND frame_ = 0;
  HWND client_ = 0;
  HMENU window_menu_ = 0;
};

// Presses and releases a key while others are held down (e.g. {VK_CONTROL}, VK_F6).
void press_with(const std::vector<int>& held, int key);
