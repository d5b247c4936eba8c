#pragma once
// A table ready for pegging and claims: boxes answered from a script, the
// remarks and peg steps recorded.

#include <QStringList>
#include <deque>
#include <vector>

#include "foundation/app/message_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "rules/engine/rules.h"
#include "rules/engine/show.h"
#include "rules/scoring/pegging.h"
#include "rules/scoring/scoring_state.h"
#include "table/audio/audio_state.h"
#include "tests/rules/scoring/card_notation.h"
#include "tests/support/test_support.h"

class PeggingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetMessageResponder([this](const QString& text, const QString& title) {
      boxes << title + "|" + text;
      if (answers.empty()) return 0;
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
    SetSpeechObserver([this](int voice, const QString& text) { spoken << QString::number(voice) + ":" + text; });
    SetPegStepObserver([this](int side, int hole, int wait) { steps.push_back({side, hole, wait}); });
    // The round's next steps are only noted: these tests look at the pegging and the claims.
    SetRoundStepWatcher([](const QString& step) {
      RoundFlowCalls << step;
      return true;
    });
    Game.PointsGoal = 121;
    Options.Game31 = Options.Game61 = Options.Game181 = 0;
    Options.Game121 = -1;
  }
  void TearDown() override {
    SetSpeechObserver({});
    SetPegStepObserver({});
    SetRoundStepWatcher({});
    GameTest::TearDown();
  }

  // Puts one new item of side into PegScenario with its points by kind.
  void AddItem(int side, int kind, std::vector<CardCode> cards, int points, int muggins = 0) {
    ScoreItem& item = Scoring.PegScenario[++Scoring.PegScenarioCount];
    item = ScoreItem{};
    item.Side = static_cast<std::int16_t>(side);
    item.Kind = static_cast<std::int16_t>(kind);
    item.NumCards = static_cast<std::int16_t>(cards.size());
    for (size_t k = 0; k < cards.size(); ++k) item.Card(static_cast<int>(k) + 1) = cards[k];
    item.Points = static_cast<std::int16_t>(points);
    item.Muggins = static_cast<std::int16_t>(muggins);
    Scoring.PegScores[kind] = static_cast<std::int16_t>(Scoring.PegScores[kind] + points);
  }

  // The play under way: `pile` laid in one count, the live cards left.
  void SetPlay(std::vector<CardCode> pile, int playerLive, int opponentLive) {
    Game.RoundPhase = kPhasePlay;
    Game.PlayedCount = 0;
    Game.CountStart = 1;
    for (CardCode c : pile) Game.PlayedPile[++Game.PlayedCount] = c;
    Game.PlayerLiveCards = static_cast<std::int16_t>(playerLive);
    Game.OpponentLiveCards = static_cast<std::int16_t>(opponentLive);
  }

  struct Step {
    int side, hole, wait;
    bool operator==(const Step&) const = default;
  };
  std::deque<int> answers;  // scripted box answers; 0 when they run out
  QStringList boxes;
  QStringList spoken;
  std::vector<Step> steps;
};
