// The virtual source: its flavour (which identity a module reports), and the one record of its state.
#pragma once

#include <vector>

#include "twain_protocol.h"
#include "virtual_picture.h"

// Each module built from this source defines one; the VORTA flavour also offers the VORTA mechanism.
struct VirtualFlavour {
  const char* module_name;  // the module's classic name, to find its strings and instance
  const char* manufacturer;
  const char* product_name;
  bool vorta;
};
extern const VirtualFlavour kVirtualFlavour;

struct VirtualSource {
  bool open = false;
  HWND hParent = 0;
  HWND dialog = 0;                       // the modeless dialog while the source is enabled with its interface
  TW_UINT16 notice = MSG_NULL;           // MSG_XFERREADY or MSG_CLOSEDSREQ waiting for the next event
  TW_UINT16 ConditionCode = TWCC_SUCCESS;
  TW_INT16 xfer_count = -1;              // CAP_XFERCOUNT: images the program wants, −1 as many as there are
  TW_UINT16 xfer_mech = TWSX_NATIVE;     // ICAP_XFERMECH
  std::vector<TW_UINT16> offered;        // the mechanisms this run offers
  VirtualSettings settings;
  VirtualPicture picture;                // the scanned picture, from Scan until the transfers end
  TW_UINT16 pending = 0;                 // transfers left of the picture
  int next_row = 0;                      // of the memory transfer under way
};

VirtualSource& virtual_source();

// Called by the dialog: the user pressed Scan with these settings (false when they make no picture), or Cancel.
bool virtual_scan(const VirtualSettings& settings);
void virtual_cancel();

// The module's instance, for its strings and dialog.
HINSTANCE virtual_instance();

extern "C" TW_UINT16 FAR PASCAL DS_Entry(pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                                         TW_MEMREF pData);
