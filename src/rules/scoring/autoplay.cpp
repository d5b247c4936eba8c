#include "rules/scoring/autoplay.h"

#include <QStringList>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "foundation/settings/rule_mask.h"
#include "platform/core/event_pump.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/shuffle.h"
#include "rules/engine/table_view.h"
#include "rules/engine/turn_guard.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/hint.h"
#include "rules/scoring/scoring_state.h"

namespace {

const char* const kCrLf = "\r\n";

// What a run keeps for its own length and puts back at its end.
struct RunKeep {
  bool awaitingStart = false;
  // The player's deal waited at the status bar's Deal when the run began.
  bool dealOffered = false;
  Flag16 quickDisplay = 0, noAnimation = 0, quickDeal = 0, quickDisplayNow = 0;
  bool newGamePending = true;
  int firstGame = 1;
  double playerSeed = -1;     // the seed of the player's game, set aside while the tutorial deals
  bool seedSetAside = false;  // AutoStep deals a game of its own: playerSeed comes back at "As Was"
};
RunKeep run;

QString ModeName() { return Scoring.TutorialMode ? "Tutorial" : Scoring.AutoPlayMode ? "AutoPlay" : "AutoStep"; }

// Puts the pointer on the status bar, x and y in the bar's pixels.
void PointerToBar(int x, int y) { Shell().PointerToBar(x, y); }
void PointerToNext() {
  const int bs = Table().ButtonSize();
  PointerToBar(Table().ButtonRowLeft() + bs + 5 + bs / 2, bs / 2);
}
void PointerToAutoPlayStop() {
  const QPoint stop = Table().LabelMiddle();
  PointerToBar(stop.x(), stop.y());
}

void RefreshStatusBar() { Table().RefreshArea(TableArea::kStatusBar); }

std::int16_t StoredSpeed() { return IniReadInteger(Keeper().PlayerName(), "AutoPlaySpeed", 1000); }

// The AutoPlay set-up up to the first deal; false when the run does not start.
bool SetUpAutoPlay() {
  // The skill is chosen first, so that a cancelled choice has touched
  // neither the scoreboard nor the saved game.
  Scoring.AutoPlayerSkill = -1;
  Keeper().ShowAutoPlayerSelector();
  if (Scoring.AutoPlayerSkill == -1) {
    Scoring.AutoPlayLoop = false;
    Scoring.AutoPlayQuickly = Scoring.AutoPlayQuietly = false;
    Table().SetAwaitingStart(run.awaitingStart);
    if (Table().AwaitingStart()) Shell().AutoMouseToStart();
    ClearMustWait();
    return false;
  }
  if (Scoring.AutoPlayQuickly) Options.QuickDisplay = Options.NoAnimation = Options.QuickDeal = -1;

  int answer = 1;
  if (Keeper().ScoreSaveOutDated()) {
    if (Options.AutoRestore == 0) {
      App.MessageSpeakVoice = 0;
      App.MessageSpeakText = "Save scoreboard?";
      // "No" forgets the session: Escape keeps to the default and saves.
      App.MessageEscapeButton = 1;
      answer = ShowMessage("Save updated scoreboard for " + Keeper().PlayerName() + "?", 2, "Yes", "No", "", "", 1,
                           "Initiating AutoPlay");
    }
    if (answer == 1) Keeper().SaveScoreboard(1);
  }
  // The game in progress is kept whatever AutoRestore says: AutoPlay
  // gives it back at its end.
  if (!Game.NewGamePending)
    Keeper().WriteBackup(1);
  else
    KillFile(Keeper().GameBackupPath(1));

  Options.AutoPlaySpeed = Scoring.AutoPlayQuickly ? 0 : StoredSpeed();
  Table().DrawButtonDown(kBarGameCounters);
  Table().ClearScoresheet();
  Table().ClearStatusBar();
  Keeper().WriteToScoreSheet(7, 0, 0);

  Keeper().ClearGameTally();
  Game.RoundCount = 0;
  Keeper().ResetGameTotals();

  Scoring.SavedPlayerName = Keeper().PlayerName();
  Keeper().SetPlayerName(SkillName(Scoring.AutoPlayerSkill));
  Keeper().CheckScoremasts(kMastsAndSheet);
  Shell().CheckGameMenu();
  return true;
}

void PrepareAutoPlay() {
  PointerToAutoPlayStop();
  Table().DrawButtonUp(kBarStopLabel);
  Keeper().ResetScoreboard(kResetWithCounters);
  Keeper().ChangePlayers(2);
  Table().ShowArea(TableArea::kOpponentArea, true);
  run.firstGame = Scoring.AutoPlayFirstGame < 1 ? 1 : Scoring.AutoPlayFirstGame;
  Game.GameNumber = static_cast<std::int16_t>(run.firstGame);
  Game.RoundNumber = 1;
  Game.PlayerScore = Game.OpponentScore = 0;
  const PlayStatusCode kept = Game.PlayStatus;
  SetPlayStatus(kStatusDealing);
  Table().ShowStatusDisplay(kLineReadyToStart);
  Game.GameStarter = Game.WhoseTurn = kPlayerSide;
  Options.QuickDisplayNow = 0;
  Table().ShowSurface("picScoresheet", true);
  Table().ShowSurface("picRules", true);
  Keeper().RedrawScoresheet();
  SetPlayStatus(kept);
}

// The tutorial is played under the standard rules at Master; the player's
// own preferences are read back at its end.
void PutStandardRulesInForce() {
  ClearOptions(1);
  Scoring.AutoPlayerSkill = 5;
  Table().ShowRulesPanel();
}

void PrepareAutoStepBar() {
  Scoring.AutoPlayPaused = !Scoring.TutorialMode;
  Scoring.AutoPlayQuietly = false;
  // The row the round showed goes; the run's own controls are drawn on it.
  Table().BlankButtonRow();
  if (!Scoring.TutorialMode) Table().DrawButtonUp(kBarAutoStopButton);
  Table().SetStatusBarHeld(true);
  if (run.awaitingStart) {
    Table().ClearStatusBar();
    Table().DrawButtonUp(kBarStartLabel);
    RefreshStatusBar();
    Table().SetAwaitingStart(false);
    // The row is laid out for AutoStep's own controls, as it is when the run
    // starts in a game: a click on its Stop finds the Stop, not the idle
    // button the row of the Deal had there.
    if (!Scoring.TutorialMode) Table().SetButtonPositions();
    Table().RedrawStatusBar(true);
    Table().SetStatusText(ModeName() + " - Preparing...");
    Table().DrawButtonDown(kBarStatusField);
    Table().DrawButtonDown(kBarRoundField);
    ShowAutoStepStart();
    if (Scoring.TutorialMode) PutStandardRulesInForce();
    Game.AutoStepStarting = true;
    ClickButtonToStart();
    Game.AutoStepStarting = false;
  } else {
    if (!Scoring.TutorialMode) {
      Table().SetButtonPositions();
      Table().RedrawStatusBar(true);
    }
    for (int e = 15; e <= 18; ++e) Table().DrawButtonDown(e);
    Table().SetStatusBarHeld(false);
    if (Scoring.TutorialMode)
      Table().DrawButtonUp(kBarStopLabel);
    else
      Table().ShowButtons(0);
  }
  Game.WhoseTurn = kPlayerSide;
  Table().ShowStatusDisplay(kLineAutoPaused);
  if (!run.awaitingStart) ShowAutoStepStart();
  if (!Scoring.TutorialMode) PointerToNext();
}

bool Halting() { return Table().ButtonState(0) == 2 && Scoring.AutoPlayPaused; }

// AutoStep's "As Was": the game from before the run. The copy is deleted
// only once it has been read back, so a failed read loses nothing.
// No game was in progress before the run: the run's deal is left behind,
// its pegs with it, and the table waits for a deal.
void LeaveTableWaitingForDeal() {
  ClearInGameVariables();
  Game.PlayerFrontPeg = Game.PlayerBackPeg = Game.OpponentFrontPeg = Game.OpponentBackPeg = 0;
  ClearRoundPoints();
  Game.NewGamePending = true;
  Game.RoundPhase = kPhaseDeal;
  // Nobody is to act: the run's last prompt ("Play a card.") is not shown
  // beside the Deal.
  Game.PlayStatus = kStatusDealing;
}

void RestoreAutoStepCopy() {
  const QString copy = Keeper().GameBackupPath(3);
  if (run.newGamePending) {
    LeaveTableWaitingForDeal();
    // The game AutoStep dealt is not the player's: his next deal is his own.
    if (run.seedSetAside) KeepSeedForReplay(run.playerSeed);
    KillFile(copy);
    return;
  }
  if (Keeper().ReadBackup(3) == kKeptBackupRestored) {
    KillFile(copy);
    Game.NewGamePending = run.newGamePending;
    return;
  }
  ShowMessage(QString("The game as it was before AutoStep could not be read back.") + kCrLf + kCrLf +
                  "Its copy is kept as \"" + copy + "\".",
              2, "OK", "", "", "", 1, QString(kAppName) + " AutoStep");
}

// The player's game from before the tutorial, or the table waiting for a
// deal when none was in progress.
void RestoreTutorialBackup() {
  if (run.newGamePending) {
    LeaveTableWaitingForDeal();
  } else {
    Keeper().ReadBackup(1);
    Game.NewGamePending = run.newGamePending;
  }
  // The player's game deals on from the seed it had before: the tutorial's
  // cards, every hidden one of which he has watched, are never his.
  KeepSeedForReplay(run.playerSeed);
}

void EndRun() {
  const bool autoPlay = Scoring.AutoPlayMode;
  const bool tutorial = Scoring.TutorialMode;
  Table().HideFloatCard();
  Table().ShowStatusDisplay(kLineSettingUp);
  Scoring.AutoPlayActive = false;
  App.AutoPlayStopping = false;
  if (autoPlay) {
    Game.NewGamePending = true;
    Game.RoundPhase = kPhaseDeal;
    if (!run.awaitingStart) {
      Table().RedrawStatusBar(true);
      Table().ClearCounters();
      Table().ShowStatusDisplay(kLineAutoPlayEnded);
    }
  } else {
    Table().SetButtonPositions();
    Table().RedrawStatusBar(true);
  }
  // The stop's forced drawing preferences are let go before the run's own are put back.
  ReleaseAutoPlayOverrides();
  Options.QuickDisplay = run.quickDisplay;
  Options.NoAnimation = run.noAnimation;
  Options.QuickDeal = run.quickDeal;
  Scoring.AutoStepBusy = false;
  Scoring.AutoPlayQuietly = false;
  if (autoPlay && run.awaitingStart) {
    Table().ClearStatusBar();
    Table().SetAwaitingStart(true);
    Table().ShowStartButton(false);
    if (Options.StatusScores) Keeper().CheckScoremasts(kMastsAndSheet);
    Table().SetAwaitingStart(run.awaitingStart);
  }

  int answer = 1;
  App.MessageSpeakVoice = 0;
  if (autoPlay) {
    App.MessageSpeakText = "Finishing Autoplay";
    const int games = Game.GameNumber - run.firstGame;
    ShowMessage("Finished.  Resume your game.", 5, "OK", games > 1 ? "Results" : "", "", "", 1,
                QString(kAppName) + " " + "AutoPlayer");
    answer = 0;
  } else if (tutorial) {
    App.MessageSpeakText = "Finishing tutorial";
    // The panel goes, and with it the standard rules: the player's own
    // preferences are in force again.
    Shell().CloseTutorialPanel([] { ReadOptions(); });
  } else {
    App.MessageSpeakText = "Finishing Autostep";
    answer =
        ShowMessage("Finished.  Resume your game.", 5, "As Was", "As Is", "", "", 2, QString(kAppName) + " AutoStep");
  }
  if (answer == 1 && !autoPlay) {
    GoDoEvents();
    if (run.awaitingStart) {
      Table().ClearStatusBar();
      Table().SetAwaitingStart(true);
      Table().ShowStartButton(false);
      if (Options.StatusScores) Keeper().CheckScoremasts(kMastsAndSheet);
      Table().SetAwaitingStart(run.awaitingStart);
    }
    Keeper().ResetScoreboard(kResetWithCounters);
    Keeper().ReadScoreboard(1);
    if (tutorial)
      RestoreTutorialBackup();
    else
      RestoreAutoStepCopy();
    Table().AdjustTableLayout();
    Table().ClearDisplay(kClearTableAreas);
    Table().RedrawDisplay();
    if (tutorial) {
      Scoring.TutorialMode = false;
      ShowMessage("Finished.  Resume your game.", 5, "OK", "", "", "", 1, " Tutorial");
    }
  }
  SetMousePointer(kPointerNormal);
  Options.QuickDisplayNow = run.quickDisplayNow;
  Shell().EnableMenus();
  if (autoPlay) {
    Table().ClearScoresheet();
    Keeper().SetPlayerName(Scoring.SavedPlayerName);
    Table().SetAwaitingStart(run.awaitingStart);
    // AutoPlay's last deal is not gathered into the stock at the player's next deal.
    Table().SkipNextCardReturn();
    Keeper().ChangePlayers(3);
    Scoring.AutoPlayMode = false;
    // The table still shows AutoPlay's last deal: the player's own game is
    // drawn afresh, as Refresh Display would.
    Table().ClearDisplay(kClearWholeWindow);
    Table().RedrawDisplay();
    if (Table().AwaitingStart()) {
      Table().ShowStartButton(false);
      Shell().AutoMouseToStart();
    }
  } else {
    Table().RedrawStatusBar(false);
  }
  SetPlayStatus(Game.PlayStatus);
  // The claim row took the run's form (its claims pegged without a word);
  // the player declares again from here on, with captions for this count.
  Table().SetScoreButtons(false);
  Table().RefreshPegButtons();
  Scoring.AutoPlayQuietly = false;
  ClearMustWait();
}

// AutoPlay has given the table back with no game of the player's own and no
// start button waiting: the player's next round is due.
bool DealDueAfterAutoPlay() {
  if (App.ShuttingDown || App.ShutdownComplete) return false;
  if (Scoring.AutoPlayActive || Scoring.AutoPlayMode) return false;
  return Game.NewGamePending && !Table().AwaitingStart();
}

// The player's next round is dealt once the run is wound down, so the deal
// belongs to the player, not to AutoPlay: at the main event loop, and, where
// the run was chosen at the Deal he was offered, as that Deal makes it (the
// deal that was held there was given up when the run took the table).
void DealAfterAutoPlay() {
  if (!DealDueAfterAutoPlay()) return;
  if (!platform::AtMainEventLoop() || App.MessageBoxOpen) {
    Shell().RunAtMainLoop([] {
      if (!DealDueAfterAutoPlay()) return;
      Keeper().RedrawScoresheet();
      ClickButtonToStart();
    });
    return;
  }
  Keeper().RedrawScoresheet();
  if (run.dealOffered) {
    ClickButtonToStart();
    return;
  }
  Shell().StartMenusEnabled(true);
  StartRound(false);
}

void RunLoop() {
  while (Scoring.AutoPlayLoop) {
    if (Halting()) WaitForStepStart();
    if (!Scoring.AutoPlayLoop) break;
    Scoring.SkillInForce = Scoring.AutoPlayerSkill;
    Game.WhoseTurn = kPlayerSide;
    Table().ShowStatusDisplay(kLineNone);
    DoHint(kHintShown);
    GoDoEvents();
    if (Halting()) StepEnd();
  }
}

void Start() {
  if (Scoring.AutoPlayActive) return;  // one run at a time
  Game.MustWait = true;
  Scoring.AutoPlayLoop = true;
  run = RunKeep{};
  run.awaitingStart = run.dealOffered = Table().AwaitingStart();
  if (Scoring.AutoPlayMode) Table().SetAwaitingStart(false);

  Table().ResetButtonStates();
  Scoring.ScenarioTrackCount = 0;
  AddRuleNote(0);
  AddOperationNotes(0);

  Scoring.StepRunAhead = Scoring.TutorialOverviewShown = false;
  Scoring.AutoPlayQuickly = Scoring.AutoPlayQuietly = false;
  run.quickDisplay = Options.QuickDisplay;
  run.noAnimation = Options.NoAnimation;
  run.quickDeal = Options.QuickDeal;
  run.newGamePending = Game.NewGamePending;
  run.quickDisplayNow = Options.QuickDisplayNow;
  Scoring.AutoPlayPaused = Scoring.AutoStepRequested = false;
  App.AutoPlayStopping = false;
  Shell().DisableMenus();

  if (Scoring.AutoPlayMode) {
    if (!SetUpAutoPlay()) return;
  } else {
    if (Scoring.TutorialMode) {
      // The player's game is kept for the tutorial's end; with no game in
      // progress there is nothing to keep, and an old backup must not come back.
      if (!Game.NewGamePending)
        Keeper().WriteBackup(1);
      else
        KillFile(Keeper().GameBackupPath(1));
      // The tutorial deals from a seed of its own, also when it starts at
      // the player's "Deal": his next round is not shown to him beforehand.
      run.playerSeed = Game.SavedSeed;
      ForgetSavedSeed();
    } else if (Game.NewGamePending && Game.RoundNumber == 1) {
      // AutoStep chosen before a game's first deal deals a game of its own,
      // from a seed of its own: the cards it shows are not the ones the
      // player is dealt should he go back to the table as it was.
      run.playerSeed = Game.SavedSeed;
      run.seedSetAside = true;
      ForgetSavedSeed();
    }
    Table().ShowStatusDisplay(kLineAutoStarting);
    Scoring.AutoPlayerSkill = 5;
    Options.AutoPlaySpeed = Scoring.TutorialMode ? 800 : StoredSpeed();
    Shell().ClearMenuBusy();
  }
  Scoring.AutoPlayActive = true;
  if (Scoring.AutoPlayMode) {
    // AutoPlay's games take the table: a step of the player's game still
    // under way beneath the run (the deal waiting at the Deal button) stops
    // at its turn guard instead of going on over the game given back.
    NoteTableChanged();
    PrepareAutoPlay();
    Game.RoundPhase = kPhaseDeal;
    StartRound(true);
  } else {
    PrepareAutoStepBar();
    if (Scoring.TutorialMode) {
      if (!run.awaitingStart) {
        // A fresh game for the tutorial; the player's game is in its backup.
        PutStandardRulesInForce();
        Shell().StartNewGame();
      }
      if (!Scoring.TutorialOverviewShown && Scoring.AutoPlayLoop) ShowBriefOverview();
    }
  }
  const bool autoPlay = Scoring.AutoPlayMode;
  RunLoop();
  EndRun();
  if (autoPlay) DealAfterAutoPlay();
}

}  // namespace

