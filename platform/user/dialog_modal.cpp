// DialogBox: the owner disabled, the dialog shown, and a nested message loop that runs until EndDialog.
// The loop must never wait for input that cannot come: headless, an unattended dialog is cancelled instead.
#include <deque>

#include "backends/backend.h"
#include "backends/input_wait.h"
#include "testing_dialogs.h"
#include "user/dialog_manager.h"
#include "user/message_queue.h"

namespace {

std::deque<std::function<void(HWND)>>& hooks() {
  static std::deque<std::function<void(HWND)>> queue;
  return queue;
}

void run_next_hook(HWND dialog) {
  if (hooks().empty()) return;
  // The hook sees the dialog as the user would: with every control painted.
  MSG paint;
  while (PeekMessage(&paint, 0, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&paint);
  const std::function<void(HWND)> hook = std::move(hooks().front());
  hooks().pop_front();
  hook(dialog);
}

// Nobody can answer the dialog: it is cancelled as Esc would, and ended with -1 if it will not be cancelled.
void end_unattended(HWND dialog, bool& cancel_sent) {
  const DialogState* s = dialog_state(dialog);
  if (!cancel_sent && s && s->cancel_when_unattended) {
    cancel_sent = true;
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
    return;
  }
  EndDialog(dialog, -1);
}

void run_modal_loop(HWND dialog, HWND owner, bool idle_messages) {
  bool cancel_sent = false;
  for (DialogState* s = dialog_state(dialog); s && !s->ended; s = dialog_state(dialog)) {
    MSG msg;
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The quit belongs to the program's own loop; it waits there while this dialog ends unattended.
        PostQuitMessage(static_cast<int>(msg.wParam));
        cancel_sent = true;
        end_unattended(dialog, cancel_sent);
        continue;
      }
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      if (IsWindow(dialog)) update_default_button(dialog);
      continue;
    }
    if (idle_messages && owner) SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, MAKELPARAM(dialog, 0));
    if (!input_can_come() || !wait_for_input(timer_wait_ms())) end_unattended(dialog, cancel_sent);
  }
}

HWND top_level_owner(HWND owner) {
  while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
  return owner;
}

}  // namespace

extern "C" int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc,
                                      LPARAM param) {
  const HWND dialog = CreateDialogIndirectParam(instance, t, owner, proc, param);
  if (!dialog) return -1;
  const HWND top_owner = top_level_owner(owner);
  bool owner_disabled = false;
  if (DialogState* s = dialog_state(dialog); s && !s->ended) {
    if (top_owner && IsWindowEnabled(top_owner)) {
      EnableWindow(top_owner, FALSE);
      owner_disabled = true;
    }
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    run_next_hook(dialog);
    run_modal_loop(dialog, top_owner, !(t->style & DS_NOIDLEMSG));
  }
  const DialogState* s = dialog_state(dialog);
  const int result = s ? s->result : -1;
  if (owner_disabled && IsWindow(top_owner)) EnableWindow(top_owner, TRUE);
  DestroyWindow(dialog);
  return result;
}

namespace tavrin_testing {

void on_next_dialog(std::function<void(HWND)> hook) { hooks().push_back(std::move(hook)); }
void clear_dialog_hooks() { hooks().clear(); }

}  // namespace tavrin_testing
