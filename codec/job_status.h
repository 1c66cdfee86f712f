// The one seam between a running codec job and the world around it: the status bar protocol (messages 1077-1079
// sent to hwndStatusBar, nothing when it is 0), an optional progress observer, and the Esc test between strips.
// Everything here works headless; request_job_abort may be called from a signal handler.
#pragma once

#include "windows.h"

constexpr UINT kStatusText = 1077;   // wParam 1, lParam string number (wParam 2: lParam a text pointer)
constexpr UINT kStatusMeter = 1078;  // wParam 3: start, total in the high word; wParam 4: parts done
constexpr UINT kStatusEscHint = 1079;

void status_text(WORD string_id);
// Meter: the Esc hint (1079), then a start with the number of parts, then the parts done; a count above the total
// turns the meter off.
void meter_reset();
void meter_start(DWORD total);
void meter_move(DWORD done);

// Whether the user asked the job to stop: an Esc key-down waiting for the focus window (taken from the queue), or
// a request_job_abort since the job began.
bool escape_pressed();
// Asks the running job to stop at its next Esc test, as an Esc key would. Async-signal-safe.
void request_job_abort();
// Forgets an earlier request; the drivers call it when a job begins.
void clear_job_abort();

// Sees every status message the codec sends, whether or not there is a status bar (the tool's progress line).
using StatusObserver = void (*)(UINT message, WPARAM wParam, LPARAM lParam);
void set_status_observer(StatusObserver observer);
