/*
 * Plays the player's side automatically: AutoPlay plays a fresh series of games at a chosen skill,
 * and AutoStep carries on at the table under pause and step control. Start saves the options and
 * table state in run, prepares the status bar, stays in RunLoop and finally calls EndRun to put
 * things back, so the starting call returns only when the run is over. Stopping comes from events
 * handled inside the loop, which clear AutoPlayLoop. Online play has a simpler loop of its own
 * that does not use run.
 */
#include "scoring/autoplay.h"

#include <QCursor>

#include "app/app_state.h"
#include "app/entry.h"
#include "app/errors.h"
#include "app/helpers.h"
#include "app/message_box.h"
#include "app/pointers.h"
#include "app/waits.h"
#include "audio/audio_state.h"
#include "cards/flying_card.h"
#include "commands/command_standins.h"
#include "commands/commands_state.h"
#include "display/backgrounds.h"
#include "display/claim_buttons.h"
#include "display/display_state.h"
#include "display/redraw.h"
#include "display/status_bar.h"
#include "display/status_layout.h"
#include "display/status_tips.h"
#include "display/table_layout.h"
#include "engine/game_state.h"
#include "engine/gamectrl.h"
#include "engine/round_flow.h"
#include "online/online_state.h"
#include "platform/picture_box.h"
#include "records/accounting.h"
#include "records/backups.h"
#include "records/banners.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "records/scoresheet.h"
#include "records/switch_form.h"
#include "records/switch_players.h"
#include "scoring/hint.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"
#include "settings/options_ini.h"
#include "settings/preferences_io.h"
#include "window/main_form.h"

