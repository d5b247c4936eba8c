#include "rules/scoring/muggins.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/rule_prompts.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/count_end.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/interim_muggins.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/round_end.h"
#include "rules/engine/rules.h"
#include "rules/engine/show.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "rules/engine/turn_guard.h"
#include "rules/scoring/claim_selection.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/descriptions.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/pegging.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"

namespace {

CardCode PlainCardCode(int card) { return PlainCard(card); }

// Loads the last count of the checked side (10 the player, 5 the opponent)
// into PegTest, every card with tag 0.
void LoadCountedCards(int checked) {
  Scoring.PegTestCount = 0;
  auto add = [](CardCode card) {
    if (card == kEmptySlot || card <= 0 || Scoring.PegTestCount >= kPegTestSlots) return;
    Scoring.PegTest[++Scoring.PegTestCount] = PlainCardCode(card);
  };
  const CardCode starter =
      Game.StockIndex >= 1 && Game.StockIndex <= kStockSlots ? Game.Stock[Game.StockIndex] : CardCode{0};
  if (Game.ShowingCrib != kNobody) {
    add(Game.OpponentCribCards[1]);
    add(Game.OpponentCribCards[2]);
    add(Game.PlayerCribCards[1]);
    add(Game.PlayerCribCards[2]);
    add(starter);
  } else if (Game.ShowHandOwner != kNobody) {
    if (Game.ShowHandOwner != checked) return;
    const bool player = checked == kPlayerSide;
    const CardCode* hand = player ? Game.PlayerHand : Game.OpponentHand;
    const int count = std::min<int>(player ? Game.PlayerHandCount : Game.OpponentHandCount, kHandSlots);
    for (int i = 1; i <= count; ++i) add(hand[i]);
    add(starter);
  } else {
    const int last = Game.PlayedCount == Game.CountStart - 1 && Game.PreviousCountStart > 0 ? Game.PreviousCountStart
                                                                                            : Game.CountStart;
    for (int i = std::min<int>(Game.PlayedCount, kPileSlots); i >= last && i >= 1; --i) add(Game.PlayedPile[i]);
  }
}

bool SameCards(const ScoreItem& a, const ScoreItem& b) {
  if (a.NumCards != b.NumCards) return false;
  for (int k = 1; k <= a.NumCards && k <= kItemCards; ++k)
    if (a.Card(k) / 10 != b.Card(k) / 10) return false;
  return true;
}

// Asks whether the player has finished claiming; 1 "No", 2 "Yes", 0 no answer.
int AskFinished() {
  return ShowMessage(Table().StatusOverride() + "\r\n\r\nHave you finished claiming Muggins?", 2, "No", "Yes", "", "",
                     2, "Claiming Muggins");
}

}  // namespace

namespace {

// Whether every item the peer declared is a combination that the engine at
// Master finds in the count of side `counted`, scored for `scorer`, each
// found combination used once. Leaves PegScenario empty.
bool ValidPeerItems(int counted, int scorer) {
  const int declared = Peer().OnlineOppPeggingCount();
  if (declared < 1 || declared > kPegScenarioItems) return false;
  const std::int16_t skill = Scoring.SkillInForce;
  Scoring.SkillInForce = 5;
  Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
  LoadCountedCards(counted);
  CreatePegScenario(scorer, kFilterAll, kStopNever);
  Scoring.SkillInForce = skill;
  const int found = Scoring.PegScenarioCount;
  std::vector<bool> used(found + 1, false);
  bool ok = true;
  for (int d = 1; d <= declared && ok; ++d) {
    const ScoreItem item = Peer().OnlineOppPegging(d);
    ok = false;
    if (item.Kind < kScoreElder || item.Kind > kScoreLastCard || item.NumCards < 0 || item.NumCards > kItemCards ||
        item.Points < 1)
      break;
    // The points that come with the deal, the cut and the end of a count
    // name no cards: only their fixed worth can be checked.
    switch (item.Kind) {
      case kScoreElder:
        ok = item.Points == 3;
        continue;
      case kScoreHeels:
        ok = item.Points == 2;
        continue;
      case kScoreNob:
      case kScoreGo:
      case kScoreLastCard:
        ok = item.Points == 1;
        continue;
      default:
        break;
    }
    for (int f = 1; f <= found; ++f) {
      const ScoreItem& real = Scoring.PegScenario[f];
      if (!used[f] && real.Kind == item.Kind && real.Points == item.Points && SameCards(real, item)) {
        used[f] = true;
        ok = true;
        break;
      }
    }
  }
  Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
  ClearPegScores();
  return ok;
}

// Puts the peer's muggins items into PegScenario for side 5, totalled by kind.
void LoadPeerMuggins() {
  const int declared = Peer().OnlineOppPeggingCount();
  Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
  ClearPegScores();
  for (int d = 1; d <= declared; ++d) {
    ScoreItem item = Peer().OnlineOppPegging(d);
    item.Side = kOpponentSide;
    item.Muggins = -1;
    Scoring.PegScenario[++Scoring.PegScenarioCount] = item;
    Scoring.PegScores[item.Kind] = static_cast<std::int16_t>(Scoring.PegScores[item.Kind] + item.Points);
  }
  RetotalPegScores();
  Peer().ClearOnlineOppPeggings();
}

}  // namespace

