// The manager's protocol states: each triplet in a state where it is not allowed fails with TWCC_SEQERROR and
// changes nothing; allowed ones go through.
#include <vector>

#include "twain_fixture.h"

namespace {

// A table drives one test that brings the manager and source to a numbered state, sends a single
// triplet and checks both the return code and the manager's condition code. Two further tests
// cover what the table can't express: disabling in mid-transfer, and a triplet addressed to a
// source that isn't open. The virtual source is made the default before reach() opens anything, so
// no scanner is needed.
struct StateCase {
  const char* name;
  int state;
  bool to_source;
  TW_UINT32 dg;
  TW_UINT16 dat;
  TW_UINT16 msg;
  TW_UINT16 rc;
  TW_UINT16 condition;  // of the manager afterwards
};

// The number is the state reached before the triplet is sent. The same triplet can appear on both
// sides of a limit: DAT_IMAGEINFO is refused in state 5 and answered in states 6 and 7.
const StateCase kCases[] = {
    {"OpenManagerTwice", 3, false, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, TWRC_FAILURE, TWCC_SEQERROR},
    {"StatusBeforeOpen", 2, false, DG_CONTROL, DAT_STATUS, MSG_GET, TWRC_SUCCESS, TWCC_SUCCESS},
    {"ListBeforeOpen", 2, false, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, TWRC_FAILURE, TWCC_SEQERROR},
    {"CloseManagerWithSourceOpen", 4, false, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, TWRC_FAILURE, TWCC_SEQERROR},
    {"SecondSource", 4, false, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, TWRC_FAILURE, TWCC_SEQERROR},
    {"CloseEnabledSource", 5, false, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, TWRC_FAILURE, TWCC_SEQERROR},
    {"CapabilityBeforeSource", 3, true, DG_CONTROL, DAT_CAPABILITY, MSG_GET, TWRC_FAILURE, TWCC_SEQERROR},
    {"SetCapabilityWhileEnabled", 5, true, DG_CONTROL, DAT_CAPABILITY, MSG_SET, TWRC_FAILURE, TWCC_SEQERROR},
    {"EnableTwice", 5, true, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, TWRC_FAILURE, TWCC_SEQERROR},
    {"EventBeforeEnable", 4, true, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, TWRC_FAILURE, TWCC_SEQERROR},
    {"InfoBeforeReady", 5, true, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, TWRC_FAILURE, TWCC_SEQERROR},
    {"NativeBeforeReady", 5, true, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, TWRC_FAILURE, TWCC_SEQERROR},
    {"NativeDuringMemory", 7, true, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, TWRC_FAILURE, TWCC_SEQERROR},
    {"SetupDuringTransfer", 7, true, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, TWRC_FAILURE, TWCC_SEQERROR},
    {"EndBeforeReady", 5, true, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, TWRC_FAILURE, TWCC_SEQERROR},
    {"InfoWhenReady", 6, true, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, TWRC_SUCCESS, TWCC_SUCCESS},
    {"InfoDuringTransfer", 7, true, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, TWRC_SUCCESS, TWCC_SUCCESS},
    {"CapabilityWhenOpen", 4, true, DG_CONTROL, DAT_CAPABILITY, MSG_GET, TWRC_SUCCESS, TWCC_SUCCESS},
};

class ManagerStates : public TwainTest, public ::testing::WithParamInterface<StateCase> {};

// Room for any of the records the cases send.
union AnyRecord {
  TW_IDENTITY identity;
  TW_CAPABILITY capability;
  TW_USERINTERFACE ui;
  TW_EVENT event;
  TW_IMAGEINFO info;
  TW_SETUPMEMXFER setup;
  TW_PENDINGXFERS pending;
  TW_STATUS status;
  TW_UINT32 handle;
  HWND window;
};

TEST_P(ManagerStates, AnswersAsTheStateAllows) {
  const StateCase& c = GetParam();
  choose_default("Virtual Source");
  reach(c.state);
  AnyRecord record{};
  MSG msg{};
  // The container handle is 0 for MSG_SET as well, since that case expects a refusal on the state
  // alone.
  if (c.dat == DAT_CAPABILITY) record.capability = TW_CAPABILITY{CAP_XFERCOUNT, TWON_DONTCARE16, 0};
  if (c.dat == DAT_EVENT) record.event = TW_EVENT{&msg, MSG_NULL};
  if (c.dat == DAT_PARENT) record.window = program->window;
  // For MSG_CLOSEDS this names the open source; for MSG_OPENDS in state 4 it asks for a source
  // while one is already open.
  if (c.dat == DAT_IDENTITY) record.identity = program->source;
  // The two calls differ in the destination: to_source() passes the source's identity,
  // to_manager() passes null.
  const TW_UINT16 rc = c.to_source ? program->to_source(c.dg, c.dat, c.msg, &record)
                                   : program->to_manager(c.dat, c.msg, &record, c.dg);
  EXPECT_EQ(rc, c.rc);
  // Asked straight after the triplet, before another call can change the condition.
  EXPECT_EQ(program->condition(), c.condition);
  // A successful MSG_GET hands its container to the caller, who has to free it.
  if (c.dat == DAT_CAPABILITY && rc == TWRC_SUCCESS) GlobalFree(record.capability.hContainer);
}

INSTANTIATE_TEST_SUITE_P(Table, ManagerStates, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A program that disables the source in the middle of a transfer (as one that sends no MSG_ENDXFER does) gets
// the transfers ended for it, and can close everything in order.
TEST_F(TwainTest, DisablingDuringATransferEndsItAndClosesCleanly) {
  choose_default("Virtual Source");
  reach(7);
  TW_USERINTERFACE ui{FALSE, FALSE, program->window};
  EXPECT_EQ(program->to_source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
  // The triplets are sent directly and not through terminate(), so the flags are cleared by hand.
  // Otherwise the driver's destructor would send the same closing triplets again.
  program->enabled = false;
  EXPECT_EQ(program->to_manager(DAT_IDENTITY, MSG_CLOSEDS, &program->source), TWRC_SUCCESS);
  program->source_open = false;
  EXPECT_EQ(program->to_manager(DAT_PARENT, MSG_CLOSEDSM, &program->window), TWRC_SUCCESS);
  program->manager_open = false;
  EXPECT_EQ(program->source_dialog(), 0);
}

TEST_F(TwainTest, TripletsForAnotherSourceAreRefused) {
  choose_default("Virtual Source");
  reach(4);
  TW_IDENTITY stranger = program->source;
  // Everything but the Id still matches the open source, so the refusal has to come from the Id.
  stranger.Id += 100;
  TW_CAPABILITY cap{CAP_XFERCOUNT, TWON_DONTCARE16, 0};
  // Calls the entry point itself, because to_source() would put the real source in as the
  // destination.
  EXPECT_EQ(program->entry(&program->app, &stranger, DG_CONTROL, DAT_CAPABILITY, MSG_GET, &cap), TWRC_FAILURE);
  EXPECT_EQ(program->condition(), TWCC_BADDEST);
}

}  // namespace
