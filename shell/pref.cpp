// The Monitor Gamma dialog. A text that is not a number is refused while it is typed; the range is checked on OK.
#include "pref.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GBLDATA.h"
#include "center_dialog.h"
#include "file_dialog_templates.h"
#include "message.h"

// Runs a modal dialog that edits one number. Each change of the field parses the text into
// value_in_hand, and OK tests and commits that variable, not the field. The commit goes both to
// Pref_ftGamma, from which the next dialog starts, and to the caller's request through
// lpPreference, which is set only while the dialog runs.
float Pref_ftGamma = 1.4f;

namespace {

constexpr int kMsgIllegalGamma = 10029;
constexpr int kGammaTextLimit = 5;
constexpr int kTypedTextSize = 128;
constexpr float kHighestGamma = 7.99f;
// Slightly under 0.01, so a typed 0.01 passes whatever its rounding to float, while 0.00 is
// refused.
constexpr float kLowestGamma = 0.0099f;

tagPREFERENCESTRUCT* lpPreference = nullptr;
float value_in_hand = 1.4f;

// The message quotes the range as the dialog shows it beside the field.
void refuse(HWND hDlg) {
  char range[32];
  GetDlgItemText(hDlg, kIdGammaRange, range, sizeof range);
  MPError(kMsgIllegalGamma, range);
}

BOOL on_init_dialog(HWND hDlg) {
  value_in_hand = Pref_ftGamma;
  SendDlgItemMessage(hDlg, kIdGamma, EM_LIMITTEXT, kGammaTextLimit, 0);
  SetDlgItemText(hDlg, kIdGamma, Float2Ascii(Pref_ftGamma).c_str());
  Center_Dialog(hDlg);
  return TRUE;
}

void on_gamma_changed(HWND hDlg) {
  char text[kTypedTextSize];
  GetDlgItemText(hDlg, kIdGamma, text, sizeof text);
  // An empty field is a normal stage of retyping, so it raises no message and leaves value_in_hand
  // alone.
  if (!text[0]) return;
  if (Check_Floating(text))
    value_in_hand = static_cast<float>(std::atof(text));
  else
    refuse(hDlg);
}

void on_ok(HWND hDlg) {
  if (value_in_hand > kHighestGamma || value_in_hand < kLowestGamma) {
    refuse(hDlg);
    return;
  }
  Pref_ftGamma = value_in_hand;
  lpPreference->ftGamma = value_in_hand;
  EndDialog(hDlg, 1);
}

}  // namespace

std::string Float2Ascii(float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// strspn measures the leading run of digits and points; the text passes when that run reaches its
// terminator, so a minus sign or an exponent fails.
int Check_Floating(LPCSTR text) { return text[std::strspn(text, "0123456789.")] == '\0' ? 1 : 0; }

int Dlg_Preference(HWND hwnd, tagPREFERENCESTRUCT* lpPreferenceStruct) {
  lpPreference = lpPreferenceStruct;
  const int result = DialogBoxParam(hInst, MAKEINTRESOURCE(kGammaDialog), hwnd, PreferenceDlgProc, 0);
  lpPreference = nullptr;
  return result == 1 ? 1 : 0;
}

extern "C" BOOL CALLBACK PreferenceDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return on_init_dialog(hDlg);
    case WM_COMMAND:
      if (wParam == IDOK)
        on_ok(hDlg);
      else if (wParam == IDCANCEL)
        EndDialog(hDlg, 0);
      else if (wParam == static_cast<WPARAM>(kIdGamma) && HIWORD(lParam) == EN_CHANGE)
        on_gamma_changed(hDlg);
      return TRUE;
    default: return FALSE;
  }
}
