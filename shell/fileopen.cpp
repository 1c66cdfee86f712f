// Opening files into documents. Names keep their case, as the file system does; the list holds only paths that
// fit its 128-byte entries whole, since a cut path would name another file.
#include "fileopen.h"

#include <cstring>

#include "GBLDATA.h"
#include "JPEG.h"
#include "document_name.h"
#include "format.h"
#include "ini_envi.h"
#include "menu.h"
#include "message.h"
#include "qimchild.h"
#include "winmenu.h"

namespace {

// Turns a path or an image handle into an MDI document window. A named file is first looked up
// among the open documents, then resolved to its full path and typed by its first two bytes before
// one of two readers loads it. Only a successful read reaches the recently-opened list, whose
// array and File menu items are changed together.
constexpr int kMsgCantOpen = 1;
constexpr WORD kFileTypeOther = 4;

HWND create_document(LONG image, LPCSTR title) {
  MDICREATESTRUCT mcs{"qimchild", title, hInst, static_cast<int16_t>(CW_USEDEFAULT),
                      static_cast<int16_t>(CW_USEDEFAULT), static_cast<int16_t>(CW_USEDEFAULT),
                      static_cast<int16_t>(CW_USEDEFAULT), static_cast<LONG>(styleDefault), image};
  return static_cast<HWND>(SendMessage(hwndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

// A file shorter than two bytes fails the count test and is no JPEG.
bool starts_as_jpeg(LPCSTR path) {
  OFSTRUCT of;
  const HFILE file = OpenFile(path, &of, OF_READ);
  if (file == HFILE_ERROR) return false;
  BYTE soi[2] = {};
  const bool jpeg = _lread(file, soi, 2) == 2 && soi[0] == 0xFF && soi[1] == 0xD8;
  _lclose(file);
  return jpeg;
}

}  // namespace

WORD already_open(LPCSTR path) {
  OFSTRUCT of;
  if (OpenFile(path, &of, OF_PARSE | OF_EXIST) == HFILE_ERROR) {
    MPError(kMsgCantOpen, path);
    return 1;
  }
  const HWND top = GetWindow(hwndMDIClient, GW_CHILD);
  for (HWND child = top; child; child = GetWindow(child, GW_HWNDNEXT)) {
    // Owned windows among the client's children, such as the titles of minimized documents, are
    // not documents.
    if (GetWindow(child, GW_OWNER) || document_name(child) != of.szPathName) continue;
    if (child != top) SendMessage(hwndMDIClient, WM_MDIACTIVATE, child, 0);
    return 1;
  }
  return 0;
}

HWND add_file(LPCSTR path, WORD type, DWORD) {
  const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  const LONG image = type == kFileTypeJif ? JPEGDecode(path) : READ_IMAGEFILE(path, hwndStatusBar);
  SetCursor(previous);
  if (image < 0) return 0;
  Check_Open_File(path);
  return create_document(image, path);
}

HWND AddFile(LONG image, LPCSTR title) {
  if (image < 0) return 0;
  return create_document(image, title);
}

void Check_Open_File(LPCSTR path) {
  for (int i = 0; i < NumOpenedFile; ++i)
    if (std::strcmp(stOpened[i].Filename, path) == 0) return;
  // The terminator needs a byte too, so 127 characters is the longest path listed.
  if (std::strlen(path) >= sizeof stOpened[0].Filename) return;

  const int previous = NumOpenedFile;
  // Runs from the end so that no entry is overwritten before it is copied; with five entries k
  // starts at 4 and the oldest drops out.
  for (int k = previous < kMaxOpenedFiles - 1 ? previous : kMaxOpenedFiles - 1; k >= 1; --k) stOpened[k] = stOpened[k - 1];
  std::strcpy(stOpened[0].Filename, path);

  const HMENU file = GetSubMenu(hMainMenu, kFileMenuPos);
  if (previous == 0) AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  if (previous < kMaxOpenedFiles) ++NumOpenedFile;
  // The old items go by the previous count, then all are appended again, since each number has
  // shifted.
  for (int i = 0; i < previous; ++i) DeleteMenu(file, IDM_OPENED_FIRST + i, MF_BYCOMMAND);
  append_opened_items();
}

void open_named_file(LPCSTR name) {
  if (already_open(name)) return;
  OFSTRUCT of;
  OpenFile(name, &of, OF_PARSE);
  add_file(of.szPathName, starts_as_jpeg(of.szPathName) ? kFileTypeJif : kFileTypeOther, 0);
}
