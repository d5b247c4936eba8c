/*
 * Brings the pack, the prompt and the enabled surfaces in line with a phase that was read back,
 * branching on Game.RoundPhase. The show moves the pack and enables both surfaces; other phases
 * with cards still in hand set prompt and play status but leave the pack where it stands. With
 * both hands empty outside the show, just the face-up option is set.
 */
#include "table/display/restored_table.h"

#include <QWidget>

#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/rules.h"
#include "rules/scoring/scoring_state.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"

void SetTableForPhase() {
  QWidget* table = TheShellView().FindSurface("Table");
  QWidget* deck = TheShellView().FindSurface("DeckBox");
  const auto setEnabled = [](QWidget* w, bool on) {
    if (w) w->setEnabled(on);
  };
  // Before the show the computer's hand lies as the preference has it, also
  // when the show of the round taken back had turned it face up.
  if (Game.RoundPhase != kPhaseShow) Options.OpponentFaceUp = Online.OnlineGame ? 0 : Options.ShowOpponentFaceUp;
  if (Game.RoundPhase == kPhaseShow) {
    // With a deal size of 3 the option keeps the value it had before the call.
    if (RulesInForce().dealSize != 3) Options.OpponentFaceUp = -1;
    int status = 53;
    if (table && deck) {
      const QRect t = table->geometry();
      // A table at 100, 500 wide, with a pitch of 80 gives 100 + 420 / 2 = 310.
      const int centredLeft = t.left() + (t.width() - Layout.CardPitch) / 2;
      if (Game.ShowingCrib != 0) {
        deck->move(t.left() + Layout.PlayerCribX + Layout.PlayerCribWidth + 1,
                   t.top() + (t.height() - Layout.CardHeight) / 2);
      } else if (Scoring.ClaimingMuggins) {
        deck->move(centredLeft, t.top() + 6);
      } else {
        deck->move(centredLeft, ShowPackTop());
      }
    }
    // A muggins claim decides the prompt even during the crib, whereas the crib decides the pack's
    // place even during a claim.
    if (Game.ShowingCrib != 0)
      status = Scoring.ClaimingMuggins ? 5 : 54;
    else if (Scoring.ClaimingMuggins)
      status = 5;
    ShowStatusDisplay(status);
    setEnabled(deck, true);
    setEnabled(table, true);
  } else if (Game.PlayerHandCount + Game.OpponentHandCount > 0) {
    if (Game.RoundPhase == kPhaseThrow) {
      ShowStatusDisplay(Game.RoundStarter == kPlayerSide ? 51 : 52);
      SetPlayStatus(kStatusPlayerThrows);
      setEnabled(deck, false);
      setEnabled(table, true);
    } else {
      SetPlayStatus(kStatusPlayerActs);
      ShowStatusDisplay(kLinePlayACard);
      setEnabled(deck, false);
      setEnabled(table, false);
    }
  }
}
