// The table behind every 16-bit handle of the layer: slot number in the low bits, a generation counter above it.
// A handle never takes the values 0 or 0xFFFF, and a freed handle fails every lookup until its slot comes round again.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

#include "windef.h"

// kSlotBits trades the number of live handles against how long a stale handle keeps failing: a slot comes back
// under the same value only after 2^(16 - kSlotBits) reuses, and freed slots are reused oldest first.
// kFirstSlot keeps small values free for tables whose handles share a range with error codes (modules: below 32).
template <typename T, unsigned kSlotBits = 12, WORD kFirstSlot = 1>
class HandleTable {
  static_assert(kSlotBits >= 6 && kSlotBits <= 15, "the generation needs at least one bit");
  static_assert(kFirstSlot >= 1, "0 is never a valid handle");

 public:
  static constexpr unsigned kSlotMask = (1u << kSlotBits) - 1;
  static constexpr unsigned kGenerationCount = 1u << (16 - kSlotBits);
  // The all-ones slot is never used, so that no handle equals 0xFFFF (HFILE_ERROR, (WORD)-1).
  static constexpr size_t kCapacity = kSlotMask - kFirstSlot;

  // Returns 0 when every slot is taken.
  HANDLE insert(T value) {
    WORD slot;
    if (m_slots.size() < kCapacity) {
      slot = static_cast<WORD>(kFirstSlot + m_slots.size());
      m_slots.emplace_back();
    } else if (!m_free.empty()) {
      slot = m_free.front();
      m_free.pop_front();
    } else {
      return 0;
    }
    Slot& entry = m_slots[slot - kFirstSlot];
    entry.value.emplace(std::move(value));
    ++m_live;
    return static_cast<HANDLE>((entry.generation << kSlotBits) | slot);
  }

  // The record of a live handle, or nullptr. The pointer stays valid until that handle is erased.
  T* find(HANDLE handle) {
    Slot* entry = live_slot(handle);
    return entry ? &*entry->value : nullptr;
  }
  const T* find(HANDLE handle) const { return const_cast<HandleTable*>(this)->find(handle); }

  bool erase(HANDLE handle) {
    Slot* entry = live_slot(handle);
    if (!entry) return false;
    entry->value.reset();
    entry->generation = static_cast<WORD>((entry->generation + 1) % kGenerationCount);
    m_free.push_back(static_cast<WORD>(handle & kSlotMask));
    --m_live;
    return true;
  }

  size_t size() const { return m_live; }

  // Calls visit(handle, record) for every live handle; visit may erase the handle it is given.
  template <typename Visit>
  void for_each(Visit visit) {
    for (size_t i = 0; i < m_slots.size(); ++i) {
      Slot& entry = m_slots[i];
      if (!entry.value) continue;
      const WORD slot = static_cast<WORD>(kFirstSlot + i);
      visit(static_cast<HANDLE>((entry.generation << kSlotBits) | slot), *entry.value);
    }
  }

 private:
  struct Slot {
    std::optional<T> value;
    WORD generation = 0;
  };

  Slot* live_slot(HANDLE handle) {
    const unsigned slot = handle & kSlotMask;
    if (slot < kFirstSlot || slot - kFirstSlot >= m_slots.size()) return nullptr;
    Slot& entry = m_slots[slot - kFirstSlot];
    if (!entry.value || entry.generation != (handle >> kSlotBits)) return nullptr;
    return &entry;
  }

  std::deque<Slot> m_slots;  // a deque, so that records found earlier stay in place while the table grows
  std::deque<WORD> m_free;
  size_t m_live = 0;
};
