// Hooks that tests use to drive the system layer: failure injection and scripted message boxes.
#pragma once

#include <string>
#include <vector>

#include "windef.h"

struct RecordedMessageBox {
  std::string caption;
  std::string text;
  UINT style;
  int answer;
};

namespace tavrin_testing {

// Makes the n-th global or local allocation from now on fail (1 = the next one); 0 switches it off.
// GlobalAlloc, LocalAlloc and every GlobalReAlloc/LocalReAlloc that grows a block count as allocations.
void fail_allocation_after(unsigned n);
// True while the failure asked for by fail_allocation_after has not happened yet.
bool allocation_failure_pending();
// Sets the budget of global memory in bytes, as TAVRIN_GLOBAL_HEAP does at start-up.
void set_global_budget(DWORD bytes);
DWORD global_bytes_in_use();
// The most global memory in use at one time since the last call (which starts the next measure at the present use).
DWORD take_global_peak();

// Makes the n-th write of the file functions from now on (1 = the next one) write nothing, as on a full disk;
// 0 switches it off. Only writes of at least one byte count.
void fail_write_after(unsigned n);
bool write_failure_pending();
// Makes DirectoryFreeSpace answer `bytes` for every directory; a negative value returns to the file system.
void fake_free_space(long long bytes);
// Called before every read of the file functions, with the file being read; nullptr stops it.
void observe_reads(void (*observer)(HFILE file));

// Message boxes answer from this script in order; an empty script answers each box with its default button.
void script_message_boxes(std::vector<int> answers);
const std::vector<RecordedMessageBox>& recorded_message_boxes();
// Forgets the recorded boxes and any answers left in the script.
void clear_message_boxes();

}  // namespace tavrin_testing
