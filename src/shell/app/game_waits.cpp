// The game's waits: how long a pause lasts depends on the self-playing run
// and the tutorial, and the end of a busy state carries out a deferred drop
// of the online link.

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "online/online_state.h"
#include "platform/core/event_pump.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_messages.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/foundation_shell.h"
#include "shell/commands/commands_state.h"
#include "table/audio/audio_state.h"

void game_shell::ForceWait(int ms) {
  TrapVoid(Loc("General:ForceWait", ms), [&] {
    // Every pass lets the pending events run twice: once plainly and once
    // through the guarded pump just before the clock is read.
    GoDoEvents();
    ElapsedTime(1);
    for (;;) {
      platform::ProcessPendingEvents();
      // The online round that paused has ended: what follows only unwinds.
      if (Online.SessionEnding) return;
      if (Scoring.AutoPlayActive && (Scoring.AutoPlayMode || Scoring.TutorialMode) && !Scoring.AutoPlayLoop) return;
      GoDoEvents();
      const std::int32_t elapsed = ElapsedTime(2);
      if (elapsed > ms) return;
      if (App.ShutdownComplete) return;
      // What ends the wait early comes with an event, so the wait sleeps
      // until one arrives or the time is up.
      platform::WaitForEventsOrTicks(ms - elapsed + 1);
    }
  });
}

void game_shell::WaitAMoment(int ms) {
  TrapVoid(Loc("General:WaitAMoment", ms), [&] {
    const bool skip = App.SkipNextWait;
    App.SkipNextWait = false;
    if (ms == 0 || skip || App.AutoPlayStopping || (Scoring.AutoPlayActive && Scoring.AutoPlayQuickly)) return;
    if (Scoring.TutorialMode && Scoring.StepRunAhead)
      ForceWait(50);
    else
      ForceWait(ms);
  });
}

void game_shell::WaitForSilence() {
  TrapVoid(Loc("General:WaitForSilence"), [] { WaitForQuiet(); });
}

void game_shell::ClearMustWait() {
  TrapVoid(Loc("General:ClearMustWait"), [] {
    if (Online.DropPending == 1) {
      Online.DropReason = 1;  // the peer's close in answer is no departure of its own
      if (Online.OnlineGame) IPSend(kMsgLeaving.code, "OK");
      Online.LinkLost = true;
      Online.DropPending = 0;
      IPLinkDisconnect(Online.DropMessage);
    } else if (Online.DropPending == 2) {
      IPLinkDisconnect(false);
    }
    if (Scoring.AutoPlayActive) return;
    NoteStepUnderWay(false);
    Commands.MenuBusy = false;
    if (!Online.HostWaiting) EnableMenus();
  });
}

void game_shell::TrapDoubleClick() {
  TrapVoid(Loc("General:TrapDoubleClick"), [] {
    ++App.DoubleClickCount;
    if (App.DoubleClickCount <= 3) return;
    App.DoubleClickCount = -50;
    SoundBell();
    ShowMessage(kDoubleClickAdvice, 1, "OK", "", "", "", 1, "Duravozo Advisory");
  });
}
