/*
 * Keeps the marks a player puts on table cards and turns them into the card set that the scoring
 * engine tests. The marks live as flags and counts in Scoring and Game. Clicks and spoken claims
 * change them, LoadPlayerPegSelection gathers them into PegTest, and the status line is chosen
 * from how many there are. A claim in the play runs the whole path at once: it marks the card,
 * loads the set and scores it at full skill.
 */
#include "rules/scoring/claim_selection.h"

#include <algorithm>
#include <vector>

#include "foundation/app/errors.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/status_codes.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"

void LoadPlayerPegSelection(int card) {
  TrapVoid(Loc("Pegboard:LoadPlayerPegSelection", card), [&] {
    // Zeroed before anything is gathered, so the early return for an oversized set leaves an empty
    // selection instead of the previous one.
    Scoring.PegTestCount = 0;
    // Gathered first and stored only when it fits: a selection larger than
    // the engine's card set is refused whole rather than cut short.
    std::vector<CardCode> set;
    auto add = [&](int code, int tag) { set.push_back(TaggedCard(code, tag)); };

    // The hand part has a single source. The muggins case is tested first and takes the opponent's
    // marked cards even when card is above 0; a card passed in comes next, and the player's own
    // marked cards last.
    if (Game.ShowingCrib == kNobody && Game.ShowHandOwner == kOpponentSide && Scoring.ClaimingMuggins) {
      for (int i = 1; i <= Game.OpponentHandCount && i <= kHandSlots; ++i)
        if (Game.OpponentHand[i] != kEmptySlot && Game.OpponentSelected[i]) add(Game.OpponentHand[i], 1);
    } else if (card > 0) {
      add(card, 1);
    } else if (Game.ShowHandOwner == kPlayerSide && Game.ShowingCrib == kNobody) {
      for (int i = 1; i <= Game.PlayerHandCount && i <= kHandSlots; ++i)
        if (Game.PlayerHand[i] != kEmptySlot && Game.PlayerSelected[i]) add(Game.PlayerHand[i], 1);
    }
    // The pile counts only outside the show, and only back to CountStart, so cards of earlier
    // counts stay out of the set.
    if (Game.RoundPhase != kPhaseShow) {
      for (int i = Game.PlayedCount; i >= Game.CountStart && i >= 1; --i)
        if (i <= 11 && Scoring.DiscardHilites[i]) add(Game.PlayedPile[i], 0);
    }
    if (Scoring.CribHilites[1]) add(Game.OpponentCribCards[1], 0);
    if (Scoring.CribHilites[2]) add(Game.OpponentCribCards[2], 0);
    if (Scoring.CribHilites[3]) add(Game.PlayerCribCards[1], 0);
    if (Scoring.CribHilites[4]) add(Game.PlayerCribCards[2], 0);
    if (Scoring.StarterHilited && Game.StockIndex >= 1 && Game.StockIndex <= kStockSlots)
      add(Game.Stock[Game.StockIndex], 0);

    if (static_cast<int>(set.size()) > kPegTestSlots) return;
    for (CardCode c : set) Scoring.PegTest[++Scoring.PegTestCount] = c;
  });
}

void CribHilite(int index) {
  TrapVoid(Loc("Pegboard:CribHilite", index), [&] {
    if (index < 1 || index > 4) throw ProgramError(9, "Subscript out of range");
    // Flag and count change together, because the prompts below and CurrentlyHilited read the
    // count and not the flags.
    if (Scoring.CribHilites[index]) {
      Scoring.CribHilites[index] = false;
      --Scoring.CribHiliteCount;
    } else {
      Scoring.CribHilites[index] = true;
      ++Scoring.CribHiliteCount;
    }
    Table().ShowCrib(true);
    Table().DrawButtonUp(kBarUndoButton);
    Table().UpdateSurface("picStatusBar");
    if (Scoring.CribHiliteCount > 0 || Scoring.StarterHilited)
      Table().ShowStatusDisplay(kLineSelectOrScore);
    else if (Scoring.ClaimingMuggins)
      Table().ShowStatusDisplay(kLinePlayACard);
    else
      Table().ShowStatusDisplay(kLineDeclareHand);
  });
}

void ShowPlayerPromptAgain() {
  TrapVoid(Loc("Pegboard:ShowPlayerPromptAgain"), [] {
    const int code = Table().StatusCode();
    if (code != kLinePlayACard && code != kLineSelectOrScore && code != kLineDeclarePoints && code != kLineDeclareHand)
      return;
    // Marked cards outrank the other conditions: while one is marked the prompt is to select or
    // score, whatever the phase or claim.
    if (CurrentlyHilited() > 0)
      Table().ShowStatusDisplay(kLineSelectOrScore);
    else if (Scoring.ClaimingMuggins || Game.RoundPhase == kPhasePlay)
      Table().ShowStatusDisplay(kLinePlayACard);
    else if (Game.RoundPhase == kPhaseShow && !AutoPegging())
      Table().ShowStatusDisplay(kLineDeclareHand);
    else
      Table().ShowStatusDisplay(kLineNone);
  });
}

// Adds up the running counts kept for hand, crib and pile, so it is only as right as the code that
// updates them. Cards marked in the opponent's hand are not included.
int CurrentlyHilited() {
  return Trap<int>(Loc("Pegboard:CurrentlyHilited"), 0, [] {
    return Game.PlayerSelectedCount + Scoring.CribHiliteCount + Scoring.DiscardHiliteCount +
           (Scoring.StarterHilited ? 1 : 0);
  });
}

void MarkStarter(bool marked) { Scoring.StarterHilited = marked; }

void MarkCribCard(int index) { Scoring.CribHilites[index] = true; }

void TogglePileMarks(int position) {
  // With CountStart 3 and PlayedCount 6, a click on unmarked 5 marks 6 and 5. A second click on 5
  // clears 3 to 5 and leaves 6, so clicks keep the marks an unbroken run up to the newest card.
  if (Scoring.DiscardHilites[position] && !Scoring.PegTotalSet) {
    for (int k = std::max<int>(Game.CountStart, 1); k <= position; ++k)
      if (Scoring.DiscardHilites[k]) {
        Scoring.DiscardHilites[k] = false;
        --Scoring.DiscardHiliteCount;
      }
  } else {
    for (int k = Game.PlayedCount; k >= position; --k)
      if (k <= 11 && !Scoring.DiscardHilites[k]) {
        Scoring.DiscardHilites[k] = true;
        ++Scoring.DiscardHiliteCount;
      }
  }
}

void ForgetClaimVerdict() { Scoring.ClaimAccepted = false; }

void AtFullSkill(const std::function<void()>& step) {
  // The old skill is held in a local, so a nested call puts back the value it found.
  const std::int16_t skill = Scoring.SkillInForce;
  Scoring.SkillInForce = 5;
  step();
  Scoring.SkillInForce = skill;
}

void CheckPlayClaim(int slot) {
  Game.PlayerSelected[slot] = true;
  // Count and base are reset before scoring, so results of an earlier claim do not mix with this
  // one.
  Scoring.PegScenarioCount = 0;
  Scoring.PegScenarioBase = 0;
  LoadPlayerPegSelection(Game.PlayerHand[slot]);
  AtFullSkill([] { CreatePegScenario(kPlayerSide, kFilterScoreButtons, kStopFirstInSection); });
}
