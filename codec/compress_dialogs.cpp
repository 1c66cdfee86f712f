// The lossy (sequential, progressive) and lossless option dialogs. Each works on copies of the options and writes
// them back only on OK, so a cancelled dialog leaves the next job as the last one was.
#include <cstring>

#include "GBLDATA.h"
#include "JPEG.h"
#include "browse.h"
#include "center_dialog.h"
#include "dialog_ids.h"
#include "fileinfo.h"
#include "option_dialogs.h"
#include "options.h"

namespace {

// The scroll bar gets this same range, so a thumb position is the level itself and needs no
// conversion.
constexpr int kLevelMin = 1;
constexpr int kLevelMax = 100;
constexpr int kLevelPage = 10;

// Filled from the global options while WM_INITDIALOG is handled, changed by the controls, and
// copied to the globals in the IDOK case. hor and ver are list indices 0 to 3 in the sampling
// combos; code is 0 for Huffman and 1 for arithmetic once chosen here.
struct WorkingOptions {
  int16_t level;
  int16_t hor;
  int16_t ver;
  int16_t user;
  int16_t code;
};
WorkingOptions working;  // the open dialog's copies; the dialogs are modal and never open twice

// Without an image header the answer is false and the uninitialised header is not read, so the
// dialog opens as for a colour image.
bool active_image_is_grey() {
  tagImgHeader header;
  return document_image_header(hwndActive, &header) && coded_as_grey(header);
}

// The list index doubles as the option value, so the strings must have consecutive ids in value
// order and the combo must not sort its entries.
void fill_combo(HWND dialog, int id, UINT first_string, int count, int selected) {
  for (int i = 0; i < count; ++i) {
    char text[64];
    LoadString(hInst, first_string + i, text, sizeof text);
    SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int combo_choice(HWND dialog, int id) {
  const LRESULT choice = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
  // With nothing selected the combo answers CB_ERR, which is negative; that counts as the first
  // entry.
  return choice < 0 ? 0 : static_cast<int>(choice);
}

// Proposes the JIF name of the active document in 801, selected, with the focus, after listing the directory.
void Set_Def_Filename(HWND dialog) {
  std::strcpy(DefSpec, "*.jif");
  std::strcpy(DefExt, ".jif");
  UpdateListBox(dialog);
  char title[kPathChars] = "";
  // Without an active document the title stays empty, and the proposal falls through to the
  // untitled name below.
  if (hwndActive) GetWindowText(hwndActive, title, sizeof title);
  std::string name = proposed_jif_name(title);
  if (name.empty()) {
    char untitled[32];
    LoadString(hInst, kStrUntitled, untitled, sizeof untitled);
    name = std::string(untitled) + ".jif";
  }
  show_name(dialog, name.c_str());
  SetFocus(GetDlgItem(dialog, kIdName));
}

// Tables of the user's own and a level exclude each other: the table button is enabled exactly
// when the level field and its scroll bar are not.
void Set_User_QT(HWND dialog, bool user_tables) {
  EnableWindow(GetDlgItem(dialog, kIdQuantTables), user_tables);
  EnableWindow(GetDlgItem(dialog, kIdLevel), !user_tables);
  EnableWindow(GetDlgItem(dialog, kIdLevelBar), !user_tables);
}

// Clamps the level and moves the thumb but leaves the edit field alone, so it can run on every
// keystroke without rewriting what is being typed. Typing 250 stores 100 while the field still
// reads 250.
void show_level(HWND dialog, int level) {
  working.level = static_cast<int16_t>(level < kLevelMin ? kLevelMin : level > kLevelMax ? kLevelMax : level);
  SetScrollPos(GetDlgItem(dialog, kIdLevelBar), SB_CTL, working.level, TRUE);
}

void on_level_typed(HWND dialog) {
  BOOL translated = FALSE;
  const int typed = static_cast<int16_t>(GetDlgItemInt(dialog, kIdLevel, &translated, TRUE));
  // An empty field or a lone minus sign does not translate and counts as the lowest level.
  show_level(dialog, translated ? typed : kLevelMin);
}

// Reads the scroll code from wParam and the thumb position from the low word of lParam. Steps may
// overshoot, since show_level clamps them: a page down from 95 gives 105, stored as 100.
void on_level_scroll(HWND dialog, WPARAM code, LPARAM lParam) {
  int level = working.level;
  switch (code) {
    case SB_LINEUP: level -= 1; break;
    case SB_LINEDOWN: level += 1; break;
    case SB_PAGEUP: level -= kLevelPage; break;
    case SB_PAGEDOWN: level += kLevelPage; break;
    case SB_TOP: level = kLevelMin; break;
    case SB_BOTTOM: level = kLevelMax; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: level = static_cast<int16_t>(LOWORD(lParam)); break;
    // SB_ENDSCROLL lands here, so releasing the mouse changes nothing.
    default: return;
  }
  show_level(dialog, level);
  // Writing the field raises EN_CHANGE, which comes back through on_level_typed with the same
  // number and ends there, because show_level does not write the field.
  SetDlgItemInt(dialog, kIdLevel, static_cast<UINT>(working.level), FALSE);
}

// 801, 804 and 805 as every compression dialog has them; true when the command was one of theirs.
bool on_browse_command(HWND dialog, int id, WORD notification) {
  switch (id) {
    case kIdName:
      if (notification == EN_CHANGE) EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
      return true;
    case kIdFiles:
      if (notification == LBN_SELCHANGE) take_listed_file(dialog);
      if (notification == LBN_DBLCLK) browse_typed_name(dialog, name_field_text(dialog).c_str());
      return true;
    case kIdDirectories:
      // OK is disabled after the directory has been entered, so this outlasts an EN_CHANGE raised
      // meanwhile; the next change of the name enables it again.
      if (notification == LBN_SELCHANGE && enter_listed_directory(dialog))
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
      return true;
    default:
      return false;
  }
}

// OK: a pattern or a directory lists again; a name becomes SaveName. True when SaveName was taken.
bool take_save_name(HWND dialog) {
  const std::string path = chosen_file_path(dialog);
  if (path.empty()) return false;
  // The extra byte is the terminating zero.
  std::memcpy(SaveName, path.c_str(), path.size() + 1);
  return true;
}

void open_browse(HWND dialog, int8_t process) {
  JIfo.CmprMthd = process;
  SendDlgItemMessage(dialog, kIdName, EM_LIMITTEXT, kPathChars - 1, 0);
  Set_Def_Filename(dialog);
  Center_Dialog(dialog);
}

void open_lossy(HWND dialog, int8_t process) {
  const bool grey = active_image_is_grey();
  // A grey image starts with both sampling choices at 0, and its combos are disabled below, so
  // they stay there.
  working = {DefCompLevelIn, grey ? int16_t{0} : yuvhIn, grey ? int16_t{0} : yuvvIn, usercontrol, codeIn};
  open_browse(dialog, process);
  SendDlgItemMessage(dialog, kIdLevel, EM_LIMITTEXT, 3, 0);
  // The range must be set before show_level places the thumb, because Windows limits a position to
  // the current range. The redraw is left to that call.
  SetScrollRange(GetDlgItem(dialog, kIdLevelBar), SB_CTL, kLevelMin, kLevelMax, FALSE);
  SetDlgItemInt(dialog, kIdLevel, static_cast<UINT>(working.level), FALSE);
  show_level(dialog, working.level);
  fill_combo(dialog, kIdSamplingHor, kStrSamplingFirst, 4, working.hor);
  fill_combo(dialog, kIdSamplingVer, kStrSamplingFirst, 4, working.ver);
  EnableWindow(GetDlgItem(dialog, kIdSamplingHor), !grey);
  EnableWindow(GetDlgItem(dialog, kIdSamplingVer), !grey);
  // The two radio button ids must be adjacent, Huffman first; the command handler turns an id back
  // into 0 or 1 by subtraction.
  CheckRadioButton(dialog, kIdHuffman, kIdArithmetic, kIdHuffman + (working.code ? 1 : 0));
  CheckDlgButton(dialog, kIdUserTables, working.user ? BST_CHECKED : BST_UNCHECKED);
  Set_User_QT(dialog, working.user);
}

void on_lossy_command(HWND dialog, int id, WORD notification) {
  if (on_browse_command(dialog, id, notification)) return;
  switch (id) {
    case kIdUserTables:
      working.user = !working.user;
      CheckDlgButton(dialog, kIdUserTables, working.user ? BST_CHECKED : BST_UNCHECKED);
      Set_User_QT(dialog, working.user);
      break;
    case kIdQuantTables: Dlg_Quant(dialog); break;
    case kIdBands: Dlg_Spectral(dialog); break;
    case kIdLevel:
      if (notification == EN_CHANGE) on_level_typed(dialog);
      // A number beyond the range shows as the level it was taken as once the user leaves the field.
      if (notification == EN_KILLFOCUS) SetDlgItemInt(dialog, kIdLevel, static_cast<UINT>(working.level), FALSE);
      break;
    case kIdSamplingHor:
      if (notification == CBN_SELCHANGE) working.hor = static_cast<int16_t>(combo_choice(dialog, id));
      break;
    case kIdSamplingVer:
      if (notification == CBN_SELCHANGE) working.ver = static_cast<int16_t>(combo_choice(dialog, id));
      break;
    case kIdHuffman:
    case kIdArithmetic:
      working.code = static_cast<int16_t>(id - kIdHuffman);
      CheckRadioButton(dialog, kIdHuffman, kIdArithmetic, id);
      break;
    case IDOK:
      // Without a file name the dialog stays open and none of the options below is written.
      if (!take_save_name(dialog)) break;
      DefCompLevelIn = working.level;
      yuvhIn = working.hor;
      yuvvIn = working.ver;
      usercontrol = working.user;
      codeIn = working.code;
      EndDialog(dialog, 1);
      break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    default: break;
  }
}

BOOL CALLBACK LossyDlg(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // FALSE keeps the focus that Set_Def_Filename put on the name field; TRUE would let Windows
    // move it to the default control. The process arrives as the DialogBoxParam argument.
    case WM_INITDIALOG: open_lossy(dialog, static_cast<int8_t>(lParam)); return FALSE;
    case WM_HSCROLL: on_level_scroll(dialog, wParam, lParam); return TRUE;
    case WM_COMMAND: on_lossy_command(dialog, static_cast<int>(wParam), HIWORD(lParam)); return TRUE;
    default: return FALSE;
  }
}

void open_dpcm(HWND dialog) {
  // Only the coder is an option here; the other working fields may hold values from an earlier
  // lossy dialog, and OK does not write them back.
  working.code = codeIn;
  open_browse(dialog, kLossless);
  fill_combo(dialog, kIdCoder, kStrHuffmanCoding, 2, working.code ? 1 : 0);
}

void on_dpcm_command(HWND dialog, int id, WORD notification) {
  if (on_browse_command(dialog, id, notification)) return;
  switch (id) {
    case kIdCoder:
      if (notification != CBN_SELCHANGE) break;
      working.code = static_cast<int16_t>(combo_choice(dialog, id));
      SetFocus(GetDlgItem(dialog, kIdName));
      break;
    case IDOK:
      if (!take_save_name(dialog)) break;
      codeIn = working.code;
      EndDialog(dialog, 1);
      break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    default: break;
  }
}

BOOL CALLBACK DpcmDlg(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: open_dpcm(dialog); return FALSE;
    case WM_COMMAND: on_dpcm_command(dialog, static_cast<int>(wParam), HIWORD(lParam)); return TRUE;
    default: return FALSE;
  }
}

// Runs the dialog until EndDialog. Comparing with 1 makes a dialog that could not be created,
// answered by -1, count as cancelled.
WORD run_option_dialog(HWND owner, WORD dialog_id, DLGPROC proc, int8_t process) {
  return DialogBoxParam(hInst, MAKEINTRESOURCE(dialog_id), owner, proc, process) == 1 ? 1 : 0;
}

}  // namespace

// The order of the cuts matters: the tail from the last " [" goes first, then the directory, then
// the extension. "pics.old/cat.bmp [2]" becomes "cat.jif". Cutting at the dot before the slash
// would turn "pics.old/cat" into "pics".
std::string proposed_jif_name(const char* title) {
  std::string name = title ? title : "";
  const size_t zoom = name.rfind(" [");
  if (zoom != std::string::npos) name.erase(zoom);
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  // A leading dot is part of the name, so ".scan" becomes ".scan.jif".
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  // A null title or one ending in a slash leaves nothing, and the empty answer lets the caller
  // choose a name.
  return name.empty() ? name : name + ".jif";
}

// Each returns 1 when OK took a file name and 0 otherwise. The two lossy ones share a procedure
// and differ in template and process.
WORD Dlg_Sequential(HWND owner) { return run_option_dialog(owner, kDlgSequential, LossyDlg, kSequential); }
WORD Dlg_Progressive(HWND owner) { return run_option_dialog(owner, kDlgProgressive, LossyDlg, kProgressive); }
WORD Dlg_DPCM(HWND owner) { return run_option_dialog(owner, kDlgDpcm, DpcmDlg, kLossless); }
