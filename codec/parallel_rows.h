// Restart intervals coded side by side. Each interval (an MCU row, or a block row of a band) starts with the coder
// reset, so worker threads can code several into buffers of their own; the program's thread then stores them in
// order, with the markers, window writes, meter and Esc exactly as when it codes them itself.
#pragma once

#include <functional>
#include <vector>

#include "windows.h"

// How many intervals to code at once: 1 (code each in place) with one thread.
int parallel_row_batch();
// Runs code_row(0) ... code_row(count - 1) on the worker threads, each with its thread's coder reset as at a restart
// and its bytes, ended as the interval's end requires, in bytes[i].
void code_rows_into_buffers(int count, bool huffman, std::vector<std::vector<BYTE>>& bytes,
                            const std::function<void(int)>& code_row);
// Stores an interval coded by code_rows_into_buffers: 1, or 0 when a window write failed.
WORD put_row(const std::vector<BYTE>& bytes, bool huffman);
