// A test program that speaks to the manager exactly as the acquisition code of the program does: load the
// manager, open it with its window, open the default source, choose the mechanism and one image, enable the
// source, pass every message through the event triplet, transfer on MSG_XFERREADY, then close everything.
#pragma once

#include <string>
#include <vector>

#include "twain_protocol.h"
#include "windows.h"

struct ReceivedStrip {
  TW_IMAGEMEMXFER header;
  std::vector<BYTE> bytes;  // BytesWritten bytes of the buffer
};

struct ReceivedImage {
  TW_UINT16 rc = TWRC_FAILURE;  // of the last transfer request
  TW_IMAGEINFO info{};
  std::vector<BYTE> dib;                // native: the packed DIB
  std::vector<ReceivedStrip> strips;    // memory: every strip in order
  DWORD image = 0;                      // VORTA: the image object's handle
};

class ProgramDriver {
 public:
  ProgramDriver();   // registers a frame window class and makes the window
  ~ProgramDriver();  // closes whatever is still open and unloads the manager

  bool load_manager();
  TW_UINT16 to_manager(TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData, TW_UINT32 DG = DG_CONTROL);
  TW_UINT16 to_source(TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData);
  TW_UINT16 condition();  // DAT_STATUS of the manager

  TW_UINT16 open_manager();
  TW_UINT16 open_default_source();
  // GET of ICAP_XFERMECH: the values offered (at most 4, as the program keeps them).
  std::vector<TW_UINT16> offered_mechanisms();
  TW_UINT16 set_one_value(TW_UINT16 cap, TW_UINT16 type, TW_UINT32 value);
  // The program's choice: memory when offered, native otherwise, VORTA for a VORTA source; one image.
  TW_UINT16 negotiate();
  TW_UINT16 enable(bool show_ui = true);
  // Passes messages through the event triplet until the source sends a notice; MSG_NULL when none came.
  TW_UINT16 pump_for_notice();
  ReceivedImage transfer();
  // Disable, close the source, close the manager: what the program does after each image, in whatever state the
  // transfer left. True when every step that was needed succeeded.
  bool terminate();

  HWND source_dialog() const;  // the top-level window of the source, found by its caption
  void press(int control);     // clicks a control of the source's dialog

  HWND window = 0;
  TW_IDENTITY app{};
  TW_IDENTITY source{};
  TW_UINT16 mechanism = TWSX_NATIVE;
  HINSTANCE manager = 0;
  DSMENTRYPROC entry = nullptr;
  bool manager_open = false;
  bool source_open = false;
  bool enabled = false;
};

// The rows of a received image, top-down, 4-byte padded, in the sources' own form (RGB for 24 bits).
std::vector<BYTE> rows_of_dib(const std::vector<BYTE>& dib, int* width, int* height, int* bits);
std::vector<BYTE> rows_of_strips(const std::vector<ReceivedStrip>& strips);

// A folder of its own for each test's settings (XDG_CONFIG_HOME) that is removed afterwards.
std::string make_scratch_folder();
void remove_folder(const std::string& folder);
