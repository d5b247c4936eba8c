#include "shell/record_windows/switch_players.h"

#include <QWidget>
#include <utility>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/window_frame.h"
#include "records/accounting.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/player_list.h"
#include "records/records_state.h"
#include "records/saved_game.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/hand_order.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/saved_games.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/commands/about_box.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/menu_state.h"
#include "shell/commands/toolbar.h"
#include "shell/record_windows/switch_form.h"
#include "shell/window/main_form.h"
#include "shell/window/pointer_moves.h"
#include "shell/window/pointer_state.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"
#include "table/cards/flying_card.h"
#include "table/display/backgrounds.h"
#include "table/display/card_blit.h"
#include "table/display/card_places.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/redraw.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"
#include "table/display/table_layout.h"
#include "table/scoresheet/banners.h"
#include "table/scoresheet/scoresheet.h"

namespace {

constexpr int kStartupChoice = 1;
constexpr int kSwitchOffer = 3;
constexpr int kRenameOffer = 99;

QString BackupOf(const QString& name) { return App.UserFilesFolder + "/" + name.toLower() + ".cbk"; }

// The save question for the outgoing player; true for Yes.
bool AskSaveScoreboard() {
  App.MessageSpeakVoice = 0;
  App.MessageSpeakText = "Save scoreboard?";
  const QString text = "Save updated scoreboard for " + Records.PlayerName + "?" + "\r\n\r\n" +
                       "(If you respond \"No\", this session will be forgotten and" + "\r\n" +
                       "your next session will start from where this one began.)";
  // "No" forgets the session: Escape keeps to the default and saves.
  App.MessageEscapeButton = 1;
  return ShowMessage(text, 2, "Yes", "No", "", "", 1, "Change Players") == 1;
}

// The outgoing player's scoreboard and game. With AutoRestore both are saved
// without a question, the game first; otherwise the question decides the
// scoreboard (asked only when it lags, unless always), and the game goes.
void SettleOutgoingPlayer(bool askAlways = false) {
  if (Options.AutoRestore) {
    SaveGameForNextSession();
    return;
  }
  if ((askAlways || ScoreSaveOutDated()) && AskSaveScoreboard()) SaveScoreboard(1);
  if (ValidPlayerName(Records.PlayerName)) KillFile(BackupOf(Records.PlayerName));
}

// Sets the flag for one SwitchPlayers call, however it ends.
struct SwitchingMark {
  SwitchingMark() { Mouse.SwitchingPlayers = true; }
  ~SwitchingMark() { Mouse.SwitchingPlayers = false; }
  SwitchingMark(const SwitchingMark&) = delete;
  SwitchingMark& operator=(const SwitchingMark&) = delete;
};

void SplashTopmost(bool on) {
  // The splash stands alone, outside the game's window.
  QWidget* splash = IntroWindow();
  if (!splash || !Commands.SplashShowing) return;
  // The splash stays on the screen, under the player's choice or back above the start.
  platform::KeepOnTop(splash, on);
  // Back on top, the splash is drawn again before the player is loaded.
  if (on) GoDoEvents();
}

// The table that waits for the start button.
void ShowWaitingTable() {
  ClearOpponent();
  if (QWidget* area = FindSurface("OpponentArea")) area->update();
  ClearPlayer(true);
  HideFloatCard();
  ClearDiscard(true);
  MainForm* f = TheMainForm();
  if (f) f->DeckBox->hide();
  ShowDeckBack(kSrcCopy);
  if (f) f->DeckBox->show();
}

// Resumes the saved game of the incoming player; true when it is back. A
// saved game that cannot be resumed is kept aside, and the player told where.
bool ResumeSavedGame(int mode) {
  const QString backup = BackupOf(Records.PlayerName);
  if (!Options.AutoRestore) {
    KillFile(backup);
    return false;
  }
  const SavedGameResume outcome = ResumeNewestSave();
  if (outcome.resumed) {
    AdjustTableLayout();
    Layout.StatusBarHeld = false;
    Layout.HoldDisplay = false;
    NoteNewGamePending(false);
    if (mode == 100) ClearDisplay(kClearWholeWindow);
    RedrawDisplay();
    RedrawStatusBar(true);
    ShowButtons(0);
    StartMenusEnabled(true);
    if (MainForm* f = TheMainForm()) f->DeckBox->show();
    Layout.ResizeBusy = true;
  }
  if (SavedGameNeedsWord(outcome)) {
    const QString why = BackupTroubleTitle(outcome.result);
    ShowMessage(SavedGameNotResumedText(outcome), 1, "OK", "", "", "", 1,
                QString(kAppName) + (why.isEmpty() ? QString(" Game Kept Aside") : why));
  }
  return outcome.resumed;
}

// The seed of the player's game while AutoPlay deals its own: the scoreboard
// names it only once a round is recorded (or while the game is kept for the
// next start), and the game backup never does.
double seedSetAside = -1;

// AutoPlay hands the table over (2) and takes it back (3).
void HandOverToAutoPlayer(int mode) {
  if (mode == 2) {
    seedSetAside = Game.SavedSeed;
    Layout.AwaitingStart = false;
    ClearInGameVariables();
    ResetRoundScores();
    NoteNewGamePending(true);
    return;
  }
  // Without a game of the player's own the pack goes back to rest: AutoPlay
  // may have left it wherever its last deal had it.
  if (Game.NewGamePending) {
    NoteDealGathered();
    if (MainForm* f = TheMainForm()) f->DeckBox->move(StockRestingPlace().toPoint());
  }
  LoadPlayerScoreboard();
  const double seed = std::exchange(seedSetAside, -1);
  // The game set aside at the start of AutoPlay comes back from its backup,
  // and deals its next rounds from its own seed.
  if (FileExists(GameBackupPath(1)) && ReadBackup(1) == kBackupRestored) {
    NoteNewGamePending(false);
    if (Game.SavedSeed == -1 && seed != -1) KeepSeedForReplay(seed);
    return;
  }
  ClearInGameVariables();
  NoteNewGamePending(true);
  // The player's pegs, not the auto-player's, until the next deal.
  PegsToRoundStart();
}

}  // namespace

