#pragma once
// The numbered prompts that answer a move the rules or the moment do not
// allow: shown in the message box under "You Can't Do That" (with "Assist",
// which explains the situation) or on the status bar, and spoken.

#include <QString>
#include <span>

// The prompt codes.
enum RulePromptCode : int {
  kPromptNone = 0,                  // takes a prompt off the status bar
  kPromptWaitYourTurn = 1,          // "Wait for your turn."
  kPromptPlayableCard = 7,          // "You have a playable card."
  kPromptPlayHigher = 9,            // "You must play a higher card."
  kPromptTooManyDiscards = 10,      // "You may discard only two cards." (one with one to the crib)
  kPromptCountClosed = 11,          // "31 points (or more) already played."
  kPromptDiscardToCrib = 12,        // "You must discard to the crib."
  kPromptMustDiscard = 13,          // "You must discard."
  kPromptOver31 = 15,               // "Play would exceed 31 points."
  kPromptRightClickToDiscard = 18,  // "Right-click the card and choose Play to discard."
  kPromptNoCardsSelected = 19,      // "No cards selected."
  kPromptClaimYourPoints = 21,      // "Claim the points in your hand." (or crib)
  kPromptClaimRefused = 22,         // the claim is not valid, already scored, or overlaps a sequence
  kPromptNoCardsMarked = 23,        // "No cards selected."
  kPromptAutoPegOn = 30,            // "AutoPeg is enabled."
  kPromptPressScoreButton = 31,     // "Press a scoring button first."
};

struct RulePrompt {
  int code;
  const char* text;    // the text shown ("" where it depends on the game, see PromptText)
  const char* spoken;  // the short form for the speech engines ("" where it depends on the game)
};

// Every prompt code with its fixed texts.
std::span<const RulePrompt> RulePrompts();
// The fixed texts of a code, or nullptr for a code without a prompt.
const RulePrompt* FindRulePrompt(int code);

// Shows prompt code (and rings the bell unless the same prompt is already
// showing); code 0 takes a prompt off the status bar again.
void ErrorMessage(int code);

inline constexpr const char* kPromptTitle = "You Can't Do That";
