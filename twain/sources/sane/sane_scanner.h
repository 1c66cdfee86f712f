// The scanner side of the SANE source: devices, options, and a scan read row by row in the sources' row form.
#pragma once

#include <sane/sane.h>

#include <string>
#include <vector>

#include "scan_output.h"
#include "twain_protocol.h"

enum class SaneMode : int { Colour = 0, Grey = 1, Lineart = 2 };

struct SaneSettings {
  std::string device;  // SANE's device name; empty: the first one
  SaneMode mode = SaneMode::Colour;
  int dpi = 100;
  int left_mm = 0;
  int top_mm = 0;
  int width_mm = 0;   // 0: as far as the scanner reaches
  int height_mm = 0;
};

struct SaneDevice {
  std::string name;   // for sane_open
  std::string label;  // what the user reads: vendor, model and name
};

struct SaneScan {
  SANE_Handle handle = nullptr;
  SANE_Parameters parameters{};
  ScanFormat format;
  std::vector<BYTE> line;            // one line as SANE sends it
  std::vector<BYTE> buffered_rows;   // the whole picture when SANE could not say its length beforehand
  int rows_read = 0;
};

// SANE's condition as the protocol's condition code.
TW_UINT16 condition_of(SANE_Status status);

bool sane_library_start();
void sane_library_stop();
std::vector<SaneDevice> sane_devices();

// Opens the device, sets the options and starts the scan; the format is known when this returns GOOD. A scanner
// that cannot say its length is read to the end here.
SANE_Status start_sane_scan(const SaneSettings& settings, SaneScan* scan);
// The next row into `row` (row_bytes of the format); GOOD, or SANE's failure.
SANE_Status read_sane_row(SaneScan* scan, BYTE* row);
// Cancels what is left of the scan and closes the device.
void stop_sane_scan(SaneScan* scan);
