// Capability containers: little-endian items at the start of their field, as the protocol stores them.
#include "capability_container.h"

#include <cstring>

#include "windows.h"

size_t item_size(TW_UINT16 type) {
  switch (type) {
    case TWTY_INT8:
    case TWTY_UINT8: return 1;
    case TWTY_INT16:
    case TWTY_UINT16:
    case TWTY_BOOL: return 2;
    case TWTY_INT32:
    case TWTY_UINT32:
    case TWTY_FIX32: return 4;
    default: return 0;
  }
}

// The item takes the full 32-bit field whatever its type, so a signed 16-bit value should be
// passed as its 16-bit pattern. The caller receives the block's handle and with it the duty to
// free it.
TW_HANDLE make_one_value(TW_UINT16 type, TW_UINT32 value) {
  const HGLOBAL block = GlobalAlloc(GHND, sizeof(TW_ONEVALUE));
  if (!block) return 0;
  auto* one = static_cast<pTW_ONEVALUE>(GlobalLock(block));
  one->ItemType = type;
  one->Item = value;
  GlobalUnlock(block);
  return block;
}

TW_HANDLE make_enumeration(TW_UINT16 type, const TW_UINT16* values, TW_UINT32 count, TW_UINT32 current,
                           TW_UINT32 default_index) {
  // The size is counted from where the items start, so the block holds the fixed fields and
  // exactly count items; three items add 6 bytes.
  const HGLOBAL block = GlobalAlloc(GHND, offsetof(TW_ENUMERATION, ItemList) + count * sizeof(TW_UINT16));
  if (!block) return 0;
  auto* list = static_cast<pTW_ENUMERATION>(GlobalLock(block));
  list->ItemType = type;
  list->NumItems = count;
  list->CurrentIndex = current;
  list->DefaultIndex = default_index;
  std::memcpy(list->ItemList, values, count * sizeof(TW_UINT16));
  GlobalUnlock(block);
  return block;
}

bool read_one_value(const TW_CAPABILITY& capability, TW_INT32* value) {
  if (capability.ConType != TWON_ONEVALUE || !capability.hContainer) return false;
  // The container comes from the program, so its size is checked before the record is read.
  if (GlobalSize(capability.hContainer) < sizeof(TW_ONEVALUE)) return false;
  const auto* one = static_cast<const TW_ONEVALUE*>(GlobalLock(capability.hContainer));
  if (!one) return false;
  // Both fields are copied out and the block unlocked before the type is judged, so no return
  // below leaves it locked.
  const TW_UINT16 type = one->ItemType;
  const TW_UINT32 item = one->Item;
  GlobalUnlock(capability.hContainer);
  // The item is cut to its type's width first and then widened: 0xFFFF reads as -1 for TWTY_INT16
  // and as 65535 for TWTY_UINT16. TWTY_FIX32 has a size in item_size but is refused here.
  switch (type) {
    case TWTY_INT8: *value = static_cast<TW_INT8>(item & 0xFF); return true;
    case TWTY_UINT8: *value = static_cast<TW_INT32>(item & 0xFF); return true;
    case TWTY_INT16: *value = static_cast<TW_INT16>(item & 0xFFFF); return true;
    case TWTY_UINT16:
    case TWTY_BOOL: *value = static_cast<TW_INT32>(item & 0xFFFF); return true;
    case TWTY_INT32:
    case TWTY_UINT32: *value = static_cast<TW_INT32>(item); return true;
    default: return false;
  }
}
