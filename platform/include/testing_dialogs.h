// Hooks for driving modal dialogs and drawn message boxes in tests and tools.
#pragma once

#include <functional>

#include "windef.h"

namespace tavrin_testing {

// Called with each modal dialog or drawn message box once it is shown, before its loop reads any input: the place
// to inject keys and clicks or to send messages. Each hook is used once, in the order given.
void on_next_dialog(std::function<void(HWND dialog)> hook);
void clear_dialog_hooks();

// Draws unscripted message boxes even when no input can come (headless), so that tests drive them with injected
// input and the screen shows them. Off by default; a box left unanswered answers its default button.
void draw_message_boxes(bool on);

// The help window WinHelp shows (0 when closed) and its topic (an index into the file's topics; -1 the index).
HWND help_window_handle();
int help_topic_shown();

}  // namespace tavrin_testing