void SwitchPlayers(int mode) {
  TrapVoid(Loc("Scoring:SwitchPlayers", mode), [&] {
    const SwitchingMark mark;
    QStringList players = ListedPlayers();
    if (players.isEmpty()) {
      Records.PlayerName = "Player";
      NewScoreboard("Player");
      players = ListedPlayers();
      GoDoEvents();
    }
    bool selector = mode == kRenameOffer || mode == kSwitchOffer;
    if (mode == kStartupChoice) {
      selector = true;
      if (!Game.NextPlayerName.isEmpty() && ValidPlayerName(Game.NextPlayerName)) {
        Records.PlayerName = Game.NextPlayerName;
        selector = false;
      } else if (Options.AutoResume) {
        const QString last = IniReadString(kAppName, "LastPlayer", "");
        if (players.contains(last)) {
          Records.PlayerName = last;
          selector = false;
        }
      }
      if (players.size() == 1) {
        Records.PlayerName = players.front();
        selector = false;
      }
    }
    if (selector) {
      if (mode == kStartupChoice) {
        SplashTopmost(false);
        if (QWidget* bar = FindSurface("picStatusBar")) bar->hide();
      }
      Records.SwitchFormMode = mode;
      SetMousePointer(kPointerNormal);
      Records.SwitchCancelled = false;
      Records.SelectedPlayerIndex = -1;
      ShowSwitchForm();
      if (App.ShutdownComplete) return;
      SetPlayerMenu();
      if (mode == kRenameOffer && !Records.SwitchCancelled) {
        CheckScoremasts(kMastsAndSheet);
        SpeakOut(0, "You are now called " + Records.PlayerName);
        ShowMessage("Your new name is \"" + Records.PlayerName + "\".", 2, "OK", "", "", "", 1, "Name Changed");
        return;
      }
      SplashTopmost(true);
      if (Records.SwitchCancelled || mode == kRenameOffer) return;
      const QStringList listed = ListedPlayers();
      const int slot = Records.SelectedPlayerIndex;
      // A choice must name a listed player: nothing is loaded otherwise.
      if (slot < 0 || slot >= listed.size()) {
        Records.SwitchCancelled = true;
        return;
      }
      SetMousePointer(kPointerWait);
      const QString incoming = listed[slot];
      if (mode == kSwitchOffer) SettleOutgoingPlayer();
      Records.PlayerName = incoming;
    }
    Layout.TableEffectLoaded = Layout.MatEffectLoaded = Layout.PegBoardEffectLoaded = false;
    LoadPlayerScoreboard();
  });
}

