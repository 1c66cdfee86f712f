// Where the layer waits for input. What changed on the screen is presented first (always before a real wait),
// and a replayed script (TAVRIN_SCRIPT) is an input source beside the backend's own, in either backend.
#pragma once

// As Backend::wait_input: waits up to timeout_ms (0 only polls, negative without limit); false when no input
// can ever come.
bool wait_for_input(int timeout_ms);
// False when input can only come from what tests injected already, so modal loops must not wait for more.
bool input_can_come();
