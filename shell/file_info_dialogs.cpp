// Dialogs 10501 and 10507. The JIF reader borrows a code buffer of its caller for the headers, as the codec's
// drivers lend theirs, and reports its own failures.
#include "file_info_dialogs.h"

#include <cinttypes>
#include <cstdio>

#include "GBLDATA.h"
#include "JPEG.h"
#include "center_dialog.h"
#include "codebuf.h"
#include "file_dialog_templates.h"
#include "file_formats.h"
#include "message.h"

namespace {

constexpr int kMsgOutOfMemory = 10009;
constexpr UINT kImageTypeString = 10210;     // + image type 0..11
constexpr int kImageTypeCount = 12;
constexpr UINT kLzwCompressionString = 10405;
constexpr UINT kJifImageTypeString = 10410;  // + IMGTyp (2 grey, 6 colour)
constexpr UINT kJifProcessString = 10420;    // + CmprMthd (1..3)

void set_text(HWND hDlg, int id, UINT string) { SetDlgItemText(hDlg, id, program_text(string).c_str()); }

void set_number(HWND hDlg, int id, unsigned long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%lu", value);
  SetDlgItemText(hDlg, id, text);
}

// The format index and the compression string of a file type word; a compression of 0 leaves the template's line.
struct Described {
  int format = -1;
  UINT compression = 0;
};

// TIFF codes 4 to 7 (LZW and the schemes the program reads but never writes) share the LZW line.
Described describe(WORD filetype) {
  const int code = filetype >> 8;
  switch (filetype & 0xFF) {
    case kFileBmp: return {2, 0};
    case kFileGif: return {4, kLzwCompressionString};
    case kFilePcx: return {3, kCompressionString + 8 * 3};
    case kFileTiff: {
      const int entry = code == 0 ? 0 : code == 2 ? 2 : code == 3 ? 3 : code >= 4 && code <= 7 ? 1 : -1;
      return {kTiffFormat, entry < 0 ? 0 : kCompressionString + entry};
    }
    case kFileTga: return {1, code <= 1 ? kCompressionString + 8 + code : 0};
    default: return {};
  }
}

BOOL on_file_info(HWND hDlg, const FILEINFO& info) {
  SetDlgItemText(hDlg, kIdInfoName, info.filename ? info.filename : "");
  const Described described = describe(info.filetype);
  if (described.format >= 0) set_text(hDlg, kIdInfoFormat, kFormatNameString + described.format);
  if (described.compression) set_text(hDlg, kIdInfoCompression, described.compression);
  set_number(hDlg, kIdInfoWidth, info.imagewidth);
  set_number(hDlg, kIdInfoHeight, info.imageheight);
  if (info.imagetype < kImageTypeCount) set_text(hDlg, kIdInfoType, kImageTypeString + info.imagetype);
  set_number(hDlg, kIdInfoResolution, info.xresolution);
  set_number(hDlg, kIdInfoSize, info.filesize >> 10);
  Center_Dialog(hDlg);
  return TRUE;
}

BOOL on_jif_info(HWND hDlg, LPCSTR name) {
  Center_Dialog(hDlg);
  SetDlgItemText(hDlg, kIdJifName, name);
  if (JIfo.IMGTyp == kGreyImage || JIfo.IMGTyp == kColourImage)
    set_text(hDlg, kIdJifType, kJifImageTypeString + JIfo.IMGTyp);
  if (JIfo.CmprMthd >= kSequential && JIfo.CmprMthd <= kLossless)
    set_text(hDlg, kIdJifProcess, kJifProcessString + JIfo.CmprMthd);
  set_number(hDlg, kIdJifWidth, JIfo.Col);
  set_number(hDlg, kIdJifHeight, JIfo.Row);
  set_number(hDlg, kIdJifResolution, JIfo.HorRes);
  set_number(hDlg, kIdJifOriginalSize, JIfo.OrgSiz);
  set_number(hDlg, kIdJifCompressedSize, JIfo.CmprdSiz);
  SetDlgItemText(hDlg, kIdJifRatio, jif_ratio_text(JIfo.OrgSiz, JIfo.CmprdSiz).c_str());
  return TRUE;
}

BOOL end_on_ok_or_cancel(HWND hDlg, WPARAM id) {
  if (id == IDOK || id == IDCANCEL) EndDialog(hDlg, 0);
  return TRUE;
}

}  // namespace

std::string jif_ratio_text(DWORD OrgSiz, DWORD CmprdSiz) {
  // The thousandths are worked out in 64 bits: a remainder of a file past 4 MB times 1000 leaves 32 bits.
  const uint64_t whole = CmprdSiz ? OrgSiz / CmprdSiz : 0;
  const uint64_t thousandths = CmprdSiz ? (OrgSiz - whole * CmprdSiz) * 1000 / CmprdSiz : 0;
  char text[48];
  std::snprintf(text, sizeof text, "%2" PRIu64 ".%2" PRIu64, whole, thousandths);
  return text;
}

void Dlg_FileInfo(HWND hwnd, FILEINFO info) {
  DialogBoxParam(hInst, MAKEINTRESOURCE(kFileInfoDialog), hwnd, FileInfoDlgProc, reinterpret_cast<LPARAM>(&info));
  // Freed here rather than by the dialog's buttons, so that they are freed also when the dialog cannot be made.
  if (info.bmpinfo) GlobalFree(info.bmpinfo);
  if (info.dibdata) GlobalFree(info.dibdata);
}

void Dlg_JPEGFileInfo(HWND hwnd, LPCSTR lpFilename) {
  Codeh = GlobalAlloc(GMEM_MOVEABLE, kCodeBufferSize);
  if (!Codeh) {
    MPError(kMsgOutOfMemory);
    return;
  }
  const WORD readable = JPEGInfo(lpFilename);
  GlobalFree(Codeh);
  Codeh = 0;
  if (!readable) return;
  DialogBoxParam(hInst, MAKEINTRESOURCE(kJifInfoDialog), hwnd, Info2DlgProc, reinterpret_cast<LPARAM>(lpFilename));
}

extern "C" BOOL CALLBACK FileInfoDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return on_file_info(hDlg, *reinterpret_cast<const FILEINFO*>(lParam));
    case WM_COMMAND: return end_on_ok_or_cancel(hDlg, wParam);
    default: return FALSE;
  }
}

extern "C" BOOL CALLBACK Info2DlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return on_jif_info(hDlg, reinterpret_cast<LPCSTR>(lParam));
    case WM_COMMAND: return end_on_ok_or_cancel(hDlg, wParam);
    default: return FALSE;
  }
}
