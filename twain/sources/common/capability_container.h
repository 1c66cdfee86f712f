// Capability containers as sources build and read them: movable global blocks laid out as TW_ONEVALUE or
// TW_ENUMERATION, items stored at the width of their TWTY_ type.
#pragma once

#include <cstddef>

#include "twain_protocol.h"

// The bytes an item of the type takes; 0 for types a source here never stores.
size_t item_size(TW_UINT16 type);

// A new one-value container, or 0 when memory is short.
TW_HANDLE make_one_value(TW_UINT16 type, TW_UINT32 value);
// A new enumeration of 16-bit items, or 0 when memory is short.
TW_HANDLE make_enumeration(TW_UINT16 type, const TW_UINT16* values, TW_UINT32 count, TW_UINT32 current,
                           TW_UINT32 default_index);

// The value of a one-value container, sign-extended for signed types; false for any other container, a
// container too small for its record, or an item type of no fixed integer width.
bool read_one_value(const TW_CAPABILITY& capability, TW_INT32* value);