namespace {


// What a run keeps for its own length and puts back at its end.
struct RunKeep {
  // Whether the start button was waiting when the run began. A stop during AutoPlay clears it, so
  // EndRun then returns to the ordinary bar.
  bool awaitingStart = false;
  Flag16 quickDisplay = 0, noAnimation = 0, quickDeal = 0, quickDisplayNow = 0;
  // Tells RestoreAutoStepCopy whether there was a game to read back.
  bool newGamePending = true;
  int firstGame = 1;
};
RunKeep run;

// Tutorial is tested first, so it wins if both mode flags are set; AutoStep is what remains when
// neither is.
QString ModeName() { return Scoring.TutorialMode ? "Tutorial" : Scoring.AutoPlayMode ? "AutoPlay" : "AutoStep"; }

// Puts the pointer on the status bar, x and y in the bar's pixels.
void PointerToBar(int x, int y) {
  MainForm* f = TheMainForm();
  if (!f || !f->picStatusBar || !f->isVisible()) return;
  QCursor::setPos(f->picStatusBar->mapToGlobal(QPoint(x, y)));
}
void PointerToNext() {
  const int bs = Layout.ButtonSize;
  // One button and a 5-pixel gap past the row's start, then half a button to its centre. With a
  // ButtonSize of 40 that is 65 pixels along and 20 down.
  PointerToBar(Layout.ButtonRowLeft + bs + 5 + bs / 2, bs / 2);
}
void PointerToAutoPlayStop() {
  const int bs = Layout.ButtonSize;
  // The middle of a stretch of six buttons and 10 pixels: with a ButtonSize of 40, 125 pixels from
  // the row's start.
  PointerToBar(Layout.ButtonRowLeft + (6 * bs + 10) / 2, bs / 2);
}

void RefreshStatusBar() {
  MainForm* f = TheMainForm();
  if (f && f->picStatusBar) f->picStatusBar->Refresh();
}

std::int16_t StoredSpeed() {
  // Stored per player, so it must be read while Records.PlayerName is still the person's name and
  // not the skill's.
  return IniReadInteger(Records.PlayerName, "AutoPlaySpeed", 1000);
}

// The AutoPlay set-up up to the first deal; false when the run does not start.
bool SetUpAutoPlay() {
  // The skill is chosen first, so that a cancelled choice has touched
  // neither the scoreboard nor the saved game.
  Scoring.AutoPlayerSkill = -1;
  ShowAutoPlayerSelector();
  if (Scoring.AutoPlayerSkill == -1) {
    Scoring.AutoPlayLoop = false;
    Scoring.AutoPlayQuickly = Scoring.AutoPlayQuietly = false;
    // Start has already cleared this flag for AutoPlay, and EndRun does not run after a cancelled
    // choice, so it is put back here.
    Layout.AwaitingStart = run.awaitingStart;
    if (Layout.AwaitingStart) AutoMouseToStart();
    ClearMustWait();
    return false;
  }
  // Start has saved these three in run already; EndRun restores them from there.
  if (Scoring.AutoPlayQuickly) Options.QuickDisplay = Options.NoAnimation = Options.QuickDeal = -1;

  // Yes is the default: with AutoRestore on, an outdated scoreboard is saved without asking, and
  // only an explicit No skips it.
  int answer = 1;
  if (ScoreSaveOutDated()) {
    if (Options.AutoRestore == 0) {
      App.MessageSpeakVoice = 0;
      App.MessageSpeakText = "Save scoreboard?";
      answer = ShowMessage("Save updated scoreboard for " + Records.PlayerName + "?", 2, "Yes", "No", "", "", 1,
                           "Initiating AutoPlay");
    }
    if (answer == 1) SaveScoreboard(1);
  }
  // The game in progress is kept whatever AutoRestore says: AutoPlay
  // gives it back at its end.
  if (!Game.NewGamePending)
    WriteBackup(1);
  else
    KillFile(GameBackupPath(1));

  // Must come before the player's name is replaced below, because StoredSpeed looks the value up
  // under that name.
  Options.AutoPlaySpeed = Scoring.AutoPlayQuickly ? 0 : StoredSpeed();
  DrawButtonDown(13);
  ClearScoresheet();
  ClearStatusBar();
  WriteToScoreSheet(7, 0, 0);

  // The counts now belong to the AutoPlayer. The player's own come back from the scoreboard file
  // when ChangePlayers(3) loads it.
  Records.GamesWon = Records.GamesLost = 0;
  Records.SkunksWon = Records.SkunksLost = 0;
  Records.DoubleSkunksWon = Records.DoubleSkunksLost = 0;
  Game.RoundCount = 0;
  ResetGameTotals();

  // Kept so that EndRun can put the name back; from here on the skill's name stands in for the
  // player's.
  Scoring.SavedPlayerName = Records.PlayerName;
  Records.PlayerName = SkillName(Scoring.AutoPlayerSkill);
  CheckScoremasts(1);
  CheckGameMenu();
  return true;
}

void PrepareAutoPlay() {
  PointerToAutoPlayStop();
  DrawButtonUp(999);
  ResetScoreboard(1);
  ChangePlayers(2);
  // Any value below 1 becomes 1. The result is kept in run because EndRun subtracts it from the
  // final game number.
  run.firstGame = Scoring.AutoPlayFirstGame < 1 ? 1 : Scoring.AutoPlayFirstGame;
  Game.GameNumber = static_cast<std::int16_t>(run.firstGame);
  Game.RoundNumber = 1;
  Game.PlayerScore = Game.OpponentScore = 0;
  // The dealing status is wanted only while the display is drawn, so the real one is put back at
  // the end.
  const PlayStatusCode kept = Game.PlayStatus;
  SetPlayStatus(kStatusDealing);
  ShowStatusDisplay(13);
  Game.GameStarter = Game.WhoseTurn = kPlayerSide;
  Options.QuickDisplayNow = 0;
  RedrawScoresheet();
  SetPlayStatus(kept);
}

void PrepareAutoStepBar() {
  // AutoStep begins paused, so the loop's first pass can wait for a step request; the tutorial
  // would run on freely.
  Scoring.AutoPlayPaused = !Scoring.TutorialMode;
  Scoring.AutoPlayQuietly = false;
  if (!Scoring.TutorialMode) DrawButtonUp(3);
  Layout.StatusBarHeld = true;
  if (run.awaitingStart) {
    ClearStatusBar();
    DrawButtonUp(998);
    RefreshStatusBar();
    // Cleared before the redraw and the click below, so both work on a table that is no longer
    // waiting to start.
    Layout.AwaitingStart = false;
    RedrawStatusBar(true);
    Layout.StatusText = ModeName() + " - Preparing...";
    DrawButtonDown(10);
    DrawButtonDown(15);
    // Shown before the click that starts the game; the test further down keeps it from appearing
    // twice.
    ShowAutoStepStart();
    // Set only around the click, so code that runs during it can tell this start from a player's
    // own click.
    Game.AutoStepStarting = true;
    ClickButtonToStart();
    Game.AutoStepStarting = false;
  } else {
    if (!Scoring.TutorialMode) {
      SetButtonPositions();
      RedrawStatusBar(true);
    }
    for (int e = 15; e <= 18; ++e) DrawButtonDown(e);
    Layout.StatusBarHeld = false;
    if (Scoring.TutorialMode)
      DrawButtonUp(999);
    else
      ShowButtons(0);
  }
  Game.WhoseTurn = kPlayerSide;
  ShowStatusDisplay(1002);
  if (!run.awaitingStart) ShowAutoStepStart();
  if (!Scoring.TutorialMode) PointerToNext();
}

bool Halting() { return Layout.ButtonState[0] == 2 && Scoring.AutoPlayPaused; }

// AutoStep's "As Was": the game from before the run. The copy is deleted
// only once it has been read back, so a failed read loses nothing.
void RestoreAutoStepCopy() {
  const QString copy = GameBackupPath(3);
  if (run.newGamePending) {
    // No game was in progress: the table goes back to waiting for a deal.
    ClearInGameVariables();
    Game.NewGamePending = true;
    KillFile(copy);
    return;
  }
  if (ReadBackup(3) == kBackupRestored) {
    KillFile(copy);
    // Always false here, since the case of no game in progress has returned above.
    Game.NewGamePending = run.newGamePending;
    return;
  }
  ShowMessage(QString("The game as it was before AutoStep could not be read back.") + kCrLf + kCrLf +
                  "Its copy is kept as \"" + copy + "\".",
              2, "OK", "", "", "", 1, QString(kAppName) + " AutoStep");
}

void EndRun() {
  // Both modes are copied because the flags themselves are cleared on the way down, while later
  // steps still need to know which run is ending.
  const bool autoPlay = Scoring.AutoPlayMode;
  const bool tutorial = Scoring.TutorialMode;
  HideFloatCard();
  ShowStatusDisplay(1);
  Scoring.AutoPlayActive = false;
  App.AutoPlayStopping = false;
  if (autoPlay) {
    Game.NewGamePending = true;
    Game.RoundPhase = kPhaseDeal;
    if (!run.awaitingStart) {
      RedrawStatusBar(true);
      ClearCounters();
      ShowStatusDisplay(15);
    }
  } else {
    SetButtonPositions();
    RedrawStatusBar(true);
  }
  // The stop's forced drawing preferences are let go before the run's own are put back.
  ReleaseAutoPlayOverrides();
  Options.QuickDisplay = run.quickDisplay;
  Options.NoAnimation = run.noAnimation;
  Options.QuickDeal = run.quickDeal;
  Scoring.AutoStepBusy = false;
  Scoring.AutoPlayQuietly = false;
  if (autoPlay && run.awaitingStart) {
    ClearStatusBar();
    Layout.AwaitingStart = true;
    ShowStartButton(false);
    if (Options.StatusScores) CheckScoremasts(1);
    Layout.AwaitingStart = run.awaitingStart;
  }

  // 1 stands for "As Was". The tutorial shows no closing question, so it keeps this value and
  // always returns to the earlier game.
  int answer = 1;
  App.MessageSpeakVoice = 0;
  if (autoPlay) {
    App.MessageSpeakText = "Finishing Autoplay";
    // The game in progress is not counted: a run that began at game 5 and stops during game 7
    // gives 2, enough for "Results"; stopping during game 6 gives 1, which is not.
    const int games = Game.GameNumber - run.firstGame;
    ShowMessage("Finished.  Resume your game.", 5, "OK", games > 1 ? "Results" : "", "", "", 1,
                QString(kAppName) + " " + "AutoPlayer");
    answer = 0;
  } else if (!tutorial) {
    App.MessageSpeakText = "Finishing Autostep";
    answer = ShowMessage("Finished.  Resume your game.", 5, "As Was", "As Is", "", "", 2,
                         QString(kAppName) + " AutoStep");
  }
  if (answer == 1 && !autoPlay) {
    GoDoEvents();
    if (run.awaitingStart) {
      ClearStatusBar();
      Layout.AwaitingStart = true;
      ShowStartButton(false);
      if (Options.StatusScores) CheckScoremasts(1);
      Layout.AwaitingStart = run.awaitingStart;
    }
    ResetScoreboard(1);
    ReadScoreboard(1);
    // The tutorial's game is in backup 1, written by Start; AutoStep's is in copy 3, which is
    // deleted only after it has been read.
    if (tutorial)
      ReadBackup(1);
    else
      RestoreAutoStepCopy();
    AdjustTableLayout();
    ClearDisplay(44);
    RedrawDisplay();
    if (tutorial) Scoring.TutorialMode = false;
  }
  SetMousePointer(96);
  Options.QuickDisplayNow = run.quickDisplayNow;
  EnableMenus();
  if (autoPlay) {
    ClearScoresheet();
    // Must precede ChangePlayers(3), which loads the scoreboard of whoever is named here; the
    // skill's name would bring the wrong one.
    Records.PlayerName = Scoring.SavedPlayerName;
    Layout.AwaitingStart = run.awaitingStart;
    ChangePlayers(3);
    Scoring.AutoPlayMode = false;
    // The table still shows AutoPlay's last deal: the player's own game is
    // drawn afresh, as Refresh Display would.
    ClearDisplay(1);
    RedrawDisplay();
    if (Layout.AwaitingStart) {
      ShowStartButton(false);
      AutoMouseToStart();
    }
  } else {
    RedrawStatusBar(false);
  }
  SetPlayStatus(Game.PlayStatus);
  Scoring.AutoPlayQuietly = false;
  ClearMustWait();
}

void RunLoop() {
  while (Scoring.AutoPlayLoop) {
    if (Halting()) WaitForStepStart();
    // The wait also ends when the run is stopped, and without this second test one more hint would
    // be played after the stop.
    if (!Scoring.AutoPlayLoop) break;
    // Skill and side are set on each pass, so nothing the previous pass left in them carries over.
    Scoring.SkillInForce = Scoring.AutoPlayerSkill;
    Game.WhoseTurn = kPlayerSide;
    ShowStatusDisplay(0);
    DoHint(1);
    GoDoEvents();
    // Asked again because the player may have paused or resumed while the hint and the events were
    // being handled.
    if (Halting()) StepEnd();
  }
}

void Start() {
  // The loop handles events, so a second start can arrive during a run; it would overwrite run and
  // lose the saved options.
  if (Scoring.AutoPlayActive) return;  // one run at a time
  if (Scoring.TutorialMode) {
    // The tutorial's panel and commentary are not built yet.
    NotYetAvailable("The tutorial");
    Scoring.TutorialMode = false;
    return;
  }
  Game.MustWait = true;
  // Set before the preparation, so a stop that arrives during it is still seen at the loop's first
  // test.
  Scoring.AutoPlayLoop = true;
  run = RunKeep{};
  run.awaitingStart = Layout.AwaitingStart;
  // AutoStep leaves the flag alone for now; PrepareAutoStepBar clears it when it starts the
  // waiting game.
  if (Scoring.AutoPlayMode) Layout.AwaitingStart = false;

  for (int e = 0; e <= 6; ++e) Layout.ButtonState[e] = 0;
  Scoring.ScenarioTrackCount = 0;

  Scoring.StepRunAhead = Scoring.TutorialOverviewShown = false;
  Scoring.AutoPlayQuickly = Scoring.AutoPlayQuietly = false;
  // Everything below must be saved before SetUpAutoPlay, which may force the drawing options on
  // for "Quickly".
  run.quickDisplay = Options.QuickDisplay;
  run.noAnimation = Options.NoAnimation;
  run.quickDeal = Options.QuickDeal;
  run.newGamePending = Game.NewGamePending;
  run.quickDisplayNow = Options.QuickDisplayNow;
  Scoring.AutoPlayPaused = Scoring.AutoStepRequested = false;
  App.AutoPlayStopping = false;
  DisableMenus();

  if (Scoring.AutoPlayMode) {
    // After a cancelled choice AutoPlayActive is still false, and neither the loop nor EndRun is
    // reached.
    if (!SetUpAutoPlay()) return;
  } else {
    if (Scoring.TutorialMode) WriteBackup(1);
    ShowStatusDisplay(1001);
    // AutoStep does not ask for a skill; 5 is the last entry of the 0 to 5 range.
    Scoring.AutoPlayerSkill = 5;
    Options.AutoPlaySpeed = Scoring.TutorialMode ? 800 : StoredSpeed();
    Commands.MenuBusy = false;
  }
  Scoring.AutoPlayActive = true;
  if (Scoring.AutoPlayMode) {
    PrepareAutoPlay();
    Game.RoundPhase = kPhaseDeal;
    StartRound(true);
  } else {
    PrepareAutoStepBar();
  }
  // Does not return until the run has been stopped, so EndRun always follows the last hint.
  RunLoop();
  EndRun();
}

}  // namespace

