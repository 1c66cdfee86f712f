// Logical palettes and the system palette of the 8-bit display.
// Realising never changes a static colour, and a realisation that maps without changing entries sends nothing.
#include <algorithm>
#include <array>

#include "gdi/dc_target.h"
#include "gdi/device_colors.h"
#include "gdi/palette_device.h"

namespace {

// Maps the colours of logical palettes to slots of one 256-entry system palette shared by every
// DC. SelectPalette attaches a palette to a DC and notes whether it must stay in the background;
// RealizePalette then runs realise, which finds or claims a slot for each entry and records it in
// system_index. Until that has happened, palette_index_pixel falls back to the nearest device
// colour. Changing entries clears the realised flag, so the palette has to be realised again
// before its slots count.
struct SystemPalette {
  std::array<PALETTEENTRY, 256> entries{};
  std::array<bool, 256> in_use{};

  SystemPalette() { reset(); }
  void reset() {
    entries.fill({0, 0, 0, 0});
    in_use.fill(false);
    for (int i = 0; i < kStaticColorCount; ++i) {
      entries[static_color_system_index(i)] = static_color(i);
      in_use[static_color_system_index(i)] = true;
    }
  }
};

SystemPalette& system_palette() {
  static SystemPalette palette;
  return palette;
}

// Ten slots at each end are static: 9 and 246 are, 10 and 245 are not. The same limits appear in
// find_free and realise and must change together.
bool is_static(int i) { return i < 10 || i >= 246; }
// Packs a colour as 0xRRGGBB, the pixel order, so red 255, green 128, blue 0 gives 0xFF8000. A
// COLORREF has red in the low byte and needs pixel_from_colorref instead.
uint32_t entry_pixel(const PALETTEENTRY& e) { return (e.peRed << 16) | (e.peGreen << 8) | e.peBlue; }
bool same_colour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// The lowest matching slot wins, and -1 means none. Slots not in use are passed over even if their
// old colour matches, since they may be claimed for another colour.
int find_exact(const PALETTEENTRY& e, bool statics_only) {
  const SystemPalette& sp = system_palette();
  for (int i = 0; i < 256; ++i)
    if (sp.in_use[i] && (!statics_only || is_static(i)) && same_colour(sp.entries[i], e)) return i;
  return -1;
}

// Returns the lowest unclaimed slot between the static ends, or -1 once all 236 are taken.
int find_free() {
  const SystemPalette& sp = system_palette();
  for (int i = 10; i < 246; ++i)
    if (!sp.in_use[i]) return i;
  return -1;
}

int find_nearest(const PALETTEENTRY& e) {
  const SystemPalette& sp = system_palette();
  uint32_t candidates[256];
  int indexes[256], count = 0;
  for (int i = 0; i < 256; ++i)
    if (sp.in_use[i]) {
      candidates[count] = entry_pixel(sp.entries[i]);
      // The candidates are packed without gaps, so nearest_of answers with a list position that
      // indexes turns back into a slot. With just the statics in use, position 10 stands for slot
      // 246. The statics stay in use, so the list is not empty.
      indexes[count++] = i;
    }
  int best = 0;
  nearest_of(candidates, count, entry_pixel(e), &best);
  return indexes[best];
}

// Returns how many system entries changed.
UINT realise(PaletteObject& palette, bool foreground) {
  SystemPalette& sp = system_palette();
  UINT changed = 0;
  // A foreground palette releases every non-static slot and claims from 10 upwards again; a
  // background one takes what is still free. Released slots keep their colours, so realising the
  // same palette twice finds each colour in place and counts no change.
  if (foreground)
    for (int i = 10; i < 246; ++i) sp.in_use[i] = false;
  palette.system_index.assign(palette.entries.size(), 0);
  for (size_t k = 0; k < palette.entries.size(); ++k) {
    const PALETTEENTRY& e = palette.entries[k];
    int slot = -1;
    // An explicit entry names a system slot instead of a colour: red 5 with green 0 means slot 5.
    // The slot is neither claimed nor altered.
    if (e.peFlags & PC_EXPLICIT) {
      slot = (e.peRed | (e.peGreen << 8)) & 0xFF;
    } else {
      // Ordinary entries share a slot that already shows their colour. Entries flagged
      // PC_NOCOLLAPSE or PC_RESERVED skip this search and ask for a slot of their own, even for a
      // colour already present.
      if (!(e.peFlags & (PC_NOCOLLAPSE | PC_RESERVED))) slot = find_exact(e, false);
      if (slot < 0) {
        slot = find_free();
        if (slot >= 0) {
          // Compared before the overwrite, since afterwards the old colour is gone and no change
          // could be counted.
          if (!same_colour(sp.entries[slot], e)) ++changed;
          sp.entries[slot] = {e.peRed, e.peGreen, e.peBlue, 0};
          sp.in_use[slot] = true;
        } else {
          // With no slot free, the entry borrows the closest colour in use and the system palette
          // stays as it is.
          slot = find_nearest(e);
        }
      }
    }
    palette.system_index[k] = static_cast<uint8_t>(slot);
  }
  palette.realised = true;
  return changed;
}

}  // namespace