bool ValidPeerMuggins() {
  return Trap<bool>(Loc("Pegboard:ValidPeerMuggins"), false, [] { return ValidPeerItems(kPlayerSide, kOpponentSide); });
}

void CheckPlayerMuggins() {
  TrapVoid(Loc("Pegboard:CheckPlayerMuggins"), [] {
    const int game = Game.GameNumber;
    const int round = Game.RoundNumber;
    if (Peer().OnlineGame()) {
      const int declared = Peer().OnlineOppPeggingCount();
      if (declared < 1) return;
      // The peer's items are pegged only when every one of them is a real
      // missed combination; anything else is a fault of the peer's message.
      if (!ValidPeerMuggins()) {
        // A fault of the peer's message: nothing is pegged and the link is
        // dropped as soon as the game is no longer busy.
        Peer().ClearOnlineOppPeggings();
        Peer().AskForDrop(true);
        return;
      }
      LoadPeerMuggins();
      Scoring.ClaimingMuggins = true;
      Scoring.MugsButtonUndo = false;
    } else {
      if (Game.RoundPhase == kPhasePlay && Game.PlayerGoAt > 0) return;
      Scoring.ClaimingMuggins = true;
      Scoring.MugsButtonUndo = false;
      Scoring.PegTestCount = Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
      LoadCountedCards(kPlayerSide);
      const std::int16_t skill = Scoring.SkillInForce;
      Scoring.SkillInForce = Rules().OpponentSkill;
      CreatePegScenario(kOpponentSide, kFilterAll, kStopNever);
      Scoring.SkillInForce = skill;
    }
    HoldPegScenario();
    if (Scoring.PegScenarioCount > Scoring.PegScenarioBase) {
      Sound().SpeakOut(1, "Muggins");
      RetrievePegScenario(kOpponentSide);
      PegOpponentPoints();
      if (Game.GameNumber != game || Game.RoundNumber != round) return;
    }
    Scoring.ClaimingMuggins = false;
  });
}

void CheckOpponentMuggins() {
  TrapVoid(Loc("Pegboard:CheckOpponentMuggins"), [] {
    if (Game.RoundPhase == kPhasePlay && Game.OpponentGoAt > 0) return;
    Scoring.ClaimingMuggins = true;
    Scoring.MugsButtonUndo = false;
    Table().RefreshPegButtons();
    Scoring.PegTestCount = Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
    LoadCountedCards(kOpponentSide);
    const std::int16_t skill = Scoring.SkillInForce;
    Scoring.SkillInForce = 5;
    CreatePegScenario(kPlayerSide, kFilterAll, kStopNever);
    Scoring.SkillInForce = skill;
    HoldPegScenario();
    if (Game.RoundPhase != kPhaseShow) Scoring.MugginsCheckedAt = Game.PlayedCount;
  });
}

void ClaimPlayMuggins() {
  TrapVoid(Loc("Pegboard:ClaimPlayMuggins"), [] {
    Table().RefreshPegButtons();
    Table().ShowStatusDisplay(kLinePlayACard);
  });
}

