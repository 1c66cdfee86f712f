// The test program: the calls of the program's acquisition code, in its order, with its records.
#include "program_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "testing_screen.h"
#include "vorta_source.h"

namespace {

// Plays the program's side of a scan: every request goes through the manager's single entry point,
// with or without a source as its destination. The calls build on each other in order: open the
// manager, open the source, negotiate, enable, pump for a notice, transfer. negotiate() leaves the
// chosen mechanism in a member that transfer() follows, and three flags record what is open so
// that terminate() undoes just that. The free functions at the end turn native and memory
// transfers into the same row form for comparison.
LRESULT CALLBACK DriverFrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

struct FindCaption {
  const char* caption;
  HWND found;
};

// Stops at the first visible window whose whole caption matches; returning FALSE ends the
// enumeration. Hidden windows are passed over, so a dialog that exists but isn't shown counts as
// absent.
BOOL CALLBACK find_by_caption(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<FindCaption*>(param);
  char text[64];
  GetWindowText(hwnd, text, sizeof text);
  if (std::strcmp(text, search->caption) == 0 && IsWindowVisible(hwnd)) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

ProgramDriver::ProgramDriver() {
  WNDCLASS wc{};
  wc.lpfnWndProc = DriverFrameWndProc;
  wc.lpszClassName = "driverframe";
  // A window class takes a system colour in place of a brush when the colour's index is given plus
  // one.
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  RegisterClass(&wc);
  window = CreateWindow("driverframe", "Driver", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
  app.Version = TW_VERSION{2, 1, TWLG_USA, TWCY_USA, "2.1"};
  app.ProtocolMajor = TWON_PROTOCOLMAJOR;
  app.ProtocolMinor = TWON_PROTOCOLMINOR;
  app.SupportedGroups = DG_CONTROL | DG_IMAGE;
  std::strcpy(app.Manufacturer, "Tavrin");
  std::strcpy(app.ProductFamily, "Tavrin");
  std::strcpy(app.ProductName, "Tavrin");
}

// terminate() comes first because it calls into the library and passes the window; only then can
// both be released.
ProgramDriver::~ProgramDriver() {
  terminate();
  if (manager) FreeLibrary(manager);
  if (IsWindow(window)) DestroyWindow(window);
}

bool ProgramDriver::load_manager() {
  manager = LoadLibrary("TWAIN.DLL");
  // LoadLibrary reports failure as a value below 32. It is reset to 0 so that the destructor
  // doesn't try to free it.
  if (manager < 32) {
    manager = 0;
    return false;
  }
  entry = reinterpret_cast<DSMENTRYPROC>(GetProcAddress(manager, "DSM_ENTRY"));
  return entry != nullptr;
}

TW_UINT16 ProgramDriver::to_manager(TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData, TW_UINT32 DG) {
  return entry(&app, nullptr, DG, DAT, MSG, pData);
}

TW_UINT16 ProgramDriver::to_source(TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData) {
  return entry(&app, &source, DG, DAT, MSG, pData);
}

TW_UINT16 ProgramDriver::condition() {
  TW_STATUS status{};
  // 0xFFFF tells a failed status request apart from the condition codes the tests expect.
  if (to_manager(DAT_STATUS, MSG_GET, &status) != TWRC_SUCCESS) return 0xFFFF;
  return status.ConditionCode;
}

TW_UINT16 ProgramDriver::open_manager() {
  if (!entry && !load_manager()) return TWRC_FAILURE;
  const TW_UINT16 rc = to_manager(DAT_PARENT, MSG_OPENDSM, &window);
  manager_open = rc == TWRC_SUCCESS;
  return rc;
}

TW_UINT16 ProgramDriver::open_default_source() {
  // An empty name and Id 0 ask for the user's default. This also wipes what an earlier open left
  // in the record, which would otherwise name that source again.
  source.Id = 0;
  source.ProductName[0] = '\0';
  const TW_UINT16 rc = to_manager(DAT_IDENTITY, MSG_OPENDS, &source);
  source_open = rc == TWRC_SUCCESS;
  return rc;
}

// Returns an empty list when the source refuses the request, which makes negotiate() fall back to
// native.
std::vector<TW_UINT16> ProgramDriver::offered_mechanisms() {
  TW_CAPABILITY cap{ICAP_XFERMECH, TWON_DONTCARE16, 0};
  std::vector<TW_UINT16> values;
  if (to_source(DG_CONTROL, DAT_CAPABILITY, MSG_GET, &cap) != TWRC_SUCCESS) return values;
  const BYTE* block = static_cast<const BYTE*>(GlobalLock(cap.hContainer));
  if (cap.ConType == TWON_ENUMERATION) {
    const auto* list = reinterpret_cast<const TW_ENUMERATION*>(block);
    for (TW_UINT32 i = 0; i < list->NumItems && i < 4; ++i) {
      TW_UINT16 value;
      // Items lie in a plain byte array, two bytes each, so they are copied out instead of being
      // read through a wider pointer.
      std::memcpy(&value, list->ItemList + i * 2, 2);
      values.push_back(value);
    }
  } else if (cap.ConType == TWON_ONEVALUE) {
    values.push_back(static_cast<TW_UINT16>(reinterpret_cast<const TW_ONEVALUE*>(block)->Item));
  }
  GlobalUnlock(cap.hContainer);
  GlobalFree(cap.hContainer);
  return values;
}

// Builds the container, sends it and frees it whatever the answer, so the caller has nothing to
// release.
TW_UINT16 ProgramDriver::set_one_value(TW_UINT16 cap, TW_UINT16 type, TW_UINT32 value) {
  TW_CAPABILITY capability{cap, TWON_ONEVALUE, GlobalAlloc(GHND, sizeof(TW_ONEVALUE))};
  auto* one = static_cast<pTW_ONEVALUE>(GlobalLock(capability.hContainer));
  one->ItemType = type;
  one->Item = value;
  GlobalUnlock(capability.hContainer);
  const TW_UINT16 rc = to_source(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
  GlobalFree(capability.hContainer);
  return rc;
}

// Needs an open source, since the manufacturer's name decides the last choice and overrides the
// offered list. The mechanism is set before the count, and a refusal of it ends the negotiation
// with that code.
TW_UINT16 ProgramDriver::negotiate() {
  mechanism = TWSX_NATIVE;
  for (TW_UINT16 value : offered_mechanisms()) {
    if (value == TWSX_MEMORY) mechanism = TWSX_MEMORY;
  }
  if (std::strcmp(source.Manufacturer, kVortaManufacturer) == 0) mechanism = kVortaXferMech;
  const TW_UINT16 rc = set_one_value(ICAP_XFERMECH, TWTY_UINT16, mechanism);
  if (rc != TWRC_SUCCESS) return rc;
  return set_one_value(CAP_XFERCOUNT, TWTY_UINT16, 1);
}

TW_UINT16 ProgramDriver::enable(bool show_ui) {
  TW_USERINTERFACE ui{static_cast<TW_BOOL>(show_ui ? TRUE : FALSE), FALSE, window};
  const TW_UINT16 rc = to_source(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui);
  enabled = rc == TWRC_SUCCESS;
  return rc;
}

TW_UINT16 ProgramDriver::pump_for_notice() {
  MSG msg;
  // PeekMessage doesn't wait, so an empty queue ends the loop; the guard ends it when messages
  // keep producing new ones.
  for (int guard = 0; guard < 10000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++guard) {
    TW_EVENT event{&msg, MSG_NULL};
    const TW_UINT16 rc = to_source(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    // TWRC_DSEVENT means the source has handled the message itself, and dispatching it again would
    // deliver it twice.
    if (rc != TWRC_DSEVENT) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (event.TWMessage == MSG_XFERREADY || event.TWMessage == MSG_CLOSEDSREQ) return event.TWMessage;
  }
  return MSG_NULL;
}

// Fetches the image info first, then the picture by the mechanism in force. A failure before the
// transfer request leaves rc at TWRC_FAILURE. No MSG_ENDXFER is sent, so the source stays in its
// transfer until terminate() disables it.
ReceivedImage ProgramDriver::transfer() {
  ReceivedImage image;
  if (to_source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &image.info) != TWRC_SUCCESS) return image;
  if (mechanism == TWSX_NATIVE) {
    TW_UINT32 handle = 0;
    image.rc = to_source(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &handle);
    if (image.rc == TWRC_XFERDONE) {
      const auto dib = static_cast<HGLOBAL>(handle);
      const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(dib));
      // The block now belongs to the program: its bytes are copied, then it is unlocked and freed.
      image.dib.assign(bytes, bytes + GlobalSize(dib));
      GlobalUnlock(dib);
      GlobalFree(dib);
    }
    return image;
  }
  TW_IMAGEMEMXFER xfer{};
  std::vector<BYTE> buffer;
  if (mechanism == TWSX_MEMORY) {
    TW_SETUPMEMXFER setup{};
    if (to_source(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup) != TWRC_SUCCESS) return image;
    buffer.resize(setup.Preferred);
    // The same buffer serves every strip, so each strip is copied out before the next request
    // overwrites it.
    xfer.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, setup.Preferred, buffer.data()};
  }
  do {
    if (mechanism == kVortaXferMech) xfer.Memory.Flags = kVortaMemoryFlags;
    image.rc = to_source(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &xfer);
    // With this mechanism BytesWritten carries the image's handle, not a byte count.
    if (mechanism == kVortaXferMech && image.rc == TWRC_XFERDONE) image.image = xfer.BytesWritten;
    if (mechanism == TWSX_MEMORY && (image.rc == TWRC_SUCCESS || image.rc == TWRC_XFERDONE)) {
      image.strips.push_back({xfer, std::vector<BYTE>(buffer.begin(), buffer.begin() + xfer.BytesWritten)});
    }
  } while (image.rc == TWRC_SUCCESS);
  return image;
}

// Closes in the reverse order of opening. Each call stands before "&& clean", so it is made even
// after an earlier step failed. Flags are cleared whatever the answer, so a second call, such as
// the destructor's, sends nothing.
bool ProgramDriver::terminate() {
  if (!entry) return true;
  bool clean = true;
  if (enabled) {
    TW_USERINTERFACE ui{FALSE, FALSE, window};
    clean = to_source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui) == TWRC_SUCCESS && clean;
    enabled = false;
  }
  if (source_open) {
    clean = to_manager(DAT_IDENTITY, MSG_CLOSEDS, &source) == TWRC_SUCCESS && clean;
    source_open = false;
  }
  if (manager_open) {
    clean = to_manager(DAT_PARENT, MSG_CLOSEDSM, &window) == TWRC_SUCCESS && clean;
    manager_open = false;
  }
  return clean;
}

// Depends on the source giving its dialog its product name as caption. Returns 0 when no such
// window is visible.
HWND ProgramDriver::source_dialog() const {
  FindCaption search{source.ProductName, 0};
  EnumWindows(find_by_caption, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void ProgramDriver::press(int control) {
  const HWND button = GetDlgItem(source_dialog(), control);
  RECT rect;
  GetWindowRect(button, &rect);
  // Clicks the middle of the control in screen coordinates. The click is only injected here and
  // takes effect once messages are next read.
  tavrin_testing::inject_click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

std::vector<BYTE> rows_of_dib(const std::vector<BYTE>& dib, int* width, int* height, int* bits) {
  BITMAPINFOHEADER info;
  std::memcpy(&info, dib.data(), sizeof info);
  *width = info.biWidth;
  *height = info.biHeight;
  *bits = info.biBitCount;
  // Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // words, 16 bytes.
  const size_t stride = static_cast<size_t>((info.biWidth * info.biBitCount + 31) / 32 * 4);
  // Below 24 bits a full colour table is assumed: 256 entries of 4 bytes for 8 bits, 2 entries for
  // 1 bit.
  const size_t table = info.biBitCount == 24 ? 0 : (size_t{1} << info.biBitCount) * sizeof(RGBQUAD);
  const BYTE* bits_start = dib.data() + info.biSize + table;
  std::vector<BYTE> rows(stride * static_cast<size_t>(info.biHeight));
  for (size_t y = 0; y < static_cast<size_t>(info.biHeight); ++y) {
    BYTE* out = rows.data() + y * stride;
    // A DIB with positive height stores its bottom row first, so output row 0 comes from the last
    // stored row.
    std::memcpy(out, bits_start + (static_cast<size_t>(info.biHeight) - 1 - y) * stride, stride);
    if (info.biBitCount == 24) {
      // DIB pixels are blue, green, red; swapping the outer two gives RGB and leaves the padding
      // alone.
      for (int x = 0; x < info.biWidth; ++x) std::swap(out[x * 3], out[x * 3 + 2]);
    }
  }
  return rows;
}

// Joins the bytes as they came, so the strips must be in order and hold whole padded rows.
std::vector<BYTE> rows_of_strips(const std::vector<ReceivedStrip>& strips) {
  std::vector<BYTE> rows;
  for (const ReceivedStrip& strip : strips) rows.insert(rows.end(), strip.bytes.begin(), strip.bytes.end());
  return rows;
}

std::string make_scratch_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-twain-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so the pattern is the folder's name afterwards.
  // An empty string reports failure, and remove_folder() ignores it.
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

void remove_folder(const std::string& folder) {
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}
