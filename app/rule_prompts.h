#pragma once
// The numbered prompts that answer a move the rules or the moment do not
// allow: shown in the message box under "You Can't Do That" (with "Assist",
// which explains the situation) or on the status bar, and spoken.

#include <QString>
#include <span>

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