void ClaimShowMuggins() {
  TrapVoid(Loc("Pegboard:ClaimShowMuggins"), [] {
    Scoring.ClaimingMuggins = true;
    Scoring.MugsButtonUndo = false;
    Table().RefreshPegButtons();
    if (Peer().OnlineGame()) {
      Table().SetButtonRowRedraw(true);
      Table().DrawButtonUp(kBarHelpButton);
      Table().DrawButtonUp(kBarHintButton);
      Table().SetButtonRowRedraw(false);
    }
    Table().EnableSurface("DeckBox", true);
  });
}

namespace {

// The marks of a claim, all but the player's hand's: the pile, the crib, the
// starter and the opponent's hand.
void ClearClaimMarks() {
  if (Scoring.DiscardHiliteCount > 0) Table().ClearDiscardHilites();
  if (Scoring.CribHiliteCount > 0) {
    ClearCribHilites();
    Table().ShowCrib(true);
  }
  if (Scoring.StarterHilited) {
    Scoring.StarterHilited = false;
    Table().ShowDeckFace();
  }
  if (Game.OpponentSelectedCount > 0) Table().ClearOpponentHilites();
}

}  // namespace

void FinishMuggins() {
  TrapVoid(Loc("Pegboard:FinishMuggins"), [] {
    if (Peer().OnlineGame()) Peer().TransmitMugginsData();
    Scoring.ClaimingMuggins = false;
    Table().RefreshPegButtons();
    ClearClaimMarks();
    if (Game.RoundPhase == kPhasePlay && DiscardPoints() == 15) {
      Table().SetButtonRowRedraw(true);
      Table().DrawButtonUp(kBarTotalButton);
      Table().SetButtonRowRedraw(false);
      Table().UpdateSurface("picStatusBar");
    }
  });
}

void CancelMuggins() {
  TrapVoid(Loc("Pegboard:CancelMuggins"), [] {
    Sound().SpeakOut(0, "You are no longer claiming Muggins.");
    if (Peer().OnlineGame()) Peer().TransmitMugginsData();
    if (Scoring.EndOfPlayMuggins) {
      Scoring.ClaimingMuggins = false;
      Table().RefreshPegButtons();
      DoFirstHandPoints();
      return;
    }
    if (Game.RoundPhase == kPhaseShow) {
      if (!EndCountPutOff()) return;
      CloseShowClaim();
    } else {
      ResumePlayAfterClaim();
    }
  });
}

bool EndCountPutOff() {
  if (!Game.CountRestartPending) return true;
  const TurnMark mark;
  // The claim is over, so the count's end is no longer put off; the claim's
  // items, pegged already, must not be pegged again with the go.
  Scoring.ClaimingMuggins = false;
  Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
  ClearPegScores();
  RestartDiscard();
  return !mark.RoundChanged();
}

void ResumePlayAfterClaim() {
  TrapVoid(Loc("Pegboard:ResumePlayAfterClaim"), [] {
    const int game = Game.GameNumber, round = Game.RoundNumber, phase = Game.RoundPhase;
    Scoring.ClaimingMuggins = false;
    if (!EndCountPutOff()) return;
    if (Scoring.MugginsEndsRound) {
      Table().RefreshPegButtons();
      Scoring.MugginsEndsRound = false;
      EndRound(false);
    } else if (Scoring.PlayMugginsOpen) {
      ConcludeInterimMuggins(game, round, phase);
    } else {
      FinishMuggins();
      Table().ShowStatusDisplay(kLinePlayACard);
    }
  });
}

namespace {

// Ends the player's claim that nothing more is to be added to: the show's
// count is marked done and the show goes on; the play goes on with whatever
// the claim held up.
void EndClaim(const std::function<bool()>& guardFails) {
  if (Scoring.EndOfPlayMuggins) {
    Scoring.ClaimingMuggins = false;
    Table().RefreshPegButtons();
    DoFirstHandPoints();
  } else if (Game.RoundPhase == kPhaseShow) {
    if (guardFails() || !EndCountPutOff()) return;
    FinishMuggins();
    if (Game.ShowingCrib == kNobody)
      Game.OpponentShowDone = true;
    else
      Game.CribCounted = true;
    DoNextHandPoints();
  } else {
    ResumePlayAfterClaim();
  }
}

}  // namespace

