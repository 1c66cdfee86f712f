// What the manager remembers between calls of DSM_Entry: one program, at most one open source.
#pragma once

#include <vector>

#include "dsm_states.h"
#include "source_catalog.h"

struct DsmSession {
  DsmState state = DsmState::Loaded;
  HWND hParent = 0;                      // the program's window, owner of the Select Source dialog
  TW_UINT16 ConditionCode = TWCC_SUCCESS;  // of the last failure, until the program reads it
  std::vector<CatalogEntry> catalog;     // as found by the last MSG_GETFIRST
  size_t next_entry = 0;                 // what MSG_GETNEXT answers next
  LoadedSource source;                   // the open source, from MSG_OPENDS to MSG_CLOSEDS
  TW_IDENTITY source_identity{};
};

DsmSession& dsm_session();
