// The virtual source's own modeless dialog: picture kind, file, size, resolution, depth, Scan and Cancel.
#pragma once

#include "virtual_picture.h"
#include "windows.h"

enum VirtualDialogId : int {
  kVirtualKind = 300,
  kVirtualFile,
  kVirtualWidth,
  kVirtualHeight,
  kVirtualDpi,
  kVirtualBits,
  kVirtualUnknownSize,
};

// String ids of the source modules.
enum VirtualStringId : UINT {
  kStrTestCard = 1,
  kStrGreyRamp,
  kStrPattern,
  kStrPictureFile,
  kStrBadSize,
  kStrBadDpi,
  kStrUnusableFile,
  kStrNoMemory,
};

HWND open_virtual_dialog(HINSTANCE instance, HWND owner, const VirtualSettings& settings);
void close_virtual_dialog(HWND dialog);
// The transfers of the last scan have ended: Scan may be pressed again.
void virtual_dialog_ready(HWND dialog);
