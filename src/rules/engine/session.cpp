/*
 * Finishes the program's start and carries out its end. The Note functions leave what start-up
 * found in the shared Game record; FinishLoading reads it there, so they must have run before it.
 * It shows the boxes still due, then goes on with a resumed game, deals at once or shows the start
 * button. EndSession leaves an online session, asks what has to be asked, settles the saved files,
 * plays the farewell and only then hands over to a linked program or ends. SuiteProgram supplies
 * the captions, announcements and program names that the exit and the switch use.
 */
#include "rules/engine/session.h"

#include <QCoreApplication>
#include <QProcess>

#include "foundation/app/app_state.h"
#include "foundation/app/ending.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/programs.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "foundation/settings/safe_mode.h"
#include "platform/core/event_pump.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/scoring_state.h"

namespace {

const char* const kCrLf = "\r\n";

void EnableStatusBar(bool on) { Table().EnableSurface("picStatusBar", on); }

// The first run on this computer: the program key has no "FirstRun" mark yet.
bool FirstRunHere() { return IniReadInteger(kAppName, "FirstRun", -1) != 0; }

// The Tutorial choice is only noted in Game.WelcomeChoice; FinishLoading acts on it as its last
// step, when the table stands ready.
void FirstRunOffers() {
  const QString name = kAppName;
  const QStringList welcome = {"As this is the first time that you have played " + name + ", you",
                               "might care to use the tutorial feature and see a game in action",
                               "with step by step explanations.",
                               "",
                               "In any case, you may click on the \"?\" button in the status bar",
                               "at any point in order to see what you may do and how to do it."};
  Game.WelcomeChoice = ShowMessage(welcome.join(kCrLf), 5, "Skip", "Tutorial", "", "", 2, "Welcome To " + name);
  if (Keeper().PlayerName() == "Player") {
    const QStringList rename = {"One other thing before we get started... ",
                                "",
                                "The default player name in " + name + " is \"Player\".",
                                "If you would like to make this more personal now,",
                                "You may click the Rename button now.",
                                "",
                                "(You can change it now or later via the Player menu)"};
    if (ShowMessage(rename.join(kCrLf), 5, "Rename", "Skip", "", "", 1, "Welcome To " + name) == 1) {
      Game.RenameRequested = true;
      Keeper().SwitchPlayers(99);
    }
  }
  const QStringList skill = {"At the default \"Standard\" opponent skill level, the computer",
                             "opponent will occasionally miss scoring opportunities - just",
                             "as a human player might.",
                             "",
                             "At the \"Master\" opponent skill level, the computer opponent",
                             "will never miss a scoring opportunity - which may be less",
                             "enjoyable if you select the Muggins rule.",
                             "",
                             "Would you prefer to start at \"Master\" skill level?  (You may",
                             "change this later via the Opponent Preferences.)"};
  const int answer = ShowMessage(skill.join(kCrLf), 5, "Yes", "No", "", "", 2, name + " Opponent Skill Level");
  // Only the first button gives 5; any other answer, including a box left without a button, gives
  // 2.
  Options.OpponentSkill = answer == 1 ? 5 : 2;
  // The player's name is asked for again at this point, because the rename offered above may have
  // changed it.
  IniWrite(Keeper().PlayerName(), "OpponentSkill", Options.OpponentSkill, 99);
  Keeper().RedrawScoresheet();
  // Written last: FirstRunHere takes a missing mark (read as -1) as a first run, so a program
  // ended during the boxes above makes its offers again next time.
  IniWrite(kAppName, "FirstRun", 0, 99);
}

}  // namespace

SuiteRow SuiteProgram(int row) {
  // Only this game of the suite is installed here.
  if (row == 8) return {"duravozo", ".cbs", "Switching to Duravozo", "Switch To Duravozo"};
  // Callers take the empty row as "nothing there": EndSession falls back to its own caption,
  // SpeakSwitch stays silent and ExeSwitch starts no program.
  return {};
}

