// The library's one way to report an error: MSG's report (ordinal 2) with the code, a text and "IMGBANK".
// Each failure is reported exactly once, by the step that knows what went wrong.
#pragma once

#include "imgbank.h"

// Reports `code` (with the file or directory name, or null) and returns it as an error result.
LONG gm_report(WORD code, LPCSTR text = nullptr);
