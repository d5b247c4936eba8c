// The scoring engine, now an adapter over the plain scorer with the
// computer's overlooking done apart, gives what the engine gave before: the
// same items, totals, verdict, card set and the same skill checks in the same
// order, over many random requests of every kind the game makes (the
// computer's count, trial runs of the throw and the play, the player's
// claims, muggins), at every skill and with earlier items of the turn logged.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/gamectrl.h"
#include "tests/scoring/former_engine.h"
#include "tests/scoring/scoring_support.h"

namespace {

class AdapterEquivalence : public ScoringTest {
 protected:
  std::mt19937 rng{20261213};

  int Next(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
  bool Coin(int oneIn = 2) { return Next(oneIn) == 0; }

  // Distinct plain cards; with `low` mostly low ranks, so that counts, runs
  // and pairs come often.
  std::vector<CardCode> Draw(int n, bool low = false) {
    std::vector<CardCode> out;
    while (static_cast<int>(out.size()) < n) {
      const CardCode c = static_cast<CardCode>(10 * (Next(52) + 1));
      if (low && Valueof(c) > 8 && Next(3) != 0) continue;
      if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
  }

  void RandomRules() {
    ResetOptionSet();
    const int deal = std::vector<int>{3, 5, 6, 7}[Next(4)];
    Rules().Deal3 = deal == 3 ? -1 : 0;
    Rules().Deal6 = deal == 6 ? -1 : 0;
    Rules().Deal7 = deal == 7 ? -1 : 0;
    Rules().TwentyFive = Coin() ? -1 : 0;
    Rules().TwoForSeq = Coin(3) ? -1 : 0;
    Rules().PlayFlush = Coin() ? -1 : 0;
    Rules().OpponentSkill = static_cast<std::int16_t>(Next(6));
    Scoring.TutorialMode = Coin(8);
    Scoring.SkillInForce = static_cast<std::int16_t>(Next(6));
    Scoring.SkillCheckValue = Next(1000) + 1;
    Scoring.SkillCheckCounter = static_cast<std::int16_t>(Next(10) + 1);
    Game.GameNumber = static_cast<std::int16_t>(Next(30) + 1);
    Game.RoundNumber = static_cast<std::int16_t>(Next(12) + 1);
    // Now and then a side is a few points from the end, so that the search stops early.
    Game.PlayerScore = static_cast<std::int16_t>(Coin(3) ? 110 + Next(10) : Next(100));
    Game.OpponentScore = static_cast<std::int16_t>(Coin(3) ? 110 + Next(10) : Next(100));
    Game.PlayerRoundPoints = 0;
    Game.OpponentRoundPoints = 0;
  }

  void RandomRequest() {
    Scoring.ClaimingMuggins = Coin(4);
    Scoring.PegTotalSet = Coin();
    Scoring.PegPairSet = Coin();
    Scoring.PegSeqSet = Coin();
    Scoring.PairButtonType = static_cast<std::int16_t>(std::vector<int>{-998, -998, 7, 10}[Next(4)]);
    Scoring.HintAnalysing = Coin(4);
    Scoring.PlayMugginsOpen = Coin(6);
    Scoring.SequenceOverlap = false;
    Scoring.PegScenarioCount = 0;
    Scoring.PegScenarioBase = 0;
    Records.RoundScoreLogCount = 0;
  }

  // Items logged earlier at `turn`, made of the request's cards: some are
  // real combinations of them, some are not.
  void LogEarlierItems(int turn) {
    const int n = Scoring.PegTestCount;
    if (n < 2 || !Coin(3)) return;
    static constexpr ScoreType kKinds[] = {kScoreFifteen, kScoreTwentyFive, kScoreThirtyOne,
                                           kScorePair,    kScoreSequence,   kScoreFlush};
    for (int items = Next(4) + 1; items > 0; --items) {
      std::vector<CardCode> cards;
      for (int k = 1; k <= n; ++k)
        if (Coin()) cards.push_back(Scoring.PegTest[k]);
      if (cards.size() < 2) continue;
      std::sort(cards.begin(), cards.end(), [](CardCode a, CardCode b) { return Valueof(a) < Valueof(b); });
      Log(Coin() ? kPlayerSide : kOpponentSide, turn, kKinds[Next(6)], cards, 2);
    }
  }

  void ShowRequest() {
    const int hand = std::vector<int>{3, 4, 5}[GetDealSize() == 7 ? 2 : GetDealSize() == 6 ? 1 : 0];
    const std::vector<CardCode> cards = Draw(hand + 1, Coin());
    const CardCode starter = cards.back();
    SetStarter(starter);
    Game.RoundPhase = Coin(5) ? kPhaseThrow : kPhaseShow;
    const int who = Next(3);  // the computer's hand, its crib, the player's claim
    // A crib holds what each side threw into it, at most kCribSlots cards each.
    const bool crib = who == 1 && Game.RoundPhase == kPhaseShow;
    const int held = crib ? std::min(hand, 2 * kCribSlots) : hand;
    Game.ShowingCrib = kNobody;
    Game.ShowHandOwner = kOpponentSide;
    Game.OpponentHandCount = 0;
    Game.PlayerHandCount = 0;
    Game.OpponentCribCount = 0;
    Game.PlayerCribCount = 0;
    if (crib) {
      Game.ShowingCrib = Coin() ? kOpponentSide : kPlayerSide;
      Game.ShowHandOwner = kNobody;
      for (int k = 0; k < held; ++k) {
        if (k < held / 2)
          Game.OpponentCribCards[++Game.OpponentCribCount] = cards[k];
        else
          Game.PlayerCribCards[++Game.PlayerCribCount] = cards[k];
      }
    } else if (who == 2) {
      Game.ShowHandOwner = kPlayerSide;
      for (int k = 0; k < hand; ++k) Game.PlayerHand[++Game.PlayerHandCount] = cards[k];
    } else {
      for (int k = 0; k < hand; ++k) Game.OpponentHand[++Game.OpponentHandCount] = cards[k];
    }
    Game.WhoseTurn = who == 2 ? kPlayerSide : kOpponentSide;
    // The whole set with the starter last, or a claim of some of its cards.
    Scoring.PegTestCount = 0;
    const bool claim = who == 2 && Coin();
    for (int k = 0; k < held; ++k)
      if (!claim || Coin(3) != 0) Scoring.PegTest[++Scoring.PegTestCount] = static_cast<CardCode>(cards[k] + 1);
    if (!claim || Coin()) Scoring.PegTest[++Scoring.PegTestCount] = starter;
    LogEarlierItems(TurnNumber());
  }

  void PlayRequest() {
    Game.RoundPhase = kPhasePlay;
    Game.PlayedCount = 0;
    // A few cards of an earlier count, then the present count.
    if (Coin()) {
      for (CardCode c : Draw(Next(3) + 1)) Game.PlayedPile[++Game.PlayedCount] = static_cast<CardCode>(c + 1);
    }
    Game.CountStart = Game.PlayedCount + 1;
    std::vector<CardCode> cards = Draw(12, true);
    int count = 0;
    int laid = Next(8);
    size_t used = 0;
    for (; used < cards.size() && laid > 0; ++used, --laid) {
      if (count + PointsOf(cards[used]) > 31) break;
      count += PointsOf(cards[used]);
      Game.PlayedPile[++Game.PlayedCount] = static_cast<CardCode>(cards[used] + (Coin() ? 1 : 2));
    }
    CardCode card = 0;
    for (; used < cards.size() && card == 0; ++used)
      if (count + PointsOf(cards[used]) <= 31) card = cards[used];
    if (card == 0) card = 10;
    Game.WhoseTurn = Coin() ? kPlayerSide : kOpponentSide;
    Scoring.PegTestCount = 0;
    if (Scoring.ClaimingMuggins) {
      // A claim after the card is laid: some of the newest cards, newest first.
      Game.PlayedPile[++Game.PlayedCount] = static_cast<CardCode>(card + 2);
      const int first = Coin(3) ? 1 : Game.CountStart;
      for (int k = Game.PlayedCount; k >= first && Scoring.PegTestCount < kPegTestSlots; --k)
        if (k == Game.PlayedCount || Coin(5) != 0) Scoring.PegTest[++Scoring.PegTestCount] = Game.PlayedPile[k];
      LogEarlierItems(Game.PlayedCount);
    } else {
      Scoring.PegTest[++Scoring.PegTestCount] = static_cast<CardCode>(card + 1);
      for (int k = Game.PlayedCount; k >= Game.CountStart && Scoring.PegTestCount < kPegTestSlots; --k)
        Scoring.PegTest[++Scoring.PegTestCount] = PlainCard(Game.PlayedPile[k]);
      LogEarlierItems(Game.PlayedCount + 1);
    }
  }

  // Everything a run leaves behind, in one comparable list of numbers.
  static std::vector<int> Outcome() {
    std::vector<int> out{Scoring.PegScenarioCount, Scoring.PegScenarioBase, Scoring.ClaimAccepted,
                         Scoring.ClaimRepeats,     Scoring.UnusedCardCount, Scoring.SequenceOverlap,
                         Scoring.PegTestCount,     Scoring.SkillCheckValue, Scoring.SkillCheckCounter,
                         Scoring.SkillInForce};
    for (std::int16_t s : Scoring.PegScores) out.push_back(s);
    for (int k = 0; k <= kPegTestSlots; ++k) out.push_back(Scoring.PegTest[k]);
    for (int i = 1; i <= std::clamp<int>(Scoring.PegScenarioCount, 0, kPegScenarioItems); ++i)
      for (int f = 0; f < 19; ++f) out.push_back(Scoring.PegScenario[i].Field(f));
    return out;
  }

  static int Found() {
    int sum = 0;
    for (int kind = 1; kind < kScoreKinds; ++kind) sum += Scoring.PegScores[kind];
    return sum;
  }

  // Runs the request on both engines from the same state, and once more on
  // the former one for a side that overlooks nothing. Returns whether this
  // request's skill overlooked points.
  bool Compare(int side, int filter, int stop) {
    const ScoringState before = Scoring;
    const RuleSet rules = Rules();
    const int boxes = static_cast<int>(systemBoxes.size());
    FormerPegScenario(side, filter, stop);
    const std::vector<int> former = Outcome();
    const int found = Found();
    const int formerBoxes = static_cast<int>(systemBoxes.size()) - boxes;
    Scoring = before;
    CreatePegScenario(side, static_cast<ScoreFilter>(filter), static_cast<ScoreStop>(stop));
    EXPECT_EQ(Outcome(), former) << "side " << side << " filter " << filter << " stop " << stop;
    EXPECT_EQ(static_cast<int>(systemBoxes.size()) - boxes - formerBoxes, formerBoxes);
    Scoring = before;
    Scoring.SkillInForce = 5;
    Rules().OpponentSkill = 5;
    FormerPegScenario(side, filter, stop);
    const bool overlooked = Found() > found;
    Rules() = rules;
    return overlooked;
  }
};

TEST_F(AdapterEquivalence, TheSameResultsAndSkillChecksAsTheFormerEngine) {
  int overlooked = 0, stoppedEarly = 0, claims = 0;
  for (int i = 0; i < 100000 && !HasFailure(); ++i) {
    SCOPED_TRACE(testing::Message() << "request " << i);
    RandomRules();
    RandomRequest();
    if (Next(5) < 2)
      ShowRequest();
    else
      PlayRequest();
    int side = Game.WhoseTurn, filter = 1, stop = 1;
    if (Coin(3)) {
      filter = std::vector<int>{1, 4, 7, 8, 44}[Next(5)];
      stop = Coin() ? 1 : 44;
      ++claims;
    }
    if (Game.RoundPhase == kPhaseThrow) side = Coin() ? kPlayerSide : kOpponentSide;
    const int needed = GetPointsGoal() - (side == kPlayerSide ? Game.PlayerScore : Game.OpponentScore);
    overlooked += Compare(side, filter, stop) ? 1 : 0;
    stoppedEarly += Found() >= needed ? 1 : 0;
  }
  // The paths that matter came up often.
  EXPECT_GT(claims, 10000);
  EXPECT_GT(overlooked, 1000);
  EXPECT_GT(stoppedEarly, 100);
}

}  // namespace