// Settles the notices first, then takes one of three ways into play: a resumed game, an automatic
// deal or the start button. Each way releases the busy state itself with ClearMustWait, so a new
// way must do so too.
void FinishLoading() {
  TrapVoid(Loc("Gamectrl:FinishLoading"), [] {
    SetMousePointer(kPointerNormal);
    if (Game.CommandLineFile == "newfilecreated")
      Game.WelcomeChoice =
          ShowMessage("New Duravozo scoreboard created for " + Game.NextPlayerName, 1, "OK", "", "", "", 1, kAppName);
    if (FirstRunHere()) FirstRunOffers();
    // A resumed game keeps its own place in the stock; only a start without one goes to index 1.
    if (!Game.ResumedAtStart) Game.StockIndex = 1;
    // The wait pointer of the start goes.
    Shell().MouseInhibit(false);
    const QString notice =
        Game.SavedGameNotice.isEmpty() ? QString("Cannot resume game in progress") : Game.SavedGameNotice;
    // A result with a title is shown even without a notice, under the general text above. A notice
    // whose result has no title means a game kept aside, and with neither no box appears.
    if (*BackupTroubleTitle(Game.BackupRestoreResult) != '\0')
      ShowMessage(notice, 1, "OK", "", "", "", 1, QString(kAppName) + BackupTroubleTitle(Game.BackupRestoreResult));
    else if (!Game.SavedGameNotice.isEmpty())
      ShowMessage(notice, 1, "OK", "", "", "", 1, QString(kAppName) + " Game Kept Aside");
    KillFile(App.UserFilesFolder + "/cbstart.log");
    App.StartupLogClosed = true;
    if (Table().SurfaceHidden("Table")) Table().ShowSurface("Table", true);
    // -999 is replaced by -1 and stored under the player's name. The tests below take any nonzero
    // value as on, so the tip already shows at this start.
    if (Options.ShowTipOfTheDay == -999) {
      Options.ShowTipOfTheDay = -1;
      IniWrite(Keeper().PlayerName(), "ShowTipOfTheDay", -1, -999);
    }
    if (Game.ResumedAtStart) {
      // A game that came back from a turn file says so where the player looks.
      if (!Game.ResumeNote.isEmpty()) {
        Table().SetStatusText(Game.ResumeNote);
        Table().DrawButtonDown(kBarStatusField);
      }
      Sound().SpeakOut(0, Sound().GetRandomText(24));
      if (Options.ShowTipOfTheDay) Shell().DisplayTip();
      Shell().AutoMouseToPlayer();
      ClearMustWait();
    } else if (Options.AutoStart) {
      Shell().StartMenusEnabled(true);
      Table().ShowArea(TableArea::kDeckBox, true);
      Table().ShowButtons(0);
      Table().ClearCounters();
      Table().ShowArea(TableArea::kStatusBar, true);
      Keeper().CheckScoremasts(kMastsAndSheet);
      if (Options.ShowTipOfTheDay) Shell().DisplayTip();
      // The deal is made while the busy state still holds; it is released only once StartRound has
      // returned.
      StartRound(true);
      ClearMustWait();
    } else {
      if (Options.StatusScores) Keeper().CheckScoremasts(kMastsAndSheet);
      // No round is dealt on this way: the table waits for the button, whose press starts one.
      Table().ShowStartButton(true);
      Table().ShowArea(TableArea::kDeckBox, true);
      Table().ShowArea(TableArea::kStatusBar, true);
      Keeper().CheckScoremasts(kMastsAndSheet);
      ClearMustWait();
      Table().RedrawDisplay();
      if (Options.ShowTipOfTheDay) Shell().DisplayTip();
    }
    // The first-run welcome's Tutorial.
    if (Game.WelcomeChoice == 2) {
      // Cleared before the tutorial starts, so that the choice is acted on once.
      Game.WelcomeChoice = 0;
      Scoring.AutoPlayMode = false;
      Scoring.TutorialMode = true;
      EnactAutoPlay(true);
    }
  });
}

