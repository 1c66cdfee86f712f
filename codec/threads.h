// The codec's worker threads: how many a job uses, and running independent pieces of work on them.
#pragma once

#include <functional>

// threads_allowed() unless a test has set it.
int codec_threads();
// Overrides the setting (tests); 0 returns to it.
void set_codec_threads(int threads);
// Runs job(0) ... job(count - 1) on up to codec_threads() threads, this one among them, and returns when every
// one has finished. The jobs must not touch the code buffer, the meter or the message queue.
void run_parallel(int count, const std::function<void(int)>& job);

// Per-thread state of the coders. The codec is linked only into programs, never into a loaded module, so its
// thread-local variables can sit at fixed offsets from the thread pointer, as cheap to reach as globals.
#define CODER_THREAD_LOCAL thread_local __attribute__((tls_model("initial-exec")))