void EnactAutoPlay(bool start) {
  TrapVoid(Loc("Autoplay:EnactAutoPlay", start), [&] {
    if (start) {
      Start();
      return;
    }
    Game.MustWait = true;
    Scoring.AutoPlayLoop = false;
    if (Scoring.AutoPlayMode) run.awaitingStart = false;
  });
}

void ShowBriefOverview() {
  TrapVoid(Loc("Tutorial:ShowBriefOverview"), [] {
    const QStringList lines = {"Before we start, let's review the basics (we will be playing Six Card Duravozo)...",
                               "",
                               "Duravozo is a game of earning points from completing card combinations and",
                               "specific situations.",
                               "",
                               "The non-dealer starts by discarding two cards to the crib.",
                               "The dealer then also discards two cards to the crib.",
                               "",
                               "During play, the cards in hand are played alternately until thirty-one points",
                               "are achieved.  Points are accumulated for played points totals of fifteen",
                               "and thirty-one, for pairs and for sequences.",
                               "",
                               "After the play phase, each player retrieves their cards and scores points",
                               "for all combinations of fifteen points, pairs, sequences, and flushes.",
                               "",
                               "Other scoring situations will be described as the tutorial proceeds."};
    const int answer = ShowMessage(lines.join(kCrLf), 5, "Help", "Stop", "Next >>", "", 3, " Tutorial");
    if (answer == 2)
      Shell().StopSelfPlay();
    else
      Shell().OpenTutorialPanel();
    Scoring.TutorialOverviewShown = true;
  });
}

