// The interrupt flag set by SIGINT and its translation into a queued Esc key, outside the signal handler.
// The handler only sets flags (its own and the codec's abort request); everything else runs in the one thread.
#include "interrupt.h"

#include <csignal>

#include "job_status.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void on_interrupt(int) {
  g_interrupted = 1;
  request_job_abort();  // the codec looks at this at its next Esc test
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace

void install_interrupt_handler() { std::signal(SIGINT, on_interrupt); }

bool interrupted() { return g_interrupted != 0; }

void forward_interrupt_as_escape(HWND window) {
  if (!interrupted() || !window) return;
  MSG waiting;
  if (PeekMessage(&waiting, window, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE)) return;
  PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
}