// At most one question is asked: whether to save the scoreboard or, failing that, whether the user
// is sure. A return inside the trapped block leaves the session running; past the questions the
// code runs through to EndProgram.
void EndSession(SessionEnd mode) {
  TrapVoid(Loc("Gamectrl:EndSession", static_cast<int>(mode)), [&] {
    EnableStatusBar(false);
    // The online session ends first: the peer is told, and the offline game
    // comes back to be saved like any other.
    const bool wasOnline = Peer().OnlineGame();
    // wasOnline is read before this call and offline after it, since leaving may change the
    // answer. A player who has just left an online game can still be asked about the scoreboard,
    // but not "Are You Sure?".
    Peer().LeaveSessionForExit();
    const bool selfPlaying = Scoring.AutoPlayActive;
    const bool offline = !Peer().OnlineGame();
    // With AutoRestore the scoreboard is written at the end, after the game in progress.
    const bool keepsForNextSession = Options.AutoRestore && !selfPlaying && mode != kEndAfterRefusedReset;
    // Saves without asking when SwitchGame is -1. The scoreboard's state is asked for again below,
    // so the question follows only if it is still out of date.
    if (Keeper().ScoreSaveOutDated() && !selfPlaying && mode != kEndAfterRefusedReset && offline &&
        Shell().SwitchGame() == -1 && !Options.AutoRestore)
      Keeper().SaveScoreboard(1);
    Game.ResultsWindowOpen = true;
    bool forgotten = false;
    if (Keeper().ScoreSaveOutDated() && !selfPlaying && mode != kEndAfterRefusedReset && offline &&
        !Options.AutoRestore) {
      App.MessageSpeakText = "Save scoreboard?";
      App.MessageSpeakVoice = 0;
      const QString text = "Save updated scoreboard for " + Keeper().PlayerName() + "?" + kCrLf + kCrLf +
                           "(If you respond \"No\", this session will be forgotten and" + kCrLf +
                           "your next session will start from where this one began.)";
      // "No" forgets the session: without a Cancel to take, Escape keeps to the default and saves.
      if (mode != kEndByUser) App.MessageEscapeButton = 1;
      const int answer =
          ShowMessage(text, 2, "Yes", "No", mode == kEndByUser ? "Cancel" : "", "", 1, QString("Exit ") + kAppName);
      // Cancel (3) and an answer without a button (0) both keep the session going. An online
      // session left above is not taken up again here.
      if (answer == 3 || answer == 0) {
        Game.ResultsWindowOpen = false;
        EnableStatusBar(true);
        return;
      }
      // After "No", forgotten also skips the saved-game step below, so the player's .cbk file is
      // neither rewritten nor deleted there.
      if (answer == 1)
        Keeper().SaveScoreboard(1);
      else
        forgotten = true;
    } else if (mode == kEndByUser && offline && !wasOnline && Shell().SwitchGame() >= 0) {
      // Row 8 gives "Switch To Duravozo"; row 0 or a row not installed becomes "Terminate" or
      // "Exit" with the program's name. Only a "Terminate" caption can lead to the three-button
      // question, so a switch gets Yes and No.
      QString action = SuiteProgram(Shell().SwitchGame()).caption;
      if (Shell().SwitchGame() == 0 || action.isEmpty())
        action = (Shell().MenuItemVisible("menuTerminate") ? "Terminate " : "Exit ") + QString(kAppName);
      const bool threeWay = action.contains("Terminate") && Game.GameEndExit;
      App.ConfirmPhraseOffset = 100;
      int answer;  // 1 yes / terminate, 2 exit and sleep, 3 no
      if (Options.NoRUSure) {
        answer = threeWay ? 2 : 1;
      } else if (threeWay) {
        answer = ShowMessage(QString("Are You Sure?") + kCrLf + kCrLf +
                                 "(\"Exit/Sleep\" will be effected after the next deal, when it is your turn.)",
                             2, "Terminate", "Exit/Sleep", "No", "", 2, action + "?");
        if (answer == 0) answer = 3;
      } else {
        answer = ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 1, action) == 1 ? 1 : 3;
      }
      // Put back before any of the returns below, so that the offset does not reach later boxes.
      App.ConfirmPhraseOffset = 0;
      // Each new answer first withdraws an earlier wish to exit after the deal; only answer 2
      // makes it again.
      Game.ExitAfterDeal = false;
      if (answer == 3) {
        Game.ResultsWindowOpen = false;
        EnableStatusBar(true);
        Game.GameEndExit = false;
        return;
      }
      if (answer == 2) {
        Game.ExitAfterDeal = true;
        // The last deal runs quickly; the player's own values stay the saved ones.
        HoldAutoPlayOverrides();
        Game.GameEndExit = false;
        return;
      }
      if (threeWay)
        Options.ExitMode = 0;
      else
        Game.GameEndExit = false;
    }
    // The end.
    CloseAccess();
    // Before start-up has restored the saved game, the file is the only copy
    // of it: an end then (a damaged scoreboard's "No") leaves it alone.
    if (offline && !forgotten && !App.PlayerFilesPending) {
      // With AutoRestore on, the second way is left to a self-playing run or a refused reset with
      // no new game pending. In the remaining cases the player's .cbk file is deleted, so no old
      // game comes back from it.
      if (keepsForNextSession)
        Keeper().SaveGameForNextSession();
      else if (Options.AutoRestore && !Game.NewGamePending)
        Keeper().WriteBackup(1);
      else
        KillFile(App.UserFilesFolder + "/" + Keeper().PlayerName().toLower() + ".cbk");
    }
    Sound().StopMusic();
    if (mode != kEndAfterRefusedReset) SpeakSwitch();
    KillFile(App.AppDataFolder + "/Duravozo.tmp");
    // Lets the announcement finish before the farewell or the end of the program can cut it off.
    WaitForSilence();
    if (Shell().SwitchGame() == 0) {
      SayGoodbye();
      WaitForSilence();
    }
    Table().SetAwaitingStart(false);
    NoteOrderlyEnd(true);
    ResetMousePointer();
    platform::ProcessPendingEvents();
    // The switch comes after the saving, so the linked program starts with the files already
    // settled. A SwitchGame of -1 passes this test, but ExeSwitch turns it back.
    if (Shell().SwitchGame() != 0) ExeSwitch();
    EndProgram();
  });
}

