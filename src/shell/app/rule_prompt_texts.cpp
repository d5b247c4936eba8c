// The prompts' texts that depend on the game, and the prompt as the window
// shows it.

#include "shell/app/rule_prompt_texts.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/settings/option_set.h"
#include "rules/engine/game_state.h"
#include "rules/engine/rules.h"
#include "rules/scoring/explain_options.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/foundation_shell.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"

// Codes 10, 21 and 22 are worded from the rules and the score as they stand at the call; the
// others come from the fixed prompt table.
QString PromptText(int code) {
  switch (code) {
    case 10:
      return RulesInForce().oneToCrib ? "You may discard only one card." : "You may discard only two cards.";
    case 21:
      return Game.ShowingCrib == kPlayerSide ? "Claim the points in your crib." : "Claim the points in your hand.";
    case 22:
      // The overlap is tested first, since its text also tells the player how to extend the
      // sequence.
      if (Scoring.SequenceOverlap)
        return "Sequence overlaps one that has already been scored.\r\n"
               "(To extend a sequence, reselect it with the addition(s))";
      return Scoring.ClaimRepeats > 0 ? "Combination has already been scored." : "Combination is not valid.";
    default: {
      const RulePrompt* prompt = FindRulePrompt(code);
      return prompt ? QString::fromUtf8(prompt->text) : QString();
    }
  }
}

QString ErrorSpeak(int code) {
  return Trap<QString>(Loc("Message:ErrorSpeak", code), QString(), [&] {
    // Speech tells only a repeat from an invalid claim; an overlap has no spoken form of its own.
    if (code == 22) return QString(Scoring.ClaimRepeats > 0 ? "Already scored." : "In valid combination.");
    const RulePrompt* prompt = FindRulePrompt(code);
    return prompt ? QString::fromUtf8(prompt->spoken) : QString();
  });
}

// Code 0 takes the standing prompt down; any other code becomes the standing prompt and is shown
// in a box or, during a muggins claim or with error dialogs switched off, on the status bar. There
// it stays in StatusOverride until code 0 comes.
void game_shell::ErrorMessage(int code) {
  TrapVoid(Loc("Message:ErrorMessage", code), [&] {
    if (App.AutoPlayStopping && Scoring.AutoPlayActive) return;
    if (code == 0) {
      if (!Layout.StatusOverride.isEmpty() && !Audio.SpeechClicking) {
        ShowStatusDisplay(Layout.StatusCode);
        Layout.StatusOverride.clear();
      }
      App.LastPromptCode = 0;
      return;
    }
    // A prompt repeated without a code 0 in between does not ring again.
    if (code != App.LastPromptCode) SoundBell();
    if (Options.SpeechModeType < 1) {
      App.MessageSpeakText.clear();
    } else {
      App.MessageSpeakVoice = 0;
      App.MessageSpeakText = ErrorSpeak(code);
    }
    // An empty caption leaves the Assist button out for code 1.
    const QString extra = code == 1 ? QString() : QString("Assist");
    Layout.StatusOverride = PromptText(code);
    App.LastPromptCode = code;

    if (!Scoring.ClaimingMuggins && !Options.NoErrorDialogs) {
      int answer = 0;
      // Code 15 puts a claim button in front, so the answers shift by one: Assist comes back as 3
      // and is lowered to 2, which the shared test below expects.
      if (code == 15) {
        answer = ::ShowMessage(Layout.StatusOverride, 2, ClaimButtonCaption(4), "OK", extra, "", 2, kPromptTitle);
        if (answer == 1) {
          ProcessGoButton();
          return;
        }
        --answer;  // 1 "OK", 2 the extra button
      } else {
        answer = ::ShowMessage(Layout.StatusOverride, 2, "OK", extra, "", "", 1, kPromptTitle);
      }
      if (extra == "Assist" && answer == 2) ShowWizard();
      Layout.StatusOverride.clear();
    } else {
      DrawButtonDown(kBarErrorPrompt);
      SpeakOut(0, App.MessageSpeakText);
      // Spoken here, so the next box must not speak it again.
      App.MessageSpeakText.clear();
    }
  });
}
