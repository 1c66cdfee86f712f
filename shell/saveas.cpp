// The Save Image File dialog. Only formats and compressions that can hold the picture are offered, so every
// choice the dialog returns is one the FORMAT library writes.
#include "saveas.h"

#include <strings.h>

#include <cstring>
#include <iterator>
#include <string>

#include "GBLDATA.h"
#include "center_dialog.h"
#include "document_name.h"
#include "file_browse.h"
#include "file_dialog_templates.h"
#include "file_formats.h"
#include "format.h"
#include "message.h"

BYTE bSaveAsFileFormat = 0;
BYTE bCompress = 0;

namespace {

constexpr int kMsgNoFile = 10026;
constexpr int kMsgReplace = 10028;
constexpr int kSaveFormatCount = 5;  // JIF is written by the compression commands, never here
// Compression names lie in blocks of eight string ids per format: format 1, compression 2 is
// kCompressionString + 10.
constexpr int kCompressionSlots = 8;

// File type words by format index and compression index.
constexpr WORD kTiffTypes[] = {kTypeTiffNone, kTypeTiffLzw, kTypeTiffCcitt, kTypeTiffPackBits};
constexpr WORD kTgaTypes[] = {kTypeTgaNone, kTypeTgaRle};

// Set only while Dlg_SaveAs runs. The dialog's helpers use it without a test, so they must not be
// called outside the dialog, and only one such dialog can be open at a time.
tagSAVEASSTRUCT* lpSaveas = nullptr;
// The format on show. It reaches bSaveAsFileFormat only when a save is accepted, so Cancel keeps
// the format last saved with.
int current_format = 0;

// The list position is later read back as the compression index, so the list has to keep the order
// in which the strings are added.
void fill_compressions(HWND hDlg) {
  SendDlgItemMessage(hDlg, kIdCompression, CB_RESETCONTENT, 0, 0);
  const int count = compression_count(current_format, lpSaveas->imagetype);
  for (int i = 0; i < count; ++i) {
    const std::string text = program_text(kCompressionString + kCompressionSlots * current_format + i);
    SendDlgItemMessage(hDlg, kIdCompression, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendDlgItemMessage(hDlg, kIdCompression, CB_SETCURSEL, 0, 0);
  // Selecting an entry by message sends no CBN_SELCHANGE, so the index must be reset here along
  // with the list.
  bCompress = 0;
  EnableWindow(GetDlgItem(hDlg, kIdCompression), count > 1);
}

// This replaces whatever name was typed.
void show_format_pattern(HWND hDlg) {
  SetDlgItemText(hDlg, kIdFileName, program_text(kFormatPatternString + current_format).c_str());
}

BOOL on_init_dialog(HWND hDlg, HWND document) {
  const int offered = offered_format_count(lpSaveas->imagetype);
  for (int i = 0; i < offered; ++i) {
    SendDlgItemMessage(hDlg, kIdFormatList, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(program_text(kFormatNameString + i).c_str()));
  }
  SendDlgItemMessage(hDlg, kIdFileName, EM_LIMITTEXT, kFilePathSize - 1, 0);
  // The format has to be settled before the pattern, the list selection and the compressions,
  // which all derive from it.
  current_format = SetSaveFormat(document_name(document).c_str(), lpSaveas->imagetype);
  show_format_pattern(hDlg);
  SendDlgItemMessage(hDlg, kIdFormatList, CB_SETCURSEL, current_format, 0);
  fill_compressions(hDlg);
  // Selects the whole text, so that the first key typed replaces the pattern.
  SendDlgItemMessage(hDlg, kIdFileName, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
  // DlgDirList may write to its path argument, so it gets an array and not a literal.
  char all_files[] = "*.*";
  DlgDirList(hDlg, all_files, kIdDirectoryList, kIdDirectoryText, DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE);
  SelectFile(hDlg);
  Center_Dialog(hDlg);
  return TRUE;
}

// Each early return leaves the dialog open and the caller's request unchanged.
void on_save(HWND hDlg) {
  if (!SelectFile(hDlg)) return;
  const std::string name = file_name_text(hDlg);
  const std::string path = typed_path(name);
  if (path.empty()) {
    MPError(kMsgNoFile, name.c_str());
    return;
  }
  if (FileExists(path.c_str())) {
    const int answer = MPError(kMsgReplace, path.c_str());
    if (answer == IDNO) SetActiveWindow(hDlg);
    // Only Yes goes on to replace the file; any other answer returns to the dialog.
    if (answer != IDYES) return;
  }
  std::memcpy(lpSaveas->filename, path.c_str(), path.size() + 1);
  // Return_SaveAs reads this global, so it must be set first.
  bSaveAsFileFormat = static_cast<BYTE>(current_format);
  lpSaveas->filetype = Return_SaveAs();
  EndDialog(hDlg, 1);
}

void on_format_chosen(HWND hDlg) {
  const LRESULT chosen = SendDlgItemMessage(hDlg, kIdFormatList, CB_GETCURSEL, 0, 0);
  // With no selection the message returns a negative value, and the former format stays.
  if (chosen >= 0 && chosen < offered_format_count(lpSaveas->imagetype)) current_format = static_cast<int>(chosen);
  show_format_pattern(hDlg);
  fill_compressions(hDlg);
  SelectFile(hDlg);
}

void on_directory_chosen(HWND hDlg) {
  const std::string directory = selected_directory(hDlg);
  if (directory.empty()) return;
  // The two parts are joined as they are, so any separator must come with the directory.
  SetDlgItemText(hDlg, kIdFileName,
                 (directory + program_text(kFormatPatternString + current_format)).c_str());
  SelectFile(hDlg);
}

void on_command(HWND hDlg, int id, int notification) {
  switch (id) {
    case kIdFormatList:
      if (notification == CBN_SELCHANGE) on_format_chosen(hDlg);
      break;
    case kIdCompression:
      if (notification == CBN_SELCHANGE) {
        const LRESULT chosen = SendDlgItemMessage(hDlg, kIdCompression, CB_GETCURSEL, 0, 0);
        if (chosen >= 0) bCompress = static_cast<BYTE>(chosen);
      }
      break;
    case kIdFileName:
      if (notification == EN_CHANGE) EnableWindow(GetDlgItem(hDlg, IDOK), !file_name_text(hDlg).empty());
      break;
    // The first click of a double click has already put the entry into the name field, which is
    // where on_save reads it.
    case kIdFileList:
      if (notification == LBN_SELCHANGE)
        SetDlgItemText(hDlg, kIdFileName, selected_entry(hDlg, kIdFileList).c_str());
      else if (notification == LBN_DBLCLK)
        on_save(hDlg);
      break;
    case kIdDirectoryList:
      if (notification == LBN_DBLCLK) on_directory_chosen(hDlg);
      break;
    case IDOK: on_save(hDlg); break;
    case IDCANCEL: EndDialog(hDlg, 0); break;
    default: break;
  }
}

}  // namespace

// The result is a count from index 0, so a format can be withheld only together with all those
// after it: 2 leaves TIFF and TARGA, 4 drops only GIF.
int offered_format_count(WORD imagetype) {
  switch (imagetype) {
    case 0:
    case 1:
    case 2:
    case 4: return 5;
    case 3:
    case 5: return 2;
    default: return 4;
  }
}

int compression_count(int format, WORD imagetype) {
  // TIFF pictures of other types get the first two entries of kTiffTypes, none and LZW.
  if (format == kTiffFormat && imagetype != 0) return 2;
  int count = 0;
  // The first empty string ends the list, and the limit of eight keeps the count out of the next
  // format's strings.
  while (count < kCompressionSlots &&
         !program_text(kCompressionString + kCompressionSlots * format + count).empty())
    ++count;
  return count;
}

// "scan.old.PCX" is looked up as "*.PCX", in either case; a name without a dot is treated as a
// TIFF. A match the image type does not offer, such as index 4 for type 3 with its two formats,
// also falls back to 0.
BYTE SetSaveFormat(LPCSTR name, WORD imagetype) {
  // Long names may hold several dots, and directories too: the extension is what follows the file part's last.
  const std::string file_part = file_part_of(name);
  const size_t dot = file_part.rfind('.');
  const std::string pattern = dot == std::string::npos ? "*.tif" : "*" + file_part.substr(dot);
  for (int i = 0; i < kSaveFormatCount; ++i) {
    if (strcasecmp(pattern.c_str(), program_text(kFormatPatternString + i).c_str()) == 0)
      return static_cast<BYTE>(i < offered_format_count(imagetype) ? i : 0);
  }
  return 0;
}

// An index beyond a format's table means its first entry: TARGA with compression 2 gives
// kTypeTgaNone. PCX, GIF and BMP ignore the compression.
WORD Return_SaveAs() {
  switch (bSaveAsFileFormat) {
    case 0: return kTiffTypes[bCompress < std::size(kTiffTypes) ? bCompress : 0];
    case 1: return kTgaTypes[bCompress < std::size(kTgaTypes) ? bCompress : 0];
    case 3: return kTypePcx;
    case 4: return kTypeGif;
    default: return kTypeBmp;
  }
}

int Dlg_SaveAs(HWND hwnd, tagSAVEASSTRUCT* lpSaveasStruct) {
  lpSaveas = lpSaveasStruct;
  // The call returns only after EndDialog, so the request pointer is valid throughout. The
  // document is passed twice, as owner and as the parameter from which WM_INITDIALOG takes the
  // name. A failure value of -1 becomes 0, like Cancel.
  const int result =
      DialogBoxParam(hInst, MAKEINTRESOURCE(kSaveFileDialog), hwnd, SaveAsDlgProc, static_cast<LPARAM>(hwnd));
  lpSaveas = nullptr;
  return result == 1 ? 1 : 0;
}

extern "C" BOOL CALLBACK SaveAsDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return on_init_dialog(hDlg, static_cast<HWND>(lParam));
    // In 16-bit messages wParam is the control id and the high word of lParam is the notification.
    case WM_COMMAND: on_command(hDlg, static_cast<int>(wParam), HIWORD(lParam)); return TRUE;
    default: return FALSE;
  }
}
