// Status messages and the Esc test of codec jobs. Messages are sent, not posted, so the bar is current before the
// job goes on; with no status bar they reach only the observer.
#include "job_status.h"

#include <csignal>

#include "GBLDATA.h"

namespace {

StatusObserver observer = nullptr;
volatile std::sig_atomic_t abort_requested = 0;

void send_status(UINT message, WPARAM wParam, LPARAM lParam) {
  if (observer) observer(message, wParam, lParam);
  if (hwndStatusBar) SendMessage(hwndStatusBar, message, wParam, lParam);
}

// The meter counts in 16 bits; totals beyond that are scaled down by the same factor as the counts.
DWORD meter_scale = 1;

}  // namespace

void status_text(WORD string_id) { send_status(kStatusText, 1, string_id); }

void meter_reset() { send_status(kStatusEscHint, 0, 0); }

void meter_start(DWORD total) {
  meter_scale = total / 0xFFFF + 1;
  send_status(kStatusMeter, 3, MAKELONG(0, total / meter_scale));
}

void meter_move(DWORD done) { send_status(kStatusMeter, 4, static_cast<LPARAM>(done / meter_scale)); }

bool escape_pressed() {
  if (abort_requested) return true;
  MSG msg;
  if (PeekMessage(&msg, GetFocus(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
    // A quit comes through whatever the filter; it belongs to the loop that ends the program.
    if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
    else if (msg.wParam == VK_ESCAPE) return true;
  }
  return abort_requested != 0;
}

void request_job_abort() { abort_requested = 1; }

void clear_job_abort() { abort_requested = 0; }

void set_status_observer(StatusObserver new_observer) { observer = new_observer; }
