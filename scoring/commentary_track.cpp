/*
 * Offers each event of the game flow to an optional observer, whatever the mode, and then, in the
 * tutorial alone, appends it to the 1-based list in Scoring.ScenarioTrack.
 */
#include "scoring/commentary_track.h"

#include <algorithm>

#include "app/errors.h"
#include "scoring/commentary_standins.h"
#include "scoring/scoring_state.h"

namespace {
ScenarioTrackObserver& Observer() {
  static ScenarioTrackObserver observer;
  return observer;
}
}  // namespace

void SetScenarioTrackObserver(ScenarioTrackObserver observer) { Observer() = std::move(observer); }

void AddScenarioTrack(int side, int code, int value) {
  TrapVoid(Loc("Tutorial:AddScenarioTrack", side, code, value), [&] {
    if (Observer()) Observer()(side, code, value);
    if (!Scoring.TutorialMode) return;
    // Comes before the count is read, so that a change the description makes to it is taken up
    // below.
    if (Scoring.ScenarioTrackCount > 4 && Scoring.TutorialUnderbar > 0) DescribeScenarioTrack(1);
    auto& track = Scoring.ScenarioTrack;
    int count = std::clamp<int>(Scoring.ScenarioTrackCount, 0, kScenarioTrackEntries);
    if (count == kScenarioTrackEntries) {
      // Entries 2 to 25 move down to 1 to 24, dropping the oldest, and the new one lands in 25.
      std::move(track + 2, track + kScenarioTrackEntries + 1, track + 1);
      --count;
    }
    ScoreItem& entry = track[++count];
    entry = ScoreItem{};
    entry.Side = static_cast<std::int16_t>(side);
    entry.Kind = static_cast<std::int16_t>(code);
    entry.Card(1) = static_cast<CardCode>(value);
    Scoring.ScenarioTrackCount = static_cast<std::int16_t>(count);
  });
}
