// When the screen reaches the backend: at the points where the classic system showed drawing (after a paint,
// after a released DC, at every look at the queue), but at most once per display frame while work runs, so a
// job that polls for Esc per row does not spend its time uploading pixels.
#pragma once

enum class PresentWhen {
  Soon,  // when a display frame has passed since the last present
  Now,   // before waiting: whatever changed must be seen
};

void present_changes(PresentWhen when);
