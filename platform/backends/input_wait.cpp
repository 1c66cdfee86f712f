// Waiting for input: present, let the script feed a step, then let the backend collect its own events.
#include "backends/input_wait.h"

#include <algorithm>

#include "backends/backend.h"
#include "backends/input_script.h"
#include "backends/presenting.h"

bool wait_for_input(int timeout_ms) {
  const bool blocking = timeout_ms != 0;
  present_changes(blocking ? PresentWhen::Now : PresentWhen::Soon);
  InputScript& script = input_script();
  if (!script.running()) return backend().wait_input(timeout_ms);
  // A blocking wait means the program has nothing left to do: that is when a script's "idle" is reached.
  if (script.step(blocking ? ScriptMoment::Idle : ScriptMoment::Busy)) {
    backend().wait_input(0);
    return true;
  }
  const int pause = script.pause_ms();
  backend().wait_input(timeout_ms < 0 ? pause : std::min(timeout_ms, pause));
  return true;
}

bool input_can_come() { return input_script().running() || backend().input_possible(); }
