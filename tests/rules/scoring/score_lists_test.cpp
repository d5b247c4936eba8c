// The lists around the scoring engine: the saved copy, the items of the turn
// scored before, his nob, the running count and the reduction of extensions.

#include "foundation/app/app_state.h"
#include "tests/rules/scoring/scoring_support.h"

namespace {

using testcards::Card;
using testcards::Cards;

class ScoreLists : public ScoringTest {
 protected:
  // Appends an item to PegScenario as the engine or LoadPrevious would leave it.
  static ScoreItem& Add(SideCode side, int turn, ScoreType kind, const std::vector<CardCode>& cards, int points) {
    // PegScenario is filled from entry 1 and PegScenarioCount is the index of the last item, hence
    // the increment first. Only the kind's own total grows; PegScores[0] is left alone. The
    // returned reference lets a test see what a later check did to the item.
    ScoreItem& item = Scoring.PegScenario[++Scoring.PegScenarioCount];
    item = MakeItem(side, turn, kind, cards, points);
    Scoring.PegScores[kind] = static_cast<std::int16_t>(Scoring.PegScores[kind] + points);
    return item;
  }

  // The player's hand is being counted in the show: turn 99.
  static void CountingPlayersHand() {
    // CheckScoreOverlaps is passed a side but no turn, so the tests of extensions set this state
    // before they call it.
    Game.RoundPhase = kPhaseShow;
    Game.ShowHandOwner = kPlayerSide;
    Game.ShowingCrib = kNobody;
  }
};

TEST_F(ScoreLists, TheRunningCount) {
  // The added 1 or 2 is the tag of the side that laid the card and must not change its points. The
  // count starts at the second card, so the nine stays out: 5 + 10 + 10 = 25.
  Game.PlayedPile[1] = Card("9C") + 1;
  Game.PlayedPile[2] = Card("5D") + 2;
  Game.PlayedPile[3] = Card("10S") + 1;
  Game.PlayedPile[4] = Card("KH") + 2;
  Game.PlayedCount = 4;
  Game.CountStart = 2;
  EXPECT_EQ(DiscardPoints(), 25);
  Game.CountStart = 5;
  EXPECT_EQ(DiscardPoints(), 0) << "a new count has begun";
}

TEST_F(ScoreLists, WhatTheLogHolds) {
  Log(kPlayerSide, 4, kScoreGo, {}, 1);
  Log(kOpponentSide, kTurnOpponentHand, kScoreNob, {0}, 1);
  EXPECT_FALSE(AlreadyScored(kScoreLastCard, 4));
  EXPECT_TRUE(AlreadyScored(kScoreGo, 4));
  EXPECT_FALSE(AlreadyScored(kScoreGo, 5));
  // -998 asks about any turn: the go was logged on turn 4 and is still found.
  EXPECT_TRUE(AlreadyScored(kScoreGo, -998));
  EXPECT_TRUE(AlreadyScored(kScoreNob, -998));
}

TEST_F(ScoreLists, OnlyTheTurnsCountsPairsRunsAndFlushesAreLoaded) {
  Log(kPlayerSide, kTurnPlayerHand, kScoreFifteen, Cards({"5C", "JD"}), 2);
  Log(kPlayerSide, kTurnPlayerHand, kScoreNob, {0}, 1);
  Log(kOpponentSide, kTurnOpponentHand, kScorePair, Cards({"7C", "7D"}), 2);
  // The nob is of a kind that is not loaded and the pair belongs to another turn, so one item is
  // left. The base rises with the count, so that whatever is added next counts as new.
  LoadPrevious(kTurnPlayerHand);
  EXPECT_EQ(Scoring.PegScenarioCount, 1);
  EXPECT_EQ(Scoring.PegScenarioBase, 1);
  EXPECT_EQ(Scoring.PegScenario[1].Kind, kScoreFifteen);
}

TEST_F(ScoreLists, NewItemsOfAKind) {
  Add(kPlayerSide, kTurnPlayerHand, kScorePair, Cards({"7C", "7D"}), 2);
  // The base divides the list: entry 1 is now an earlier item, and the fifteen added next is a new
  // one. The turn 0 asked for below matches an item of any turn.
  Scoring.PegScenarioBase = 1;
  Add(kPlayerSide, kTurnPlayerHand, kScoreFifteen, Cards({"7C", "8D"}), 2);
  EXPECT_TRUE(AlreadyPrepared(kScoreFifteen, 0));
  EXPECT_FALSE(AlreadyPrepared(kScorePair, kTurnPlayerHand)) << "the pair was scored before";
  EXPECT_FALSE(AlreadyPrepared(kScoreSequence, kTurnPlayerHand));
}

TEST_F(ScoreLists, AHeldListComesBackWithTheTotalsOfOneSide) {
  Add(kOpponentSide, 5, kScoreFifteen, Cards({"5C", "JD"}), 2);
  Add(kPlayerSide, 5, kScorePair, Cards({"JD", "JS"}), 2);
  Add(kOpponentSide, 5, kScoreSequence, Cards({"9C", "10D", "JS"}), 3);
  Add(kOpponentSide, 5, kScorePair, Cards({"JS", "JH"}), 2);
  HoldPegScenario();
  // Entry 0 of the held copy is no item; its NumCards keeps the number of items held.
  EXPECT_EQ(Scoring.HeldPegScenario[0].NumCards, 4);

  // A trial run replaces the list.
  Scoring.PegScenarioCount = 0;
  ClearPegScores();
  Scoring.PegScores[kScoreElder] = 3;
  Add(kOpponentSide, 6, kScoreThirtyOne, Cards({"AC", "10D", "QS", "KH"}), 2);
  Scoring.PegScenarioBase = 1;

  // The items of both sides come back, but the totals are built from the side asked for: 2 for the
  // fifteen, 2 for its pair and 3 for the run. With the 3 for elder left standing, PegScores[0] is
  // 10.
  RetrievePegScenario(kOpponentSide);
  ASSERT_EQ(Scoring.PegScenarioCount, 4);
  EXPECT_EQ(Scoring.PegScenario[2].Side, kPlayerSide);
  EXPECT_EQ(Scoring.PegScenario[3].Kind, kScoreSequence);
  EXPECT_EQ(Scoring.PegScores[kScoreFifteen], 2);
  EXPECT_EQ(Scoring.PegScores[kScorePair], 2) << "the player's pair adds nothing";
  EXPECT_EQ(Scoring.PegScores[kScoreSequence], 3);
  EXPECT_EQ(Scoring.PegScores[kScoreThirtyOne], 0);
  EXPECT_EQ(Scoring.PegScores[kScoreElder], 3) << "three for elder is never held";
  EXPECT_EQ(Scoring.PegScores[0], 10);
  EXPECT_EQ(Scoring.PegScenarioBase, 1) << "the base is not held";
}

TEST_F(ScoreLists, HisNobCountsForTheCribsOwnerWhoeverThrewIt) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowingCrib = kPlayerSide;
  SetStarter(Card("4H"));
  Game.PlayerCribCards[1] = Card("2C");
  Game.PlayerCribCards[2] = Card("9D");
  Game.OpponentCribCards[1] = Card("JC");
  // The matching jack lies in the computer's share of a crib the player owns, behind a jack of the
  // wrong suit, so both shares must be searched to the end.
  Game.OpponentCribCards[2] = Card("JH");
  Game.PlayerCribCount = Game.OpponentCribCount = 2;
  // These leftover entries show that the player's check starts the list afresh; the computer's nob
  // is appended instead, as the next test shows.
  Scoring.PegScenarioCount = 3;
  CheckHisNob(kPlayerSide);
  ASSERT_EQ(Scoring.PegScenarioCount, 1) << "the player's nob stands on its own";
  const ScoreItem& item = Scoring.PegScenario[1];
  EXPECT_EQ(item.Side, kPlayerSide);
  EXPECT_EQ(item.Kind, kScoreNob);
  EXPECT_EQ(item.Card(1), 0);
  EXPECT_EQ(item.Points, 1);
  EXPECT_EQ(Scoring.PegScores[kScoreNob], 1);

