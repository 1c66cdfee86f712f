// Starting an acquisition: the default source, the transfer mechanism it is driven by, one image, its dialog;
// and the message filter that carries the source's events while its dialog is up.
#include <cstring>

#include "dc_state.h"
#include "twain.h"
#include "vorta_source.h"

// DCAcquire opens the manager and the source, settles how the picture will travel and puts up the
// source's dialog; the picture itself comes later. ProcessDCMessage then offers the source each
// message it is given, starts the transfer on MSG_XFERREADY and shuts everything down on
// MSG_CLOSEDSREQ. Answers about capabilities pass through lCapArray, whose count is reset before
// each read. bXferMech must be settled before the dialog goes up, since the transfer code branches
// on it.
WORD fIsVORTASource = 0;
BYTE bXferMech = TWSX_NATIVE;
LONG lCapArray[5] = {};

namespace {

// lCapArray has five slots and slot 0 holds the count, which leaves four for values.
constexpr int kMaxCapValues = 4;

// Bytes of one item of a TWTY_ type, 0 for a type this program never reads.
size_t item_size(TW_UINT16 type) {
  switch (type) {
    case TWTY_INT8:
    case TWTY_UINT8: return 1;
    case TWTY_INT16:
    case TWTY_UINT16:
    case TWTY_BOOL: return 2;
    case TWTY_INT32:
    case TWTY_UINT32: return 4;
    default: return 0;
  }
}

// The caller checks the type with item_size first, because an unknown type would fall into the
// four-byte case. Signedness matters: byte 0xFF gives -1 as TWTY_INT8 and 255 as TWTY_UINT8.
LONG read_item(const TW_UINT8* at, TW_UINT16 type) {
  switch (item_size(type)) {
    case 1: return type == TWTY_INT8 ? static_cast<TW_INT8>(*at) : *at;
    case 2: {
      TW_UINT16 value;
      std::memcpy(&value, at, 2);
      return type == TWTY_INT16 ? static_cast<TW_INT16>(value) : value;
    }
    default: {
      TW_INT32 value;
      std::memcpy(&value, at, 4);
      return value;
    }
  }
}

TW_UINT16 set_one_value(TW_UINT16 capability, TW_UINT16 item_type, TW_UINT32 value) {
  TW_CAPABILITY cap{capability, TWON_ONEVALUE, BuildUpOneValue(item_type, value)};
  if (!cap.hContainer) return TWRC_FAILURE;
  const TW_UINT16 rc = to_source(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &cap);
  // The container stays ours, so it is freed whether or not the source accepted the value.
  GlobalFree(cap.hContainer);
  if (rc != TWRC_SUCCESS) Explain_Error(hWnd);
  return rc;
}

}  // namespace

HGLOBAL BuildUpOneValue(TW_UINT16 item_type, TW_UINT32 value) {
  const HGLOBAL container = GlobalAlloc(GHND, sizeof(TW_ONEVALUE));
  auto* one = static_cast<pTW_ONEVALUE>(GlobalLock(container));
  if (!one) {
    if (container) GlobalFree(container);
    return 0;
  }
  one->ItemType = item_type;
  one->Item = value;
  GlobalUnlock(container);
  return container;
}

LONG ExtractOneValue(HGLOBAL container) {
  lCapArray[0] = 0;
  const auto* one = static_cast<const TW_ONEVALUE*>(GlobalLock(container));
  if (!one) return -1;
  if (GlobalSize(container) >= sizeof(TW_ONEVALUE) && item_size(one->ItemType)) {
    lCapArray[0] = 1;
    lCapArray[1] = read_item(reinterpret_cast<const TW_UINT8*>(&one->Item), one->ItemType);
  }
  GlobalUnlock(container);
  // -1 can also be a genuine signed value; the count in lCapArray[0] tells the two apart.
  return lCapArray[0] ? lCapArray[1] : -1;
}

