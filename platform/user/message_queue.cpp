// GetMessage, PeekMessage, PostMessage, SendMessage, DispatchMessage and the rest of the queue.
// Every look at the queue may present what changed (at most once per display frame), and every wait does.
#include "user/message_queue.h"

#include <algorithm>
#include <chrono>
#include <deque>

#include "backends/backend.h"
#include "backends/input_wait.h"
#include "user/window_record.h"

namespace {

// Quit is a flag and a code rather than an entry in `posted`, which lets posted messages that are
// still waiting come out before WM_QUIT.
struct QueueState {
  std::deque<MSG> posted;
  bool quit = false;
  int quit_code = 0;
  MSG last{};  // the last retrieved message, for GetMessagePos and GetMessageTime
  int sending = 0;
};

QueueState& queue() {
  static QueueState q;
  return q;
}

// The order of the checks is the retrieval order. A posted message that fails the filter stays in
// place, so a filtered call can return a later one ahead of it.
bool peek(MSG& msg, HWND hwnd, UINT first, UINT last, bool remove) {
  QueueState& q = queue();
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!message_matches(*it, hwnd, first, last)) continue;
    msg = *it;
    if (remove) q.posted.erase(it);
    return true;
  }
  // WM_QUIT ignores the window and range filters, so a loop that looks for one window's messages
  // still learns of it. Removing it clears the flag, so it is delivered once per request.
  if (q.quit) {
    msg = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0, tick_now(), {}};
    if (remove) q.quit = false;
    return true;
  }
  if (input_take(msg, hwnd, first, last, remove)) return true;
  if (paint_take(msg, hwnd, first, last)) return true;
  return timer_take(msg, hwnd, first, last, remove);
}

}  // namespace

DWORD tick_now() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

bool message_matches(const MSG& msg, HWND hwnd, UINT first, UINT last) {
  if (hwnd && msg.hwnd != hwnd) return false;
  if (first == 0 && last == 0) return true;
  return msg.message >= first && msg.message <= last;
}

void queue_forget_window(HWND hwnd) {
  auto& posted = queue().posted;
  // `erase` returns the element after the erased one, so the loop advances by hand only when it
  // keeps a message.
  for (auto it = posted.begin(); it != posted.end();) it = it->hwnd == hwnd ? posted.erase(it) : it + 1;
  input_forget_window(hwnd);
  timers_forget_window(hwnd);
}

void queue_reset() {
  queue().posted.clear();
  queue().quit = false;
  input_reset();
}

TrackResult tracking_message(MSG& msg, int timeout_ms) {
  const DWORD deadline = tick_now() + static_cast<DWORD>(std::max(0, timeout_ms));
  while (true) {
    wait_for_input(0);
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // PM_REMOVE has just cleared the quit flag. Setting it again with the same code lets the
        // loop outside the tracking loop end too.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return TrackResult::Ended;
      }
      if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
          (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
          (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK))
        return TrackResult::Input;
      // Paint, timer and other posted messages run here, so their handlers may change or destroy
      // windows before the caller gets its next input message.
      DispatchMessage(&msg);
      continue;
    }
    if (!input_can_come()) return TrackResult::Ended;
    int wait = timer_wait_ms();
    if (timeout_ms >= 0) {
      // The signed difference survives a wrap of the tick counter: a deadline of 5 and a current
      // tick of 4294967290 give 11 ms remaining.
      const int32_t remaining = static_cast<int32_t>(deadline - tick_now());
      if (remaining <= 0) return TrackResult::Timeout;
      // A negative wait means no timer is set, so the time limit alone counts. With a timer due in
      // 30 ms and 200 ms remaining it waits 30, then loops to dispatch the timer.
      wait = wait < 0 ? remaining : std::min(wait, static_cast<int>(remaining));
    }
    if (!wait_for_input(wait)) return TrackResult::Ended;
  }
}

extern "C" {

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  user_state();
  desktop_title_follow_active();
  wait_for_input(0);
  MSG found;
  if (!peek(found, hwnd, first, last, (remove & PM_REMOVE) != 0)) return FALSE;
  if (msg) *msg = found;
  // The position and time are recorded for PM_NOREMOVE as well, so a mere look changes what
  // GetMessagePos and GetMessageTime return.
  queue().last = found;
  return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  MSG found;
  while (!PeekMessage(&found, hwnd, first, last, PM_REMOVE)) {
    // With no timer and no possible input (headless), nothing could ever end the wait: the loop ends instead.
    if (!wait_for_input(timer_wait_ms())) {
      found = MSG{0, WM_QUIT, 0, 0, tick_now(), {}};
      break;
    }
  }
  if (msg) *msg = found;
  return found.message != WM_QUIT;
}

void WaitMessage(void) {
  MSG ignored;
  if (!PeekMessage(&ignored, 0, 0, 0, PM_NOREMOVE)) wait_for_input(timer_wait_ms());
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    // Posting runs no window procedure, so the live child list can be walked here, while
    // SendMessage needs a copy of it.
    for (HWND h : window_get(user_state().desktop)->children) PostMessage(h, message, wParam, lParam);
    return TRUE;
  }
  if (hwnd && !window_get(hwnd)) return FALSE;
  POINT pt{};
  GetCursorPos(&pt);
  queue().posted.push_back(MSG{hwnd, message, wParam, lParam, tick_now(), pt});
  return TRUE;
}

BOOL PostAppMessage(HANDLE, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessage(0, message, wParam, lParam);
}

void PostQuitMessage(int code) {
  // A second call before WM_QUIT is retrieved replaces the code; it does not queue another quit.
  queue().quit = true;
  queue().quit_code = code;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    // The copy keeps the loop valid when a window procedure creates or destroys top-level windows
    // during the broadcast.
    const std::vector<HWND> tops = window_get(user_state().desktop)->children;
    for (HWND h : tops) SendMessage(h, message, wParam, lParam);
    return 0;
  }
  return send_to(hwnd, message, wParam, lParam);
}

BOOL InSendMessage(void) { return queue().sending > 0; }

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A timer with a callback bypasses the window procedure, so it needs no window.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), msg->time);
    return 0;
  }
  Window* w = window_get(msg->hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessagePos(void) { return MAKELONG(queue().last.pt.x, queue().last.pt.y); }
LONG GetMessageTime(void) { return static_cast<LONG>(queue().last.time); }

}  // extern "C"

LRESULT send_to(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = window_get(hwnd);
  if (!w || !w->proc) return 0;
  // A counter rather than a flag, because a procedure may send again: the inner return must not
  // make InSendMessage false for the outer one. `w` is not used after the call, since the
  // procedure may have destroyed its window.
  ++queue().sending;
  const LRESULT result = w->proc(hwnd, message, wParam, lParam);
  --queue().sending;
  return result;
}
