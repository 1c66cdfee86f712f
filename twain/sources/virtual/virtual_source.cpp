// The virtual source's own parts of DS_Entry: its dialog, its pictures and its transfers (native, memory and,
// for the VORTA flavour, a finished image object).
#include "virtual_source.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "source_engine.h"
#include "user_files.h"
#include "virtual_dialog.h"
#include "vorta_source.h"
#include "windows.h"

namespace {

// Makes a whole picture in memory at the moment of the scan and then serves it to the program in
// whichever form it asks for. The shared engine calls the functions listed in kHooks; they work on
// the one VirtualSource that virtual_source returns. virtual_scan, reached from the dialog or
// directly from enable, renders the picture, saves the settings and announces the picture. The
// transfer hooks then only read from it, and next_row remembers how far the memory strips have
// come. transfers_ended drops the picture and lets the dialog scan again.
constexpr TW_UINT32 kStripTarget = 32768;  // bytes the source suggests for each memory strip

// TAVRIN_VIRTUAL_XFERMECH ("native,memory", …) narrows what a run offers, so that each mechanism can be tried
// through a program that picks the best one offered.
std::vector<TW_UINT16> offered_mechanisms() {
  std::vector<TW_UINT16> all = {TWSX_NATIVE, TWSX_MEMORY};
  if (kVirtualFlavour.vorta) all.push_back(kVortaXferMech);
  const char* wanted = std::getenv("TAVRIN_VIRTUAL_XFERMECH");
  if (!wanted || !*wanted) return all;
  // Commas at both ends let each name be found as a whole word: "native,memory" becomes
  // ",native,memory,". A space after a comma would keep that name from matching.
  const std::string list = std::string(",") + wanted + ",";
  // The list is indexed by the mechanism's number, so "file" has to keep its place although the
  // source does not offer it.
  const char* names[] = {"native", "file", "memory", "vorta"};
  std::vector<TW_UINT16> offered;
  for (TW_UINT16 mech : all) {
    if (list.find(std::string(",") + names[mech] + ",") != std::string::npos) offered.push_back(mech);
  }
  // A variable that names nothing on offer is ignored, so the source still has a mechanism.
  return offered.empty() ? all : offered;
}

// The settings of the user's last scan, so that the dialog shows them again though the module was unloaded.
void opened() {
  const auto kept = read_user_settings(kVirtualFlavour.settings_file);
  VirtualSettings& settings = virtual_source().settings;
  // The source object outlives a close, so the fields are reset first; otherwise a key absent from
  // the file would keep the value of the previous session.
  settings = VirtualSettings{};
  settings.kind = static_cast<PictureKind>(setting_number(kept, "kind", 0, 3, 0));
  settings.width = setting_number(kept, "width", 1, kVirtualMaxSide, settings.width);
  settings.height = setting_number(kept, "height", 1, kVirtualMaxSide, settings.height);
  settings.dpi = setting_number(kept, "dpi", 1, 9600, settings.dpi);
  const int bits = setting_number(kept, "bits", 1, 24, settings.bits);
  // The limits 1 to 24 would let through depths such as 2 or 16, which render_picture refuses; for
  // those the default of 24 stays.
  if (bits == 1 || bits == 4 || bits == 8 || bits == 24) settings.bits = bits;
  settings.unknown_size = setting_number(kept, "unknown-size", 0, 1, 0) == 1;
  if (const auto file = kept.find("file"); file != kept.end()) settings.file = file->second;
}

void keep_settings(const VirtualSettings& settings) {
  write_user_settings(kVirtualFlavour.settings_file,
                      {{"kind", std::to_string(static_cast<int>(settings.kind))},
                       {"width", std::to_string(settings.width)},
                       {"height", std::to_string(settings.height)},
                       {"dpi", std::to_string(settings.dpi)},
                       {"bits", std::to_string(settings.bits)},
                       {"unknown-size", settings.unknown_size ? "1" : "0"},
                       {"file", settings.file}});
}

// Assigning an empty picture also gives back the memory of its rows.
void closed() { virtual_source().picture = VirtualPicture{}; }

// The result is true without the dialog even if no picture was made, because the close request
// then tells the program that nothing will come.
bool enable(HWND parent, bool show_ui) {
  VirtualSource& source = virtual_source();
  if (!show_ui) {
    // Without its dialog the source scans at once with the settings it has.
    if (virtual_scan(source.settings) != PictureResult::Made) source_close_request();
    return true;
  }
  source.dialog = open_virtual_dialog(virtual_instance(), parent, source.settings);
  return source.dialog != 0;
}

void disable() {
  VirtualSource& source = virtual_source();
  close_virtual_dialog(source.dialog);
  source.dialog = 0;
}

HWND dialog() { return virtual_source().dialog; }

TW_UINT16 image_info(pTW_IMAGEINFO info) {
  const VirtualSource& source = virtual_source();
  ScanFormat reported = source.picture.format;
  // Only the copy is changed, so the transfers still use the real size.
  if (source.settings.unknown_size) reported.width = reported.height = -1;
  fill_image_info(reported, info);
  return TWRC_SUCCESS;
}

void setup_memory(pTW_SETUPMEMXFER setup) {
  const VirtualSettings& settings = virtual_source().settings;
  const TW_UINT32 stride = static_cast<TW_UINT32>(row_bytes(settings.width, settings.bits));
  const TW_UINT32 all = stride * static_cast<TW_UINT32>(settings.height);
  setup->MinBufSize = stride;
  setup->MaxBufSize = all;
  // Suggests as many whole rows as fit in the target, but at least one row and no more than the
  // picture. With a stride of 768 and 192 rows, 32768 / 768 is 42, which gives 42 * 768 = 32256
  // bytes out of 147456.
  setup->Preferred = std::min(all, std::max(stride, kStripTarget / stride * stride));
}

TW_UINT16 native_transfer(TW_UINT32* handle) {
  const VirtualPicture& picture = virtual_source().picture;
  const HGLOBAL dib = make_native_dib(picture.format, picture.rows.data());
  if (!dib) return source_failure(TWCC_LOWMEMORY);
  *handle = dib;
  return TWRC_XFERDONE;
}

TW_UINT16 memory_transfer(pTW_IMAGEMEMXFER xfer, TW_UINT16 mechanism) {
  VirtualSource& source = virtual_source();
  const ScanFormat& format = source.picture.format;
  // The flags tell a request for a finished image object from one for strips. It is accepted only
  // when the VORTA mechanism is in force, and BytesWritten then carries the image's handle, not a
  // byte count.
  if (xfer->Memory.Flags == kVortaMemoryFlags) {
    if (mechanism != kVortaXferMech) return source_failure(TWCC_BADVALUE);
    const DWORD image = make_image_object(format, source.picture.rows.data());
    if (!image) return source_failure(TWCC_LOWMEMORY);
    xfer->BytesWritten = image;
    return TWRC_XFERDONE;
  }
  const size_t stride = static_cast<size_t>(row_bytes(format.width, format.bits));
  // The rows already lie in the form and stride that are delivered, so a plain copy is enough, and
  // any row can be read again.
  const RowReader copy_row = [&](int row, BYTE* into) {
    std::memcpy(into, source.picture.rows.data() + static_cast<size_t>(row) * stride, stride);
    return TW_UINT16{TWRC_SUCCESS};
  };
  const TW_UINT16 rc = deliver_strip(format, xfer, &source.next_row, copy_row, &source_state().ConditionCode);
  if (rc == TWRC_XFERDONE) source.next_row = 0;  // a further transfer of the same picture starts again
  return rc;
}

// The picture may be far larger than the settings that made it, so it is kept no longer than its
// transfers; a new scan renders it afresh.
void transfers_ended() {
  VirtualSource& source = virtual_source();
  source.picture = VirtualPicture{};
  source.next_row = 0;
  virtual_dialog_ready(source.dialog);
}

// The identity strings come from the flavour, so both virtual modules share this table's code and
// differ only in the record each of them defines.
const SourceHooks kHooks = {
    kVirtualFlavour.manufacturer, "Virtual", kVirtualFlavour.product_name, offered_mechanisms, opened, closed,
    enable, disable, dialog, image_info, setup_memory, native_transfer, memory_transfer, transfers_ended,
};

}  // namespace

VirtualSource& virtual_source() {
  static VirtualSource source;
  return source;
}

HINSTANCE virtual_instance() { return GetModuleHandle(kVirtualFlavour.module_name); }

PictureResult virtual_scan(const VirtualSettings& settings) {
  VirtualSource& source = virtual_source();
  source.settings = settings;
  // The result starts as NoMemory so that it is already right when an allocation throws.
  PictureResult result = PictureResult::NoMemory;
  try {
    result = render_picture(settings, &source.picture);
  } catch (const std::bad_alloc&) {
    // Whatever picture was there is dropped, so its memory is free for another try at a smaller
    // size.
    source.picture = VirtualPicture{};
  }
  // The settings stay in the source after a failure, but the user's file changes only when a
  // picture was made.
  if (result != PictureResult::Made) return result;
  keep_settings(settings);
  // A new picture starts at its first row; this must be set before source_picture_ready, after
  // which the program may ask for strips.
  source.next_row = 0;
  source_picture_ready();
  return result;
}

void virtual_cancel() { source_close_request(); }

extern "C" TW_UINT16 FAR PASCAL DS_Entry(pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                                         TW_MEMREF pData) {
  return source_entry(kHooks, pOrigin, DG, DAT, MSG, pData);
}
