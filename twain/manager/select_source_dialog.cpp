// The "Select Source" dialog: modal, owned by the program's window, listing the sources in catalog order.
#include "select_source_dialog.h"

#include "centre_over_owner.h"
#include "windows.h"

namespace {

// The dialog is modal and the program has one thread, so one record serves the open dialog.
struct SelectSourceState {
  const std::vector<CatalogEntry>* catalog = nullptr;
  int selection = -1;
};
SelectSourceState g_select;

void fill_list(HWND dialog) {
  for (const CatalogEntry& entry : *g_select.catalog) {
    SendDlgItemMessage(dialog, kSelectSourceList, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(entry.identity.ProductName));
  }
  SendDlgItemMessage(dialog, kSelectSourceList, LB_SETCURSEL, static_cast<WPARAM>(g_select.selection), 0);
  SetFocus(GetDlgItem(dialog, kSelectSourceList));
}

void choose(HWND dialog) {
  const LRESULT chosen = SendDlgItemMessage(dialog, kSelectSourceList, LB_GETCURSEL, 0, 0);
  if (chosen == LB_ERR) return;  // nothing chosen yet: Select does nothing
  g_select.selection = static_cast<int>(chosen);
  EndDialog(dialog, IDOK);
}

BOOL CALLBACK SelectSourceDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      centre_over_owner(dialog);
      fill_list(dialog);
      return FALSE;  // the focus is set already
    case WM_COMMAND:
      if (wParam == IDOK || (wParam == kSelectSourceList && HIWORD(lParam) == LBN_DBLCLK)) {
        choose(dialog);
      } else if (wParam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int run_select_source_dialog(HINSTANCE manager, HWND owner, const std::vector<CatalogEntry>& catalog,
                             int preselected) {
  g_select = SelectSourceState{&catalog, preselected};
  const int result = DialogBox(manager, MAKEINTRESOURCE(kSelectSourceDialog), owner, SelectSourceDlgProc);
  const int chosen = result == IDOK ? g_select.selection : -1;
  g_select = SelectSourceState{};
  return chosen;
}