int ShowAutoStepStart() {
  return Trap<int>(Loc("Autoplay:ShowAutoStepStart"), 0, [] {
    App.MessageSpeakVoice = 0;
    if (Scoring.TutorialMode) {
      App.MessageSpeakText = "Starting tutorial";
      QString text = QString("Ready to start the tutorial.") + kCrLf + kCrLf + kAppName +
                     " will operate automatically and will inform" + kCrLf +
                     "you of what is happening as the action progresses." + kCrLf + kCrLf +
                     "The tutorial will begin by starting a fresh game, but" + kCrLf +
                     "you will return to the state of your current game when" + kCrLf + "you exit the tutorial.";
      if (CountSetOptions(1) > 0)
        text += QString(kCrLf) + kCrLf + "NOTE: Your Deal/Rule/Scoring preferences will be " + kCrLf +
                "             disabled for the tutorial, and will be restored" + kCrLf +
                "             when you exit the tutorial.";
      const int answer = ShowMessage(text, 5, "Start", "", "", "", 1, " Tutorial");
      Scoring.ScenarioTrackCount = 0;
      return answer;
    }
    App.MessageSpeakText = "Starting Autostep";
    return ShowMessage(QString("Ready to start AutoStep.") + kCrLf + kCrLf + "Use the status-bar buttons for control.",
                       5, "OK", "", "", "", 1, QString(kAppName) + " AutoStep");
  });
}

