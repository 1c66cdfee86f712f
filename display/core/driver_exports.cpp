// The nine exported functions of a display driver, with their exact names; the same core serves all four drivers.
// Arguments arrive from callers as given: every one is checked before it is used.
#include "core/driver_exports.h"

#include "core/conversion.h"
#include "core/driver_status.h"
#include "core/palette_table.h"
#include "core/palettes.h"
#include "core/to_display.h"
#include "display_driver.h"

extern "C" {

// Forwards each call to the shared core and publishes the functions in one table keyed by ordinal.
// The palette and device functions pass their arguments straight on, with the int16_t values
// widened to int. The two display functions work in two steps: they build a device bitmap pair,
// then draw it, and they return FALSE without drawing when the pair is 0. The status functions
// start the library themselves, because get_status and set_status do not.
int WEP(int) { return 1; }

HPALETTE GETHANDLEPALETTE(DWORD hImg, int16_t mode) { return display::image_palette(hImg, mode); }

HPALETTE GETDIBPALETTE(const BITMAPINFO* lpbi, int16_t mode) { return display::dib_palette(lpbi, mode); }

// An unknown item gives 0, which looks the same as a stored 0 such as matrix 0.
int16_t GETDSPMSSTATUS(int16_t item) {
  display::ensure_library_started();
  return display::get_status(item);
}

// Returns the previous value, or the passed value when the item or matrix number is refused:
// asking for matrix 7 returns 7 and changes nothing.
int16_t SETDSPMSSTATUS(int16_t item, int16_t value) {
  display::ensure_library_started();
  return display::set_status(item, value);
}

DWORD HANDLETODEVICE(DWORD hImg, int16_t xSrc, int16_t ySrc, int16_t cx, int16_t cy, int16_t zoom, int16_t mode,
                     const BYTE* pattern) {
  return display::image_to_device(hImg, xSrc, ySrc, cx, cy, zoom, mode, pattern);
}

DWORD DIBTODEVICE(const BITMAPINFO* lpbi, const void* lpBits, int16_t xSrc, int16_t ySrc, int16_t cx, int16_t cy,
                  int16_t zoom, int16_t mode, const BYTE* pattern) {
  return display::dib_to_device(lpbi, lpBits, xSrc, ySrc, cx, cy, zoom, mode, pattern);
}

BOOL HANDLETODISPLAY(HDC hdc, DWORD hImg, int16_t xSrc, int16_t ySrc, int16_t xDst, int16_t yDst, int16_t cx,
                     int16_t cy, int16_t zoom, int16_t mode, const BYTE* pattern) {
  // The source rectangle and zoom are used up here; the drawing step gets only the pair and the
  // destination corner.
  const DWORD pair = HANDLETODEVICE(hImg, xSrc, ySrc, cx, cy, zoom, mode, pattern);
  return pair ? display::draw_device_pair(hdc, pair, xDst, yDst) : FALSE;
}

BOOL DIBTODISPLAY(HDC hdc, const BITMAPINFO* lpbi, const void* lpBits, int16_t xSrc, int16_t ySrc, int16_t xDst,
                  int16_t yDst, int16_t cx, int16_t cy, int16_t zoom, int16_t mode, const BYTE* pattern) {
  const DWORD pair = DIBTODEVICE(lpbi, lpBits, xSrc, ySrc, cx, cy, zoom, mode, pattern);
  return pair ? display::draw_device_pair(hdc, pair, xDst, yDst) : FALSE;
}

}  // extern "C"

namespace display {

// The signatures must stay those the program binds by ordinal.
static_assert(std::is_same_v<decltype(&GETHANDLEPALETTE), GETHANDLEPALETTEPROC>);
// The whole function pointer type is compared, so a changed parameter or return type stops the
// build instead of upsetting a call made through the ordinal.
static_assert(std::is_same_v<decltype(&HANDLETODISPLAY), HANDLETODISPLAYPROC>);
static_assert(std::is_same_v<decltype(&GETDIBPALETTE), GETDIBPALETTEPROC>);
static_assert(std::is_same_v<decltype(&DIBTODISPLAY), DIBTODISPLAYPROC>);
static_assert(std::is_same_v<decltype(&GETDSPMSSTATUS), GETDSPMSSTATUSPROC>);
static_assert(std::is_same_v<decltype(&SETDSPMSSTATUS), SETDSPMSSTATUSPROC>);
static_assert(std::is_same_v<decltype(&DIBTODEVICE), DIBTODEVICEPROC>);
static_assert(std::is_same_v<decltype(&HANDLETODEVICE), HANDLETODEVICEPROC>);

// The extern declaration in the header gives this const array external linkage; without it the
// name would be local to this file.
const ModuleExport kDriverExports[9] = {
    TAVRIN_EXPORT(kOrdDriverWEP, WEP),
    TAVRIN_EXPORT(kOrdGETHANDLEPALETTE, GETHANDLEPALETTE),
    TAVRIN_EXPORT(kOrdHANDLETODISPLAY, HANDLETODISPLAY),
    TAVRIN_EXPORT(kOrdGETDIBPALETTE, GETDIBPALETTE),
    TAVRIN_EXPORT(kOrdDIBTODISPLAY, DIBTODISPLAY),
    TAVRIN_EXPORT(kOrdGETDSPMSSTATUS, GETDSPMSSTATUS),
    TAVRIN_EXPORT(kOrdSETDSPMSSTATUS, SETDSPMSSTATUS),
    TAVRIN_EXPORT(kOrdDIBTODEVICE, DIBTODEVICE),
    TAVRIN_EXPORT(kOrdHANDLETODEVICE, HANDLETODEVICE),
};

}  // namespace display
