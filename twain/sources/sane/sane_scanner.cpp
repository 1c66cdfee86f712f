// SANE calls. Options are found by their standard names and set within the ranges the backend declares; a
// backend that rounds a value (resolution, area) is read back, so the picture's description is what it scanned.
#include "sane_scanner.h"

#include <sane/saneopts.h>

#include <cstring>
#include <new>

#include "sane_rows.h"

namespace {

// Drives one scan through SANE, from the device list to rows in the sources' form.
// sane_library_start must come first and sane_library_stop last. start_sane_scan opens the device,
// sets mode, resolution and area, starts it and checks the announced line layout before sizing a
// buffer by it. read_sane_row then delivers rows, either live from the scanner or from the picture
// buffered beforehand when the length was unknown. The SaneScan carries the handle, format,
// buffers and row count between these calls, and stop_sane_scan releases them.
int find_option(SANE_Handle handle, const char* name) {
  SANE_Int count = 0;
  // Option 0 holds the number of options, itself included, so the search runs from 1 to count - 1.
  if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return -1;
  for (SANE_Int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, i);
    // An option that is inactive or cannot be set counts as missing, so callers skip it instead of
    // getting an error from the backend.
    if (option && option->name && std::strcmp(option->name, name) == 0 && SANE_OPTION_IS_ACTIVE(option->cap) &&
        SANE_OPTION_IS_SETTABLE(option->cap)) {
      return i;
    }
  }
  return -1;
}

bool offers_string(const SANE_Option_Descriptor* option, const char* value) {
  // Without a list there is nothing to check against; the backend decides when the value is set.
  if (option->constraint_type != SANE_CONSTRAINT_STRING_LIST) return true;
  for (const SANE_String_Const* item = option->constraint.string_list; *item; ++item) {
    if (std::strcmp(*item, value) == 0) return true;
  }
  return false;
}

bool offers_word(const SANE_Option_Descriptor* option, SANE_Word value) {
  if (option->constraint_type != SANE_CONSTRAINT_WORD_LIST) return true;
  const SANE_Word* list = option->constraint.word_list;
  // The first word is the list's length: {3, 1, 8, 16} offers 1, 8 and 16.
  for (SANE_Word i = 1; i <= list[0]; ++i) {
    if (list[i] == value) return true;
  }
  return false;
}

// Sets a number option given in whole units (dpi, mm), whether the backend keeps it as an integer or fixed
// point; a missing option is no failure, since not every scanner has every one.
SANE_Status set_number(SANE_Handle handle, const char* name, int value) {
  const int index = find_option(handle, name);
  if (index < 0) return SANE_STATUS_GOOD;
  const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, index);
  // Fixed point keeps the whole part in the upper 16 bits, so 300 is passed as 300 * 65536 =
  // 19660800.
  SANE_Word word = option->type == SANE_TYPE_FIXED ? SANE_FIX(value) : value;
  return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &word, nullptr);
}

// The largest value of a ranged option in whole units, or `fallback` when it has none.
int range_end(SANE_Handle handle, const char* name, int fallback) {
  const int index = find_option(handle, name);
  if (index < 0) return fallback;
  const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, index);
  if (option->constraint_type != SANE_CONSTRAINT_RANGE) return fallback;
  const SANE_Word max = option->constraint.range->max;
  // The fraction is cut, not rounded: a bed of 215.9 mm gives 215, which is still inside the
  // range.
  return option->type == SANE_TYPE_FIXED ? static_cast<int>(SANE_UNFIX(max)) : max;
}

int read_number(SANE_Handle handle, const char* name, int fallback) {
  const int index = find_option(handle, name);
  if (index < 0) return fallback;
  const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, index);
  SANE_Word word = 0;
  if (sane_control_option(handle, index, SANE_ACTION_GET_VALUE, &word, nullptr) != SANE_STATUS_GOOD) return fallback;
  // Adding a half rounds to the nearest whole number; a resolution kept as 299.99 reads as 300,
  // not 299.
  return option->type == SANE_TYPE_FIXED ? static_cast<int>(SANE_UNFIX(word) + 0.5) : word;
}

