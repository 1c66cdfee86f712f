// The protocol's states as the manager keeps them for the one program it serves, and which triplet each allows.
// The table is the standard's: a triplet outside its states fails with TWCC_SEQERROR and changes nothing.
#pragma once

#include "twain_protocol.h"

enum class DsmState : TW_UINT16 {
  Loaded = 2,        // the library is in memory; nothing opened
  ManagerOpen = 3,   // MSG_OPENDSM done
  SourceOpen = 4,    // a source opened, capabilities may be negotiated
  SourceEnabled = 5, // the source's user interface is up
  XferReady = 6,     // the source said MSG_XFERREADY
  Transferring = 7,  // a transfer has begun and not yet been ended
};

// Whether the triplet is allowed in the state. Triplets the table does not know are the source's business and
// allowed whenever a source is open.
bool triplet_allowed(DsmState state, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg);

// The state after a triplet sent to the source returned rc; pData is the triplet's data.
DsmState state_after_source_triplet(DsmState state, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_UINT16 rc,
                                    const void* pData);
