// The message queue of the single thread: posted messages, converted input, generated paint and timer messages,
// retrieved in the classic order (posted, input, paint, timers) so that paint waits until nothing else does.
#pragma once

#include "winuser.h"

DWORD tick_now();
bool message_matches(const MSG& msg, HWND hwnd, UINT first, UINT last);

// Input: raw events from the backend become messages here (input_router.cpp).
bool input_take(MSG& msg, HWND hwnd, UINT first, UINT last, bool remove);
void input_forget_window(HWND hwnd);
void input_reset();
// The character a key makes on the US layout that the virtual keys follow; 0 for keys without one.
char key_character(int vk, bool shift, bool caps);

// Paint and timers (paint_messages.cpp, timers.cpp).
bool paint_take(MSG& msg, HWND hwnd, UINT first, UINT last);
bool timer_take(MSG& msg, HWND hwnd, UINT first, UINT last, bool remove);
int timer_wait_ms();  // until the next timer is due, -1 when there is none
void timers_forget_window(HWND hwnd);

void queue_forget_window(HWND hwnd);
void queue_reset();

// Gets the next input message for a modal tracking loop (moving, sizing, scroll bars), dispatching everything else
// meanwhile. Ended when no more input can come (headless, nothing injected) or the quit message arrived (it is
// posted again); Timeout after timeout_ms without input (negative: no limit).
enum class TrackResult { Input, Timeout, Ended };
TrackResult tracking_message(MSG& msg, int timeout_ms);