// Colour and grey at 8 bits; lineart as the scanner's own lineart mode, else grey at 1 bit.
SANE_Status set_mode(SANE_Handle handle, SaneMode mode) {
  const int index = find_option(handle, SANE_NAME_SCAN_MODE);
  const char* wanted = mode == SaneMode::Colour ? SANE_VALUE_SCAN_MODE_COLOR
                       : mode == SaneMode::Grey ? SANE_VALUE_SCAN_MODE_GRAY
                                                : SANE_VALUE_SCAN_MODE_LINEART;
  int depth = mode == SaneMode::Lineart ? 1 : 8;
  if (index >= 0) {
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, index);
    if (!offers_string(option, wanted)) {
      // Lineart alone has a substitute: grey, with the depth left at 1. A missing colour or grey
      // mode ends in UNSUPPORTED.
      if (mode != SaneMode::Lineart || !offers_string(option, SANE_VALUE_SCAN_MODE_GRAY)) return SANE_STATUS_UNSUPPORTED;
      wanted = SANE_VALUE_SCAN_MODE_GRAY;
    } else if (mode == SaneMode::Lineart) {
      depth = 0;  // the scanner's lineart mode sets its own depth
    }
    // The backend expects a buffer of the option's declared size, which may be longer than the
    // word; strncpy fills the rest with zeros.
    std::vector<char> value(static_cast<size_t>(option->size) + 1, '\0');
    std::strncpy(value.data(), wanted, static_cast<size_t>(option->size));
    const SANE_Status status = sane_control_option(handle, index, SANE_ACTION_SET_VALUE, value.data(), nullptr);
    if (status != SANE_STATUS_GOOD) return status;
  }
  // Looked up after the mode is set, since a mode change can switch the depth option on or off.
  const int depth_index = find_option(handle, SANE_NAME_BIT_DEPTH);
  if (depth == 0 || depth_index < 0) return SANE_STATUS_GOOD;
  if (!offers_word(sane_get_option_descriptor(handle, depth_index), depth)) {
    // One bit cannot be replaced by another depth. For colour and grey the scanner keeps the depth
    // it has, and start_sane_scan checks the result: 16 bits are accepted and reduced by
    // convert_sane_line.
    return depth == 1 ? SANE_STATUS_UNSUPPORTED : SANE_STATUS_GOOD;
  }
  SANE_Word word = depth;
  return sane_control_option(handle, depth_index, SANE_ACTION_SET_VALUE, &word, nullptr);
}

// The mode goes first because it can change which other options are active. The first failure is
// kept and stops the later settings.
SANE_Status set_options(SANE_Handle handle, const SaneSettings& settings) {
  SANE_Status status = set_mode(handle, settings.mode);
  if (status == SANE_STATUS_GOOD) status = set_number(handle, SANE_NAME_SCAN_RESOLUTION, settings.dpi);
  // SANE takes corners, not sizes: left 10 and width 100 give 110. Width 0 gives the end of the
  // range, or 0 when there is none, and then the corner is left as it is.
  const int right = settings.width_mm ? settings.left_mm + settings.width_mm
                                      : range_end(handle, SANE_NAME_SCAN_BR_X, 0);
  const int bottom = settings.height_mm ? settings.top_mm + settings.height_mm
                                        : range_end(handle, SANE_NAME_SCAN_BR_Y, 0);
  // The far corner first, so that a near corner beyond the old far corner is never refused on the way.
  if (status == SANE_STATUS_GOOD && right > 0) status = set_number(handle, SANE_NAME_SCAN_BR_X, right);
  if (status == SANE_STATUS_GOOD && bottom > 0) status = set_number(handle, SANE_NAME_SCAN_BR_Y, bottom);
  if (status == SANE_STATUS_GOOD) status = set_number(handle, SANE_NAME_SCAN_TL_X, settings.left_mm);
  if (status == SANE_STATUS_GOOD) status = set_number(handle, SANE_NAME_SCAN_TL_Y, settings.top_mm);
  return status;
}

