/*
 * Announces who begins a round. ShowStarter stores the round's heading and a spoken remark, then
 * either speaks the remark at once or shows a dialog, and at last waits for the sound to end. The
 * self-playing modes leave before the dialog and the wait.
 */
#include "display/round_notice.h"

#include "app/app_state.h"
#include "app/errors.h"
#include "app/message_box.h"
#include "app/waits.h"
#include "audio/audio_state.h"
#include "display/display_state.h"
#include "engine/game_state.h"
#include "engine/rules.h"
#include "online/online_state.h"
#include "scoring/commentary_track.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"

namespace {

constexpr int kOpponentVoice = 1;
constexpr int kInformationIcon = 5;
const QString kNewLine = "\n";

}  // namespace

// The first round is headed by the game's number and later ones by the round's: game 3 gives
// "Game" with 3 in round 1, but "Round" with 2 in round 2. Engine 2 gets only an opening mark,
// engine 3 a closing one too.
QString MakeRoundHeading(int speechEngine, int gameNumber, int roundNumber) {
  QString open, close;
  if (speechEngine == 2) {
    open = "\\emp\\";
  } else if (speechEngine == 3) {
    open = "<emph>";
    close = "</emph>";
  }
  // The number keeps the blank before it that the spoken form has always had.
  const bool firstRound = roundNumber <= 1;
  const int number = firstRound ? gameNumber : roundNumber;
  return (firstRound ? "Game " : "Round ") + open + " " + QString::number(number) + " " + close;
}

void ShowStarter(int starter) {
  TrapVoid(Loc("Gameplay:ShowStarter", starter), [&] {
    if (Online.DropPending != 0 || App.SleepStart) return;
    // The tutorial's own notes come first; it may have been stopped meanwhile.
    if (Scoring.TutorialMode) {
      DescribeScenarioTrack(kTrackKeep);
      // The loop flag is read again after the track has run, because a tutorial stopped in the
      // meantime must not go on to announce the round.
      if (!Scoring.AutoPlayLoop) return;
    }

    Layout.RoundHeading = MakeRoundHeading(Options.SpeechEngine, Game.GameNumber, Game.RoundNumber);
    const bool opponentFirst = starter == kOpponentSide;
    const bool threeCards = Rules().Deal3 != 0;
    QString remark;
    if (threeCards)
      remark = opponentFirst ? "Opponent scores first." : "You score first.";
    else
      remark = GetRandomText(opponentFirst ? 18 : 19);
    App.MessageSpeakVoice = kOpponentVoice;
    App.MessageSpeakText = remark;

    // With the reminder off no dialog follows, so the remark is spoken here. Otherwise it stays in
    // App while ShowMessage runs.
    if (Options.NoStartReminder) SpeakOut(App.MessageSpeakVoice, App.MessageSpeakText);
    if (Scoring.AutoPlayActive) return;

    // ExitAfterDeal suppresses the dialog but not the wait for silence below.
    if (!Game.ExitAfterDeal && !Options.NoStartReminder) {
      QString second;
      if (opponentFirst)
        second = threeCards ? "Opponent scores hand first." : "Opponent discards first to your crib.";
      else
        second = threeCards ? "You score hand first." : "You discard first to opponent's crib.";
      // The side that starts is the one that did not deal, so an opponent who goes first means
      // "You dealt."
      const QString text = QString(opponentFirst ? "You dealt." : "Opponent dealt.") + kNewLine + kNewLine + second;
      const QString title =
          "Game " + QString::number(Game.GameNumber) + " - Round " + QString::number(Game.RoundNumber);
      ShowMessage(text, kInformationIcon, "OK", "", "", "", 1, title);
    }
    WaitForSilence();
  });
}
