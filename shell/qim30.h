// The program's entry and its outermost window: start-up, the frame with its MDI client and status bar, the
// message loop, and the files that a start names or hands over, or that are dropped on the frame.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "program_icon.h"
#include "single_instance.h"
#include "windows.h"

// Window classes and the frame's child ids.
constexpr int kStatusBarId = 3246;
constexpr int kMDIClientId = 3245;

// The program: returns 0 in every case. hPrevInstance nonzero means another instance holds the lock.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);
LRESULT CALLBACK QIMFrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Start-up steps (qiminit).
BOOL InitializeApplication();
HACCEL InitializeInstance(LPSTR lpCmdLine, int nCmdShow);
HINSTANCE LoadDisplayDLL();
// The display driver for a colour depth (bits per pixel x planes).
const char* display_driver_name(int depth);

// Prints string id of the program's table, its one %s filled with argument: texts of the command line.
void print_program_string(FILE* out, UINT id, const char* argument);

// Files to open once the frame is up, and the lock whose socket brings the files of later starts.
void set_start_files(std::vector<std::string> files);
void set_instance_lock(const InstanceLock* lock);
// Opens the files of the start request and those handed over since, bringing the frame forward for the latter.
void open_start_files();
void open_handed_files();
// Brings the frame to the front and opens each file as Open would; a file that fails leaves the rest to open.
void open_files_in_front(const std::vector<std::string>& files);
