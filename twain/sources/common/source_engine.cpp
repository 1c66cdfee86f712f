// The triplets every source answers alike. A notice is handed over with whichever message the program passes on
// next; posting WM_NULL makes sure one comes.
#include "source_engine.h"

#include <cstdlib>
#include <cstring>

#include "capability_container.h"

namespace {

// Clearing the whole field and copying at most size - 1 bytes keeps the text terminated; a longer
// text is cut.
void copy_text(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(field, text, size - 1);
}

void fill_identity(const SourceHooks& hooks, pTW_IDENTITY identity) {
  // The Id was assigned by the manager, not by the source, so it is carried across the reset.
  const TW_UINT32 id = identity->Id;
  *identity = TW_IDENTITY{};
  identity->Id = id;
  identity->Version = TW_VERSION{1, 0, TWLG_USA, TWCY_USA, {}};
  copy_text(identity->Version.Info, sizeof identity->Version.Info, "1.0");
  identity->ProtocolMajor = TWON_PROTOCOLMAJOR;
  identity->ProtocolMinor = TWON_PROTOCOLMINOR;
  identity->SupportedGroups = DG_CONTROL | DG_IMAGE;
  copy_text(identity->Manufacturer, sizeof identity->Manufacturer, hooks.manufacturer);
  copy_text(identity->ProductFamily, sizeof identity->ProductFamily, hooks.product_family);
  copy_text(identity->ProductName, sizeof identity->ProductName, hooks.product_name);
}

const SourceHooks* g_hooks = nullptr;  // of the open source, for the notices its dialog raises

// Shared by MSG_DISABLEDS and MSG_CLOSEDS. A notice not yet collected is dropped, or the program
// would hear of a picture after it had disabled the source. transfers_ended runs only if transfers
// were still pending, because pending_triplet has already called it when the count reached zero
// there.
void end_enabled(const SourceHooks& hooks) {
  SourceState& state = source_state();
  hooks.disable();
  state.notice = MSG_NULL;
  if (state.pending) hooks.transfers_ended();
  state.pending = 0;
}

TW_UINT16 identity_triplet(const SourceHooks& hooks, TW_UINT16 MSG, pTW_IDENTITY identity) {
  SourceState& state = source_state();
  switch (MSG) {
    case MSG_GET: fill_identity(hooks, identity); return TWRC_SUCCESS;
    case MSG_OPENDS:
      // One source_state serves the module, so a second open is refused and the first stays as it
      // is.
      if (state.open) return source_failure(TWCC_MAXCONNECTIONS);
      state = SourceState{};
      state.open = true;
      // The hook must offer at least one mechanism, because front() is taken at once. The first
      // one offered is both the initial and the default mechanism.
      state.offered = hooks.offered_mechanisms();
      state.xfer_mech = state.offered.front();
      g_hooks = &hooks;
      // The state and g_hooks are complete before this hook runs, so it may already use them.
      hooks.opened();
      fill_identity(hooks, identity);
      return TWRC_SUCCESS;
    case MSG_CLOSEDS:
      // The order matters: the interface goes down and pending transfers are ended while the state
      // still holds, then the source closes, and only then is the state wiped.
      end_enabled(hooks);
      hooks.closed();
      state = SourceState{};
      g_hooks = nullptr;
      return TWRC_SUCCESS;
    default: return source_failure(TWCC_BADPROTOCOL);
  }
}

TW_UINT16 answer_capability(TW_UINT16 MSG, pTW_CAPABILITY capability) {
  SourceState& state = source_state();
  if (capability->Cap == CAP_XFERCOUNT) {
    // A count of -1 goes through TW_UINT16 into the container as 0xFFFF, which read_one_value
    // turns back into -1 by its TWTY_INT16 type.
    const TW_INT16 count = MSG == MSG_GETDEFAULT ? TW_INT16{-1} : state.xfer_count;
    capability->ConType = TWON_ONEVALUE;
    capability->hContainer = make_one_value(TWTY_INT16, static_cast<TW_UINT16>(count));
  } else if (MSG == MSG_GETCURRENT || MSG == MSG_GETDEFAULT) {
    capability->ConType = TWON_ONEVALUE;
    capability->hContainer = make_one_value(TWTY_UINT16, MSG == MSG_GETDEFAULT ? state.offered.front() : state.xfer_mech);
  } else {
    // The current mechanism is reported by its position in the offered list. It is set only from
    // that list, so the search finds it. The default index passed below is 0, matching front().
    TW_UINT32 index = 0;
    while (index < state.offered.size() && state.offered[index] != state.xfer_mech) ++index;
    capability->ConType = TWON_ENUMERATION;
    capability->hContainer = make_enumeration(TWTY_UINT16, state.offered.data(),
                                              static_cast<TW_UINT32>(state.offered.size()), index, 0);
  }
  return capability->hContainer ? TWRC_SUCCESS : source_failure(TWCC_LOWMEMORY);
}

TW_UINT16 set_capability(pTW_CAPABILITY capability) {
  SourceState& state = source_state();
  TW_INT32 value = 0;
  if (!read_one_value(*capability, &value)) return source_failure(TWCC_BADVALUE);
  if (capability->Cap == CAP_XFERCOUNT) {
    // -1 is the one negative count accepted, and the upper limit is the largest value that fits
    // the TW_INT16 it is stored in.
    if (value == 0 || value < -1 || value > 0x7FFF) return source_failure(TWCC_BADVALUE);
    state.xfer_count = static_cast<TW_INT16>(value);
    return TWRC_SUCCESS;
  }
  // Only a mechanism the source has offered can be chosen; anything else leaves the current one in
  // place.
  for (TW_UINT16 mech : state.offered) {
    if (mech == value) {
      state.xfer_mech = mech;
      return TWRC_SUCCESS;
    }
  }
  return source_failure(TWCC_BADVALUE);
}

TW_UINT16 capability_triplet(TW_UINT16 MSG, pTW_CAPABILITY capability) {
  SourceState& state = source_state();
  // With the capabilities narrowed to these two, the helpers need only ask whether it is
  // CAP_XFERCOUNT and may treat the rest as ICAP_XFERMECH.
  if (capability->Cap != CAP_XFERCOUNT && capability->Cap != ICAP_XFERMECH) return source_failure(TWCC_BADCAP);
  switch (MSG) {
    case MSG_GET:
    case MSG_GETCURRENT:
    case MSG_GETDEFAULT: return answer_capability(MSG, capability);
    case MSG_SET: return set_capability(capability);
    case MSG_RESET:
      if (capability->Cap == CAP_XFERCOUNT) state.xfer_count = -1;
      else state.xfer_mech = state.offered.front();
      // A reset also hands back a container, holding the value now in force.
      return answer_capability(MSG_GETCURRENT, capability);
    default: return source_failure(TWCC_BADPROTOCOL);
  }
}

TW_UINT16 user_interface_triplet(const SourceHooks& hooks, TW_UINT16 MSG, pTW_USERINTERFACE ui) {
  if (MSG == MSG_DISABLEDS) {
    end_enabled(hooks);
    return TWRC_SUCCESS;
  }
  if (MSG != MSG_ENABLEDS) return source_failure(TWCC_BADPROTOCOL);
  // Stored before enabling, so that a notice raised while the source starts up has a window to be
  // posted to even without a dialog.
  source_state().hParent = ui->hParent;
  return hooks.enable(ui->hParent, ui->ShowUI != FALSE) ? TWRC_SUCCESS : source_failure(TWCC_LOWMEMORY);
}

TW_UINT16 event_triplet(const SourceHooks& hooks, pTW_EVENT event) {
  SourceState& state = source_state();
  TW_UINT16 rc = TWRC_NOTDSEVENT;
  auto* msg = static_cast<LPMSG>(event->pEvent);
  const HWND dialog = hooks.dialog();
  // IsDialogMessage has already processed a message it accepts, so TWRC_DSEVENT tells the program
  // not to dispatch it again.
  if (dialog && msg && IsDialogMessage(dialog, msg)) rc = TWRC_DSEVENT;
  // The notice travels apart from the return code: it is handed over even with TWRC_NOTDSEVENT.
  // Clearing it afterwards makes each notice arrive once.
  event->TWMessage = state.notice;
  state.notice = MSG_NULL;
  return rc;
}

TW_UINT16 pending_triplet(const SourceHooks& hooks, TW_UINT16 MSG, pTW_PENDINGXFERS pending) {
  SourceState& state = source_state();
  // The earlier count is kept so that transfers_ended runs only on the step down to zero. From 2,
  // one MSG_ENDXFER leaves 1 and calls nothing; the next leaves 0 and calls the hook, while a
  // later MSG_GET does not repeat it.
  const TW_UINT16 before = state.pending;
  if (MSG == MSG_ENDXFER && state.pending > 0) --state.pending;
  else if (MSG == MSG_RESET) state.pending = 0;
  else if (MSG != MSG_GET) return source_failure(TWCC_BADPROTOCOL);
  pending->Count = state.pending;
  pending->EOJ = 0;
  if (before > 0 && state.pending == 0) hooks.transfers_ended();
  return TWRC_SUCCESS;
}

TW_UINT16 control_triplet(const SourceHooks& hooks, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData) {
  SourceState& state = source_state();
  switch (DAT) {
    case DAT_IDENTITY: return identity_triplet(hooks, MSG, static_cast<pTW_IDENTITY>(pData));
    case DAT_CAPABILITY: return capability_triplet(MSG, static_cast<pTW_CAPABILITY>(pData));
    case DAT_USERINTERFACE: return user_interface_triplet(hooks, MSG, static_cast<pTW_USERINTERFACE>(pData));
    case DAT_EVENT: return event_triplet(hooks, static_cast<pTW_EVENT>(pData));
    case DAT_SETUPMEMXFER: hooks.setup_memory(static_cast<pTW_SETUPMEMXFER>(pData)); return TWRC_SUCCESS;
    case DAT_PENDINGXFERS: return pending_triplet(hooks, MSG, static_cast<pTW_PENDINGXFERS>(pData));
    case DAT_STATUS:
      *static_cast<pTW_STATUS>(pData) = TW_STATUS{state.ConditionCode, 0};
      // Reading the condition clears it. Nothing here clears it on success, so until it is read or
      // the source is reopened or closed it tells of the latest failure.
      state.ConditionCode = TWCC_SUCCESS;
      return TWRC_SUCCESS;
    default: return source_failure(TWCC_BADPROTOCOL);
  }
}

TW_UINT16 image_triplet(const SourceHooks& hooks, TW_UINT16 DAT, TW_MEMREF pData) {
  SourceState& state = source_state();
  // Pictures can be asked for only between source_picture_ready, which sets the count, and the end
  // of the last pending transfer.
  if (state.pending == 0) return source_failure(TWCC_SEQERROR);
  switch (DAT) {
    case DAT_IMAGEINFO: return hooks.image_info(static_cast<pTW_IMAGEINFO>(pData));
    case DAT_IMAGENATIVEXFER: return hooks.native_transfer(static_cast<TW_UINT32*>(pData));
    case DAT_IMAGEMEMXFER: return hooks.memory_transfer(static_cast<pTW_IMAGEMEMXFER>(pData), state.xfer_mech);
    default: return source_failure(TWCC_BADPROTOCOL);
  }
}

// There is one slot, so a newer notice replaces one not yet collected. The empty message goes to
// the dialog, or to the program's window when there is none; event_triplet hands the notice over
// once the program's loop passes a message on.
void post_notice(const SourceHooks* hooks, TW_UINT16 notice) {
  SourceState& state = source_state();
  state.notice = notice;
  const HWND dialog = hooks ? hooks->dialog() : 0;
  PostMessage(dialog ? dialog : state.hParent, WM_NULL, 0, 0);
}

}  // namespace

