// Progress of one read or write on the status bar, and the Esc key between rows.
// With no status window there is nothing to show and nobody to press Esc, so the meter is silent.
#pragma once

#include <cstdint>

#include "picture.h"
#include "windows.h"

namespace format {

// The status bar's private messages.
constexpr UINT kStatusText = 1077;
constexpr UINT kStatusMeter = 1078;
constexpr UINT kStatusEscHint = 1079;

class StatusMeter {
 public:
  StatusMeter(HWND status_bar, WORD text_id);
  ~StatusMeter();  // switches the meter off
  StatusMeter(const StatusMeter&) = delete;
  StatusMeter& operator=(const StatusMeter&) = delete;
  // kAborted when the user pressed Esc.
  Status rows_done(uint32_t done, uint32_t total);

 private:
  HWND m_bar;
  unsigned m_percent = 0;
};

}  // namespace format
