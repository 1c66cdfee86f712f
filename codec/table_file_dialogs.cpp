// LoadDlg and SaveDlg. They borrow the browsing state of the compression dialog that opened the editor, so they
// keep a copy of it and of the current directory and give both back however they end: the compression dialog
// must still list, and name files in, the directory it showed.
#include "table_file_dialogs.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "GBLDATA.h"
#include "center_dialog.h"
#include "dialog_ids.h"
#include "fileinfo.h"
#include "message.h"
#include "table_file_format.h"

namespace {

// Saved with the sizes of these arrays but restored with the sizes of the globals, so each array
// must stay exactly as large as the global it mirrors.
struct Borrowed {
  std::string directory;
  char pattern[kPathChars];
  char ext[kExtChars];
  char path[kPathChars];
};

struct TableFileDialog {
  tagJPEGLOADSTRUCT* record = nullptr;
  bool saving = false;
  Borrowed borrowed;
};
TableFileDialog open_dialog;  // modal, and never opened from itself

// Runs on WM_INITDIALOG. The copies must be taken before the lines below overwrite DefSpec, DefExt
// and CurrentPath, or end_table_dialog would restore the table folder instead.
void open_table_dialog(HWND dialog, tagJPEGLOADSTRUCT* record) {
  open_dialog.record = record;
  Borrowed& b = open_dialog.borrowed;
  b.directory = Get_Current_Path();
  std::memcpy(b.pattern, DefSpec, sizeof b.pattern);
  std::memcpy(b.ext, DefExt, sizeof b.ext);
  std::memcpy(b.path, CurrentPath, sizeof b.path);

  const bool bands = record->bWhich == kBandTableFile;
  std::strcpy(DefSpec, bands ? "*.bt" : "*.qt");
  ChangeDefExt(DefExt, DefSpec);
  // The parts are joined without a separator, so program_path() has to end in one. A folder too
  // long for CurrentPath, counting its terminator, is not copied and the listing stays where it
  // was.
  const std::string folder = std::string(program_path()) + (bands ? kBandFolder : kQuantFolder);
  if (folder.size() < sizeof CurrentPath) std::memcpy(CurrentPath, folder.c_str(), folder.size() + 1);
  if (bands) {
    char caption[64];
    LoadString(hInst, open_dialog.saving ? kStrSaveBands : kStrLoadBands, caption, sizeof caption);
    SetWindowText(dialog, caption);
  }
  SendDlgItemMessage(dialog, kIdName, EM_LIMITTEXT, kPathChars - 1, 0);
  UpdateListBox(dialog);
  // OK stays disabled until the name field reports EN_CHANGE. This follows the list update so that
  // a name set while listing cannot leave the button enabled.
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  SetFocus(GetDlgItem(dialog, kIdName));
  Center_Dialog(dialog);
}

// Both outcomes end here, so the borrowed state is restored exactly once. A directory that can't
// be re-entered only beeps; the globals are still put back and the dialog still closes.
void end_table_dialog(HWND dialog, int result) {
  const Borrowed& b = open_dialog.borrowed;
  if (chdir(b.directory.c_str()) != 0) MessageBeep(0);
  std::memcpy(DefSpec, b.pattern, sizeof DefSpec);
  std::memcpy(DefExt, b.ext, sizeof DefExt);
  std::memcpy(CurrentPath, b.path, sizeof CurrentPath);
  EndDialog(dialog, result);
}

// OK or a double click on a file: a name opens or creates its file; a pattern or a directory lists again.
bool open_chosen_file(HWND dialog) {
  const std::string path = chosen_file_path(dialog);
  if (path.empty()) return false;
  // _lcreat truncates an existing file at once, so its old content is gone before the caller
  // writes anything.
  const HFILE file = open_dialog.saving ? _lcreat(path.c_str(), 0) : _lopen(path.c_str(), READ);
  if (file == HFILE_ERROR) {
    MPError(kMsgCantOpen, path.c_str());
    return false;
  }
  open_dialog.record->hFile = file;
  std::memcpy(open_dialog.record->szFile, path.c_str(), path.size() + 1);
  return true;
}

// The name is read before the directory changes and put back only when saving, where the user may
// type a name first and then pick its folder.
void enter_directory_keeping_name(HWND dialog) {
  const std::string typed = name_field_text(dialog);
  if (enter_listed_directory(dialog) && open_dialog.saving) SetDlgItemText(dialog, kIdName, typed.c_str());
}

void on_command(HWND dialog, int id, WORD notification) {
  switch (id) {
    case kIdName:
      if (notification == EN_CHANGE) EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
      break;
    case kIdFiles:
      if (notification == LBN_SELCHANGE) take_listed_file(dialog);
      if (notification == LBN_DBLCLK && open_chosen_file(dialog)) end_table_dialog(dialog, 1);
      break;
    case kIdDirectories:
      if (notification == LBN_SELCHANGE) enter_directory_keeping_name(dialog);
      break;
    case IDOK:
      if (open_chosen_file(dialog)) end_table_dialog(dialog, 1);
      break;
    case IDCANCEL: end_table_dialog(dialog, 0); break;
    default: break;
  }
}

BOOL CALLBACK TableFileDlg(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // FALSE tells Windows to keep the focus that open_table_dialog has just set on the name field.
    case WM_INITDIALOG: open_table_dialog(dialog, reinterpret_cast<tagJPEGLOADSTRUCT*>(lParam)); return FALSE;
    // Unpacks the 16-bit message layout: wParam is the control id alone and the notification is
    // the high word of lParam.
    case WM_COMMAND: on_command(dialog, static_cast<int>(wParam), HIWORD(lParam)); return TRUE;
    default: return FALSE;
  }
}