  // Once pegged in the round, by either side, never again.
  Log(kOpponentSide, kTurnCrib, kScoreNob, {0}, 1);
  Scoring.PegScenarioCount = 0;
  CheckHisNob(kPlayerSide);
  EXPECT_EQ(Scoring.PegScenarioCount, 0);
}

TEST_F(ScoreLists, TheComputersNobJoinsItsList) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  SetStarter(Card("4S"));
  Game.OpponentHandCount = 4;
  const std::vector<CardCode> hand = Cards({"JH", "2C", "JS", "9D"});
  for (int k = 0; k < 4; ++k) Game.OpponentHand[k + 1] = hand[k];
  // The search must go on past an empty slot to reach the jack of spades in slot 3.
  Game.OpponentHand[2] = kEmptySlot;
  Add(kOpponentSide, kTurnOpponentHand, kScoreFifteen, Cards({"2C", "4S", "9D"}), 2);
  CheckHisNob(kOpponentSide);
  ASSERT_EQ(Scoring.PegScenarioCount, 2);
  EXPECT_EQ(Scoring.PegScenario[2].Kind, kScoreNob);
  EXPECT_EQ(Scoring.PegScenario[2].Side, kOpponentSide);
}

TEST_F(ScoreLists, ExtensionsKeepOnlyWhatTheyAdd) {
  CountingPlayersHand();
  // `left` is the later item's worth less the earlier one's: 5 - 3 = 2 for the run of five, 6 - 2
  // = 4 for the pair royal. It applies only if the later item holds every card of the earlier one;
  // in the last two rows a card is missing and the full points stay.
  struct Case {
    const char* name;
    ScoreType kind;
    std::vector<CardCode> earlier;
    int earlierPoints;
    std::vector<CardCode> later;
    int laterPoints;
    int left;
  } cases[] = {
      {"a run of three made four", kScoreSequence, Cards({"3C", "4D", "5S"}), 3, Cards({"3C", "4D", "5S", "6H"}), 4, 1},
      {"a run of three made five below", kScoreSequence, Cards({"5C", "6D", "7S"}), 3,
       Cards({"3H", "4H", "5C", "6D", "7S"}), 5, 2},
      {"a four-card flush made five", kScoreFlush, Cards({"2H", "5H", "9H", "QH"}), 4,
       Cards({"2H", "5H", "9H", "QH", "KH"}), 5, 1},
      {"a pair made a pair royal", kScorePair, Cards({"7C", "7D"}), 2, Cards({"7C", "7D", "7S"}), 6, 4},
      {"a run that only shares cards is a run of its own", kScoreSequence, Cards({"3C", "4D", "5H"}), 3,
       Cards({"3C", "4D", "5S", "6H"}), 4, 4},
      {"a pair royal of other sevens", kScorePair, Cards({"7C", "7D"}), 2, Cards({"7C", "7S", "7H"}), 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scoring.PegScenarioCount = 0;
    ClearPegScores();
    Add(kPlayerSide, kTurnPlayerHand, c.kind, c.earlier, c.earlierPoints);
    Scoring.PegScenarioBase = 1;
    // Cleared again so that the kind's total holds the later item alone and shows the reduction
    // too.
    ClearPegScores();
    const ScoreItem& later = Add(kPlayerSide, kTurnPlayerHand, c.kind, c.later, c.laterPoints);
    CheckScoreOverlaps(kPlayerSide);
    EXPECT_EQ(later.Points, c.left);
    EXPECT_EQ(Scoring.PegScores[c.kind], c.left);
    EXPECT_EQ(later.Reduced, c.left == c.laterPoints ? 0 : -1);
    EXPECT_EQ(Scoring.PegScenario[1].Points, c.earlierPoints);
  }
}

TEST_F(ScoreLists, AnItemOfAnotherTurnExtendsNothing) {
  CountingPlayersHand();
  Add(kPlayerSide, kTurnOpponentHand, kScoreSequence, Cards({"3C", "4D", "5S"}), 3);
  // This run holds every card of the one above, but side and turn differ, so it keeps its 4.
  Add(kOpponentSide, kTurnPlayerHand, kScoreSequence, Cards({"3C", "4D", "5S", "6H"}), 4);
  Add(kPlayerSide, kTurnPlayerHand, kScorePair, Cards({"6H", "6S"}), 2);
  CheckScoreOverlaps(kPlayerSide);
  EXPECT_EQ(Scoring.PegScenario[2].Points, 4);
  EXPECT_EQ(Scoring.PegScenario[3].Points, 2);
}

TEST_F(ScoreLists, AnItemReducedOnceStaysAsLogged) {
  CountingPlayersHand();
  Add(kPlayerSide, kTurnPlayerHand, kScoreSequence, Cards({"3C", "4D", "5S"}), 3);
  // This run was cut to 1 when it was logged, and Reduced marks that. Taking off 3 4 5 once more
  // would leave 1 - 3 = -2.
  ScoreItem& run = Add(kPlayerSide, kTurnPlayerHand, kScoreSequence, Cards({"3C", "4D", "5S", "6H"}), 1);
  run.Reduced = -1;
  ScoreItem& flush = Add(kPlayerSide, kTurnPlayerHand, kScoreFlush, Cards({"2H", "5H", "9H", "QH", "KH"}), 1);
  flush.Reduced = -1;
  // The shorter flush stands behind the longer one, so the mark has to protect the longer one
  // whatever the order of the list.
  Add(kPlayerSide, kTurnPlayerHand, kScoreFlush, Cards({"2H", "5H", "9H", "QH"}), 4);
  Scoring.PegScenarioBase = Scoring.PegScenarioCount;
  ScoreItem& longer = Add(kPlayerSide, kTurnPlayerHand, kScoreSequence, Cards({"3C", "4D", "5S", "6H", "7C"}), 5);
  // The new run is measured against the four cards already scored, not against the 1 point left on
  // that item: 5 - 4 = 1.
  CheckScoreOverlaps(kPlayerSide);
  EXPECT_EQ(run.Points, 1);
  EXPECT_EQ(flush.Points, 1);
  EXPECT_EQ(longer.Points, 1) << "3 to 6 scored already; the seven adds one";
}

TEST_F(ScoreLists, TheOrderOfEarlierRunsDoesNotMatter) {
  // 3 4 5 with the five of hearts and 3 4 5 with the five of spades are both
  // scored; 3 4 5 6 with the five of spades extends the second by one.
  CountingPlayersHand();
  const std::vector<CardCode> hearts = Cards({"3C", "4D", "5H"}), spades = Cards({"3C", "4D", "5S"});
  // The run with the five of hearts is not contained in the new one, so it must neither end the
  // search nor be taken off: 4 - 3 = 1 either way.
  for (bool heartsFirst : {true, false}) {
    SCOPED_TRACE(heartsFirst);
    Scoring.PegScenarioCount = 0;
    ClearPegScores();
    Add(kPlayerSide, kTurnPlayerHand, kScoreSequence, heartsFirst ? hearts : spades, 3);
    Add(kPlayerSide, kTurnPlayerHand, kScoreSequence, heartsFirst ? spades : hearts, 3);
    Scoring.PegScenarioBase = 2;
    ClearPegScores();
    const ScoreItem& run = Add(kPlayerSide, kTurnPlayerHand, kScoreSequence, Cards({"3C", "4D", "5S", "6H"}), 4);
    CheckScoreOverlaps(kPlayerSide);
    EXPECT_EQ(run.Points, 1);
    EXPECT_EQ(Scoring.PegScores[kScoreSequence], 1);
  }
}

TEST_F(ScoreLists, AFullListIsNotHeldPastItsEnd) {
  App.ContinueMode = true;
  // A known value set beforehand, so that the last check shows the refused call left the held
  // count alone.
  Scoring.HeldPegScenario[0].NumCards = 3;
  Scoring.PegScenarioCount = kPegScenarioItems + 1;
  HoldPegScenario();
  ASSERT_EQ(systemBoxes.size(), 1);
  EXPECT_TRUE(systemBoxes[0].contains("Pegboard:HoldPegScenario"));
  EXPECT_EQ(Scoring.HeldPegScenario[0].NumCards, 3);
}

}  // namespace