void ChangePlayers(int mode) {
  TrapVoid(Loc("Layout:ChangePlayers", mode), [&] {
    struct ResizeFree {
      ~ResizeFree() { Layout.ResizeBusy = false; }
    } resizeFree;
    if (mode == 2 || mode == 3) {
      HandOverToAutoPlayer(mode);
      return;
    }
    ErrorMessage(kPromptNone);
    const QString outgoing = Records.PlayerName;
    QString incoming;
    if (mode == 100) {
      if (!ValidPlayerName(Game.NextPlayerName) || !PlayerExists(Game.NextPlayerName)) return;
      SettleOutgoingPlayer(true);
      Records.PlayerName = Game.NextPlayerName;
      LoadPlayerScoreboard();
      incoming = Records.PlayerName;
      Records.PlayerName = outgoing;
      Records.SwitchCancelled = false;
    } else {
      SwitchPlayers(kSwitchOffer);
      incoming = Records.PlayerName;
      Records.PlayerName = outgoing;
    }
    if (Records.SwitchCancelled || App.ShutdownComplete) {
      Records.PlayerName = outgoing;
      return;
    }
    AwaitNewGame();
    EmptyBothHands();
    SetPlayStatus(kStatusDealing);
    ResetGameTotals();
    if (!Layout.AwaitingStart) ShowStatusDisplay(kLineSettingUp);

    // A different person takes the table: goodbye, then his preferences.
    SpeakOut(1, GetRandomText(12));
    Records.PlayerName = incoming;
    // The selector listed the players while the outgoing one was still at
    // the table: the menu's "Change Name" item must name the incoming one.
    SetPlayerMenu();
    ClearDisplay(kClearWholeWindow);
    WaitForSilence();
    Layout.HoldDisplay = true;
    ReadOptions();
    ToolbarFromPreferences();
    // The incoming player's tool bar may take or give back room.
    AdjustTableLayout();
    EmptyBothHands();

    const bool resumed = ResumeSavedGame(mode);
    // Without a game of his own the incoming player's pegs stand as his
    // scoreboard leaves them, not where the outgoing player's stood.
    if (!resumed) PegsToRoundStart();
    if (!resumed && !Options.AutoStart) {
      // The incoming player is asked to start as if the game had just opened.
      Layout.StartGreeted = false;
      Layout.AwaitingStart = true;
      AwaitNewGame();
    }
    CloseSplash();
    Layout.HoldDisplay = false;
    if (Options.SpeechModeType > 0) SpeakOut(1, GetRandomText(2));
    SayListening();
    if (!resumed) {
      RedrawDisplay();
      if (!Options.AutoStart) AutoMouseToStart();
    }
    if (resumed) {
      SpeakOut(0, GetRandomText(24));
      AutoMouseToPlayer();
      SetMousePointer(kPointerNormal);
      ClearMustWait();
    } else if (Options.AutoStart) {
      RedrawScoresheet();
      StartMenusEnabled(true);
      StartRound(false);
    } else {
      if (Options.StatusScores) CheckScoremasts(kMastsAndSheet);
      ShowStartButton(true);
      ShowWaitingTable();
      RedrawScoresheet();
    }
  });
}
