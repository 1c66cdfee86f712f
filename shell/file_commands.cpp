// The File commands. Every save goes through the FORMAT library's write, which builds the new file beside the old
// one and replaces it only when complete, so a failed or cancelled save leaves the old file as it was.
#include "file_commands.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "GBLDATA.h"
#include "document_name.h"
#include "file_formats.h"
#include "fileopen.h"
#include "format.h"
#include "imgbank.h"
#include "ini_envi.h"
#include "menu.h"
#include "open.h"
#include "pref.h"
#include "qimchild.h"
#include "saveas.h"

namespace {

constexpr int kNoImageType = -1;

// The endings a list entry is read by without looking into the file, with their file type codes.
struct KnownEnding {
  const char* ending;
  WORD code;
};
constexpr KnownEnding kKnownEndings[] = {{".bmp", kFileBmp}, {".tif", kFileTiff}, {".gif", kFileGif},
                                         {".pcx", kFilePcx}, {".tga", kFileTga},  {".jif", kFileJif}};

// The Save dialog's image type (0..10) of a picture, from its depth and gray flag; kNoImageType for a depth the
// dialog has no formats for.
int image_type_of(const IMGHEADER& header) {
  const bool gray = header.wiImgAttr & kImgGray;
  switch (header.wiFilebpp) {
    case 1: return 0;
    case 2: return 1;
    case 4: return gray ? 3 : 2;
    case 8: return gray ? 5 : 4;
    case 12: return 7;
    case 15: return 8;
    case 16: return 9;
    case 18: return 10;
    case 24: return 6;
    default: return kNoImageType;
  }
}

bool read_header(HWND hwnd, IMGHEADER& header) {
  return !(GET_IMGHEADER(document_image(hwnd), &header) & 0x80000000L);
}

}  // namespace

void f_open(HWND owner) {
  std::vector<char> path(kFilePathSize);
  tagOPENSTRUCT request{0, path.data()};
  if (!Dlg_Open_File(owner, &request)) return;
  if (already_open(path.data())) return;
  add_file(path.data(), LOBYTE(request.format), 0);
}

void f_open1(HWND, LPSTR path) {
  // Opening updates the list, so the name is taken out of its entry first.
  const std::string name = path;
  const size_t length = name.size();
  for (const KnownEnding& known : kKnownEndings) {
    const size_t ending = std::strlen(known.ending);
    if (length >= ending && strcasecmp(name.c_str() + length - ending, known.ending) == 0) {
      if (!already_open(name.c_str())) add_file(name.c_str(), known.code, 0);
      return;
    }
  }
  // Long names have endings of any length (".tiff", ".jpeg"); such a file entered the list through Open, so it
  // opens again as a file named on the command line does, by what it holds.
  open_named_file(name.c_str());
}

void f_save(HWND hwnd) {
  if (GetWindowWord(hwnd, kDocFlags) & kDocNoFile) {
    f_saveas(hwnd);
    return;
  }
  const std::string name = document_name(hwnd);
  IMGHEADER header{};
  if (!read_header(hwnd, header)) return;
  save_to_file(hwnd, header.wiFileType, name.c_str());
}

void f_saveas(HWND hwnd) {
  IMGHEADER header{};
  if (!read_header(hwnd, header)) return;
  const int imagetype = image_type_of(header);
  if (imagetype == kNoImageType) return;
  std::vector<char> path(kFilePathSize);
  tagSAVEASSTRUCT request{static_cast<WORD>(imagetype), 0, path.data()};
  if (!Dlg_SaveAs(hwnd, &request)) return;
  save_to_file(hwnd, request.filetype, path.data());
}

int save_to_file(HWND hwnd, WORD filetype, LPCSTR path) {
  const int result = WRITE_IMAGEFILE(hwndStatusBar, static_cast<LONG>(document_image(hwnd)), filetype, path);
  if (result != 1) return result;
  SetWindowWord(hwnd, kDocFlags, static_cast<WORD>(GetWindowWord(hwnd, kDocFlags) & ~kDocModified));
  // Save is offered only for a modified document, so the menu follows at once.
  if (hwnd == hwndActive) Select_FrameMenu(hwnd);
  return result;
}

void f_pref(HWND owner) {
  tagPREFERENCESTRUCT request{ftGamma};
  if (!Dlg_Preference(owner, &request)) return;
  if (request.ftGamma == ftGamma) return;
  ftGamma = request.ftGamma;
  send_gamma_to_driver();
  if (hwndActive) Boardcast_MDI(kMsgRebuildPalette, 0, 0, 0);
}
