/*
 * Keeps the window alive during pauses by processing events, and measures time against one shared
 * tick mark. WaitAMoment decides whether and how long to pause, and ForceWait does the pausing
 * through ElapsedTime. Events run inside these calls, so a handler may enter them again before the
 * first has returned. ClearMustWait settles a pending disconnection and gives input back to the
 * player.
 */
#include "app/waits.h"

#include "app/app_state.h"
#include "app/errors.h"
#include "app/message_box.h"
#include "audio/audio_state.h"
#include "commands/commands_state.h"
#include "engine/game_state.h"
#include "online/online_state.h"
#include "platform/event_pump.h"
#include "scoring/scoring_state.h"

const char* const kDoubleClickAdvice =
    "Duravozo has noticed that you use double-clicks\n"
    "rather frequently.\n"
    "\n"
    "Although Duravozo protects against this, sometimes\n"
    "this practice can cause unpredictable game processing\n"
    " errors.\n"
    "\n"
    "For safety, please use single mouse-clicks only.";

void GoDoEvents() {
  // A pass started inside another must not clear the flag while the outer
  // pass still runs, so the passes are counted.
  ++App.PumpDepth;
  App.InDoEvents = true;
  // The destructor runs on every way out, so the count falls again even after an exception.
  struct Leave {
    ~Leave() {
      --App.PumpDepth;
      App.InDoEvents = App.PumpDepth > 0;
    }
  } leave;
  TrapVoid(Loc("General:GoDoEvents"), [] { platform::ProcessPendingEvents(); });
}

std::int32_t ElapsedTime(int mode) {
  return Trap<std::int32_t>(Loc("General:ElapsedTime", mode), 0, [&]() -> std::int32_t {
    GoDoEvents();
    const std::uint32_t now = platform::TickCount();
    if (mode == 1) {
      App.TickMark = now;
      return 0;
    }
    // Unsigned subtraction stays right when the tick count wraps: a mark of 4294967290 and a count
    // of 10 give 16.
    return static_cast<std::int32_t>(now - App.TickMark);
  });
}

void ForceWait(int ms) {
  TrapVoid(Loc("General:ForceWait", ms), [&] {
    // This moves the shared mark, so a caller's own measurement must not span a ForceWait.
    ElapsedTime(1);
    for (;;) {
      platform::ProcessPendingEvents();
      if (Scoring.AutoPlayActive && (Scoring.AutoPlayMode || Scoring.TutorialMode) && !Scoring.AutoPlayLoop) return;
      if (ElapsedTime(2) > ms) return;
      if (App.ShutdownComplete) return;
      platform::YieldBriefly();
    }
  });
}

void WaitAMoment(int ms) {
  TrapVoid(Loc("General:WaitAMoment", ms), [&] {
    // The request to skip is used up by this call, even when ms is 0 and there was nothing to
    // skip.
    const bool skip = App.SkipNextWait;
    App.SkipNextWait = false;
    if (ms == 0 || skip || App.AutoPlayStopping || (Scoring.AutoPlayActive && Scoring.AutoPlayQuickly)) return;
    if (Scoring.TutorialMode && Scoring.StepRunAhead)
      ForceWait(50);
    else
      ForceWait(ms);
  });
}

void WaitForSilence() {
  TrapVoid(Loc("General:WaitForSilence"), [] { WaitForQuiet(); });
}

void ClearMustWait() {
  TrapVoid(Loc("General:ClearMustWait"), [] {
    if (Online.DropPending == 1) {
      if (Online.OnlineGame) IPSend("EX", "OK");
      Online.LinkLost = true;
      // Cleared before the disconnect, so that a nested call during it does not take this branch
      // again.
      Online.DropPending = 0;
      IPLinkDisconnect(Online.DropMessage);
    } else if (Online.DropPending == 2) {
      IPLinkDisconnect(false);
    }
    if (Scoring.AutoPlayActive) return;
    Game.MustWait = false;
    Commands.MenuBusy = false;
    if (!Online.HostWaiting) EnableMenus();
  });
}

void TrapDoubleClick() {
  TrapVoid(Loc("General:TrapDoubleClick"), [] {
    ++App.DoubleClickCount;
    if (App.DoubleClickCount <= 3) return;
    // After the fourth double-click the count restarts at -50, so the next advice comes 54
    // double-clicks later. It is set before the box opens, so clicks counted meanwhile open no
    // second one.
    App.DoubleClickCount = -50;
    SoundBell();
    ShowMessage(kDoubleClickAdvice, 1, "OK", "", "", "", 1, "Duravozo Advisory");
  });
}