void WaitForStepStart() {
  TrapVoid(Loc("Autoplay:WaitForStepStart"), [] {
    Scoring.AutoStepRequested = false;
    Table().ShowStatusDisplay(kLineAutoPaused);
    while (Scoring.AutoPlayLoop && Scoring.AutoPlayPaused && !Scoring.AutoStepRequested && !App.ShuttingDown)
      GoDoEvents();
    Scoring.AutoStepBusy = true;
    Table().ClearButtonHilite();
    Table().DrawButtonUp(kBarAutoStepButton);
    RefreshStatusBar();
  });
}

void StepEnd() {
  TrapVoid(Loc("Autoplay:StepEnd"), [] {
    if (Table().ButtonState(0) != 2 || App.AutoPlayStopping) return;
    Scoring.AutoStepBusy = false;
    Table().SetStatusBarHeld(false);
    Table().ShowButtons(0);
    Table().ButtonHilite(-99, 2);
    RefreshStatusBar();
  });
}

void OnlineAutoLoop(bool on) {
  TrapVoid(Loc("Autoplay:OnlineAutoLoop", on), [&] {
    if (!on) {
      Scoring.AutopilotOn = false;
      Table().SetScoreButtons(false);
      Table().RefreshPegButtons();
      return;
    }
    Scoring.AutopilotOn = Scoring.AutoPlayActive = Scoring.AutoPlayMode = true;
    Scoring.AutoPlayLoop = Scoring.AutoPlayQuickly = true;
    Table().SetScoreButtons(false);
    Table().RefreshPegButtons();
    // A session that has ended (its link lost, its tear-down still to come)
    // has no more moves to make.
    while (Peer().OnlineGame() && !Peer().LinkLost() && Scoring.AutopilotOn && !App.ShuttingDown) {
      Scoring.AutoPlayerSkill = Scoring.SkillInForce = 5;
      Game.WhoseTurn = kPlayerSide;
      Table().ShowStatusDisplay(kLineNone);
      DoHint(kHintShown);
      GoDoEvents();
      // The loop's own waiting point: a session's end left for it is carried out.
      if (Peer().DropPending() != 0) Peer().DoIPActionsAndDropPending();
      // Between its moves the loop stands where the main event loop would:
      // what the session left for it (the guest's question whether he is
      // ready for the host's first deal, and that deal) runs here, or the
      // AutoPilot chosen before the first deal would wait for it for ever.
      Shell().RunStepsHandedOver();
    }
    Scoring.AutoPlayLoop = Scoring.AutoPlayActive = Scoring.AutoPlayMode = false;
    Scoring.AutoPlayQuickly = Scoring.AutopilotOn = false;
    Game.MustWait = false;
    SetMousePointer(kPointerNormal);
    SetPlayStatus(Game.PlayStatus);
    Table().SetScoreButtons(false);
    Table().RefreshPegButtons();
  });
}