void palette_device_reset() { system_palette().reset(); }

uint32_t palette_index_pixel(const PaletteObject& palette, size_t index) {
  if (index >= palette.entries.size()) return 0;
  // A realised palette shows what its slot holds now, so the result follows the slot if another
  // palette later changes it. An index past the end gives 0, which is black.
  if (display_is_palette_device() && palette.realised && index < palette.system_index.size())
    return entry_pixel(system_palette().entries[palette.system_index[index]]);
  return nearest_device_pixel(entry_pixel(palette.entries[index]));
}

size_t palette_nearest_index(const PaletteObject& palette, uint32_t pixel) {
  std::vector<uint32_t> candidates;
  for (const PALETTEENTRY& e : palette.entries) candidates.push_back(entry_pixel(e));
  if (candidates.empty()) return 0;
  int best = 0;
  nearest_of(candidates.data(), static_cast<int>(candidates.size()), pixel, &best);
  return static_cast<size_t>(best);
}

extern "C" {

HPALETTE CreatePalette(const LOGPALETTE* log) {
  // Only version 0x300 with at least one entry is accepted. The entries are copied, so the caller
  // keeps ownership of the LOGPALETTE.
  if (!log || log->palVersion != 0x300 || log->palNumEntries == 0) return 0;
  PaletteObject palette;
  palette.entries.assign(log->palPalEntry, log->palPalEntry + log->palNumEntries);
  return gdi_add({false, 0, std::move(palette)});
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL force_background) {
  DeviceContext* dc = dc_get(hdc);
  GdiObject* object = gdi_table().find(hpal);
  if (!dc || !object || !std::holds_alternative<PaletteObject>(object->body)) return 0;
  const HPALETTE previous = dc->state.palette;
  if (GdiObject* old = gdi_table().find(previous)) --old->selections;
  ++object->selections;
  dc->state.palette = hpal;
  // The flag is only stored here; the system palette does not change until RealizePalette reads
  // it.
  dc->state.palette_background = force_background != 0;
  return previous;
}

UINT RealizePalette(HDC hdc) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc) return 0;
  PaletteObject* palette = gdi_get<PaletteObject>(dc->state.palette);
  if (!palette) return 0;
  // Without a palette device there are no slots to share, so the palette is just marked and no
  // change is reported.
  if (!display_is_palette_device()) {
    palette->realised = true;
    return 0;
  }
  // All four conditions must hold to claim slots as foreground. A memory DC therefore realises in
  // the background, even when it is prepared for the active window.
  const bool foreground = !dc->state.palette_background && dc->kind == DcKind::Display && dc->hwnd &&
                          user_is_foreground_window(dc->hwnd);
  const UINT changed = realise(*palette, foreground);
  // The notice goes out only if a slot changed colour. A DC that is not a display DC names no
  // window as the cause.
  if (changed) user_palette_changed(dc->kind == DcKind::Display ? dc->hwnd : 0);
  return changed;
}

UINT GetPaletteEntries(HPALETTE hpal, UINT start, UINT count, LPPALETTEENTRY out) {
  const PaletteObject* palette = gdi_get<PaletteObject>(hpal);
  if (!palette) return 0;
  if (!out) return static_cast<UINT>(palette->entries.size());
  UINT n = 0;
  // The copy stops at the end of the palette: with 16 entries, start 14 and count 5, two are
  // copied and 2 is returned. A null out asks for the total instead.
  for (; n < count && start + n < palette->entries.size(); ++n) out[n] = palette->entries[start + n];
  return n;
}

UINT SetPaletteEntries(HPALETTE hpal, UINT start, UINT count, const PALETTEENTRY* in) {
  PaletteObject* palette = gdi_get<PaletteObject>(hpal);
  if (!palette || !in) return 0;
  UINT n = 0;
  for (; n < count && start + n < palette->entries.size(); ++n) palette->entries[start + n] = in[n];
  // The recorded slots still belong to the old colours, so they must not be used until the next
  // realisation.
  palette->realised = false;
  return n;
}

UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, LPPALETTEENTRY out) {
  if (!display_is_palette_device()) return 0;
  if (!out) return 256;
  UINT n = 0;
  for (; n < count && start + n < 256; ++n) out[n] = system_palette().entries[start + n];
  return n;
}

UINT GetNearestPaletteIndex(HPALETTE hpal, COLORREF color) {
  const PaletteObject* palette = gdi_get<PaletteObject>(hpal);
  if (!palette) return CLR_INVALID;
  // The mask drops the top byte of the COLORREF, so the value is matched as plain RGB.
  return static_cast<UINT>(palette_nearest_index(*palette, pixel_from_colorref(color & 0xFFFFFF)));
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  const DeviceContext* dc = dc_get(hdc);
  if (!dc) return CLR_INVALID;
  return colorref_from_pixel(dc_pixel(*dc, color));
}

}  // extern "C"
