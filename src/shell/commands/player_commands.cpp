/*
 * Carries out the player, score, tool-bar and preferences commands by checking whether they may
 * run, asking what must be asked and calling the records, table and window code in order. Most
 * begin with CommandRefused, which relies on the MenuBusy flag stored by the last menu drop-down.
 * The score windows also hold the game in its waiting state while open. Each command runs inside
 * TrapVoid under its own location name. Several pass their choice to a window through shared
 * state, which must be set before the window opens.
 */
#include "shell/commands/player_commands.h"

#include <QWidget>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "records/league.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/scoring/claim_selection.h"
#include "rules/scoring/declarations.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/colours.h"
#include "shell/app/sleep.h"
#include "shell/commands/menu_state.h"
#include "shell/preferences/config_form.h"
#include "shell/preferences/config_state.h"
#include "shell/record_windows/league_form.h"
#include "shell/record_windows/scoreboard_form.h"
#include "shell/record_windows/switch_form.h"
#include "shell/record_windows/switch_players.h"
#include "shell/window/main_form.h"
#include "shell/window/menus.h"
#include "table/display/backgrounds.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/redraw.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"
#include "table/display/table_layout.h"
#include "table/display/window_size.h"
#include "table/scoresheet/banners.h"
#include "table/scoresheet/scoresheet.h"

namespace {

// The busy state held for the time of a score window: ended however the
// window closes, so that a failure inside it cannot leave every command and
// pointer press refused for the rest of the session.
class MustWaitHold {
 public:
  MustWaitHold() { NoteStepUnderWay(true); }
  ~MustWaitHold() { ClearMustWait(); }
  // A copy would end the busy state in its own destructor while the first holder still needs it.
  MustWaitHold(const MustWaitHold&) = delete;
  MustWaitHold& operator=(const MustWaitHold&) = delete;
};

void ShowScoreWindow(int mode) {
  ErrorMessage(kPromptNone);
  // Needs a name: an unnamed temporary would be destroyed at the end of this statement, ending the
  // busy state before the window opens. As a local it lasts until ShowScoreboard has returned.
  const MustWaitHold hold;
  SetMousePointer(kPointerWait);
  Records.ScoreboardMode = mode;
  ShowScoreboard();
}

// The league table and the hall of fame are computed from the files on
// disk: offer to bring the player's file up to date first.
void OfferSaveFirst(const QString& view) {
  // The game in play is not on file yet, so in game 5 a file holding 4 games is up to date and no
  // question is asked.
  if (Records.GamesOnFile == Game.GameNumber - 1) return;
  App.MessageSpeakVoice = 0;
  App.MessageSpeakText = "Save scoreboard?";
  if (ShowMessage("Save updated scoreboard for " + Records.PlayerName + " first?", 2, "Yes", "No", "Cancel", "", 1,
                  QString(kProgramName) + " " + view) == 1)
    SaveScoreboard(1);
}

}  // namespace

void ClickmenuPlayerChange() {
  TrapVoid(Loc("Menus:ClickmenuPlayerChange"), [] {
    if (CommandRefused()) return;
    ChangePlayers(1);
  });
}

void clickmenuchangename() {
  TrapVoid(Loc("Menus:clickmenuchangename"), [] {
    if (CommandRefused()) return;
    SwitchPlayers(99);
  });
}

void clickmenuChangeSkill() {
  TrapVoid(Loc("Menus:clickmenuChangeSkill"), [] {
    // Kept so that the score masts and sheet are checked again only if the window really changed
    // the skill.
    const auto kept = Options.OpponentSkill;
    SetMousePointer(kPointerWait);
    Records.SwitchFormMode = 5;
    ShowSkillWindow();
    if (Options.OpponentSkill != kept) CheckScoremasts(kMastsAndSheet);
  });
}

// Takes back marks and claims only; no card is played or returned. The marks are cleared first and
// the starter, crib and hand drawn afterwards, so that the drawing shows them unmarked.
void ClickmenuPlayerUndo() {
  TrapVoid(Loc("Menus:ClickmenuPlayerUndo"), [] {
    if (CommandRefused()) return;
    if (Scoring.AutoPlayActive || Game.StockIndex == -1) return;
    ClearPlayerHilites();
    ClearDiscardHilites();
    ReleaseClaimButtons();
    if (Scoring.StarterHilited) {
      MarkStarter(false);
      ShowDeckFace();
    }
    // The crib is drawn again only where the player can have marked cards in it: his own, or the
    // opponent's while he claims muggins.
    if (Game.ShowingCrib == kPlayerSide || (Game.ShowingCrib == kOpponentSide && Scoring.ClaimingMuggins)) {
      ClearCribHilites();
      ShowCrib(true);
    }
    ShowPlayer(true);
    if (!Scoring.TutorialMode && !Scoring.AutoPlayActive) {
      DrawButtonUp(kBarUndoButton);
      const QWidget* buttons = FindSurface("picScoreButts");
      // Raised just for the refresh that follows and lowered straight after it, so that later
      // refreshes are not forced as well.
      if (buttons && buttons->isVisible()) Layout.ForceButtonRedraw = true;
      RefreshPegButtons();
      Layout.ForceButtonRedraw = false;
    }
    // The status itself does not change; setting it to its present value applies it again after
    // the selection is gone.
    SetPlayStatus(Game.PlayStatus);
  });
}

