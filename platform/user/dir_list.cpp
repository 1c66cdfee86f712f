// DlgDirList, DlgDirSelect and the listing behind LB_DIR. Listing changes the process's current directory, as the
// classic call changes the current drive and directory; the change outlasts the dialog on purpose.
#include "user/dir_list.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "user/control_common.h"

namespace {

// Lists directories for dialogs and turns the chosen entry back into a path. DlgDirList splits its
// path into directory and pattern, enters the directory, and sends the bare pattern on with
// LB_DIR; directory_listing builds the entries, reading a pattern without a slash against the
// current directory. DlgDirSelect strips the brackets from the selected entry and ends directory
// names in a slash, so that its result can go into DlgDirList again to enter them.
constexpr size_t kSelectBufferSize = 128;  // what a classic caller's buffer holds; longer names are cut

bool is_directory(const std::string& path) {
  // stat follows links, so a link to a directory counts as one; a failing stat counts as no
  // directory.
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool has_wildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

std::string current_directory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

constexpr UINT kFileKinds = DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE;

}  // namespace

bool name_matches(const std::string& pattern, const std::string& name) {
  if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
  // With "*.*" the second try is "*", which matches "README". The size test keeps a bare ".*" from
  // shrinking to an empty pattern.
  return pattern.size() > 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
         fnmatch(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

std::vector<std::string> directory_listing(const std::string& pattern, UINT flags) {
  const size_t slash = pattern.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : pattern.substr(0, slash);
  const std::string name_pattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  // DDL_EXCLUSIVE with DDL_DIRECTORY alone leaves plain files out; without DDL_EXCLUSIVE they are
  // listed whatever the other flags.
  const bool files = !(flags & DDL_EXCLUSIVE) || (flags & kFileKinds);
  const bool hidden = flags & DDL_HIDDEN;
  std::vector<std::string> plain, directories;
  DIR* d = opendir(dir.c_str());
  if (!d) return {};
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (name[0] == '.' && !hidden) continue;
    if (is_directory(dir + "/" + name)) {
      // Subdirectories are not held against the pattern, so "*.tif" still shows the ways down.
      if (flags & DDL_DIRECTORY) directories.push_back("[" + name + "]");
    } else if (files && name_matches(name_pattern.empty() ? "*" : name_pattern, name)) {
      plain.push_back(name);
    }
  }
  closedir(d);
  std::sort(plain.begin(), plain.end());
  std::sort(directories.begin(), directories.end());
  std::vector<std::string> out = std::move(plain);
  char resolved[4096];
  // Resolved first, so that the root is recognised when reached as "." and gets no "[..]".
  const bool at_root = realpath(dir.c_str(), resolved) && std::strcmp(resolved, "/") == 0;
  if ((flags & DDL_DIRECTORY) && !at_root) out.push_back("[..]");
  out.insert(out.end(), directories.begin(), directories.end());
  if (flags & DDL_DRIVES) out.push_back("[/]");
  return out;
}

extern "C" {

int DlgDirList(HWND dialog, LPSTR path, int list_box, int static_path, UINT flags) {
  std::string name_pattern = (path && path[0]) ? path : "*.*";
  std::string dir, file;
  // A name without wildcards that is a directory is entered, and everything in it is listed.
  if (!has_wildcard(name_pattern) && is_directory(name_pattern)) {
    dir = name_pattern;
    file = "*.*";
  } else {
    const size_t slash = name_pattern.rfind('/');
    if (slash != std::string::npos) {
      dir = slash == 0 ? "/" : name_pattern.substr(0, slash);
      file = name_pattern.substr(slash + 1);
    } else {
      file = name_pattern;
    }
    if (file.empty()) file = "*.*";
  }
  // Fails before the path, the list or the static text is touched.
  if (!dir.empty() && chdir(dir.c_str()) != 0) return FALSE;
  if (path) std::memcpy(path, file.c_str(), file.size() + 1);
  if (list_box) {
    const HWND list = GetDlgItem(dialog, list_box);
    if (!list) return FALSE;
    // LB_DIR adds to what the list holds, so the old entries go first.
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    SendMessage(list, LB_DIR, flags & ~DDL_POSTMSGS, reinterpret_cast<LPARAM>(file.c_str()));
  }
  if (static_path) SetDlgItemText(dialog, static_path, current_directory().c_str());
  return TRUE;
}

BOOL DlgDirSelect(HWND dialog, LPSTR path, int list_box) {
  if (!path) return FALSE;
  path[0] = 0;
  const HWND list = GetDlgItem(dialog, list_box);
  const LRESULT index = list ? SendMessage(list, LB_GETCURSEL, 0, 0) : LB_ERR;
  if (index == LB_ERR) return FALSE;
  std::string entry(static_cast<size_t>(std::max<LRESULT>(0, SendMessage(list, LB_GETTEXTLEN, index, 0))), '\0');
  SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(entry.data()));
  bool directory = false;
  if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') {
    directory = true;
    entry = entry.substr(1, entry.size() - 2);
    // "[docs]" becomes "docs/" and "[..]" becomes "../", while "[/]" is the root already.
    if (entry != "/") entry += "/";
  }
  const size_t n = std::min(entry.size(), kSelectBufferSize - 1);
  std::memcpy(path, entry.data(), n);
  path[n] = 0;
  return directory;
}

}  // extern "C"
