// Browsing of the file dialogs on the system layer's directory lists.
#include "file_browse.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "file_dialog_templates.h"
#include "file_formats.h"
#include "typed_names.h"

namespace {

// DDL_EXCLUSIVE keeps ordinary files out of the directory list.
constexpr UINT kDirectoryKinds = DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE;

// ".b*" asks for hidden files; ".bashrc" does not, because it holds no wildcard.
bool asks_for_hidden_files(const std::string& file_part) {
  return !file_part.empty() && file_part[0] == '.' && Check_Wild(file_part.c_str());
}

}  // namespace

int Check_Wild(LPCSTR text) { return std::strpbrk(text, "*?") ? 1 : 0; }

int FileExists(LPCSTR path) {
  OFSTRUCT of;
  return OpenFile(path, &of, OF_EXIST) != HFILE_ERROR;
}

std::string browse_pattern(const std::string& file_part) {
  if (asks_for_hidden_files(file_part)) return file_part;
  // "photo.tif" has one dot and gives "*.tif"; "sc*" has none, so its wildcard is dropped and
  // "*.*" lists everything.
  const size_t dots = static_cast<size_t>(std::count(file_part.begin(), file_part.end(), '.'));
  if (dots == 0 || dots == 2) return "*.*";
  if (dots == 1) return "*" + file_part.substr(file_part.find('.'));
  return file_part;
}

std::string typed_path(const std::string& name) {
  const std::string path = typed_name_path(name);
  // The strict comparison leaves one byte for the closing NUL.
  return path.size() < static_cast<size_t>(kFilePathSize) ? path : std::string();
}

std::string file_name_text(HWND hDlg) {
  std::vector<char> text(kFilePathSize);
  GetDlgItemText(hDlg, kIdFileName, text.data(), kFilePathSize);
  return text.data();
}

int SelectFile(HWND hDlg) {
  if (!Check_Wild(file_name_text(hDlg).c_str())) return 1;
  SetSelect(hDlg);
  return 0;
}

void SetSelect(HWND hDlg) {
  const std::string typed = home_expanded(file_name_text(hDlg));
  // DlgDirList cuts the directory off in place, so it gets a writable buffer. The copy stops one
  // byte short of the end, where the initial zero still closes a truncated name.
  std::vector<char> name(kFilePathSize);
  std::memcpy(name.data(), typed.c_str(), std::min(typed.size() + 1, name.size() - 1));
  // The directory part moves the program there; what is left is the file part, or all of it when that failed.
  DlgDirList(hDlg, name.data(), kIdDirectoryList, kIdDirectoryText, kDirectoryKinds);
  const std::string file_part = file_part_of(name.data());

  std::string pattern = browse_pattern(file_part);
  // tolower needs an unsigned value; a plain char above 127 may be negative.
  std::transform(pattern.begin(), pattern.end(), pattern.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // LB_DIR adds to what the list holds, so the old names go first.
  SendDlgItemMessage(hDlg, kIdFileList, LB_RESETCONTENT, 0, 0);
  SendDlgItemMessage(hDlg, kIdFileList, LB_DIR, asks_for_hidden_files(file_part) ? DDL_HIDDEN : 0,
                     reinterpret_cast<LPARAM>(pattern.c_str()));
  SetDlgItemText(hDlg, kIdFileName, pattern.c_str());
}

std::string selected_entry(HWND hDlg, int list) {
  const LRESULT index = SendDlgItemMessage(hDlg, list, LB_GETCURSEL, 0, 0);
  const LRESULT length = index == LB_ERR ? LB_ERR : SendDlgItemMessage(hDlg, list, LB_GETTEXTLEN, index, 0);
  // LB_ERR is negative, so this one test covers both a missing selection and a failed length
  // query.
  if (length < 0) return {};
  std::vector<char> entry(static_cast<size_t>(length) + 1);
  SendDlgItemMessage(hDlg, list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(entry.data()));
  return entry.data();
}

std::string selected_directory(HWND hDlg) {
  const std::string entry = selected_entry(hDlg, kIdDirectoryList);
  // The shortest directory entry is one character in brackets. "[sub]" becomes "sub/" and "[..]"
  // becomes "../", while "[/]" stays "/" so that no double slash arises.
  if (entry.size() < 3 || entry.front() != '[' || entry.back() != ']') return {};
  const std::string name = entry.substr(1, entry.size() - 2);
  return name == "/" ? name : name + "/";
}

std::string file_part_of(const std::string& name) {
  const size_t slash = name.rfind('/');
  // "a/b.tif" gives "b.tif", and "a/" gives an empty part.
  return slash == std::string::npos ? name : name.substr(slash + 1);
}