// Fills the whole line buffer, since sane_read may deliver fewer bytes than asked. An end in the
// middle of a line returns EOF, and the part already read is not used.
SANE_Status read_line(SaneScan* scan) {
  constexpr int kEmptyReadsAllowed = 100000;  // a backend that keeps sending nothing is broken, not slow
  size_t filled = 0;
  int empty_reads = 0;
  while (filled < scan->line.size()) {
    SANE_Int got = 0;
    const SANE_Status status = sane_read(scan->handle, scan->line.data() + filled,
                                         static_cast<SANE_Int>(scan->line.size() - filled), &got);
    if (status != SANE_STATUS_GOOD) return status;
    // A count beyond the space asked for would push `filled` past the buffer's end.
    if (got < 0 || static_cast<size_t>(got) > scan->line.size() - filled) return SANE_STATUS_IO_ERROR;
    // Counts empty reads in a row; a single byte starts the count again.
    empty_reads = got == 0 ? empty_reads + 1 : 0;
    if (empty_reads > kEmptyReadsAllowed) return SANE_STATUS_IO_ERROR;
    filled += static_cast<size_t>(got);
  }
  return SANE_STATUS_GOOD;
}

// For a scanner that sends lines until it runs out: every row now, so that the length is known.
SANE_Status buffer_whole_picture(SaneScan* scan) {
  const size_t stride = static_cast<size_t>(row_bytes(scan->format.width, scan->format.bits));
  int rows = 0;
  for (;;) {
    const SANE_Status status = read_line(scan);
    if (status == SANE_STATUS_EOF) break;
    if (status != SANE_STATUS_GOOD) return status;
    if (rows >= 0xFFFF) return SANE_STATUS_NO_MEM;  // more than a picture of the image store can hold
    try {
      // Resizing can move the buffer, so the row's address is taken afterwards.
      scan->buffered_rows.resize(stride * static_cast<size_t>(rows + 1));
    } catch (const std::bad_alloc&) {
      return SANE_STATUS_NO_MEM;
    }
    convert_sane_line(scan->parameters, scan->line.data(), scan->buffered_rows.data() + stride * static_cast<size_t>(rows));
    ++rows;
  }
  // Replaces the negative height that start_sane_scan took over from the parameters; read_sane_row
  // relies on it.
  scan->format.height = rows;
  return rows > 0 ? SANE_STATUS_GOOD : SANE_STATUS_IO_ERROR;
}

}  // namespace

// Coarser than the dialog's texts: an open cover, an empty feeder and an I/O error share one
// condition, and a cancelled or unsupported scan falls to the default.
TW_UINT16 condition_of(SANE_Status status) {
  switch (status) {
    case SANE_STATUS_GOOD:
    case SANE_STATUS_EOF: return TWCC_SUCCESS;
    case SANE_STATUS_DEVICE_BUSY: return TWCC_MAXCONNECTIONS;
    case SANE_STATUS_INVAL: return TWCC_BADVALUE;
    case SANE_STATUS_NO_MEM: return TWCC_LOWMEMORY;
    case SANE_STATUS_JAMMED: return TWCC_PAPERJAM;
    case SANE_STATUS_ACCESS_DENIED: return TWCC_DENIED;
    case SANE_STATUS_IO_ERROR:
    case SANE_STATUS_COVER_OPEN:
    case SANE_STATUS_NO_DOCS: return TWCC_CHECKDEVICEONLINE;
    default: return TWCC_BUMMER;
  }
}

// No authorisation callback is given, so SANE cannot ask for a user name and password through this
// source.
bool sane_library_start() {
  SANE_Int version = 0;
  return sane_init(&version, nullptr) == SANE_STATUS_GOOD;
}

void sane_library_stop() { sane_exit(); }

