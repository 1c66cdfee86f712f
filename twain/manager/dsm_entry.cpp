// DSM_Entry: triplets for the manager itself (parent, identity, status) are answered here; every other triplet is
// checked against the protocol's states and handed to the open source.
#include "dsm_entry.h"

#include "default_source.h"
#include "dsm_session.h"
#include "select_source_dialog.h"
#include "windows.h"

namespace {

// Keeps the reason for a later DAT_STATUS request, since the return code itself only says failure.
TW_UINT16 fail(TW_UINT16 condition) {
  dsm_session().ConditionCode = condition;
  return TWRC_FAILURE;
}

bool is_manager_triplet(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg) {
  if (dg != DG_CONTROL) return false;
  switch (dat) {
    case DAT_PARENT: return msg == MSG_OPENDSM || msg == MSG_CLOSEDSM;
    case DAT_STATUS: return msg == MSG_GET;
    case DAT_IDENTITY:
      return msg == MSG_GETDEFAULT || msg == MSG_GETFIRST || msg == MSG_GETNEXT || msg == MSG_USERSELECT ||
             msg == MSG_OPENDS || msg == MSG_CLOSEDS;
    default: return false;
  }
}

// The user's default when it still exists, else the first default, else the first source; nullptr when there is
// none.
const CatalogEntry* default_entry(const std::vector<CatalogEntry>& catalog) {
  // No stored choice reads as an empty name, which is never accepted as a match. The pointer
  // returned leads into the caller's catalog, which must outlive it.
  const std::string name = read_default_source();
  if (const CatalogEntry* entry = find_source_by_name(catalog, name.c_str()); entry && !name.empty()) return entry;
  if (const CatalogEntry* entry = find_source_by_name(catalog, kFirstDefaultSource)) return entry;
  return catalog.empty() ? nullptr : &catalog.front();
}

// After a source's failure its condition becomes the manager's too, so a program that asks the manager learns it.
TW_UINT16 source_failed(pTW_IDENTITY origin) {
  DsmSession& session = dsm_session();
  TW_STATUS status{};
  // Goes straight to the source, not through send_to_source, so asking leaves the state alone. The
  // source must still be loaded here.
  const bool answered = session.source.entry(origin, DG_CONTROL, DAT_STATUS, MSG_GET, &status) == TWRC_SUCCESS;
  session.ConditionCode = answered ? status.ConditionCode : TWCC_BUMMER;
  return TWRC_FAILURE;
}

TW_UINT16 open_manager(pTW_IDENTITY origin, TW_MEMREF pData) {
  DsmSession& session = dsm_session();
  // A null pData is allowed and means no parent window.
  session.hParent = pData ? *static_cast<const HWND*>(pData) : 0;
  origin->Id = 1;  // one program per manager: its Id never needs to differ
  session.state = DsmState::ManagerOpen;
  return TWRC_SUCCESS;
}

TW_UINT16 close_manager() {
  DsmSession& session = dsm_session();
  // Closing is allowed only in ManagerOpen, so no source is loaded when the whole session is
  // overwritten.
  session = DsmSession{};
  return TWRC_SUCCESS;
}

TW_UINT16 get_first(pTW_IDENTITY origin, pTW_IDENTITY identity) {
  DsmSession& session = dsm_session();
  // MSG_GETNEXT walks this stored list, so sources that come or go meanwhile don't disturb the
  // walk; each MSG_GETFIRST searches again.
  session.catalog = find_sources(origin);
  session.next_entry = 0;
  if (session.catalog.empty()) return TWRC_ENDOFLIST;
  *identity = session.catalog[session.next_entry++].identity;
  return TWRC_SUCCESS;
}

TW_UINT16 get_next(pTW_IDENTITY identity) {
  DsmSession& session = dsm_session();
  // Also the answer when MSG_GETFIRST was never sent, as the list is then empty.
  if (session.next_entry >= session.catalog.size()) return TWRC_ENDOFLIST;
  *identity = session.catalog[session.next_entry++].identity;
  return TWRC_SUCCESS;
}

TW_UINT16 get_default(pTW_IDENTITY origin, pTW_IDENTITY identity) {
  const std::vector<CatalogEntry> catalog = find_sources(origin);
  const CatalogEntry* entry = default_entry(catalog);
  if (!entry) return fail(TWCC_NODS);
  *identity = entry->identity;
  return TWRC_SUCCESS;
}

TW_UINT16 user_select(pTW_IDENTITY origin, pTW_IDENTITY identity) {
  const std::vector<CatalogEntry> catalog = find_sources(origin);
  if (catalog.empty()) return fail(TWCC_NODS);
  // The identity passed in picks the row shown first. The default is the fallback and can't be
  // null, the catalog being non-empty, so the subtraction below gives a valid index.
  const CatalogEntry* shown = find_source(catalog, *identity);
  if (!shown) shown = default_entry(catalog);
  const int chosen = run_select_source_dialog(GetModuleHandle("TWAIN"), dsm_session().hParent, catalog,
                                              static_cast<int>(shown - catalog.data()));
  // Cancelling leaves both the program's identity and the stored default as they were.
  if (chosen < 0) return TWRC_CANCEL;
  *identity = catalog[static_cast<size_t>(chosen)].identity;
  write_default_source(identity->ProductName);
  return TWRC_SUCCESS;
}

TW_UINT16 open_source(pTW_IDENTITY origin, pTW_IDENTITY identity) {
  DsmSession& session = dsm_session();
  const std::vector<CatalogEntry> catalog = find_sources(origin);
  const bool wants_default = identity->Id == 0 && identity->ProductName[0] == '\0';
  const CatalogEntry* entry = wants_default ? default_entry(catalog) : find_source(catalog, *identity);
  if (!entry) return fail(TWCC_NODS);
  if (!load_source(entry->module_name, &session.source)) return fail(TWCC_NODS);
  // The source writes to a copy, so a failed open leaves the program's identity unchanged.
  TW_IDENTITY opened = entry->identity;
  if (session.source.entry(origin, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &opened) != TWRC_SUCCESS) {
    // The condition has to be fetched before unloading, as it is asked of the source itself.
    source_failed(origin);
    unload_source(&session.source);
    return TWRC_FAILURE;
  }
  opened.Id = entry->identity.Id;  // the manager's Id, whatever the source wrote
  *identity = opened;
  // source_triplet and close_source compare Ids with this record, so it has to hold the manager's
  // Id too.
  session.source_identity = opened;
  session.state = DsmState::SourceOpen;
  return TWRC_SUCCESS;
}

TW_UINT16 close_source(pTW_IDENTITY origin, pTW_IDENTITY identity) {
  DsmSession& session = dsm_session();
  if (identity->Id != session.source_identity.Id) return fail(TWCC_BADDEST);
  // If the source refuses to close, it stays loaded and the state stays SourceOpen, so the program
  // can try again.
  if (session.source.entry(origin, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, identity) != TWRC_SUCCESS) {
    return source_failed(origin);
  }
  unload_source(&session.source);
  session.source_identity = TW_IDENTITY{};
  session.state = DsmState::ManagerOpen;
  return TWRC_SUCCESS;
}

TW_UINT16 manager_triplet(pTW_IDENTITY origin, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData) {
  DsmSession& session = dsm_session();
  if (DAT == DAT_STATUS) {
    if (!pData) return fail(TWCC_BADVALUE);
    *static_cast<pTW_STATUS>(pData) = TW_STATUS{session.ConditionCode, 0};
    // Reading clears the condition: a second request in a row answers TWCC_SUCCESS.
    session.ConditionCode = TWCC_SUCCESS;
    return TWRC_SUCCESS;
  }
  // Handled before the null check, because opening accepts a null pData and closing ignores it.
  if (DAT == DAT_PARENT) return MSG == MSG_OPENDSM ? open_manager(origin, pData) : close_manager();
  if (!pData) return fail(TWCC_BADVALUE);
  auto* identity = static_cast<pTW_IDENTITY>(pData);
  switch (MSG) {
    case MSG_GETFIRST: return get_first(origin, identity);
    case MSG_GETNEXT: return get_next(identity);
    case MSG_GETDEFAULT: return get_default(origin, identity);
    case MSG_USERSELECT: return user_select(origin, identity);
    case MSG_OPENDS: return open_source(origin, identity);
    // Only MSG_CLOSEDS is left, since is_manager_triplet let nothing else through.
    default: return close_source(origin, identity);
  }
}

TW_UINT16 send_to_source(pTW_IDENTITY origin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData) {
  DsmSession& session = dsm_session();
  const TW_UINT16 rc = session.source.entry(origin, DG, DAT, MSG, pData);
  // Worked out after the call because the source's answer counts: its return code, and the
  // TWMessage or Count it wrote into pData.
  session.state = state_after_source_triplet(session.state, DG, DAT, MSG, rc, pData);
  return rc;
}

// A program may disable the source while a transfer is pending or under way; the pending transfers are ended
// for it first, so that the source sees the sequence the protocol asks for.
TW_UINT16 end_transfers(pTW_IDENTITY origin) {
  DsmSession& session = dsm_session();
  TW_PENDINGXFERS pending{};
  // With Count 2 left, MSG_ENDXFER moves state 7 to 6 and MSG_RESET then moves 6 to 5; with Count
  // 0, MSG_ENDXFER reaches 5 at once and the reset is skipped.
  if (session.state == DsmState::Transferring) send_to_source(origin, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
  if (session.state == DsmState::XferReady) send_to_source(origin, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
  return session.state == DsmState::SourceEnabled ? TWRC_SUCCESS : source_failed(origin);
}

TW_UINT16 source_triplet(pTW_IDENTITY origin, pTW_IDENTITY pDest, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                         TW_MEMREF pData) {
  DsmSession& session = dsm_session();
  // Checked before the Id: with no source open the stored Id is 0, which an unfilled identity
  // would match.
  if (session.state < DsmState::SourceOpen) return fail(TWCC_SEQERROR);
  if (pDest->Id != session.source_identity.Id) return fail(TWCC_BADDEST);
  if (!triplet_allowed(session.state, DG, DAT, MSG)) return fail(TWCC_SEQERROR);
  if (DG == DG_CONTROL && DAT == DAT_USERINTERFACE && MSG == MSG_DISABLEDS && session.state > DsmState::SourceEnabled) {
    if (end_transfers(origin) != TWRC_SUCCESS) return TWRC_FAILURE;
  }
  const TW_UINT16 rc = send_to_source(origin, DG, DAT, MSG, pData);
  // A failed status request isn't followed by another, which would only repeat the same question.
  // Other codes, such as TWRC_XFERDONE, go back unchanged.
  if (rc == TWRC_FAILURE && DAT != DAT_STATUS) return source_failed(origin);
  return rc;
}

}  // namespace

DsmSession& dsm_session() {
  static DsmSession session;
  return session;
}

extern "C" TW_UINT16 FAR PASCAL DSM_Entry(pTW_IDENTITY pOrigin, pTW_IDENTITY pDest, TW_UINT32 DG, TW_UINT16 DAT,
                                          TW_UINT16 MSG, TW_MEMREF pData) {
  if (!pOrigin) return fail(TWCC_BADPROTOCOL);
  if (pDest) return source_triplet(pOrigin, pDest, DG, DAT, MSG, pData);
  // An unknown triplet is TWCC_BADPROTOCOL, a known one at the wrong time TWCC_SEQERROR:
  // MSG_OPENDS with a source already open gives the second.
  if (!is_manager_triplet(DG, DAT, MSG)) return fail(TWCC_BADPROTOCOL);
  if (!triplet_allowed(dsm_session().state, DG, DAT, MSG)) return fail(TWCC_SEQERROR);
  return manager_triplet(pOrigin, DAT, MSG, pData);
}
