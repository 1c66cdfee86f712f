// DS_Entry of the virtual source: identity, the two capabilities it negotiates, its user interface, events and
// the three transfer mechanisms. The program's data is checked before it is used; a wrong one is TWCC_BADVALUE.
#include "virtual_source.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "capability_container.h"
#include "virtual_dialog.h"
#include "vorta_source.h"
#include "windows.h"

namespace {

constexpr TW_UINT32 kStripTarget = 32768;  // bytes the source suggests for each memory strip

TW_UINT16 fail(TW_UINT16 condition) {
  virtual_source().ConditionCode = condition;
  return TWRC_FAILURE;
}

void copy_text(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(field, text, size - 1);
}

void fill_identity(pTW_IDENTITY identity) {
  const TW_UINT32 id = identity->Id;
  *identity = TW_IDENTITY{};
  identity->Id = id;
  identity->Version = TW_VERSION{1, 0, TWLG_USA, TWCY_USA, {}};
  copy_text(identity->Version.Info, sizeof identity->Version.Info, "1.0");
  identity->ProtocolMajor = TWON_PROTOCOLMAJOR;
  identity->ProtocolMinor = TWON_PROTOCOLMINOR;
  identity->SupportedGroups = DG_CONTROL | DG_IMAGE;
  copy_text(identity->Manufacturer, sizeof identity->Manufacturer, kVirtualFlavour.manufacturer);
  copy_text(identity->ProductFamily, sizeof identity->ProductFamily, "Virtual");
  copy_text(identity->ProductName, sizeof identity->ProductName, kVirtualFlavour.product_name);
}

// TAVRIN_VIRTUAL_XFERMECH ("native,memory", …) narrows what a run offers, so that each mechanism can be tried
// through a program that picks the best one offered.
std::vector<TW_UINT16> offered_mechanisms() {
  std::vector<TW_UINT16> all = {TWSX_NATIVE, TWSX_MEMORY};
  if (kVirtualFlavour.vorta) all.push_back(kVortaXferMech);
  const char* wanted = std::getenv("TAVRIN_VIRTUAL_XFERMECH");
  if (!wanted || !*wanted) return all;
  const std::string list = std::string(",") + wanted + ",";
  std::vector<TW_UINT16> offered;
  const char* names[] = {"native", "file", "memory", "vorta"};
  for (TW_UINT16 mech : all) {
    if (list.find(std::string(",") + names[mech] + ",") != std::string::npos) offered.push_back(mech);
  }
  return offered.empty() ? all : offered;
}

void post_notice(TW_UINT16 notice) {
  VirtualSource& source = virtual_source();
  source.notice = notice;
  // Any message the program passes on carries the notice; this one makes sure there is one.
  PostMessage(source.dialog ? source.dialog : source.hParent, WM_NULL, 0, 0);
}

TW_UINT16 open_source(pTW_IDENTITY identity) {
  VirtualSource& source = virtual_source();
  if (source.open) return fail(TWCC_MAXCONNECTIONS);
  source = VirtualSource{};
  source.open = true;
  source.offered = offered_mechanisms();
  source.xfer_mech = source.offered.front();
  fill_identity(identity);
  return TWRC_SUCCESS;
}

void end_enabled() {
  VirtualSource& source = virtual_source();
  if (source.dialog) close_virtual_dialog(source.dialog);
  source.dialog = 0;
  source.notice = MSG_NULL;
  source.pending = 0;
  source.picture = VirtualPicture{};
}

TW_UINT16 identity_triplet(TW_UINT16 MSG, pTW_IDENTITY identity) {
  switch (MSG) {
    case MSG_GET: fill_identity(identity); return TWRC_SUCCESS;
    case MSG_OPENDS: return open_source(identity);
    case MSG_CLOSEDS:
      end_enabled();
      virtual_source() = VirtualSource{};
      return TWRC_SUCCESS;
    default: return fail(TWCC_BADPROTOCOL);
  }
}

TW_UINT16 answer_capability(TW_UINT16 MSG, pTW_CAPABILITY capability) {
  VirtualSource& source = virtual_source();
  const bool current = MSG == MSG_GETCURRENT || MSG == MSG_GETDEFAULT;
  if (capability->Cap == CAP_XFERCOUNT) {
    const TW_INT16 count = MSG == MSG_GETDEFAULT ? TW_INT16{-1} : source.xfer_count;
    capability->ConType = TWON_ONEVALUE;
    capability->hContainer = make_one_value(TWTY_INT16, static_cast<TW_UINT16>(count));
  } else {
    const TW_UINT16 value = MSG == MSG_GETDEFAULT ? source.offered.front() : source.xfer_mech;
    if (current) {
      capability->ConType = TWON_ONEVALUE;
      capability->hContainer = make_one_value(TWTY_UINT16, value);
    } else {
      TW_UINT32 index = 0;
      while (index < source.offered.size() && source.offered[index] != source.xfer_mech) ++index;
      capability->ConType = TWON_ENUMERATION;
      capability->hContainer = make_enumeration(TWTY_UINT16, source.offered.data(),
                                                static_cast<TW_UINT32>(source.offered.size()), index, 0);
    }
  }
  return capability->hContainer ? TWRC_SUCCESS : fail(TWCC_LOWMEMORY);
}

TW_UINT16 set_capability(pTW_CAPABILITY capability) {
  VirtualSource& source = virtual_source();
  TW_INT32 value = 0;
  if (!read_one_value(*capability, &value)) return fail(TWCC_BADVALUE);
  if (capability->Cap == CAP_XFERCOUNT) {
    if (value == 0 || value < -1 || value > 0x7FFF) return fail(TWCC_BADVALUE);
    source.xfer_count = static_cast<TW_INT16>(value);
    return TWRC_SUCCESS;
  }
  for (TW_UINT16 mech : source.offered) {
    if (mech == value) {
      source.xfer_mech = mech;
      return TWRC_SUCCESS;
    }
  }
  return fail(TWCC_BADVALUE);
}

TW_UINT16 capability_triplet(TW_UINT16 MSG, pTW_CAPABILITY capability) {
  if (capability->Cap != CAP_XFERCOUNT && capability->Cap != ICAP_XFERMECH) return fail(TWCC_BADCAP);
  switch (MSG) {
    case MSG_GET:
    case MSG_GETCURRENT:
    case MSG_GETDEFAULT: return answer_capability(MSG, capability);
    case MSG_SET: return set_capability(capability);
    case MSG_RESET:
      if (capability->Cap == CAP_XFERCOUNT) virtual_source().xfer_count = -1;
      else virtual_source().xfer_mech = virtual_source().offered.front();
      return answer_capability(MSG_GETCURRENT, capability);
    default: return fail(TWCC_BADPROTOCOL);
  }
}

TW_UINT16 user_interface_triplet(TW_UINT16 MSG, pTW_USERINTERFACE ui) {
  VirtualSource& source = virtual_source();
  if (MSG == MSG_DISABLEDS) {
    end_enabled();
    return TWRC_SUCCESS;
  }
  if (MSG != MSG_ENABLEDS) return fail(TWCC_BADPROTOCOL);
  source.hParent = ui->hParent;
  if (!ui->ShowUI) {
    // Without its dialog the source scans at once with the settings it has.
    if (!virtual_scan(source.settings)) post_notice(MSG_CLOSEDSREQ);
    return TWRC_SUCCESS;
  }
  source.dialog = open_virtual_dialog(virtual_instance(), ui->hParent, source.settings);
  return source.dialog ? TWRC_SUCCESS : fail(TWCC_LOWMEMORY);
}

TW_UINT16 event_triplet(pTW_EVENT event) {
  VirtualSource& source = virtual_source();
  TW_UINT16 rc = TWRC_NOTDSEVENT;
  auto* msg = static_cast<LPMSG>(event->pEvent);
  if (source.dialog && msg && (msg->hwnd == source.dialog || IsChild(source.dialog, msg->hwnd))) {
    IsDialogMessage(source.dialog, msg);
    rc = TWRC_DSEVENT;
  }
  event->TWMessage = source.notice;
  source.notice = MSG_NULL;
  return rc;
}

TW_UINT16 setup_memory(pTW_SETUPMEMXFER setup) {
  const VirtualSettings& settings = virtual_source().settings;
  const TW_UINT32 stride = static_cast<TW_UINT32>(row_bytes(settings.width, settings.bits));
  const TW_UINT32 all = stride * static_cast<TW_UINT32>(settings.height);
  setup->MinBufSize = stride;
  setup->MaxBufSize = all;
  setup->Preferred = std::min(all, std::max(stride, kStripTarget / stride * stride));
  return TWRC_SUCCESS;
}

TW_UINT16 transfer_done() {
  VirtualSource& source = virtual_source();
  source.next_row = 0;
  return TWRC_XFERDONE;
}

TW_UINT16 native_transfer(TW_UINT32* handle) {
  VirtualSource& source = virtual_source();
  if (source.pending == 0) return fail(TWCC_SEQERROR);
  const HGLOBAL dib = make_native_dib(source.picture.format, source.picture.rows.data());
  if (!dib) return fail(TWCC_LOWMEMORY);
  *handle = dib;
  return transfer_done();
}

TW_UINT16 memory_transfer(pTW_IMAGEMEMXFER xfer) {
  VirtualSource& source = virtual_source();
  if (source.pending == 0) return fail(TWCC_SEQERROR);
  if (xfer->Memory.Flags == kVortaMemoryFlags) {
    if (source.xfer_mech != kVortaXferMech) return fail(TWCC_BADVALUE);
    const DWORD image = make_image_object(source.picture.format, source.picture.rows.data());
    if (!image) return fail(TWCC_LOWMEMORY);
    xfer->BytesWritten = image;
    return transfer_done();
  }
  const ScanFormat& format = source.picture.format;
  const size_t stride = static_cast<size_t>(row_bytes(format.width, format.bits));
  const RowReader copy_row = [&](int row, BYTE* into) {
    std::memcpy(into, source.picture.rows.data() + static_cast<size_t>(row) * stride, stride);
    return TW_UINT16{TWRC_SUCCESS};
  };
  const TW_UINT16 rc = deliver_strip(format, xfer, &source.next_row, copy_row, &source.ConditionCode);
  return rc == TWRC_XFERDONE ? transfer_done() : rc;
}

TW_UINT16 pending_triplet(TW_UINT16 MSG, pTW_PENDINGXFERS pending) {
  VirtualSource& source = virtual_source();
  if (MSG == MSG_ENDXFER && source.pending > 0) --source.pending;
  else if (MSG == MSG_RESET) source.pending = 0;
  else if (MSG != MSG_GET) return fail(TWCC_BADPROTOCOL);
  source.next_row = 0;
  pending->Count = source.pending;
  pending->EOJ = 0;
  if (MSG != MSG_GET && source.pending == 0) {
    source.picture = VirtualPicture{};
    virtual_dialog_ready(source.dialog);
  }
  return TWRC_SUCCESS;
}

TW_UINT16 control_triplet(TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData) {
  switch (DAT) {
    case DAT_IDENTITY: return identity_triplet(MSG, static_cast<pTW_IDENTITY>(pData));
    case DAT_CAPABILITY: return capability_triplet(MSG, static_cast<pTW_CAPABILITY>(pData));
    case DAT_USERINTERFACE: return user_interface_triplet(MSG, static_cast<pTW_USERINTERFACE>(pData));
    case DAT_EVENT: return event_triplet(static_cast<pTW_EVENT>(pData));
    case DAT_SETUPMEMXFER: return setup_memory(static_cast<pTW_SETUPMEMXFER>(pData));
    case DAT_PENDINGXFERS: return pending_triplet(MSG, static_cast<pTW_PENDINGXFERS>(pData));
    case DAT_STATUS: {
      VirtualSource& source = virtual_source();
      *static_cast<pTW_STATUS>(pData) = TW_STATUS{source.ConditionCode, 0};
      source.ConditionCode = TWCC_SUCCESS;
      return TWRC_SUCCESS;
    }
    default: return fail(TWCC_BADPROTOCOL);
  }
}

TW_UINT16 image_triplet(TW_UINT16 DAT, TW_MEMREF pData) {
  VirtualSource& source = virtual_source();
  switch (DAT) {
    case DAT_IMAGEINFO: {
      if (source.pending == 0) return fail(TWCC_SEQERROR);
      ScanFormat reported = source.picture.format;
      if (source.settings.unknown_size) reported.width = reported.height = -1;
      fill_image_info(reported, static_cast<pTW_IMAGEINFO>(pData));
      return TWRC_SUCCESS;
    }
    case DAT_IMAGENATIVEXFER: return native_transfer(static_cast<TW_UINT32*>(pData));
    case DAT_IMAGEMEMXFER: return memory_transfer(static_cast<pTW_IMAGEMEMXFER>(pData));
    default: return fail(TWCC_BADPROTOCOL);
  }
}

}  // namespace

