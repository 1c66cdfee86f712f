// The OS window stands for the desktop, so its title is that of the program's main window: the owner at the
// root of the active window (a dialog keeps its frame's title, as a task list would show it).
#include <string>

#include "backends/backend.h"
#include "user/window_record.h"

void desktop_title_follow_active() {
  static std::string shown;
  const Window* w = window_get(user_state().active);
  while (w && window_get(w->owner)) w = window_get(w->owner);
  if (!w || w->text.empty() || w->text == shown) return;
  shown = w->text;
  backend().set_title(shown.c_str());
}
