// What every source of ours answers the same way: identity, CAP_XFERCOUNT and ICAP_XFERMECH, the event triplet
// with its notices, pending transfers and status. A source gives its own parts as hooks and its identity.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "twain_protocol.h"
#include "windows.h"

struct SourceHooks {
  const char* manufacturer;
  const char* product_family;
  const char* product_name;
  std::vector<TW_UINT16> (*offered_mechanisms)();  // the first is the default
  void (*opened)();
  void (*closed)();
  // Shows the source's dialog (or, without it, starts at once); false when it cannot.
  bool (*enable)(HWND parent, bool show_ui);
  void (*disable)();
  HWND (*dialog)();                        // the dialog whose messages the source takes; 0 when none
  TW_UINT16 (*image_info)(pTW_IMAGEINFO);
  void (*setup_memory)(pTW_SETUPMEMXFER);
  TW_UINT16 (*native_transfer)(TW_UINT32* dib);
  TW_UINT16 (*memory_transfer)(pTW_IMAGEMEMXFER, TW_UINT16 mechanism);
  void (*transfers_ended)();               // every pending transfer is done or discarded
};

struct SourceState {
  bool open = false;
  HWND hParent = 0;
  TW_UINT16 notice = MSG_NULL;             // MSG_XFERREADY or MSG_CLOSEDSREQ waiting for the next event
  TW_UINT16 ConditionCode = TWCC_SUCCESS;
  TW_INT16 xfer_count = -1;                // CAP_XFERCOUNT
  TW_UINT16 xfer_mech = TWSX_NATIVE;       // ICAP_XFERMECH
  std::vector<TW_UINT16> offered;
  TW_UINT16 pending = 0;                   // transfers left of the scanned picture
};

SourceState& source_state();

// The whole of DS_Entry, with the source's hooks.
TW_UINT16 source_entry(const SourceHooks& hooks, pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                       TW_MEMREF pData);

// A picture is ready: as many transfers as CAP_XFERCOUNT asks (one when it says "any") and MSG_XFERREADY.
void source_picture_ready();
// The user asked to close the source.
void source_close_request();
// A whole number kept in a source's settings, or `fallback` when it is missing or outside first..last.
int setting_number(const std::map<std::string, std::string>& settings, const char* key, int first, int last,
                   int fallback);

// Records a failure's condition for the program's status request and returns TWRC_FAILURE.
TW_UINT16 source_failure(TW_UINT16 condition);