WORD run_table_dialog(HWND owner, tagJPEGLOADSTRUCT* record, bool saving, WORD template_id) {
  if (!record) return 0;
  record->hFile = HFILE_ERROR;
  record->szFile[0] = '\0';
  // Must be set before DialogBoxParam, which delivers WM_INITDIALOG, where the caption depends on
  // it, before it returns.
  open_dialog.saving = saving;
  return DialogBoxParam(hInst, MAKEINTRESOURCE(template_id), owner, TableFileDlg,
                        reinterpret_cast<LPARAM>(record)) == 1
             ? 1
             : 0;
}

}  // namespace

WORD Dlg_Load(HWND owner, tagJPEGLOADSTRUCT* load) { return run_table_dialog(owner, load, false, kDlgLoadTable); }
WORD Dlg_Save(HWND owner, tagJPEGLOADSTRUCT* save) { return run_table_dialog(owner, save, true, kDlgSaveTable); }

TableRead read_table_file(HWND owner, uint8_t which, uint8_t* bytes, size_t size) {
  tagJPEGLOADSTRUCT load{which, HFILE_ERROR, ""};
  if (!Dlg_Load(owner, &load)) return TableRead::Cancelled;
  // One byte more than a table file holds shows a file that is too long.
  std::vector<uint8_t> buffer(size + 1);
  const UINT got = _lread(load.hFile, buffer.data(), static_cast<UINT>(buffer.size()));
  _lclose(load.hFile);
  // For a 32-byte band table the buffer takes 33 bytes: a 40-byte file yields 33 and a 20-byte one
  // 20, both refused. A read error differs from size too, and `bytes` stays untouched.
  if (got != size) return TableRead::WrongSize;
  std::memcpy(bytes, buffer.data(), size);
  return TableRead::Read;
}

bool write_table_file(HWND owner, uint8_t which, const uint8_t* bytes, size_t size) {
  tagJPEGLOADSTRUCT save{which, HFILE_ERROR, ""};
  if (!Dlg_Save(owner, &save)) return false;
  const bool written = _lwrite(save.hFile, bytes, static_cast<UINT>(size)) == size;
  // Closed even after a short write, and before the removal below. A failing close counts as a
  // failed write.
  const bool closed = _lclose(save.hFile) == 0;
  if (written && closed) return true;
  std::remove(save.szFile);
  MPError(kMsgCantOpen, save.szFile);
  return false;
}
