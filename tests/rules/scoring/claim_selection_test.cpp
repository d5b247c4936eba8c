// The cards the player marks for a claim, gathered for the scoring engine.

#include "rules/scoring/claim_selection.h"

#include <vector>

#include "tests/rules/scoring/pegging_support.h"

using testcards::Card;
using testcards::Cards;

class ClaimSelectionTest : public PeggingTest {
 protected:
  std::vector<CardCode> Loaded() {
    return std::vector<CardCode>(Scoring.PegTest + 1, Scoring.PegTest + 1 + Scoring.PegTestCount);
  }
  void SetCrib() {
    Game.OpponentCribCards[1] = Card("2C") + 1;
    Game.OpponentCribCards[2] = Card("3C") + 1;
    Game.PlayerCribCards[1] = Card("4C") + 2;
    Game.PlayerCribCards[2] = Card("5C") + 2;
    Game.OpponentCribCount = Game.PlayerCribCount = 2;
    Game.StockIndex = 13;
    Game.Stock[13] = Card("KH");
  }
};

TEST_F(ClaimSelectionTest, NothingMarkedGivesAnEmptySet) {
  LoadPlayerPegSelection(0);
  EXPECT_EQ(Scoring.PegTestCount, 0);
}

TEST_F(ClaimSelectionTest, PlayCardFirstThenTheCountNewestFirst) {
  SetPlay({static_cast<CardCode>(Card("9D") + 1), static_cast<CardCode>(Card("6S") + 2),
           static_cast<CardCode>(Card("4H") + 1), static_cast<CardCode>(Card("5H") + 2)},
          2, 2);
  Game.CountStart = 2;
  Scoring.DiscardHilites[1] = true;  // an earlier count: never taken
  Scoring.DiscardHilites[2] = true;
  Scoring.DiscardHilites[4] = true;
  LoadPlayerPegSelection(Card("5D") + 3);
  const std::vector<CardCode> want = {static_cast<CardCode>(Card("5D") + 1), Card("5H"), Card("6S")};
  EXPECT_EQ(Loaded(), want);
}

TEST_F(ClaimSelectionTest, MugginsOnTheOpponentsHandTakesItsMarks) {
  SetCrib();
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  Scoring.ClaimingMuggins = true;
  Game.OpponentHandCount = 3;
  Game.OpponentHand[1] = Card("7C");
  Game.OpponentHand[2] = Card("8C");
  Game.OpponentHand[3] = kEmptySlot;
  Game.OpponentSelected[2] = true;
  Game.OpponentSelected[3] = true;
  Game.PlayerHandCount = 1;
  Game.PlayerHand[1] = Card("QS");
  Game.PlayerSelected[1] = true;
  Scoring.CribHilites[3] = true;
  Scoring.StarterHilited = true;
  LoadPlayerPegSelection(Card("QS"));
  const std::vector<CardCode> want = {static_cast<CardCode>(Card("8C") + 1), Card("4C"), Card("KH")};
  EXPECT_EQ(Loaded(), want);
}

TEST_F(ClaimSelectionTest, CribCountTakesNoHandCards) {
  SetCrib();
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  Game.ShowingCrib = kPlayerSide;
  Game.PlayerHandCount = 1;
  Game.PlayerHand[1] = Card("QS");
  Game.PlayerSelected[1] = true;
  Scoring.CribHilites[1] = Scoring.CribHilites[4] = true;
  LoadPlayerPegSelection(0);
  const std::vector<CardCode> want = {Card("2C"), Card("5C")};
  EXPECT_EQ(Loaded(), want);
}

TEST_F(ClaimSelectionTest, MoreThanTenCardsAreRefused) {
  SetCrib();
  SetPlay(Cards({"AC", "AD", "AS", "AH", "2D", "2S", "2H", "3D", "3S"}), 0, 0);
  for (int i = 1; i <= 9; ++i) Scoring.DiscardHilites[i] = true;
  Scoring.StarterHilited = true;
  LoadPlayerPegSelection(Card("3H"));  // 1 + 9 + starter = 11
  EXPECT_EQ(Scoring.PegTestCount, 0);
  Scoring.StarterHilited = false;
  LoadPlayerPegSelection(Card("3H"));
  EXPECT_EQ(Scoring.PegTestCount, 10);
}

TEST_F(ClaimSelectionTest, CribMarksToggleAndCount) {
  SetCrib();
  CribHilite(2);
  CribHilite(4);
  EXPECT_EQ(Scoring.CribHiliteCount, 2);
  Game.PlayerSelectedCount = 1;
  Game.OpponentSelectedCount = 3;  // the opponent's marks are not the player's selection
  EXPECT_EQ(CurrentlyHilited(), 3);
  CribHilite(2);
  CribHilite(4);
  EXPECT_EQ(Scoring.CribHiliteCount, 0);
  EXPECT_FALSE(Scoring.CribHilites[2]);
  EXPECT_EQ(CurrentlyHilited(), 1);
}

// A click on a pile card of the count: an unmarked card is marked with every
// card laid after it; a marked one loses its mark with the marked cards
// before it. The count of marks follows.
TEST_F(ClaimSelectionTest, PileClicksMarkOnwardAndUnmarkBackward) {
  SetPlay({Card("9D"), Card("6S"), Card("4H"), Card("5H"), Card("2C")}, 2, 2);
  struct Click {
    int position;
    std::vector<int> marked;  // pile positions 1..5 marked afterwards
  };
  const std::vector<Click> clicks = {
      {4, {4, 5}},           // the last two
      {2, {2, 3, 4, 5}},     // from the second on
      {3, {4, 5}},           // a marked card: it and the marked ones before it
      {5, {}},               // the rest
      {1, {1, 2, 3, 4, 5}},  // the whole count
  };
  for (const Click& click : clicks) {
    TogglePileMarks(click.position);
    std::vector<int> marked;
    for (int k = 1; k <= 5; ++k)
      if (Scoring.DiscardHilites[k]) marked.push_back(k);
    EXPECT_EQ(marked, click.marked) << "after a click on " << click.position;
    EXPECT_EQ(Scoring.DiscardHiliteCount, static_cast<int>(click.marked.size()));
  }
}

TEST_F(ClaimSelectionTest, FullSkillStepPutsTheSkillBack) {
  Scoring.SkillInForce = 2;
  int seen = -1;
  AtFullSkill([&] { seen = Scoring.SkillInForce; });
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(Scoring.SkillInForce, 2);
}
