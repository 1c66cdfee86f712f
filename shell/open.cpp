// The Open Image File dialog. The format chosen in the list, not the file's extension, decides which reader gets
// the file, so Open reports that format's code and Info asks that format's reader.
#include "open.h"

#include <cstring>

#include "GBLDATA.h"
#include "center_dialog.h"
#include "file_browse.h"
#include "file_dialog_templates.h"
#include "file_formats.h"
#include "file_info_dialogs.h"
#include "format.h"
#include "message.h"

// Runs a modal dialog that turns a typed or picked name into the path of an existing file plus a
// file type code. Dlg_Open_File parks the caller's request in lpOpen, and the dialog procedure
// passes commands to handlers that share it and current_format. List and directory picks go
// through the name field, which both Open and Info read. The request and bOpenFileFormat are
// written only when Open succeeds, so Cancel leaves both as they were.
BYTE bOpenFileFormat = 0;

namespace {

constexpr int kMsgNoFile = 10026;
constexpr int kMsgNotInFormat = 10027;

tagOPENSTRUCT* lpOpen = nullptr;
// Index from 0 to kFormatCount - 1 into the name, pattern and text strings and kOpenCode, which
// must all keep the same order.
int current_format = 0;

void show_format_pattern(HWND hDlg) {
  SetDlgItemText(hDlg, kIdFileName, program_text(kFormatPatternString + current_format).c_str());
  SetSelect(hDlg);
}

BOOL on_init_dialog(HWND hDlg) {
  // The strings go in by format index because on_command takes the list position back as that
  // index.
  for (int i = 0; i < kFormatCount; ++i) {
    SendDlgItemMessage(hDlg, kIdFormatList, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(program_text(kFormatNameString + i).c_str()));
  }
  current_format = bOpenFileFormat < kFormatCount ? bOpenFileFormat : 0;
  SendDlgItemMessage(hDlg, kIdFormatList, CB_SETCURSEL, current_format, 0);
  // Leaves room for the terminating null in a buffer of kFilePathSize bytes.
  SendDlgItemMessage(hDlg, kIdFileName, EM_LIMITTEXT, kFilePathSize - 1, 0);
  show_format_pattern(hDlg);
  // Setting the pattern can raise EN_CHANGE, which would enable Open again, so the buttons are
  // disabled after it.
  EnableWindow(GetDlgItem(hDlg, IDOK), FALSE);
  EnableWindow(GetDlgItem(hDlg, kIdInfo), FALSE);
  Center_Dialog(hDlg);
  return TRUE;
}

void on_name_changed(HWND hDlg) {
  const std::string name = file_name_text(hDlg);
  EnableWindow(GetDlgItem(hDlg, IDOK), !name.empty());
  // Info needs one definite file: a pattern such as *.TIF enables Open but not Info.
  EnableWindow(GetDlgItem(hDlg, kIdInfo), !name.empty() && !Check_Wild(name.c_str()));
}

void on_open(HWND hDlg) {
  if (!SelectFile(hDlg)) return;
  const std::string name = file_name_text(hDlg);
  const std::string path = typed_path(name);
  if (path.empty() || !FileExists(path.c_str())) {
    MPError(kMsgNoFile, path.empty() ? name.c_str() : path.c_str());
    return;
  }
  std::memcpy(lpOpen->filename, path.c_str(), path.size() + 1);
  bOpenFileFormat = static_cast<BYTE>(current_format);
  lpOpen->format = kOpenCode[current_format];
  EndDialog(hDlg, 1);
}

void on_info(HWND hDlg) {
  const std::string name = file_name_text(hDlg);
  std::string path = typed_path(name);
  if (path.empty() || !FileExists(path.c_str())) {
    MPError(kMsgNoFile, name.c_str());
    return;
  }
  if (current_format == kJifFormat) {
    Dlg_JPEGFileInfo(hDlg, path.c_str());
    return;
  }
  // The record points into path's own storage, so path must stay alive and unchanged while info is
  // used.
  FILEINFO info{};
  info.filename = path.data();
  info.filetype = kOpenCode[current_format];
  if (GET_FILEINFO(&info))
    Dlg_FileInfo(hDlg, info);
  else
    MPError(kMsgNotInFormat, name.c_str(), program_text(kFormatTextString + current_format).c_str());
}

void on_directory_chosen(HWND hDlg) {
  const std::string directory = selected_directory(hDlg);
  if (directory.empty()) return;
  // Only the directory changes; the file name or pattern already in the field is kept.
  SetDlgItemText(hDlg, kIdFileName, (directory + file_part_of(file_name_text(hDlg))).c_str());
  SetSelect(hDlg);
}

void on_command(HWND hDlg, int id, int notification) {
  switch (id) {
    case kIdFormatList:
      if (notification == CBN_SELCHANGE) {
        const LRESULT chosen = SendDlgItemMessage(hDlg, kIdFormatList, CB_GETCURSEL, 0, 0);
        // With nothing selected CB_GETCURSEL gives -1, and the previous format stays.
        if (chosen >= 0 && chosen < kFormatCount) current_format = static_cast<int>(chosen);
        show_format_pattern(hDlg);
      }
      break;
    case kIdFileName:
      if (notification == EN_CHANGE) on_name_changed(hDlg);
      break;
    case kIdFileList:
      if (notification == LBN_SELCHANGE)
        SetDlgItemText(hDlg, kIdFileName, selected_entry(hDlg, kIdFileList).c_str());
      else if (notification == LBN_DBLCLK)
        on_open(hDlg);
      break;
    case kIdDirectoryList:
      if (notification == LBN_DBLCLK) on_directory_chosen(hDlg);
      break;
    case IDOK: on_open(hDlg); break;
    case IDCANCEL: EndDialog(hDlg, 0); break;
    case kIdInfo: on_info(hDlg); break;
    default: break;
  }
}

}  // namespace

int Dlg_Open_File(HWND hwnd, tagOPENSTRUCT* lpOpenStruct) {
  lpOpen = lpOpenStruct;
  const int result = DialogBoxParam(hInst, MAKEINTRESOURCE(kOpenFileDialog), hwnd, FileOpenDlgProc, 0);
  lpOpen = nullptr;
  // DialogBoxParam gives -1 when it fails, which becomes 0 just like Cancel.
  return result == 1 ? 1 : 0;
}

extern "C" BOOL CALLBACK FileOpenDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return on_init_dialog(hDlg);
    case WM_COMMAND: on_command(hDlg, static_cast<int>(wParam), HIWORD(lParam)); return TRUE;
    default: return FALSE;
  }
}
