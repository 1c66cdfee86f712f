// The standard's table of which triplet may be sent in which state, and the moves each result makes.
#include "dsm_states.h"

namespace {

// Both ends of the range are included, and the comparison relies on DsmState's values rising from
// Loaded to Transferring.
struct TripletStates {
  TW_UINT32 dg;
  TW_UINT16 dat;
  TW_UINT16 msg;
  DsmState first;
  DsmState last;
};

// The digits are the protocol's own state numbers, 2 to 7.
constexpr DsmState S2 = DsmState::Loaded, S3 = DsmState::ManagerOpen, S4 = DsmState::SourceOpen,
                   S5 = DsmState::SourceEnabled, S6 = DsmState::XferReady, S7 = DsmState::Transferring;

// One row per triplet: the search stops at the first match, so a second row for the same triplet
// would have no effect.
constexpr TripletStates kTable[] = {
    {DG_CONTROL, DAT_PARENT, MSG_OPENDSM, S2, S2},
    {DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, S3, S3},
    {DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, S3, S7},
    {DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, S3, S7},
    {DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, S3, S7},
    {DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, S3, S7},
    {DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, S3, S3},
    {DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, S4, S4},
    {DG_CONTROL, DAT_STATUS, MSG_GET, S2, S7},
    {DG_CONTROL, DAT_CAPABILITY, MSG_GET, S4, S7},
    {DG_CONTROL, DAT_CAPABILITY, MSG_GETCURRENT, S4, S7},
    {DG_CONTROL, DAT_CAPABILITY, MSG_GETDEFAULT, S4, S7},
    {DG_CONTROL, DAT_CAPABILITY, MSG_QUERYSUPPORT, S4, S7},
    {DG_CONTROL, DAT_CAPABILITY, MSG_SET, S4, S4},
    {DG_CONTROL, DAT_CAPABILITY, MSG_RESET, S4, S4},
    {DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, S4, S4},
    // Disabling from 6 or 7 is let through: the manager ends the transfers first (see dsm_entry.cpp).
    {DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, S5, S7},
    {DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, S5, S7},
    {DG_CONTROL, DAT_PENDINGXFERS, MSG_GET, S4, S7},
    {DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, S6, S7},
    {DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, S6, S6},
    {DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, S4, S6},
    {DG_IMAGE, DAT_IMAGEINFO, MSG_GET, S6, S7},
    {DG_IMAGE, DAT_IMAGELAYOUT, MSG_GET, S4, S6},
    {DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, S4, S4},
    {DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, S6, S6},
    {DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, S6, S7},
};

bool is_transfer(TW_UINT32 dg, TW_UINT16 dat) {
  return dg == DG_IMAGE && (dat == DAT_IMAGENATIVEXFER || dat == DAT_IMAGEMEMXFER);
}

}  // namespace

bool triplet_allowed(DsmState state, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg) {
  for (const TripletStates& row : kTable) {
    if (row.dg == dg && row.dat == dat && row.msg == msg) return state >= row.first && state <= row.last;
  }
  // A triplet without a row is left to the source to judge once one is open: DAT_SETUPFILEXFER is
  // refused in state 3 and passed on from state 4.
  return state >= S4;
}

DsmState state_after_source_triplet(DsmState state, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_UINT16 rc,
                                    const void* pData) {
  if (dg == DG_CONTROL && dat == DAT_USERINTERFACE) {
    // The source is enabled with either code, so treating TWRC_CHECKSTATUS as a failure would
    // leave the manager a state behind.
    if (msg == MSG_ENABLEDS && (rc == TWRC_SUCCESS || rc == TWRC_CHECKSTATUS)) return S5;
    if (msg == MSG_DISABLEDS && rc == TWRC_SUCCESS) return S4;
    return state;
  }
  if (dg == DG_CONTROL && dat == DAT_EVENT && msg == MSG_PROCESSEVENT && pData) {
    // The notice counts whatever rc says. A repeated MSG_XFERREADY in state 6 or 7 changes
    // nothing, so it can't pull a running transfer back.
    const TW_UINT16 notice = static_cast<const TW_EVENT*>(pData)->TWMessage;
    if (notice == MSG_XFERREADY && state == S5) return S6;
    return state;
  }
  if (dg == DG_CONTROL && dat == DAT_PENDINGXFERS && rc == TWRC_SUCCESS) {
    if (msg == MSG_RESET) return S5;
    // Count 2 gives XferReady for the next image; Count 0, or no record at all, gives
    // SourceEnabled.
    if (msg == MSG_ENDXFER) return pData && static_cast<const TW_PENDINGXFERS*>(pData)->Count != 0 ? S6 : S5;
    return state;
  }
  // Each piece of a memory transfer keeps state 7, and so do the last one and a cancel; leaving it
  // takes MSG_ENDXFER. A plain failure moves nothing.
  if (is_transfer(dg, dat) && (rc == TWRC_SUCCESS || rc == TWRC_XFERDONE || rc == TWRC_CANCEL)) return S7;
  return state;
}
