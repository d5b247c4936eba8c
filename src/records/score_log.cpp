/*
 * Turns scoring items into a round log and a running spoken count. AddScoreEntry copies one item
 * into the log, has SpokenScore phrase it and appends the phrase to the text. The wording depends
 * on the scores phrased before it, remembered in Records, so scores must be passed in the order
 * they are spoken.
 */
#include "records/score_log.h"

#include "foundation/app/errors.h"
#include "records/records_state.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/pegging.h"
#include "rules/scoring/scoring_state.h"

namespace {

// "Aces", "Sixes", "Kings" …
QString RankPlural(int card) {
  const QString rank = DescribeValue(card);
  return rank == "Six" ? rank + "es" : rank + "s";
}

}  // namespace

void AddScoreEntry(int side, int entry) {
  TrapVoid(Loc("Scoring:AddScoreEntry", side, entry), [&] {
    if (entry < 0 || entry > kPegScenarioItems) throw ProgramError(9, "Subscript out of range");
    const ScoreItem item = ScoreLogItem(side, entry);
    // The count is raised before the write, so entries start at index 1. Once the log is full an
    // item is no longer logged, but still spoken.
    if (Records.RoundScoreLogCount >= 0 && Records.RoundScoreLogCount < kRoundScoreLogItems)
      Records.RoundScoreLog[++Records.RoundScoreLogCount] = item;
    const QString phrase =
        SpokenScore(side == kPlayerSide ? kPlayerSide : kOpponentSide, item.Turn, item.Kind, item.Card(1), item.Points);
    Records.SpokenCountText += "  " + phrase;
  });
}

// Each call moves the memory on: phrasing the same pair twice in a turn gives "a pair", then "and
// 2 for another pair".
QString SpokenScore(int side, int turn, int type, int card, int points) {
  QString phrase;
  TrapVoid(Loc("Scoring:SpokenScore", side, turn, type, card, points), [&] {
    QString join;
    QString article = "a ";
    if (side != Records.SpokenLastSide || turn != Records.SpokenLastTurn) {
      Records.SpokenFifteenCount = 0;
    } else {
      join = "and ";
      // Pairs must match in rank as well: Kings after Fives is still "a pair".
      const bool same =
          type == kScorePair ? Valueof(card) == Records.SpokenLastPairRank : type == Records.SpokenLastType;
      if (same) article = "another ";
    }
    Records.SpokenLastSide = static_cast<std::int16_t>(side);
    Records.SpokenLastTurn = static_cast<std::int16_t>(turn);
    Records.SpokenLastType = static_cast<std::int16_t>(type);
    // 999 stands for no pair, so a pair after another kind of score takes "a".
    Records.SpokenLastPairRank = static_cast<std::int16_t>(type == kScorePair ? Valueof(card) : 999);

    const QString number = QString::number(points);
    switch (type) {
      case kScoreElder:
        phrase = "Three for the deal,";
        break;
      case kScoreHeels:
        phrase = join + "Two for his heels,";
        break;
      case kScoreNob:
        phrase = join + "One for his nob,";
        break;
      case kScoreFifteen:
        if (Game.RoundPhase == kPhaseShow) {
          // In the show the fifteens add up: two in one turn read "Fifteen 2," then "Fifteen 4,".
          Records.SpokenFifteenCount = static_cast<std::int16_t>(Records.SpokenFifteenCount + 2);
          phrase = "Fifteen " + QString::number(Records.SpokenFifteenCount) + ",";
        } else {
          phrase = " Fifteen Two,";
        }
        break;
      case kScoreTwentyFive:
        phrase = "Twenty-five for two,";
        break;
      case kScoreThirtyOne:
        phrase = "Thirty-one for two,";
        break;
      case kScorePair: {
        const QString what = points == 12 ? "double pair royal of " : points == 6 ? "pair royal of " : "pair of ";
        phrase = join + number + " for " + article + what + RankPlural(card) + ",";
        break;
      }
      case kScoreSequence:
        phrase = join + number + " for " + article + "sequence,";
        break;
      case kScoreGo:
        phrase = join + "One for go,";
        break;
      case kScoreFlush:
        phrase = join + number + " for the flush,";
        break;
      case kScoreLastCard:
        phrase = join + "One for last,";
        break;
      default:
        break;
    }
  });
  return phrase;
}

void TrimRoundScoreLog(int count) {
  // Entries past the new count are not erased; later ones overwrite them.
  Records.RoundScoreLogCount = static_cast<std::int16_t>(count);
  if (count != 0) return;
  Records.SpokenFifteenCount = 0;
  // With 999 as last side and turn, the next score starts without "and".
  Records.SpokenLastSide = Records.SpokenLastTurn = Records.SpokenLastType = Records.SpokenLastPairRank = 999;
}
