// The four jobs of tavrin-jif. Each returns the process exit status: 0 done, 1 failed (message shown), 2 bad usage.
#pragma once

#include "command_line.h"
#include "windows.h"

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int run_compress(const JifRequest& request, HWND status_window);
int run_decompress(const JifRequest& request, HWND status_window);
int run_info(const JifRequest& request);
int run_convert(const JifRequest& request, HWND status_window);

// Reports a usage error with the hint to ask for help; returns kExitUsage.
int usage_failure(const UsageError& error);
// The status of a job that stopped: an interrupt is named with the output that was not written.
int job_failure(const std::string& output);
