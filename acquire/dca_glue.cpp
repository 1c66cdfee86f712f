// Opening and closing the manager and the source, choosing a source, the menu while a source is open, and the
// plain report of the manager's condition code.
#include <cstdio>

#include "GBLDATA.h"
#include "dc_state.h"
#include "menu.h"
#include "twain.h"

// These globals hold the one session with the manager: the library is loaded and opened before the
// source, and closed after it. Requests pass through to_manager and to_source, which answer
// TWRC_FAILURE while no entry point is loaded. DCDSMOpen and DCDSOpen change only when the manager
// confirms a step, so repeated opens and closes fall through. A failed step usually ends in
// Explain_Error, which turns the manager's condition code into a message box.
TW_IDENTITY appID{};
TW_IDENTITY dsID{};
HWND hWnd = 0;
DSMENTRYPROC lpDSM_Entry = nullptr;
HINSTANCE hDSMDLL = 0;
WORD DCDSMOpen = 0;
WORD DCDSOpen = 0;

namespace {

constexpr UINT kStringManagerLibrary = 116;
constexpr UINT kStringNoManager = 117;
constexpr UINT kStringNoStatus = 128;
constexpr UINT kStringUnknownCondition = 129;
constexpr UINT kStringErrorCaption = 140;

struct ConditionText {
  TW_UINT16 condition;
  UINT string;  // 0: nothing is shown
};

// TWCC_OPERATIONERROR stays silent because by the TWAIN convention the user has already been told.
// A code missing from this table gets kStringUnknownCondition.
constexpr ConditionText kConditionTexts[] = {
    {TWCC_SUCCESS, 127},    {TWCC_BUMMER, 121},         {TWCC_LOWMEMORY, 119}, {TWCC_NODS, 118},
    {TWCC_MAXCONNECTIONS, 120}, {TWCC_OPERATIONERROR, 0}, {TWCC_BADCAP, 122},  {TWCC_BADPROTOCOL, 123},
    {TWCC_BADVALUE, 124},   {TWCC_SEQERROR, 126},
};

// Clearing both globals makes a second call harmless and makes Explain_Error report a missing
// manager.
void unload_manager() {
  if (hDSMDLL) FreeLibrary(hDSMDLL);
  hDSMDLL = 0;
  lpDSM_Entry = nullptr;
}

void show_error(HWND window, UINT string) {
  char format[256] = {};
  char text[320] = {};
  char caption[64] = {};
  LoadString(hInst, string, format, sizeof format);
  // Only string 120 has a placeholder: the name of the source that is in use.
  std::snprintf(text, sizeof text, format, dsID.ProductName);
  LoadString(hInst, kStringErrorCaption, caption, sizeof caption);
  MessageBox(window, text, caption, MB_OK);
}

}  // namespace

TW_UINT16 to_manager(TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF data) {
  return lpDSM_Entry ? lpDSM_Entry(&appID, nullptr, DG, DAT, MSG, data) : TWRC_FAILURE;
}

TW_UINT16 to_source(TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF data) {
  return lpDSM_Entry ? lpDSM_Entry(&appID, &dsID, DG, DAT, MSG, data) : TWRC_FAILURE;
}

void DCInitialize(const TW_IDENTITY* identity, HWND window) {
  appID = *identity;
  hWnd = window;
}

// The manager is looked for where LoadLibrary finds libraries; a missing one is the "no manager" report.
WORD DCOpenDSM() {
  if (DCDSMOpen) return 1;
  char name[32] = {};
  LoadString(hInst, kStringManagerLibrary, name, sizeof name);
  const HINSTANCE library = LoadLibrary(name);
  // Under the 16-bit Windows convention, LoadLibrary results below 32 are error codes, not
  // handles.
  if (library >= 32) {
    hDSMDLL = library;
    lpDSM_Entry = reinterpret_cast<DSMENTRYPROC>(GetProcAddress(library, "DSM_ENTRY"));
    if (!lpDSM_Entry) unload_manager();
  }
  if (lpDSM_Entry && to_manager(DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &hWnd) == TWRC_SUCCESS) {
    DCDSMOpen = 1;
    return 1;
  }
  // The report comes before the unloading, because asking for the condition code needs the entry
  // point. In the other order, a manager that refused to open would be reported as missing.
  Explain_Error(hWnd);
  unload_manager();
  return 0;
}

WORD DCCloseDSM() {
  if (!DCDSMOpen) return 0;
  if (to_manager(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &hWnd) == TWRC_SUCCESS) {
    DCDSMOpen = 0;
    unload_manager();
  } else {
    Explain_Error(hWnd);
  }
  // Nonzero means the manager is still open; its library then stays loaded, so the close can be
  // tried again.
  return DCDSMOpen;
}

WORD DCOpenDS() {
  if (DCDSOpen || !DCDSMOpen) return DCDSOpen;
  if (to_manager(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &dsID) == TWRC_SUCCESS)
    DCDSOpen = 1;
  else
    Explain_Error(hWnd);
  return DCDSOpen;
}

void DCCloseDS() {
  if (!DCDSOpen) return;
  if (to_manager(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &dsID) == TWRC_SUCCESS) {
    DCDSOpen = 0;
    // The menu stays grey if the close fails, since the source is still open.
    GreyMenu(0);
  } else {
    Explain_Error(hWnd);
  }
}

WORD DCEnableDS() {
  GreyMenu(1);
  // The source shows its own dialog, but not as a modal one, so the program's loop keeps running
  // and must feed ProcessDCMessage.
  TW_USERINTERFACE ui{TRUE, FALSE, hWnd};
  if (to_source(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) == TWRC_SUCCESS) return 1;
  Explain_Error(hWnd);
  return 0;
}

void DCDisableDS() {
  if (!DCDSOpen) return;
  TW_USERINTERFACE ui{FALSE, FALSE, hWnd};
  if (to_source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui) != TWRC_SUCCESS) Explain_Error(hWnd);
}

// The order is fixed: disable, close the source, close the manager. Each step checks its flag, so
// a second call after a completed shutdown does nothing.
void DCTerminate() {
  DCDisableDS();
  DCCloseDS();
  DCCloseDSM();
}

TW_UINT16 DCSelectDS() {
  TW_IDENTITY chosen{};
  // The current default is fetched first so that the selection starts from it. dsID is replaced
  // only on success, and a cancel is passed back without a message.
  to_manager(DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &chosen);
  const TW_UINT16 rc = to_manager(DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen);
  if (rc == TWRC_SUCCESS)
    dsID = chosen;
  else if (rc != TWRC_CANCEL)
    Explain_Error(hWnd);
  return rc;
}

void GreyMenu(WORD flag) {
  if (!hMainMenu) return;
  const UINT state = MF_BYCOMMAND | (flag == 1 ? MF_GRAYED : MF_ENABLED);
  EnableMenuItem(hMainMenu, IDM_ACQUIRE, state);
  EnableMenuItem(hMainMenu, IDM_SELECTSOURCE, state);
  DrawMenuBar(hWnd);
}

void Explain_Error(HWND window) {
  if (!hDSMDLL || !lpDSM_Entry) {
    show_error(window, kStringNoManager);
    return;
  }
  TW_STATUS status{};
  if (to_manager(DG_CONTROL, DAT_STATUS, MSG_GET, &status) != TWRC_SUCCESS) {
    show_error(window, kStringNoStatus);
    return;
  }
  for (const ConditionText& known : kConditionTexts) {
    if (known.condition != status.ConditionCode) continue;
    if (known.string) show_error(window, known.string);
    return;
  }
  show_error(window, kStringUnknownCondition);
}
