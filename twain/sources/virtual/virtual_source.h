// The virtual source: its flavour (which identity a module reports) and what it keeps beside the shared source
// state: the dialog, the settings and the scanned picture.
#pragma once

#include "twain_protocol.h"
#include "virtual_picture.h"

// Each module built from this source defines one; the VORTA flavour also offers the VORTA mechanism.
struct VirtualFlavour {
  const char* module_name;  // the module's classic name, to find its strings and instance
  const char* manufacturer;
  const char* product_name;
  const char* settings_file;  // the user's last settings, kept between runs
  bool vorta;
};
extern const VirtualFlavour kVirtualFlavour;

struct VirtualSource {
  HWND dialog = 0;           // the modeless dialog while the source is enabled with its interface
  VirtualSettings settings;  // the last ones scanned with, shown again next time
  VirtualPicture picture;    // the scanned picture, from Scan until the transfers end
  int next_row = 0;          // of the memory transfer under way
};

VirtualSource& virtual_source();

// Called by the dialog: the user pressed Scan with these settings (the picture is on its way when Made), or Cancel.
PictureResult virtual_scan(const VirtualSettings& settings);
void virtual_cancel();

// The module's instance, for its strings and dialog.
HINSTANCE virtual_instance();

extern "C" TW_UINT16 FAR PASCAL DS_Entry(pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                                         TW_MEMREF pData);
