#pragma once
// The first deal of an online session, on either side: the offline game goes
// aside, the agreed rules take its place, the record of games starts from
// nothing, both sides shuffle round 1 from the host's seed (the host waits
// for the guest's acknowledgement of it), the link takes the agreed level,
// and round 1 is dealt.

// Runs the first deal (called by the dispatcher: on the host after its "OK"
// to the guest, on the guest after its "AK" "DEAL" with Game.OnlineSeed set).
void DoFirstOnlineDeal();

// The text of the host's box while it waits for the guest's acknowledgement.
extern const char* const kAwaitingConfirmationText;
