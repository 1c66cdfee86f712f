/*
 * Registers a window class that leaves every message to DefWindowProc; the static initialiser
 * keeps the first call's outcome, so a failed registration is not retried.
 */
#include "document_class.h"

#include "windows.h"

namespace {

LRESULT CALLBACK document_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

const char* test_document_class() {
  static const char kName[] = "codecTestDocument";
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = document_proc;
    wc.cbWndExtra = 14;
    wc.lpszClassName = kName;
    return RegisterClass(&wc) != 0;
  }();
  return registered ? kName : nullptr;
}
