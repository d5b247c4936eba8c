/*
 * Builds the wording of the player's help box from the live round state and shows it; it makes no
 * move and scores nothing. ShowWizard asks ExplainOptions for an Explanation, which picks one
 * builder by the round's phase and by whether a muggins claim is open. The builder reads the
 * shared game, rule and option state at that moment and returns a heading with a text joined from
 * pieces. The two muggins builders share one closing passage.
 */
#include "rules/scoring/explain_options.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "rules/engine/game_state.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/scoring_state.h"

namespace {

const QString kCrLf = "\r\n";
const QString kLf = "\n";

// Must stay below kCrLf: both are built at start-up in the order they are defined. It is needed
// because the status bar has one button for pair and flush.
const QString kFlushHint = kCrLf + "(Use the \"Pair\" button if you have a Flush.)";

// The claim buttons stand in the status bar instead of their own box.
bool ClaimBoxHidden() { return !Table().SurfaceExists("picScoreButts") || Table().SurfaceHidden("picScoreButts"); }

Explanation Discard() {
  const int s = Game.PlayerSelectedCount;
  const int c = Game.PlayerCribCount;
  const bool dealCrib = RulesInForce().oneToCrib;
  QString a;
  if (s == 0 && c == 0) {
    a = (dealCrib ? "Left-click on the card that you wish to discard"
                  : "Left-click on each of the two cards that you wish to discard") +
        kCrLf + "to the crib.";
  } else if ((c == 1 && s == 0) || (s == 1 && !dealCrib)) {
    a = "Left-click on the second card that you wish to discard" + kCrLf + "to the crib.";
  } else if (s >= 1) {
    // Without oneToCrib this is reached only with two or more selected, since a single selected
    // card is caught above.
    a = QString("Click on the mat to discard the selected card") + (c == 0 && !dealCrib ? "s" : "") + " to the crib";
  }
  // The mat is named as a later step only while the selection is short. With two cards to throw,
  // one selected gives 1 < 2 and adds the line; with two selected the text above already says to
  // click on the mat.
  const QString b = (s < 2 && !dealCrib) || (s < 1 && dealCrib) ? kLf + kLf + "Then click on the mat." : QString();
  return {"Your Turn To Discard To The Crib", a + b};
}

Explanation Play() {
  const QString go = Game.OpponentSaidGo ? "Pass" : "Go";
  QString a, b;
  if (Game.PlayedCount < 1) {
    // The first card cannot take the count past 31, so b stays empty and no Go is offered.
    a = "Play the required card from your hand by" + kCrLf + "right-clicking on it.";
  } else if (Options.AutoPegPlay) {
    a = "Play the required card from your hand by right-clicking on it." + kCrLf + kCrLf +
        "(Because you have AutoPegPlay enabled, any and all possible points" + kCrLf + "will be scored automatically.)";
    b = kLf + kLf + "Alternatively, if you cannot play a card without exceeding 31 points," + kCrLf +
        "click on the \"" + go + "\" button.";
  } else {
    // Without automatic pegging the buttons come before the card, because they claim points for
    // the card about to be played.
    a = "If you wish to peg one or more scores with this play, first select" + kCrLf +
        "the appropriate pegging button(s)." + "  (You may then select more" + kCrLf +
        "of the cards for a longer sequence or a Pair Royal.)";
    b = kLf + kLf + "Then play the required card from your hand by right-clicking" + kCrLf + "on it." + kLf + kLf +
        "Alternatively, if you cannot play a card without exceeding" + kCrLf + "31 points, click on the \"" + go +
        "\" button.";
  }
  return {"Your Turn To Play", a + b};
}

// What both muggins explanations end with.
QString ClaimTail() {
  // Opens with line breaks because both callers' texts end without one.
  return kCrLf + kCrLf + "Select the \"More\" button on the confirmation window if you wish to" + kCrLf +
         "score additional combinations." + kCrLf + kCrLf +
         "(You may cancel your claim by clicking on the highlighted \"Muggins\"" + kCrLf + "button.)";
}

// Flush is left out here, so the hint about the Pair button is not needed either.
Explanation MugginsInPlay() {
  const QString a = "First select the cards that have been played which comprise a" + kCrLf +
                    "scoring combination (Fifteen, Pair, or Sequence).  To select each" + kCrLf +
                    "card, left-click on it.";
  const QString c = kLf + kLf + "Then click on the applicable scoring button. " + kCrLf + kCrLf +
                    "Repeat the select/score cycle for each scoring combination.";
  return {"Claiming Muggins on Opponent's Play", a + c + ClaimTail()};
}

Explanation Show() {
  const bool crib = Game.ShowingCrib != kNobody;
  const QString h = crib ? "crib" : "hand";
  const QString a = "First select the cards in " + h + ", including the Start card, that comprise" + kCrLf +
                    "a scoring combination (Fifteen, Pair, Sequence, or Flush).  To select each" + kCrLf +
                    "card, left-click on it.";
  QString b = kLf + kLf + "Then click on the applicable scoring button. ";
  // Added before the closing paragraphs so that it stands directly under the sentence about the
  // scoring button.
  if (ClaimBoxHidden()) b += kFlushHint;
  b += kCrLf + kCrLf + "Repeat the select/score cycle for each scoring combination." + kCrLf + kCrLf +
       "Finally, click on the \"Done\" button to indicate that you have finished.";
  return {crib ? "Your Turn To Score The Crib" : "Your Turn To Show Your Hand", a + b};
}

Explanation MugginsInShow() {
  const bool crib = Game.ShowingCrib != kNobody;
  const QString h = crib ? "crib" : "hand";
  const QString a = "First select the cards in the opponent's " + h + ", including the Start card," + kCrLf +
                    "that comprise a scoring combination (Fifteen, Pair, Sequence, or Flush)." + kCrLf +
                    "To select each card, left-click on it.";
  QString c = kLf + kLf + "Then click on the applicable scoring button.";
  if (ClaimBoxHidden()) c += kFlushHint;
  return {crib ? "Claiming Muggins on Opponent's Crib" : "Claiming Muggins on Opponent's Hand", a + c + ClaimTail()};
}

}  // namespace

Explanation ExplainOptions() {
  if (Game.RoundPhase == kPhaseThrow) return Discard();
  // The phase is tested before the claim, since the same flag means the pile here and a hand or
  // crib in the show.
  if (Game.RoundPhase == kPhasePlay) return Scoring.ClaimingMuggins ? MugginsInPlay() : Play();
  return Scoring.ClaimingMuggins ? MugginsInShow() : Show();
}

void ShowWizard() {
  TrapVoid(Loc("Wizard:ShowWizard"), [] {
    const Explanation e = ExplainOptions();
    // The spoken words are set before the box opens, as they accompany it.
    App.MessageSpeakVoice = 0;
    App.MessageSpeakText = "These are your options";
    ShowMessage(e.text, 1, "OK", "", "", "", 1, "Explaining - " + e.heading);
  });
}