void ClickmenuSaveScoreboard() {
  TrapVoid(Loc("Menus:ClickmenuSaveScoreboard"), [] {
    if (CommandRefused()) return;
    // Only a save that wrote the file clears the mark of unsaved records;
    // the box says what happened, not what was asked for.
    const bool keptChanged = Records.ScoreboardChanged;
    // Raised as a probe: a save that succeeds lowers it, so its value afterwards tells whether the
    // file was written.
    Records.ScoreboardChanged = true;
    SaveScoreboard(1);
    const bool written = !Records.ScoreboardChanged;
    // Undoes the probe after a failed save. If nothing was unsaved before, the mark goes back to
    // false instead of reporting changes that do not exist.
    if (!written) Records.ScoreboardChanged = keptChanged;
    App.MessageSpeakVoice = 0;
    if (written) {
      App.MessageSpeakText = "Scoreboard saved.";
      ShowMessage("Scoreboard saved for " + Records.PlayerName, 4, "OK", "", "", "", 1, kProgramName);
    } else {
      App.MessageSpeakText = "Scoreboard not saved.";
      ShowMessage("The scoreboard could not be saved for " + Records.PlayerName + ".", 1, "OK", "", "", "", 1,
                  kProgramName);
    }
  });
}

void ClickmenuClearScoreboard() {
  TrapVoid(Loc("Menus:ClickmenuClearScoreboard"), [] {
    if (CommandRefused()) return;
    // Asked even with NoRUSure: the records cannot be brought back.
    if (ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 1, "Reset Scoreboard") != 1) return;
    // Set only after a Yes, so that declining leaves the mark as it was.
    Records.ScoreboardChanged = true;
    ResetScoreboard(kResetKeepCounters);
    CheckScoremasts(kMastsAndSheet);
    RedrawScoresheet();
  });
}

void ClickmenuScoreRounds() {
  TrapVoid(Loc("Menus:ClickmenuScoreRounds"), [] {
    if (CommandRefused()) return;
    ShowScoreWindow(2);
  });
}

void ClickmenuScoreboard() {
  TrapVoid(Loc("Menus:ClickmenuScoreboard"), [] {
    if (CommandRefused()) return;
    // Tests the live state as well as the stored flag. The Help menu's rule can leave MenuBusy
    // clear while AutoStep runs, and CommandRefused would then let this through.
    if (Scoring.AutoPlayActive) return;
    ShowScoreWindow(1);
  });
}

void ClickmenuLeague() {
  TrapVoid(Loc("Menus:ClickmenuLeague"), [] {
    if (CommandRefused()) return;
    // Comes before the table opens, so that a save made here is already on disk when the standings
    // are worked out.
    OfferSaveFirst("League Table");
    MouseInhibit(true);
    ShowLeagueTable();
  });
}

void ClickmenuHallOfFame() {
  TrapVoid(Loc("Menus:ClickmenuHallOfFame"), [] {
    if (CommandRefused()) return;
    OfferSaveFirst("Hall Of Fame");
    ShowHOF();
  });
}

void ClickmenuReviewDiscards() {
  // Asks no busy question. ClickmenuView closes the menu item while PlayerCribCount is 0.
  TrapVoid(Loc("Menus:ClickmenuReviewDiscards"), [] { ShowExCards(true); });
}

void clickmenuEnableToolbar() {
  TrapVoid(Loc("Menus:clickmenuEnableToolbar"), [] {
    QWidget* bar = FindSurface("Toolbar");
    if (!bar) return;
    // Goes by the caption ClickmenuView set when the menu dropped down, not by the bar itself. Any
    // other text than this exact one, access mark included, shows the bar.
    if (ItemCaption("menuenabletoolbar") != "Hide &Toolbar") {
      bar->show();
      Layout.ToolbarShown = true;
    } else {
      bar->hide();
    }
    // The bar's coming or going changes the room for the table. The old picture is cleared first,
    // then size and layout are settled, and only then is everything drawn in its new place.
    ClearDisplay(kClearTableAreas);
    CheckResizeOK();
    AdjustTableLayout();
    RedrawDisplay();
  });
}

// Callers set Config.PrefPanel and its node beforehand; a tip with help context 2003, for example,
// asks for page 2. If the command is refused, no window opens but the chosen page stays set.
void ClickmenuConfigure() {
  TrapVoid(Loc("Menus:ClickmenuConfigure"), [] {
    if (CommandRefused()) return;
    SetMousePointer(kPointerWait);
    ShowConfigWindow();
    // The preferences may have changed how the game sleeps: the tray entry is filled again.
    SetTrayNID();
  });
}
