// The SANE source's modeless dialog: device, mode, resolution and area, a progress line, Scan and Cancel.
#pragma once

#include <vector>

#include "sane_scanner.h"
#include "windows.h"

enum SaneDialogId : int {
  kSaneDevice = 400,
  kSaneMode,
  kSaneDpi,
  kSaneLeft,
  kSaneTop,
  kSaneWidth,
  kSaneHeight,
  kSaneProgress,
};

enum SaneStringId : UINT {
  kStrColour = 1,
  kStrGrey,
  kStrLineart,
  kStrNoScanner,
  kStrBadDpi,
  kStrBadArea,
  kStrScanning,  // "%d%%" of the rows received
  kStrCancelled,
  kStrUnsupported,
  kStrBusy,
  kStrInvalid,
  kStrJammed,
  kStrNoDocs,
  kStrCoverOpen,
  kStrIoError,
  kStrNoMemory,
  kStrDenied,
  kStrScannerFailed,
};

HWND open_sane_dialog(HINSTANCE instance, HWND owner, const std::vector<SaneDevice>& devices,
                      const SaneSettings& settings);
void close_sane_dialog(HWND dialog);
void sane_dialog_ready(HWND dialog);  // the transfers of the last scan ended: Scan may be pressed again
// Tells the user what SANE's failure means: in a message box (a failed Scan) or on the progress line (a failed
// transfer, which the program reports as well).
void explain_sane_status(HWND dialog, SANE_Status status);
void note_sane_status(HWND dialog, SANE_Status status);

// Shows how far a transfer is and lets the dialog's Cancel and Esc through, at once when `now` is set, else when
// a moment has passed since the last look; false once the user asked to stop.
bool sane_transfer_progress(HWND dialog, int rows_done, int rows_total, bool now);
