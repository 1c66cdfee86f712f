// The script reader: one command per line, '#' starts a comment. Every fault is reported on stderr with its
// line number and the line is skipped, so that a broken script never stops the program.
#include "backends/input_script.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <strings.h>
#include <vector>

#include "backends/backend.h"
#include "backends/text_charset.h"
#include "testing_screen.h"
#include "user/message_queue.h"
#include "winuser.h"

namespace {

// Turns script lines into InputEvents on the raw input queue. step() hands one line after another
// to run_line(), which returns true to end the step, once input is fed or "quit" is read, and
// false to let reading go on. "idle" and "sleep" stop the reading by changing m_state instead, and
// a later step() sets it back to Run when the moment or the time has come. Until then pause_ms()
// tells the waiting code how long it may rest.
struct KeyName {
  const char* name;
  int vk;
};

const KeyName kKeyNames[] = {
    {"enter", VK_RETURN},  {"return", VK_RETURN}, {"esc", VK_ESCAPE},      {"escape", VK_ESCAPE},
    {"tab", VK_TAB},       {"space", VK_SPACE},   {"backspace", VK_BACK},  {"delete", VK_DELETE},
    {"del", VK_DELETE},    {"insert", VK_INSERT}, {"ins", VK_INSERT},      {"home", VK_HOME},
    {"end", VK_END},       {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT},   {"left", VK_LEFT},
    {"right", VK_RIGHT},   {"up", VK_UP},         {"down", VK_DOWN},       {"shift", VK_SHIFT},
    {"ctrl", VK_CONTROL},  {"alt", VK_MENU},      {"pause", VK_PAUSE},     {"plus", VK_ADD},
    {"minus", VK_SUBTRACT},
};

// A key name: a letter, a digit, F1-F24 or a name of the table; case does not matter. 0 when unknown.
int virtual_key_named(const std::string& name) {
  // Virtual keys of letters and digits equal their uppercase ASCII codes, so "o" and "O" both give
  // 0x4F.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  if (name.size() >= 2 && (name[0] == 'f' || name[0] == 'F')) {
    char* end = nullptr;
    const long n = std::strtol(name.c_str() + 1, &end, 10);
    // The rest of the name must be a number to its end: "f5" gives VK_F1 + 5 - 1, while "f5x"
    // falls through to the table and ends as unknown.
    if (*end == 0 && n >= 1 && n <= 24) return VK_F1 + static_cast<int>(n) - 1;
  }
  for (const KeyName& k : kKeyNames)
    if (strcasecmp(k.name, name.c_str()) == 0) return k.vk;
  return 0;
}

void push_key(int vk, bool down) { input_queue_push({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, 0, 0, vk}); }

void push_char(unsigned char c) { input_queue_push({InputEvent::Kind::Char, 0, 0, 0, c}); }

void push_mouse(InputEvent::Kind kind, int x, int y, int button) { input_queue_push({kind, x, y, button, 0}); }

// "ctrl+shift+o": the modifiers go down in order, the key is pressed, the modifiers come up in reverse. On a
// backend that types through the layout, a printable key without Ctrl or Alt also types its character.
bool press_chord(const std::string& chord) {
  std::vector<int> keys;
  std::stringstream parts(chord);
  for (std::string part; std::getline(parts, part, '+');) {
    const int vk = virtual_key_named(part);
    // Nothing has been queued yet, so a bad part cannot leave a modifier held down. "ctrl++" fails
    // here on its empty second part; the key has to be written "plus".
    if (!vk) return false;
    keys.push_back(vk);
  }
  if (keys.empty()) return false;
  bool shift = false, command = false;
  // The last key is the one being typed, so the loop stops before it: "shift" alone does not count
  // as a held modifier.
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    shift = shift || keys[i] == VK_SHIFT;
    command = command || keys[i] == VK_CONTROL || keys[i] == VK_MENU;
  }
  for (int vk : keys) push_key(vk, true);
  const auto c = static_cast<unsigned char>(key_character(keys.back(), shift, false));
  // Key messages already make control characters such as Enter and Tab, so pushing those here
  // would deliver them twice.
  if (backend().text_from_layout() && !command && c >= ' ') push_char(c);
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) push_key(*it, false);
  return true;
}

// The numbers are those of InputEvent::button; -1 marks an unknown name, and a missing one means
// left.
int button_named(const std::string& name) {
  if (name.empty() || name == "left") return 0;
  if (name == "right") return 1;
  if (name == "middle") return 2;
  return -1;
}

}  // namespace

bool InputScript::load(const std::string& path) {
  m_file.close();
  // Closing a file that was never open sets the fail flag, and a script read to its end leaves its
  // own flags; both go before the new path is tried.
  m_file.clear();
  m_file.open(path);
  m_path = path;
  m_line = 0;
  m_pointer_moved = false;
  if (!m_file) {
    std::fprintf(stderr, "tavrin: cannot read the input script %s\n", path.c_str());
    m_state = State::Done;
    return false;
  }
  m_state = State::Run;
  return true;
}

int InputScript::pause_ms() const {
  if (m_state != State::Sleep) return 0;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_wake - std::chrono::steady_clock::now());
  // A rest of 0.4 ms truncates to 0 and an overdue one can be negative, which a backend would take
  // as a wait without limit; both become 1.
  return std::max(1, static_cast<int>(left.count()));
}

void InputScript::fail(const std::string& why) {
  std::fprintf(stderr, "tavrin: %s:%d: %s\n", m_path.c_str(), m_line, why.c_str());
}

