// TavrinDlg (the result), TavrinsDlg (the progressive step) and ImageInfoDlgProc. The ratio is formed in 64 bits,
// since the remainder times 100 leaves 32 bits once a file passes 42 MB.
#include "result_dialogs.h"

#include <cstdio>

#include "GBLDATA.h"
#include "JPEG.h"
#include "center_dialog.h"
#include "codebuf.h"
#include "dialog_ids.h"
#include "fileinfo.h"
#include "imgbank.h"
#include "options.h"

namespace {

// Shows compression figures, the choice after a progressive band, and the properties of an image,
// each in a modal dialog. A Dlg_ function passes the document or a request through lParam, the
// dialog procedure fills the controls once on WM_INITDIALOG, and the button id travels back
// through EndDialog. The compression figures come from globals such as ComSize, cT and Sptrm,
// which must be set before the dialog opens.
constexpr int kTitleChars = 256;

// The size of the document's image before compression; 0 when the window holds none.
DWORD image_bytes(HWND document) {
  // The header is read only after the call reports success. A size of 0 then gives the ratio text
  // " 0.00" for any nonzero compressed size.
  tagImgHeader header;
  return document_image_header(document, &header) ? header.dwiImgSize : 0;
}

void show_number(HWND dialog, int id, unsigned long value) {
  // Room for the 20 digits of a 64-bit unsigned long and the terminator.
  char text[24];
  std::snprintf(text, sizeof text, "%lu", value);
  SetDlgItemText(dialog, id, text);
}

void show_sizes(HWND dialog, DWORD original, DWORD compressed) {
  show_number(dialog, kIdOriginalSize, original);
  show_number(dialog, kIdCompressedSize, compressed);
  SetDlgItemText(dialog, kIdRatio, compression_ratio_text(original, compressed).c_str());
}

BOOL CALLBACK TavrinDlg(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      Center_Dialog(dialog);
      show_sizes(dialog, image_bytes(static_cast<HWND>(lParam)), ComSize);
      // The cast keeps the figure within 0 to 65535; a negative value widened directly to unsigned
      // long would print as a huge number.
      show_number(dialog, kIdSeconds, static_cast<uint16_t>(cT));
      EnableWindow(GetDlgItem(dialog, kIdView), JIfo.CmprMthd != kLossless);
      return TRUE;
    case WM_COMMAND:
      // The lossless test is repeated here so that a View command is ignored even if it arrives
      // despite the disabled button. IDCANCEL matches neither case, so Esc leaves the dialog open.
      if (wParam == IDOK || (wParam == kIdView && JIfo.CmprMthd != kLossless))
        EndDialog(dialog, static_cast<int>(wParam));
      return TRUE;
    default: return FALSE;
  }
}

// Lives on the stack of Dlg_Step, which is enough because the modal call returns only after the
// dialog has closed.
struct StepRequest {
  HWND document;
  int band;
};

BOOL CALLBACK TavrinsDlg(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      const auto* request = reinterpret_cast<const StepRequest*>(lParam);
      Center_Dialog(dialog);
      // During a job the total is the sum of both counts, whereas the final result shows ComSize
      // alone.
      show_sizes(dialog, image_bytes(request->document), ComSize + Off);
      // Sptrm is read as pairs whose second element is the band's end: band 3 reads index 7. A
      // band outside 0 to 15 falls back to the first pair.
      const int band = request->band >= 0 && request->band < 16 ? request->band : 0;
      show_number(dialog, kIdBandEnd, static_cast<uint8_t>(Sptrm[2 * band + 1]));
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL || wParam == kIdView) EndDialog(dialog, static_cast<int>(wParam));
      return TRUE;
    default: return FALSE;
  }
}

// The text of an image depth; 0 for a depth that has none.
UINT image_type_string(const tagImgHeader& header) {
  // Grey matters only for 4 and 8 bits. The offsets do not follow the depth: 24 bits uses 6, ahead
  // of 12 bits at 7.
  const bool grey = header.wiImgAttr & kImgGray;
  switch (header.wiFilebpp) {
    case 1: return kStrImageTypeFirst + 0;
    case 2: return kStrImageTypeFirst + 1;
    case 4: return kStrImageTypeFirst + (grey ? 3 : 2);
    case 8: return kStrImageTypeFirst + (grey ? 5 : 4);
    case 12: return kStrImageTypeFirst + 7;
    case 15: return kStrImageTypeFirst + 8;
    case 16: return kStrImageTypeFirst + 9;
    case 18: return kStrImageTypeFirst + 10;
    case 24: return kStrImageTypeFirst + 6;
    default: return 0;
  }
}

// The title is set before the image is looked up, so a window without an image still shows its
// name while the other fields stay empty.
void show_image_info(HWND dialog, HWND document) {
  Center_Dialog(dialog);
  char title[kTitleChars];
  GetWindowText(document, title, sizeof title);
  SetDlgItemText(dialog, kIdInfoTitle, title);
  tagImgHeader header;
  if (!document_image_header(document, &header)) return;
  show_number(dialog, kIdInfoWidth, header.wiWidth);
  show_number(dialog, kIdInfoHeight, header.wiHeight);
  show_number(dialog, kIdInfoResolution, header.wiXdpi);
  // Whole kilobytes, rounded down: 1535 bytes shows as 1.
  show_number(dialog, kIdInfoKilobytes, header.dwiImgSize / 1024);
  // Starts empty so that a depth without a text shows a blank field.
  char type[64] = "";
  if (const UINT id = image_type_string(header)) LoadString(hInst, id, type, sizeof type);
  SetDlgItemText(dialog, kIdInfoType, type);
}

BOOL CALLBACK ImageInfoDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: show_image_info(dialog, static_cast<HWND>(lParam)); return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, 1);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

std::string compression_ratio_text(DWORD original, DWORD compressed) {
  if (compressed == 0) return {};
  const uint64_t whole = original / compressed;
  // The remainder is below compressed, so this stays within 0 to 99; it is cut, not rounded. For
  // 2000 and 300, whole is 6 and the remainder 200 gives 66, hence " 6.66".
  const uint64_t hundredths = (original - whole * compressed) * uint64_t{100} / compressed;
  char text[32];
  std::snprintf(text, sizeof text, "%2llu.%02llu", static_cast<unsigned long long>(whole),
                static_cast<unsigned long long>(hundredths));
  return text;
}

int Dlg_Result(HWND owner) {
  // Any outcome but View counts as OK, including a dialog that could not be opened.
  return DialogBoxParam(hInst, MAKEINTRESOURCE(kDlgResult), owner, TavrinDlg, owner) == kIdView ? kIdView : IDOK;
}

int Dlg_Step(HWND owner, int band) {
  StepRequest request{owner, band};
  const int answer =
      DialogBoxParam(hInst, MAKEINTRESOURCE(kDlgStep), owner, TavrinsDlg, reinterpret_cast<LPARAM>(&request));
  // The answers equal kStepGoOn, kStepView and kStepFinish, so the band loop can use them
  // untranslated. Anything else, such as a dialog that failed to open, finishes the file.
  return answer == IDOK || answer == kIdView ? answer : IDCANCEL;
}

int Dlg_Image_Info(HWND document) {
  DialogBoxParam(hInst, MAKEINTRESOURCE(kDlgImageInfo), document, ImageInfoDlgProc, document);
  return 1;
}
