// Browsing for the codec's dialogs. Every name is checked against its buffer before it is copied: a pattern or a
// directory that does not fit is refused with a beep rather than cut into another name.
#include "browse.h"

#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "dialog_ids.h"
#include "message.h"

char CurrentPath[kPathChars];
char DefSpec[kPathChars] = "*.tif";
char DefExt[kExtChars] = ".tif";

namespace {

constexpr UINT kDirectoryKinds = DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY;
constexpr UINT kPlainFiles = DDL_READWRITE;

bool has_wildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

template <size_t N>
bool copy_if_fits(char (&out)[N], const std::string& text) {
  if (text.size() >= N) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

bool is_directory(const std::string& path) {
  struct stat st{};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// DlgDirList writes the file part back into its argument, so it gets a buffer of its own.
bool list_into(HWND dialog, const std::string& pattern, int list, UINT flags) {
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  return DlgDirList(dialog, buffer.data(), list, kIdPath, flags) != 0;
}

void list_directory(HWND dialog, const std::string& dir) {
  // The directory listing moves into the directory; the file listing that follows is then of that directory.
  if (!list_into(dialog, dir + DefSpec, kIdDirectories, kDirectoryKinds)) MessageBeep(0);
  list_into(dialog, DefSpec, kIdFiles, kPlainFiles);
  if (!copy_if_fits(CurrentPath, Get_Current_Path())) CurrentPath[0] = '\0';
  show_name(dialog, DefSpec);
}

}  // namespace

void UpdateListBox(HWND dialog) { list_directory(dialog, CurrentPath); }

void ChangeDefExt(char (&ext)[kExtChars], const char* typed_pattern) {
  const char* dot = std::strchr(typed_pattern, '.');
  if (!dot || std::strpbrk(dot, "*?")) return;
  copy_if_fits(ext, dot);
}

void SeparateFile(const std::string& name, std::string& dir, std::string& pattern) {
  const size_t slash = name.rfind('/');
  dir = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  pattern = slash == std::string::npos ? name : name.substr(slash + 1);
}

void AddExt(std::string& name, const char* ext) {
  const size_t slash = name.rfind('/');
  const size_t file = slash == std::string::npos ? 0 : slash + 1;
  if (name.find('.', file) == std::string::npos) name += ext;
}

std::string typed_file_path(const char* typed) {
  std::string path = typed_name_path(typed);
  AddExt(path, DefExt);
  return path.size() < kPathChars ? path : std::string();
}

TypedName browse_typed_name(HWND dialog, const char* typed) {
  const std::string name = home_expanded(typed);
  if (name.empty()) return TypedName::Empty;
  if (has_wildcard(name)) {
    std::string dir, pattern;
    SeparateFile(name, dir, pattern);
    char new_pattern[kPathChars];
    if (!copy_if_fits(new_pattern, pattern.empty() ? std::string("*.*") : pattern) || dir.size() >= kPathChars) {
      MessageBeep(0);
      return TypedName::Listed;
    }
    std::memcpy(DefSpec, new_pattern, sizeof DefSpec);
    ChangeDefExt(DefExt, DefSpec);
    list_directory(dialog, dir.empty() ? CurrentPath : dir);
  } else if (is_directory(name)) {
    list_directory(dialog, name.back() == '/' ? name : name + '/');
  } else {
    return TypedName::File;
  }
  // The user goes on typing: a name for the new list, or another pattern.
  SetFocus(GetDlgItem(dialog, kIdName));
  return TypedName::Listed;
}

std::string chosen_file_path(HWND dialog) {
  const std::string typed = name_field_text(dialog);
  if (browse_typed_name(dialog, typed.c_str()) != TypedName::File) return {};
  const std::string path = typed_file_path(typed.c_str());
  if (path.empty()) MPError(kMsgCantOpen, typed.c_str());
  return path;
}

bool take_listed_file(HWND dialog) {
  char name[kPathChars];
  if (DlgDirSelect(dialog, name, kIdFiles) || !name[0]) return false;
  show_name(dialog, name);
  return true;
}

bool enter_listed_directory(HWND dialog) {
  char dir[kPathChars];
  if (!DlgDirSelect(dialog, dir, kIdDirectories)) return false;
  list_directory(dialog, dir);
  return true;
}

void show_name(HWND dialog, const char* name) {
  SetDlgItemText(dialog, kIdName, name);
  SendDlgItemMessage(dialog, kIdName, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
}

std::string name_field_text(HWND dialog) {
  char text[kPathChars];
  GetDlgItemText(dialog, kIdName, text, sizeof text);
  return text;
}