SourceState& source_state() {
  static SourceState state;
  return state;
}

// The whole text must be a decimal number within first and last. With a range of 1 to 10, "7"
// gives 7, while "7x", an empty text and "11" all give the fallback.
int setting_number(const std::map<std::string, std::string>& settings, const char* key, int first, int last,
                   int fallback) {
  const auto found = settings.find(key);
  if (found == settings.end()) return fallback;
  char* end = nullptr;
  const long value = std::strtol(found->second.c_str(), &end, 10);
  return end != found->second.c_str() && *end == '\0' && value >= first && value <= last ? static_cast<int>(value)
                                                                                          : fallback;
}

// Keeps the reason for a later DAT_STATUS and returns the failure code, so callers can fail in one
// statement.
TW_UINT16 source_failure(TW_UINT16 condition) {
  source_state().ConditionCode = condition;
  return TWRC_FAILURE;
}

void source_picture_ready() {
  SourceState& state = source_state();
  // A count of 3 announces three transfers; the unlimited -1 announces one for each picture made
  // ready. It is set before the notice, since image_triplet refuses everything while the count is
  // zero.
  state.pending = static_cast<TW_UINT16>(state.xfer_count > 0 ? state.xfer_count : 1);
  post_notice(g_hooks, MSG_XFERREADY);
}

void source_close_request() { post_notice(g_hooks, MSG_CLOSEDSREQ); }

TW_UINT16 source_entry(const SourceHooks& hooks, pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                       TW_MEMREF pData) {
  if (!pOrigin || !pData) return source_failure(TWCC_BADVALUE);
  // A closed source answers just these two identity messages. The catalog depends on it, because
  // it asks a freshly loaded module for its identity without opening it. MSG_CLOSEDS is not among
  // them and needs an open source.
  const bool identity_query = DG == DG_CONTROL && DAT == DAT_IDENTITY && (MSG == MSG_GET || MSG == MSG_OPENDS);
  if (!identity_query && !source_state().open) return source_failure(TWCC_SEQERROR);
  if (DG == DG_CONTROL) return control_triplet(hooks, DAT, MSG, pData);
  if (DG == DG_IMAGE) return image_triplet(hooks, DAT, pData);
  return source_failure(TWCC_BADPROTOCOL);
}
