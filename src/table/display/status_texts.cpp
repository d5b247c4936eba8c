#include <QPainter>

#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/rules.h"
#include "rules/scoring/scoring_state.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"
#include "table/display/status_bar.h"

// The status line: the text of each stage of play, chosen from a code that
// is kept so that the line can be brought back after an error prompt.

namespace {

// Whose crib the player throws to: the dealer's.
QString WhoseCrib() { return WhoStartsRound(Game.RoundNumber) == kPlayerSide ? "opponent's" : "your"; }

}  // namespace

QString StatusTextFor(int code) {
  switch (code) {
    case kLineSettingUp:
      return "Setting up game...";
    case kLineShuffling:
      return "Shuffling...";
    case kLineCuttingForDeal:
      return "Cutting for deal...";
    case kLineDealing:
      return "Dealing...";
    case kLineAwaitingDeal:
      return WhoStartsRound(Game.RoundNumber) == kOpponentSide ? "Waiting for OK to deal..." : "Waiting for deal...";
    case kLineDeclarePoints:
    case kLineDeclareHand:
      // While the player's crib is counted, a claim there leaves the crib's words.
      if (Game.RoundPhase == kPhaseShow && Game.ShowingCrib == kPlayerSide) return "Declare the crib points.";
      return "Declare your points.";
    case kLinePlayACard:
      if (Scoring.ClaimingMuggins) return "Muggins: Select combination.";
      // A player whose cards all pass 31 has no card to play: the line says
      // which button moves the play on.
      if (Game.RoundPhase == kPhasePlay && Game.PlayerLiveCards > 0 && !PlayerCardFits())
        return Game.OpponentSaidGo ? "\"Go\".  No card fits: click Pass." : "No card fits: click \"Go\".";
      return Game.OpponentSaidGo ? "\"Go\".  Play a card." : "Play a card.";
    case kLineSelectCrib:
    case kLineSelectCribAgain:
      if (RulesInForce().oneToCrib) return "Select a card for " + WhoseCrib() + " crib.";
      if (Game.PlayerCribCount == 1) return "Select a second card for " + WhoseCrib() + " crib.";
      return "Select cards for " + WhoseCrib() + " crib.";
    case kLineDeclareCrib:
      return "Declare the crib points.";
    case kLineSelectOrScore:
      if (Scoring.ClaimingMuggins) return "Muggins: Click a score button.";
      if (Game.RoundPhase == kPhaseShow) return "Select more or score.";
      if (Scoring.DiscardHiliteCount != 0) {
        // A claim set (Go greyed) when no card can be played: it must be taken back first.
        if (Game.RoundPhase == kPhasePlay && Game.PlayerLiveCards > 0 && !PlayerCardFits())
          return "No card fits: click the claim again, then \"Go\".";
        return Game.PlayerLiveCards <= 1 ? "Play the card to score." : "Play a card to score.";
      }
      if (Game.PlayerSelectedCount > 0) return "Select discards.";
      return "Play a card.";
    case kLineOpponentThinking:
      return Online.OnlineGame ? "Waiting for online opponent..." : "Opponent is thinking...";
    case kLineAwaitingConfirm:
      return "Awaiting confirmation...";
    case kLineRoundEnd:
      return "End of round.";
    case kLineGameEnd:
      return "End of game.";
    case kLineReadyToStart:
      return "Ready to start.";
    case kLineAutoPlayEnded:
      return "End of AutoPlay.";
    case kLinePressToStart:
      return "  <--- Press button to start";
    default:
      return {};
  }
}

void ShowStatusDisplay(int code) {
  QString text;
  if (Scoring.AutoPlayActive && code != kLineAutoPlayEnded && !Options.StatusScores) {
    // The self-playing modes say which mode runs and whose turn it is.
    const QString mode = Scoring.TutorialMode ? "Tutorial" : Scoring.AutoPlayMode ? "AutoPlay" : "AutoStep";
    if (code == kLineSettingUp) {
      text = mode + ": Stopped";
    } else if (code == kLineDealing) {
      text = mode + ": Dealing...";
    } else if (code == kLineAutoStarting) {
      text = mode + ": Starting...";
    } else if (code == kLineAutoPaused) {
      text = mode + (Game.WhoseTurn == kPlayerSide ? " Paused: (Player's Turn)" : " Paused: (Opponent's Turn)");
    } else if (Game.NewGamePending) {
      if (code == kLineAwaitingDeal)
        text = mode + (WhoStartsRound(Game.RoundNumber) == kOpponentSide ? ": Waiting for OK to deal..."
                                                                         : ": Waiting for deal...");
    } else if (Game.WhoseTurn == kPlayerSide) {
      text = mode + ": Player's Turn";
      code = kLineAutoPlayerTurn;
    } else {
      text = mode + ": Opponent's Turn";
      code = kLineAutoOpponentTurn;
    }
  } else if ((Options.NoStatus || Options.StatusScores) && code != kLinePressToStart) {
    text.clear();
  } else {
    text = StatusTextFor(code);
  }
  if (text != Layout.StatusText || !Layout.StatusOverride.isEmpty()) {
    Layout.StatusOverride.clear();
    Layout.StatusText = text;
    if (code != kLinePressToStart) {
      DrawButtonDown(kBarStatusField);
    } else if (TableSurfaces* f = TheShellView().Surfaces()) {
      // The reminder stands right of the start label, which covers the row.
      QImage& bar = f->picStatusBar->Surface();
      QPainter p(&bar);
      p.setFont(f->picStatusBar->font());
      p.setPen(f->picStatusBar->ForeColor());
      p.drawText(QPointF(Layout.ButtonRowRight, 2 + QFontMetricsF(p.font(), &bar).ascent()), text);
    }
  }
  Layout.StatusCode = text.isEmpty() ? kLineNone : code;
  if (TableSurfaces* f = TheShellView().Surfaces()) f->picStatusBar->Refresh();
}