void EnactAutoPlay(bool start) {
  TrapVoid(Loc("Autoplay:EnactAutoPlay", start), [&] {
    if (start) {
      Start();
      return;
    }
    // A stop only sets flags. The Start call further up the stack is still in RunLoop and does the
    // clearing up once control gets back to it.
    Game.MustWait = true;
    Scoring.AutoPlayLoop = false;
    if (Scoring.AutoPlayMode) run.awaitingStart = false;
  });
}

int ShowAutoStepStart() {
  return Trap<int>(Loc("Autoplay:ShowAutoStepStart"), 0, [] {
    App.MessageSpeakVoice = 0;
    if (Scoring.TutorialMode) {
      App.MessageSpeakText = "Starting tutorial";
      const QString text = QString("Ready to start the tutorial.") + kCrLf + kCrLf + kAppName +
                           " will operate automatically and will inform" + kCrLf +
                           "you of what is happening as the action progresses." + kCrLf + kCrLf +
                           "The tutorial will begin by starting a fresh game, but" + kCrLf +
                           "you will return to the state of your current game when" + kCrLf + "you exit the tutorial.";
      const int answer = ShowMessage(text, 5, "Start", "", "", "", 1, " Tutorial");
      Scoring.ScenarioTrackCount = 0;
      return answer;
    }
    App.MessageSpeakText = "Starting Autostep";
    return ShowMessage(QString("Ready to start AutoStep.") + kCrLf + kCrLf + "Use the status-bar buttons for control.", 5,
                       "OK", "", "", "", 1, QString(kAppName) + " AutoStep");
  });
}