void ScoreMuggins(ScoreFilter filter) {
  TrapVoid(Loc("Pegboard:ScoreMuggins", static_cast<int>(filter)), [&] {
    const int game = Game.GameNumber;
    const int round = Game.RoundNumber;
    const int turn = TurnNumber();
    auto guardFails = [&] { return Game.GameNumber != game || Game.RoundNumber != round || TurnNumber() < turn; };
    Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
    LoadPlayerPegSelection(0);
    const bool marked = Scoring.PegTestCount > 0;
    bool asked = false;
    int answer = 0;
    if (!marked) {
      ErrorMessage(kPromptNoCardsMarked);
      Sound().SpeakOut(0, "No score.  Have you finished?");
      answer = AskFinished();
      asked = true;
    } else {
      const std::int16_t skill = Scoring.SkillInForce;
      Scoring.SkillInForce = 5;
      CreatePegScenario(kPlayerSide, filter, kStopNever);
      Scoring.SkillInForce = skill;
      // The engine clears the slots of the cards its combinations use; a
      // marked card left over refuses the whole claim.
      int unused = Scoring.UnusedCardCount;
      for (int s = 1; s <= Scoring.PegTestCount && s <= kPegTestSlots; ++s)
        if (Scoring.PegTest[s] != 0) ++unused;
      if (unused > 0) {
        Scoring.PegScenarioCount = Scoring.PegScenarioBase;
        ClearPegScores();
      }
      if (Scoring.PegScenarioCount <= Scoring.PegScenarioBase) {
        ErrorMessage(kPromptClaimRefused);
        Sound().SpeakOut(0, "No score.  Have you finished?");
        App.DialogPlacement = 1;
        answer = AskFinished();
        App.DialogPlacement = 0;
        asked = true;
      }
      // Checked or refused, the marked cards are let go.
      ClearClaimMarks();
    }
    Table().SetButtonRowRedraw(true);
    Table().DrawButtonUp(kBarUndoButton);
    Table().SetButtonRowRedraw(false);
    Table().RefreshPegButtons();
    Table().UpdateSurface("picStatusBar");

    // A box that closed without an answer (another was open) is no answer:
    // the claim stays open as after "No".
    if (asked && answer != 2) {
      Table().ShowStatusDisplay(kLinePlayACard);
      return;
    }
    if (answer == 2) {
      Sound().SpeakOut(0, "You are no longer claiming muggins.");
      EndClaim(guardFails);
      return;
    }
    // A valid claim: pegged, confirmed, and kept open on "More".
    PegPlayerPoints();
    Scoring.MugginsToSend = true;
    DescribePegScenario(kPlayerSide);
    if (guardFails()) return;
    if (Scoring.MugginsContinues) {
      Table().ShowStatusDisplay(kLinePlayACard);
      Scoring.MugginsContinues = false;
      return;
    }
    if (!Scoring.ClaimingMuggins) {
      // "Done": the confirmation has ended the claim and moved the game on.
      if (Scoring.EndOfPlayMuggins) DoFirstHandPoints();
      return;
    }
    // "Done" has ended this claim and moved the game on to the next count or
    // card, where the player has opened a claim again (on the crib after the
    // hand): that claim is left open for his marks.
    if (TurnNumber() != turn) return;
    // The confirmation did not ask (the claim won the game, or it was skipped).
    EndClaim(guardFails);
  });
}

void CloseShowClaim() {
  if (Game.ShowingCrib != kNobody)
    Game.CribCounted = true;
  else
    Game.OpponentShowDone = true;
  Scoring.ClaimingMuggins = false;
  Table().RefreshPegButtons();
  // The cards marked for the claim are let go before the show goes on.
  ClearClaimMarks();
  DoNextHandPoints();
}

bool TakeMugginsToSend() {
  if (!Scoring.MugginsToSend) return false;
  Scoring.MugginsToSend = false;
  return true;
}