void PauseAutoStep() { Scoring.AutoPlayPaused = true; }

void ResumeAutoPlay() {
  Scoring.AutoPlayPaused = false;
  Scoring.AutoStepRequested = false;
}

void RequestAutoStep() {
  Scoring.AutoStepRequested = true;
  Scoring.AutoStepBusy = true;
}

void ChooseAutoPlayerSkill(int skill) { Scoring.AutoPlayerSkill = static_cast<std::int16_t>(skill); }

void ChooseAutoPlayPace(bool quickly, bool quietly) {
  Scoring.AutoPlayQuickly = quickly;
  Scoring.AutoPlayQuietly = quietly;
}

void NoteAutoPlayLoop(bool on) { Scoring.AutoPlayLoop = on; }

void NoteAutoPlayFirstGame(int game) { Scoring.AutoPlayFirstGame = static_cast<std::int16_t>(game); }

void ClearAutoPlayModes() {
  Scoring.AutoPlayActive = false;
  Scoring.AutoPlayMode = false;
}

void ChooseAutoPlayMode(bool autoPlayMode, bool tutorialMode) {
  Scoring.AutoPlayMode = autoPlayMode;
  Scoring.TutorialMode = tutorialMode;
}

void RunTutorialAhead() { Scoring.StepRunAhead = true; }

void StopAutopilotModes() {
  Scoring.AutopilotOn = false;
  Scoring.AutoPlayActive = false;
  Scoring.AutoPlayMode = false;
}