void WaitForStepStart() {
  TrapVoid(Loc("Autoplay:WaitForStepStart"), [] {
    // Drops any request made during the step before, so one click does not carry over into a
    // second step.
    Scoring.AutoStepRequested = false;
    ShowStatusDisplay(1002);
    while (Scoring.AutoPlayLoop && Scoring.AutoPlayPaused && !Scoring.AutoStepRequested && !App.ShuttingDown)
      GoDoEvents();
    // Set whichever way the wait ended, a stop included; StepEnd or EndRun clears it.
    Scoring.AutoStepBusy = true;
    ClearButtonHilite();
    DrawButtonUp(2);
    RefreshStatusBar();
  });
}

void StepEnd() {
  TrapVoid(Loc("Autoplay:StepEnd"), [] {
    // While a run is stopping the buttons are left to EndRun, so they are not offered for another
    // step.
    if (Layout.ButtonState[0] != 2 || App.AutoPlayStopping) return;
    Scoring.AutoStepBusy = false;
    Layout.StatusBarHeld = false;
    ShowButtons(0);
    ButtonHilite(-99, 2);
    RefreshStatusBar();
  });
}

void OnlineAutoLoop(bool on) {
  TrapVoid(Loc("Autoplay:OnlineAutoLoop", on), [&] {
    if (!on) {
      // Switching off arrives as a second call, made while the first is still looping. Clearing
      // the flag ends that loop, and the first call then resets the rest.
      Scoring.AutopilotOn = false;
      SetScoreButtons(false);
      RefreshPegButtons();
      return;
    }
    // With AutoPlayActive set, Start refuses to begin another run while the autopilot plays.
    Scoring.AutopilotOn = Scoring.AutoPlayActive = Scoring.AutoPlayMode = true;
    Scoring.AutoPlayLoop = Scoring.AutoPlayQuickly = true;
    SetScoreButtons(false);
    RefreshPegButtons();
    // Ends when the online game ends, the autopilot is switched off or the program shuts down;
    // each is noticed only between hints.
    while (Online.OnlineGame && Scoring.AutopilotOn && !App.ShuttingDown) {
      Scoring.AutoPlayerSkill = Scoring.SkillInForce = 5;
      Game.WhoseTurn = kPlayerSide;
      ShowStatusDisplay(0);
      DoHint(1);
      GoDoEvents();
    }
    // Runs after each of those endings, so no AutoPlay flag stays set for the player's next game.
    Scoring.AutoPlayLoop = Scoring.AutoPlayActive = Scoring.AutoPlayMode = false;
    Scoring.AutoPlayQuickly = Scoring.AutopilotOn = false;
    Game.MustWait = false;
    SetMousePointer(96);
    SetPlayStatus(Game.PlayStatus);
    SetScoreButtons(false);
    RefreshPegButtons();
  });
}
