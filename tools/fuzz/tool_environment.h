// The tool's start-up as a fuzz entry needs it: headless, its strings and program module, no dialogs.
#pragma once

void start_tool_for_fuzzing();