VirtualSource& virtual_source() {
  static VirtualSource source;
  return source;
}

HINSTANCE virtual_instance() { return GetModuleHandle(kVirtualFlavour.module_name); }

bool virtual_scan(const VirtualSettings& settings) {
  VirtualSource& source = virtual_source();
  source.settings = settings;
  if (!render_picture(settings, &source.picture)) return false;
  source.pending = static_cast<TW_UINT16>(source.xfer_count > 0 ? source.xfer_count : 1);
  source.next_row = 0;
  post_notice(MSG_XFERREADY);
  return true;
}

void virtual_cancel() { post_notice(MSG_CLOSEDSREQ); }

extern "C" TW_UINT16 FAR PASCAL DS_Entry(pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                                         TW_MEMREF pData) {
  if (!pOrigin || !pData) return fail(TWCC_BADVALUE);
  const bool identity_query = DG == DG_CONTROL && DAT == DAT_IDENTITY && (MSG == MSG_GET || MSG == MSG_OPENDS);
  if (!identity_query && !virtual_source().open) return fail(TWCC_SEQERROR);
  if (DG == DG_CONTROL) return control_triplet(DAT, MSG, pData);
  if (DG == DG_IMAGE) return image_triplet(DAT, pData);
  return fail(TWCC_BADPROTOCOL);
}