bool InputScript::step(ScriptMoment moment) {
  if (m_state == State::WaitIdle) {
    if (moment == ScriptMoment::Busy) return false;
    m_state = State::Run;
  }
  if (m_state == State::Sleep) {
    if (std::chrono::steady_clock::now() < m_wake) return false;
    m_state = State::Run;
  }
  // Comments, blank lines and "png" feed nothing, so reading goes on past them within the same
  // step.
  while (m_state == State::Run) {
    std::string line;
    if (!std::getline(m_file, line)) {
      m_state = State::Done;
      return false;
    }
    ++m_line;
    if (run_line(line, moment)) return true;
  }
  return false;
}

bool InputScript::run_line(const std::string& line, ScriptMoment moment) {
  std::istringstream in(line);
  std::string command;
  if (!(in >> command) || command[0] == '#') return false;
  int x = 0, y = 0, x2 = 0, y2 = 0;
  std::string extra;
  if (command == "key") {
    std::string chord;
    bool any = false;
    while (in >> chord) {
      if (!press_chord(chord)) fail("unknown key \"" + chord + "\"");
      any = true;
    }
    if (!any) fail("key needs a key name");
    return any;
  }
  if (command == "type") {
    std::string text;
    // Only the blanks before the text are dropped; those inside it and at its end are typed.
    std::getline(in >> std::ws, text);
    for (char c : windows1252_from_utf8(text)) push_char(static_cast<unsigned char>(c));
    return !text.empty();
  }
  // When the numbers cannot be read, the condition fails, no later command matches, and the line
  // is reported at the end of the function. The other commands with numbers work the same way.
  if (command == "move" && in >> x >> y) {
    point_at(x, y);
    push_mouse(InputEvent::Kind::MouseMove, x, y, 0);
    return true;
  }
  if ((command == "click" || command == "dblclick") && in >> x >> y) {
    in >> extra;
    const int button = button_named(extra);
    if (button < 0) {
      fail("unknown button \"" + extra + "\"");
      return false;
    }
    point_at(x, y);
    // A double click is simply two down and up pairs at one place; nothing in the events marks it
    // as double.
    for (int i = command == "click" ? 1 : 2; i > 0; --i) {
      push_mouse(InputEvent::Kind::ButtonDown, x, y, button);
      push_mouse(InputEvent::Kind::ButtonUp, x, y, button);
    }
    return true;
  }
  if (command == "drag" && in >> x >> y >> x2 >> y2) {
    // Moves in between let a tracking loop see the way, as a hand would draw it.
    constexpr int kSteps = 8;
    push_mouse(InputEvent::Kind::MouseMove, x, y, 0);
    push_mouse(InputEvent::Kind::ButtonDown, x, y, 0);
    // Multiplying before dividing makes the last move land exactly on the target: from 10,20 to
    // 50,28 the first is 15,21 and the eighth 50,28.
    for (int i = 1; i <= kSteps; ++i)
      push_mouse(InputEvent::Kind::MouseMove, x + (x2 - x) * i / kSteps, y + (y2 - y) * i / kSteps, 0);
    push_mouse(InputEvent::Kind::ButtonUp, x2, y2, 0);
    point_at(x2, y2);
    return true;
  }
  if (command == "wheel" && in >> x >> y >> x2) {
    InputEvent e{InputEvent::Kind::Wheel, x, y, 0, 0};
    e.notches_y = x2;
    input_queue_push(e);
    point_at(x, y);
    return true;
  }
  if (command == "drop") {
    // Where the script last put the pointer (it may not have reached the queue yet), else where the pointer is,
    // as a drop from the desktop comes; a name with spaces is written in double quotes.
    InputEvent e{InputEvent::Kind::Drop, m_pointer.x, m_pointer.y, 0, 0};
    if (!m_pointer_moved) {
      POINT cursor{};
      GetCursorPos(&cursor);
      e.x = cursor.x;
      e.y = cursor.y;
    }
    // Inside quotes a backslash escapes the next character, so a literal one is written twice; an
    // unquoted name ends at the next blank.
    for (std::string file; in >> std::quoted(file);) e.files.push_back(file);
    if (e.files.empty()) {
      fail("drop needs a file name");
      return false;
    }
    input_queue_push(e);
    return true;
  }
  if (command == "idle") {
    // When the step already comes from an idle moment there is nothing to wait for, and the next
    // line runs at once.
    if (moment == ScriptMoment::Busy) m_state = State::WaitIdle;
    return false;
  }
  if (command == "sleep" && in >> x && x >= 0) {
    m_state = State::Sleep;
    m_wake = std::chrono::steady_clock::now() + std::chrono::milliseconds(x);
    return false;
  }
  if (command == "png" && in >> extra) {
    // This writes the screen as it is now; an "idle" line before it lets the program work off
    // earlier input first.
    if (!tavrin_testing::write_screen_png(extra.c_str())) fail("cannot write " + extra);
    return false;
  }
  if (command == "quit") {
    PostQuitMessage(0);
    m_state = State::Done;
    return true;
  }
  fail("cannot read \"" + line + "\"");
  return false;
}

InputScript& input_script() {
  // The lambda runs once, so later changes of the variable have no effect; an empty value also
  // leaves the script in Done.
  static InputScript script = [] {
    InputScript s;
    if (const char* path = std::getenv("TAVRIN_SCRIPT"); path && *path) s.load(path);
    return s;
  }();
  return script;
}
