// Reading and writing the settings file. Only the list is ever written; a file this program creates holds
// nothing before offset 12800, since the level tables are shipped with the program and only read.
#include "ini_envi.h"

#include <cstring>
#include <string>

#include "GBLDATA.h"
#include "menu.h"
#include "message.h"
#include "winmenu.h"

namespace {

constexpr int kMsgSavingSettings = 15;
constexpr char kSettingsName[] = "TAVRIN.INI";
constexpr float kStartGamma = 1.4f;

std::string settings_path() { return std::string(TavrinPath) + kSettingsName; }

// Whether the whole list was read; a short or out-of-range file leaves it empty.
bool read_opened_list(HFILE file) {
  if (_llseek(file, kOpenedListOffset, 0) != kOpenedListOffset) return false;
  if (_lread(file, &stInitData, 1) != 1 || stInitData.NumOpenedFile > kMaxOpenedFiles) return false;
  NumOpenedFile = stInitData.NumOpenedFile;
  for (int i = 0; i < NumOpenedFile; ++i) {
    if (_lread(file, stOpened[i].Filename, sizeof stOpened[i].Filename) != sizeof stOpened[i].Filename) return false;
    // An entry is a path of at most 127 characters whatever the file holds.
    stOpened[i].Filename[sizeof stOpened[i].Filename - 1] = '\0';
  }
  return true;
}

}  // namespace

void append_opened_items() {
  const HMENU file = GetSubMenu(hMainMenu, kFileMenuPos);
  for (int i = 0; i < NumOpenedFile; ++i) {
    char text[160];
    wsprintf(text, "%1d. ", i + 1);
    std::strncat(text, stOpened[i].Filename, sizeof text - std::strlen(text) - 1);
    AppendMenu(file, MF_STRING, IDM_OPENED_FIRST + i, text);
  }
}

void Initialize_Environment(HWND) {
  // Set once per run; a test that points the program at its own directory sets it first.
  if (TavrinPath[0] == '\0') GetProgramDirectory(TavrinPath, sizeof TavrinPath);
  NumOpenedFile = 0;
  OFSTRUCT of;
  const HFILE file = OpenFile(settings_path().c_str(), &of, OF_READWRITE);
  if (file != HFILE_ERROR) {
    if (!read_opened_list(file)) NumOpenedFile = 0;
    _lclose(file);
  }
  if (NumOpenedFile > 0) {
    AppendMenu(GetSubMenu(hMainMenu, kFileMenuPos), MF_SEPARATOR, 0, nullptr);
    append_opened_items();
  }

  ftGamma = kStartGamma;
  send_gamma_to_driver();
}

void send_gamma_to_driver() {
  // Truncated, not rounded: the float 1.4 lies just below 1.4, so the driver gets 139, as it always has.
  const int g = static_cast<int>(100.0 * static_cast<double>(ftGamma));
  if (SetDspmsStatus)
    for (int16_t table = 1; table <= 3; ++table) SetDspmsStatus(table, static_cast<int16_t>(g));
}

void Save_Environment(HWND) {
  OFSTRUCT of;
  HFILE file = OpenFile(settings_path().c_str(), &of, OF_READWRITE);
  if (file == HFILE_ERROR) file = OpenFile(settings_path().c_str(), &of, OF_CREATE | OF_READWRITE);
  if (file == HFILE_ERROR) {
    MPError(kMsgSavingSettings);
    return;
  }
  stInitData.NumOpenedFile = static_cast<uint8_t>(NumOpenedFile);
  bool complete = _llseek(file, kOpenedListOffset, 0) == kOpenedListOffset && _lwrite(file, &stInitData, 1) == 1;
  for (int i = 0; complete && i < kMaxOpenedFiles; ++i)
    complete = _lwrite(file, stOpened[i].Filename, sizeof stOpened[i].Filename) == sizeof stOpened[i].Filename;
  _lclose(file);
  if (!complete) MPError(kMsgSavingSettings);
}
