#pragma once
// Scoring requests made the way the game makes them: the computer counting
// its hand or crib in the show, and a card scored as it is laid in the play.

#include <QString>
#include <QStringList>
#include <vector>

#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"
#include "tests/rules/scoring/card_notation.h"
#include "tests/support/test_support.h"

class ScoringTest : public GameTest {
 protected:
  static constexpr int kStarterSlot = 13;

  void SetStarter(CardCode starter) {
    Game.StockIndex = kStarterSlot;
    Game.Stock[kStarterSlot] = starter;
  }

  void FillPegTest(const std::vector<CardCode>& cards, int tag, CardCode last = 0) {
    Scoring.PegTestCount = 0;
    for (CardCode c : cards) Scoring.PegTest[++Scoring.PegTestCount] = static_cast<CardCode>(c + tag);
    if (last != 0) Scoring.PegTest[++Scoring.PegTestCount] = last;
  }

  // The computer counts its own hand with the starter, side 5, filter 1, stop rule 1.
  void CountComputerHand(const std::vector<CardCode>& hand, CardCode starter) {
    Game.RoundPhase = kPhaseShow;
    Game.ShowHandOwner = kOpponentSide;
    Game.ShowingCrib = kNobody;
    Game.WhoseTurn = kOpponentSide;
    SetStarter(starter);
    Game.OpponentHandCount = 0;
    for (CardCode c : hand) Game.OpponentHand[++Game.OpponentHandCount] = c;
    FillPegTest(hand, 1, starter);
    CreatePegScenario(kOpponentSide, kFilterAll, kStopNever);
  }

  // The computer counts its crib: its own share first, then the player's.
  void CountComputerCrib(const std::vector<CardCode>& crib, CardCode starter) {
    Game.RoundPhase = kPhaseShow;
    Game.ShowHandOwner = kNobody;
    Game.ShowingCrib = kOpponentSide;
    Game.WhoseTurn = kOpponentSide;
    SetStarter(starter);
    Game.OpponentCribCount = 0;
    Game.PlayerCribCount = 0;
    for (size_t i = 0; i < crib.size(); ++i) {
      if (i < 2)
        Game.OpponentCribCards[++Game.OpponentCribCount] = crib[i];
      else
        Game.PlayerCribCards[++Game.PlayerCribCount] = crib[i];
    }
    FillPegTest(crib, 0, starter);
    CreatePegScenario(kOpponentSide, kFilterAll, kStopNever);
  }

  // Starts a new count of the play.
  void NewCount() {
    Game.RoundPhase = kPhasePlay;
    Game.CountStart = Game.PlayedCount + 1;
  }

  // Scores `card` as it is laid by `side` on the present count, then lays it.
  void Lay(CardCode card, SideCode side = kOpponentSide, ScoreFilter filter = kFilterAll, ScoreStop stop = kStopNever) {
    Game.RoundPhase = kPhasePlay;
    Game.WhoseTurn = side;
    Scoring.PegTestCount = 1;
    Scoring.PegTest[1] = static_cast<CardCode>(card + 1);
    for (int k = Game.PlayedCount; k >= Game.CountStart; --k)
      Scoring.PegTest[++Scoring.PegTestCount] = PlainCard(Game.PlayedPile[k]);
    CreatePegScenario(side, filter, stop);
    Game.PlayedPile[++Game.PlayedCount] = static_cast<CardCode>(card + (side == kOpponentSide ? 1 : 2));
  }

  void LayAll(const std::vector<CardCode>& cards) {
    for (CardCode c : cards) Lay(c);
  }

  // The new items of the last run, as "kind cards points" ("F 5C JS 2").
  static QStringList NewItems() {
    static const char* const kLetters[] = {"?", "E", "H", "N", "F", "W", "T", "P", "S", "G", "Fl", "L"};
    QStringList out;
    for (int i = Scoring.PegScenarioBase + 1; i <= Scoring.PegScenarioCount; ++i) {
      const ScoreItem& item = Scoring.PegScenario[i];
      QStringList parts{item.Kind >= 0 && item.Kind <= 11 ? kLetters[item.Kind] : "?"};
      if (item.Kind != kScoreNob)
        for (int k = 1; k <= item.NumCards; ++k) parts << ShortCardDesc(item.Card(k));
      parts << QString::number(item.Points);
      out << parts.join(' ');
    }
    return out;
  }

  static int Total() {
    RetotalPegScores();
    return Scoring.PegScores[0];
  }

  // Logs an item of the round as the pegging would.
  static void Log(SideCode side, int turn, ScoreType kind, const std::vector<CardCode>& cards, int points) {
    Records.RoundScoreLog[++Records.RoundScoreLogCount] = MakeItem(side, turn, kind, cards, points);
  }

  // An item as the engine or the pegging would leave it.
  static ScoreItem MakeItem(SideCode side, int turn, ScoreType kind, const std::vector<CardCode>& cards, int points) {
    ScoreItem item{};
    item.Side = side;
    item.Turn = static_cast<std::int16_t>(turn);
    item.Kind = kind;
    item.NumCards = static_cast<std::int16_t>(cards.size());
    for (size_t k = 0; k < cards.size(); ++k) item.Cards[k] = cards[k];
    item.Points = static_cast<std::int16_t>(points);
    return item;
  }
};
