// Replayed input (TAVRIN_SCRIPT=FILE): what a user did, as lines of a small text script, fed into the input
// queue one line at a time wherever the layer looks for input, in either backend. The format is in the README.
#pragma once

#include <chrono>
#include <fstream>
#include <string>

enum class ScriptMoment {
  Busy,  // the program polls while working
  Idle,  // the program is about to wait: nothing is queued, nothing waits to be painted
};

class InputScript {
 public:
  bool load(const std::string& path);
  bool running() const { return m_state != State::Done; }
  // Runs lines until one has fed input (true) or the script must wait for idle, for time or has ended (false).
  bool step(ScriptMoment moment);
  int pause_ms() const;  // how long nothing will happen: the rest of a "sleep", else 0

 private:
  enum class State { Run, WaitIdle, Sleep, Done };
  bool run_line(const std::string& line, ScriptMoment moment);  // true when it fed input
  void fail(const std::string& why);
  void point_at(int x, int y) {
    m_pointer = {x, y};
    m_pointer_moved = true;
  }

  std::ifstream m_file;
  std::string m_path;
  int m_line = 0;
  State m_state = State::Done;
  std::chrono::steady_clock::time_point m_wake{};
  struct {
    int x, y;
  } m_pointer{0, 0};
  bool m_pointer_moved = false;  // where the script's own input left the pointer, for a drop
};

// The script of TAVRIN_SCRIPT, loaded on first use; not running when the variable is unset.
InputScript& input_script();