// A list longer than its block is read only as far as the block goes.
LONG ExtractEnumerationValue(HGLOBAL container) {
  lCapArray[0] = 0;
  const auto* list = static_cast<const TW_ENUMERATION*>(GlobalLock(container));
  if (!list) return -1;
  const DWORD block = GlobalSize(container);
  const size_t size = item_size(list->ItemType);
  if (size && block >= offsetof(TW_ENUMERATION, ItemList)) {
    // With TWTY_UINT16 items and 6 bytes after the header, room is 3, so a NumItems of 10 still
    // yields three values.
    const size_t room = (block - offsetof(TW_ENUMERATION, ItemList)) / size;
    for (size_t i = 0; i < list->NumItems && i < room && i < kMaxCapValues; ++i)
      lCapArray[++lCapArray[0]] = read_item(list->ItemList + i * size, list->ItemType);
  }
  GlobalUnlock(container);
  return lCapArray[0] ? lCapArray[lCapArray[0]] : -1;
}

LONG DCGetXferMech() {
  // A refused request leaves the count at 0, so the loop in DCAcquire finds nothing and native
  // transfer stays chosen.
  lCapArray[0] = 0;
  TW_CAPABILITY cap{ICAP_XFERMECH, TWON_DONTCARE16, 0};
  if (to_source(DG_CONTROL, DAT_CAPABILITY, MSG_GET, &cap) != TWRC_SUCCESS) {
    Explain_Error(hWnd);
    return -1;
  }
  LONG last = -1;
  if (cap.ConType == TWON_ENUMERATION)
    last = ExtractEnumerationValue(cap.hContainer);
  else if (cap.ConType == TWON_ONEVALUE)
    last = ExtractOneValue(cap.hContainer);
  if (cap.hContainer) GlobalFree(cap.hContainer);
  return last;
}

TW_UINT16 DCSetXferMech(TW_UINT16 item_type, TW_UINT32 value) { return set_one_value(ICAP_XFERMECH, item_type, value); }

TW_UINT16 DCSetXferCount(TW_UINT16 item_type, TW_UINT32 value) {
  return set_one_value(CAP_XFERCOUNT, item_type, value);
}

WORD DCAcquire(WORD) {
  if (!DCOpenDSM()) return 0;
  // A zero Id and an empty name ask the manager for the user's default source, whatever dsID held
  // before.
  dsID.Id = 0;
  dsID.ProductName[0] = '\0';
  if (!DCOpenDS()) {
    DCCloseDSM();
    return 0;
  }
  fIsVORTASource = std::strcmp(dsID.Manufacturer, kVortaManufacturer) == 0;
  bXferMech = TWSX_NATIVE;
  DCGetXferMech();
  // Memory wins whenever it is offered: an answer of native and memory gives a count of 2 and ends
  // on TWSX_MEMORY.
  for (LONG i = 1; i <= lCapArray[0]; ++i)
    if (lCapArray[i] == TWSX_MEMORY) bXferMech = TWSX_MEMORY;
  if (fIsVORTASource) bXferMech = kVortaXferMech;
  DCSetXferMech(TWTY_UINT16, bXferMech);
  DCSetXferCount(TWTY_UINT16, 1);
  if (DCEnableDS()) return 1;
  // Closing the source also ungreys the menu that DCEnableDS greyed before its request failed.
  DCCloseDS();
  DCCloseDSM();
  return 0;
}

BOOL ProcessDCMessage(LPMSG message, HWND window) {
  if (!DCDSMOpen || !DCDSOpen) return FALSE;
  TW_EVENT event{message, MSG_NULL};
  const TW_UINT16 rc = to_source(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
  if (event.TWMessage == MSG_XFERREADY)
    DCTransferImage(window);
  else if (event.TWMessage == MSG_CLOSEDSREQ)
    DCTerminate();
  // TRUE tells the message loop that the source has consumed the message and it must not be
  // dispatched again.
  return rc == TWRC_DSEVENT;
}
