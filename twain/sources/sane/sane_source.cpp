// The SANE source's own parts of DS_Entry. The scan starts when the user presses Scan; its rows are read from
// the scanner while the program asks for them, straight into its strips or into the native DIB.
#include "sane_source.h"

#include <cstring>
#include <new>
#include <string>

#include "sane_dialog.h"
#include "source_engine.h"
#include "user_files.h"
#include "windows.h"

namespace {

// Rows the source suggests for each memory strip: small, so that the program sees a scan arrive as it goes.
constexpr TW_UINT32 kStripRows = 16;

std::vector<TW_UINT16> offered_mechanisms() { return {TWSX_NATIVE, TWSX_MEMORY}; }

// kept_settings and keep_settings both use this name, so what one scan writes is what the next
// opening reads.
constexpr char kSettingsFile[] = "twain-sane";

// The settings of the user's last scan, so that the dialog shows them again though the module was unloaded.
SaneSettings kept_settings() {
  const auto kept = read_user_settings(kSettingsFile);
  SaneSettings settings;
  // With no device on record the field keeps the value SaneSettings starts with.
  if (const auto device = kept.find("device"); device != kept.end()) settings.device = device->second;
  // The cast itself checks nothing, so the limits 0 and 2 passed here have to follow SaneMode when
  // its values change.
  settings.mode = static_cast<SaneMode>(setting_number(kept, "mode", 0, 2, 0));
  settings.dpi = setting_number(kept, "dpi", 1, 9600, settings.dpi);
  settings.left_mm = setting_number(kept, "left", 0, 10000, 0);
  settings.top_mm = setting_number(kept, "top", 0, 10000, 0);
  settings.width_mm = setting_number(kept, "width", 0, 10000, 0);
  settings.height_mm = setting_number(kept, "height", 0, 10000, 0);
  return settings;
}

// sane_scan calls this once a scan has started, so settings the scanner refused are not written.
// The keys must stay the ones kept_settings looks up, and the mode is stored as its number, so
// renumbering SaneMode would change what an existing file means.
void keep_settings(const SaneSettings& settings) {
  write_user_settings(kSettingsFile, {{"device", settings.device},
                                      {"mode", std::to_string(static_cast<int>(settings.mode))},
                                      {"dpi", std::to_string(settings.dpi)},
                                      {"left", std::to_string(settings.left_mm)},
                                      {"top", std::to_string(settings.top_mm)},
                                      {"width", std::to_string(settings.width_mm)},
                                      {"height", std::to_string(settings.height_mm)}});
}

// The hook returns nothing, so a library that does not start is not reported here: started stays
// false, the device list stays empty, and a later sane_scan answers SANE_STATUS_IO_ERROR.
void opened() {
  SaneSource& source = sane_source();
  source.settings = kept_settings();
  source.started = sane_library_start();
  if (source.started) source.devices = sane_devices();
}

// The scan is stopped first, while the library it reads through is still running. Clearing started
// afterwards keeps a second call from stopping the library twice.
void closed() {
  SaneSource& source = sane_source();
  stop_sane_scan(&source.scan);
  if (source.started) sane_library_stop();
  source.started = false;
  source.devices.clear();
}

// Without the dialog a failed scan still returns true; the program learns of it through the close
// request instead. With the dialog, false means that the window could not be created.
bool enable(HWND parent, bool show_ui) {
  SaneSource& source = sane_source();
  if (!show_ui) {
    if (sane_scan(source.settings) != SANE_STATUS_GOOD) source_close_request();
    return true;
  }
  source.dialog = open_sane_dialog(sane_instance(), parent, source.devices, source.settings);
  return source.dialog != 0;
}

// The handle is zeroed because transfers_ended, next_row and the dialog hook go on reading it
// after the window is gone.
void disable() {
  SaneSource& source = sane_source();
  close_sane_dialog(source.dialog);
  source.dialog = 0;
}

HWND dialog() { return sane_source().dialog; }

TW_UINT16 image_info(pTW_IMAGEINFO info) {
  fill_image_info(sane_source().scan.format, info);
  return TWRC_SUCCESS;
}

void setup_memory(pTW_SETUPMEMXFER setup) {
  const ScanFormat& format = sane_source().scan.format;
  // A width that is not positive gives no row size, so 4 bytes stand in and Preferred comes to 4 *
  // 16 = 64. With a stride of 300 bytes it is 4800.
  const TW_UINT32 stride = format.width > 0 ? static_cast<TW_UINT32>(row_bytes(format.width, format.bits)) : 4;
  setup->MinBufSize = stride;
  setup->MaxBufSize = 0xFFFFFFFF;
  setup->Preferred = stride * kStripRows;
}

// One row from the scanner, with the dialog kept alive; CANCEL when the user stopped, FAILURE when SANE did.
// The dialog is looked at before the first row of every request, and now and then within one.
TW_UINT16 next_row(BYTE* into, bool first_of_request) {
  SaneSource& source = sane_source();
  // A false answer means the user stopped: the scan is ended here, before CANCEL goes back, so no
  // further row is read from it.
  if (!sane_transfer_progress(source.dialog, source.scan.rows_read, source.scan.format.height, first_of_request)) {
    stop_sane_scan(&source.scan);
    return TWRC_CANCEL;
  }
  const SANE_Status status = read_sane_row(&source.scan, into);
  if (status == SANE_STATUS_GOOD) return TWRC_SUCCESS;
  if (status == SANE_STATUS_CANCELLED) return TWRC_CANCEL;
  // The dialog is told the SANE status itself, while the program gets only the condition code it
  // maps to.
  note_sane_status(source.dialog, status);
  return source_failure(condition_of(status));
}

// A native transfer hands over one whole DIB, so every row is read into memory first and the call
// returns only when the scan is complete, cancelled or failed. The handle is written only on
// success.
TW_UINT16 native_transfer(TW_UINT32* handle) {
  SaneSource& source = sane_source();
  const ScanFormat format = source.scan.format;
  const size_t stride = static_cast<size_t>(row_bytes(format.width, format.bits));
  std::vector<BYTE> rows;
  try {
    // The allocation is the step most likely to fail on a large scan; catching it here turns it
    // into a condition code instead of letting the exception leave through DS_Entry.
    rows.resize(stride * static_cast<size_t>(format.height));
  } catch (const std::bad_alloc&) {
    return source_failure(TWCC_LOWMEMORY);
  }
  for (int row = 0; row < format.height; ++row) {
    const TW_UINT16 rc = next_row(rows.data() + stride * static_cast<size_t>(row), row == 0);
    if (rc != TWRC_SUCCESS) return rc;
  }
  const HGLOBAL dib = make_native_dib(format, rows.data());
  if (!dib) return source_failure(TWCC_LOWMEMORY);
  *handle = dib;
  return TWRC_XFERDONE;
}

TW_UINT16 memory_transfer(pTW_IMAGEMEMXFER xfer, TW_UINT16 mechanism) {
  SaneSource& source = sane_source();
  if (mechanism != TWSX_MEMORY) return source_failure(TWCC_BADVALUE);
  // The first row is copied when the reader is made, because deliver_strip receives a pointer to
  // next_row and may move it on. If a request starts at row 32, only row 32 counts as its first
  // and 33 onwards do not. The row number does not position the scanner: rows come in the order
  // they are read.
  const RowReader reader = [first = source.next_row](int row, BYTE* into) { return next_row(into, row == first); };
  const ScanFormat format = source.scan.format;
  return deliver_strip(format, xfer, &source.next_row, reader, &source_state().ConditionCode);
}

// This also ends a scan whose rows were not all fetched, so the scanner is released before the
// dialog is made ready for another one.
void transfers_ended() {
  SaneSource& source = sane_source();
  stop_sane_scan(&source.scan);
  source.next_row = 0;
  sane_dialog_ready(source.dialog);
}

// The entries are matched by position. opened, closed, disable and transfers_ended have the same
// signature, so swapping two of them would still compile.
const SourceHooks kHooks = {
    "Tavrin", "SANE", "SANE Scanner", offered_mechanisms, opened, closed, enable, disable, dialog,
    image_info, setup_memory, native_transfer, memory_transfer, transfers_ended,
};

}  // namespace

SaneSource& sane_source() {
  static SaneSource source;
  return source;
}

// The name must equal the one given to TAVRIN_MODULE in the module record, or the lookup finds
// nothing.
HINSTANCE sane_instance() { return GetModuleHandle("TWSANE"); }

// A scan still running is stopped before the new one starts in the same SaneScan. The settings are
// remembered even when the start fails, but written to the user's file only when it succeeds.
// next_row goes back to 0 before source_picture_ready, since transfers may be asked for from then
// on.
SANE_Status sane_scan(const SaneSettings& settings) {
  SaneSource& source = sane_source();
  source.settings = settings;
  stop_sane_scan(&source.scan);
  if (!source.started) return SANE_STATUS_IO_ERROR;
  const SANE_Status status = start_sane_scan(settings, &source.scan);
  if (status != SANE_STATUS_GOOD) return status;
  keep_settings(settings);
  source.next_row = 0;
  source_picture_ready();
  return SANE_STATUS_GOOD;
}

void sane_close_request() { source_close_request(); }

extern "C" TW_UINT16 FAR PASCAL DS_Entry(pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                                         TW_MEMREF pData) {
  return source_entry(kHooks, pOrigin, DG, DAT, MSG, pData);
}
