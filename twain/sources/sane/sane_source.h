// The SANE source: what it keeps beside the shared source state, and the calls its dialog makes.
#pragma once

#include <vector>

#include "sane_scanner.h"
#include "twain_protocol.h"

struct SaneSource {
  bool started = false;              // sane_init done, for as long as the source is open
  HWND dialog = 0;
  std::vector<SaneDevice> devices;
  SaneSettings settings;             // the last ones scanned with
  SaneScan scan;                     // from Scan until the transfers end
  int next_row = 0;
};

SaneSource& sane_source();
HINSTANCE sane_instance();

// Scan pressed: starts the scan; GOOD when the picture is on its way.
SANE_Status sane_scan(const SaneSettings& settings);
void sane_close_request();

extern "C" TW_UINT16 FAR PASCAL DS_Entry(pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                                         TW_MEMREF pData);