// Waits between the farewell and the exit sound, but not after the latter: a caller about to end
// the program must wait for silence itself, as EndSession does.
void SayGoodbye() {
  if (Options.SpeechModeType > 0)
    Sound().SpeakOut(0, Sound().GetRandomText(23));
  else
    Sound().PlaySoundEffect(Options.SoundGoodbye, false, false);
  WaitForSilence();
  Sound().PlaySoundEffect(Options.SoundExit, false, false);
}

void ExeSwitch() {
  TrapVoid(Loc("Gamectrl:ExeSwitch"), [] {
    if (Shell().SwitchGame() < 1 || Shell().SwitchGame() > 8) return;
    const SuiteRow row = SuiteProgram(Shell().SwitchGame());
    // A linked program already running is brought forward instead of being started a second time.
    if (Shell().RaiseLinkedProgram()) return;
    Shell().GreyOut(true);
    // The scoreboard argument goes as one argument, never through a shell.
    const QString argument = Game.SwitchPlayerName + row.extension + "!SWITCH!";
    // For the player "Player" and row 8 the argument is "Player.cbs!SWITCH!" and the program is
    // "duravozo" in the program folder.
    const QString program = App.ProgramFolder + "/" + row.program;
    // The empty name is tested first, as the path would otherwise be the bare program folder. The
    // program is started detached, so it lives on when this one ends.
    if (row.program.isEmpty() || !QProcess::startDetached(program, {argument})) {
      Shell().DropSwitchGame();
      Shell().GreyOut(false);
      // The switch was announced: say that it did not happen.
      ShowMessage("The linked program could not be started.", 1, "OK", "", "", "", 1, kAppName);
    }
  });
}

// Row 0 speaks a random farewell text, an installed row its announcement; -1 and rows not
// installed say nothing.
void SpeakSwitch() {
  TrapVoid(Loc("Gamectrl:SpeakSwitch"), [] {
    const int row = Shell().SwitchGame();
    if (row == 0)
      Sound().SpeakOut(1, Sound().GetRandomText(12));
    else if (row >= 1 && row <= 8 && !SuiteProgram(row).announcement.isEmpty())
      Sound().SpeakOut(0, SuiteProgram(row).announcement);
  });
}

void NoteCommandLine(const QString& file, const QString& nextPlayer) {
  Game.CommandLineFile = file;
  Game.NextPlayerName = nextPlayer;
}

void NoteNextPlayerName(const QString& name) { Game.NextPlayerName = name; }

void NoteSwitchPlayerName(const QString& name) { Game.SwitchPlayerName = name; }

// Only keeps the three values; FinishLoading shows them later, when the window can carry a box.
// The resume note is used only if NoteResumedAtStart was called as well.
void NoteStartupRestore(int result, const QString& notice, const QString& resumeNote) {
  Game.BackupRestoreResult = static_cast<std::int16_t>(result);
  Game.SavedGameNotice = notice;
  Game.ResumeNote = resumeNote;
}

// Leaves the restore result alone: if that has a title of its own, the notice appears under it and
// not as a game kept aside.
void NoteSavedGameNotice(const QString& notice) { Game.SavedGameNotice = notice; }

// Clearing NewGamePending matters at the exit too, where a pending new game can make EndSession
// delete the saved game instead of writing the backup.
void NoteResumedAtStart() {
  Game.ResumedAtStart = true;
  Game.NewGamePending = false;
}

// Sets the round number and the starter only; scores, pegs and the markers of saved turns stay as
// they are.
void StartFromFirstRound() {
  Game.RoundNumber = 1;
  Game.GameStarter = kPlayerSide;
}
