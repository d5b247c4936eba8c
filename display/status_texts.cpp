/*
 * Turns a status code into the line shown on the status bar. ShowStatusDisplay first decides
 * between the self-playing modes' own wording, an empty line and the ordinary text from
 * StatusTextFor. It draws only when the text changes or an override has to go, and then keeps the
 * code in Layout.StatusCode.
 */
#include <QPainter>

#include "display/display_state.h"
#include "display/shell_view.h"
#include "display/status_bar.h"
#include "engine/game_state.h"
#include "engine/gamectrl.h"
#include "online/online_state.h"
#include "platform/picture_box.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"

// The status line: the text of each stage of play, chosen from a code that
// is kept so that the line can be brought back after an error prompt.

namespace {

// Whose crib the player throws to: the dealer's.
QString WhoseCrib() { return WhoStartsRound(Game.RoundNumber) == kPlayerSide ? "opponent's" : "your"; }

}  // namespace

// Reads the game state as well as the code, so one code can give different texts at different
// moments. A code without a case gives an empty text.
QString StatusTextFor(int code) {
  switch (code) {
    case 1:
      return "Setting up game...";
    case 2:
      return "Shuffling...";
    case 21:
      return "Cutting for deal...";
    case 3:
      return "Dealing...";
    case 39:
      // The side that does not start is the dealer: when the opponent starts, the player deals and
      // has to confirm.
      return WhoStartsRound(Game.RoundNumber) == kOpponentSide ? "Waiting for OK to deal..." : "Waiting for deal...";
    case 4:
    case 53:
      return "Declare your points.";
    case 5:
      if (Scoring.ClaimingMuggins) return "Muggins: Select combination.";
      return Game.OpponentSaidGo ? "\"Go\".  Play a card." : "Play a card.";
    case 51:
    case 52:
      // With one card to the crib there is no second to ask for, so this comes before the count is
      // looked at.
      if (Rules().DealCrib) return "Select a card for " + WhoseCrib() + " crib.";
      if (Game.PlayerCribCount == 1) return "Select a second card for " + WhoseCrib() + " crib.";
      return "Select cards for " + WhoseCrib() + " crib.";
    case 54:
      return "Declare the crib points.";
    case 9:
      // The order of the tests matters: a muggins claim overrides the phase, and the show phase
      // overrides highlighted or selected cards.
      if (Scoring.ClaimingMuggins) return "Muggins: Click a score button.";
      if (Game.RoundPhase == kPhaseShow) return "Select more or score.";
      if (Scoring.DiscardHiliteCount != 0)
        return Game.PlayerLiveCards <= 1 ? "Play the card to score." : "Play a card to score.";
      if (Game.PlayerSelectedCount > 0) return "Select discards.";
      return "Play a card.";
    case 10:
      return Online.OnlineGame ? "Waiting for online opponent..." : "Opponent is thinking...";
    case 101:
      return "Awaiting confirmation...";
    case 11:
      return "End of round.";
    case 12:
      return "End of game.";
    case 13:
      return "Ready to start.";
    case 15:
      return "End of AutoPlay.";
    case 16:
      return "  <--- Press button to start";
    default:
      return {};
  }
}

void ShowStatusDisplay(int code) {
  QString text;
  // Code 15, the end of AutoPlay, is left to the ordinary branches so that its own text appears.
  // With StatusScores on, the line stays blank instead, except for code 16.
  if (Scoring.AutoPlayActive && code != 15 && !Options.StatusScores) {
    // The self-playing modes say which mode runs and whose turn it is.
    const QString mode = Scoring.TutorialMode ? "Tutorial" : Scoring.AutoPlayMode ? "AutoPlay" : "AutoStep";
    if (code == 1) {
      text = mode + ": Stopped";
    } else if (code == 3) {
      text = mode + ": Dealing...";
    } else if (code == 1001) {
      text = mode + ": Starting...";
    } else if (code == 1002) {
      text = mode + (Game.WhoseTurn == kPlayerSide ? " Paused: (Player's Turn)" : " Paused: (Opponent's Turn)");
    } else if (Game.NewGamePending) {
      // While a new game is pending, any code not matched above other than 39 leaves the text
      // empty.
      if (code == 39)
        text = mode + (WhoStartsRound(Game.RoundNumber) == kOpponentSide ? ": Waiting for OK to deal..."
                                                                         : ": Waiting for deal...");
    } else if (Game.WhoseTurn == kPlayerSide) {
      text = mode + ": Player's Turn";
      // The caller's code is replaced by one for the turn, 901 or 902, and that is what gets
      // stored below.
      code = 901;
    } else {
      text = mode + ": Opponent's Turn";
      code = 902;
    }
  } else if ((Options.NoStatus || Options.StatusScores) && code != 16) {
    text.clear();
  } else {
    text = StatusTextFor(code);
  }
  // An override must be removed even when the text beneath it is unchanged, hence the second test.
  if (text != Layout.StatusText || !Layout.StatusOverride.isEmpty()) {
    Layout.StatusOverride.clear();
    Layout.StatusText = text;
    if (code != 16) {
      DrawButtonDown(10);
    } else if (TableSurfaces* f = TheShellView().Surfaces()) {
      // The reminder stands right of the start label, which covers the row.
      QImage& bar = f->picStatusBar->Surface();
      QPainter p(&bar);
      p.setFont(f->picStatusBar->font());
      p.setPen(f->picStatusBar->ForeColor());
      // Qt places text given a point by its baseline, so the ascent is added to keep the top 2
      // pixels down: an ascent of 11 gives y = 13.
      p.drawText(QPointF(Layout.ButtonRowRight, 2 + QFontMetricsF(p.font(), &bar).ascent()), text);
    }
  }
  // An empty line is stored as code 0, whatever code was asked for.
  Layout.StatusCode = text.isEmpty() ? 0 : code;
  if (TableSurfaces* f = TheShellView().Surfaces()) f->picStatusBar->Refresh();
}
