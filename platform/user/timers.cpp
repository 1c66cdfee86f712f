// Timers: a due timer yields one WM_TIMER when nothing else waits; late timers never pile up messages.
#include <algorithm>

#include "user/message_queue.h"
#include "user/window_record.h"

// Keeps timers in one list and makes WM_TIMER messages on demand: timer_take looks for the first
// due timer that passes the filter, and timer_wait_ms tells how long nothing will be due. Signed
// differences of tick counts keep the order right when the counter wraps. A taken timer is rearmed
// from now, not from its old due time, so with a period of 100 and a due time of 1000, taking it
// at 1350 gives one message and the next at 1450.
bool timer_take(MSG& msg, HWND hwnd, UINT first, UINT last, bool remove) {
  const DWORD now = tick_now();
  for (Timer& t : user_state().timers) {
    if (static_cast<int32_t>(now - t.due) < 0) continue;
    const MSG candidate{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, {}};
    if (!message_matches(candidate, hwnd, first, last)) continue;
    msg = candidate;
    if (remove) t.due = now + t.elapse;
    return true;
  }
  return false;
}

// Returns -1 without timers and 0 when one is already due.
int timer_wait_ms() {
  const auto& timers = user_state().timers;
  if (timers.empty()) return -1;
  const DWORD now = tick_now();
  int32_t wait = INT32_MAX;
  for (const Timer& t : timers) wait = std::min(wait, static_cast<int32_t>(t.due - now));
  return std::max(0, static_cast<int>(wait));
}

void timers_forget_window(HWND hwnd) {
  auto& timers = user_state().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
               timers.end());
}

extern "C" {

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !window_get(hwnd)) return 0;
  auto& timers = user_state().timers;
  if (!hwnd) {
    // Timers without a window are told apart by the id the layer gives them.
    UINT next = 1;
    while (std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == next; })) ++next;
    id = next;
  }
  // A period of 0 would leave the timer due again at once.
  const UINT period = std::max(1u, elapse);
  for (Timer& t : timers)
    if (t.hwnd == hwnd && t.id == id) {
      t.elapse = period;
      t.proc = proc;
      t.due = tick_now() + period;
      // Id 0 is accepted for a window, but returning 0 would mean failure.
      return hwnd ? std::max(1u, id) : id;
    }
  timers.push_back(Timer{hwnd, id, period, proc, tick_now() + period});
  return hwnd ? std::max(1u, id) : id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  auto& timers = user_state().timers;
  const auto before = timers.size();
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }),
               timers.end());
  return timers.size() != before;
}

}  // extern "C"