// A failed search returns an empty list, just as when no scanner is found.
std::vector<SaneDevice> sane_devices() {
  std::vector<SaneDevice> devices;
  const SANE_Device** list = nullptr;
  // SANE_FALSE asks for network scanners as well as local ones.
  if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list) return devices;
  for (const SANE_Device** device = list; *device; ++device) {
    const SANE_Device& d = **device;
    // The list belongs to SANE and holds until the next search or sane_exit, so the texts are
    // copied into strings.
    devices.push_back({d.name, std::string(d.vendor) + " " + d.model + " (" + d.name + ")"});
  }
  return devices;
}

SANE_Status start_sane_scan(const SaneSettings& settings, SaneScan* scan) {
  *scan = SaneScan{};
  SANE_Status status = sane_open(settings.device.c_str(), &scan->handle);
  if (status != SANE_STATUS_GOOD) {
    // With a null handle, stop_sane_scan makes no SANE call for a device that was not opened.
    scan->handle = nullptr;
    return status;
  }
  status = set_options(scan->handle, settings);
  if (status == SANE_STATUS_GOOD) status = sane_start(scan->handle);
  // Asked after sane_start, because before it the parameters are just an estimate.
  if (status == SANE_STATUS_GOOD) status = sane_get_parameters(scan->handle, &scan->parameters);
  const SANE_Parameters& p = scan->parameters;
  const int bits = row_bits_of(p);
  // Negative `lines` passes, as it means the length is unknown. The lower bound makes sure a line
  // holds all pixels convert_sane_line reads: 2550 pixels need 319 bytes in lineart and 7650 in
  // 8-bit colour. The upper bound is 16-bit colour, 6 bytes a pixel, plus 64 for padding. The
  // pixel limit is tested before the products, which keeps them small.
  if (status == SANE_STATUS_GOOD && (bits == 0 || !p.last_frame || p.pixels_per_line < 1 ||
                                     p.pixels_per_line > 0xFFFF || p.lines > 0xFFFF || p.bytes_per_line < 1 ||
                                     p.bytes_per_line < (p.pixels_per_line * p.depth * (bits == 24 ? 3 : 1) + 7) / 8 ||
                                     p.bytes_per_line > p.pixels_per_line * 6 + 64)) {
    status = SANE_STATUS_UNSUPPORTED;
  }
  if (status == SANE_STATUS_GOOD) {
    scan->format = ScanFormat{p.pixels_per_line, p.lines, bits, read_number(scan->handle, SANE_NAME_SCAN_RESOLUTION, settings.dpi)};
    scan->line.resize(static_cast<size_t>(p.bytes_per_line));
    if (p.lines < 0) status = buffer_whole_picture(scan);
  }
  // Covers each failure after the open, so the caller gets a closed device and an empty SaneScan
  // along with the status.
  if (status != SANE_STATUS_GOOD) stop_sane_scan(scan);
  return status;
}

// The caller provides room for a full row, padding included. EOF means that all rows were
// delivered.
SANE_Status read_sane_row(SaneScan* scan, BYTE* row) {
  const size_t stride = static_cast<size_t>(row_bytes(scan->format.width, scan->format.bits));
  if (scan->rows_read >= scan->format.height) return SANE_STATUS_EOF;
  // Filled just for scans of unknown length; the scanner has then been read to its end and is not
  // asked again.
  if (!scan->buffered_rows.empty()) {
    std::memcpy(row, scan->buffered_rows.data() + stride * static_cast<size_t>(scan->rows_read), stride);
  } else {
    const SANE_Status status = read_line(scan);
    // A scanner that ends before the length it announced has failed; the picture is not half delivered.
    if (status == SANE_STATUS_EOF) return SANE_STATUS_IO_ERROR;
    if (status != SANE_STATUS_GOOD) return status;
    convert_sane_line(scan->parameters, scan->line.data(), row);
  }
  // Counted after success, so a failed read does not use up a row.
  ++scan->rows_read;
  return SANE_STATUS_GOOD;
}

// May be called again or on a scan that did not start, because the reset leaves a null handle. It
// also frees both buffers.
void stop_sane_scan(SaneScan* scan) {
  if (scan->handle) {
    sane_cancel(scan->handle);
    sane_close(scan->handle);
  }
  *scan = SaneScan{};
}
