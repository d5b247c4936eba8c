/*
 * Holds the fixed wording of the numbered prompts and looks it up by code, while showing a prompt
 * is left to the installed prompter. ErrorMessage passes the code on without checking it against
 * the table.
 */
#include "foundation/app/rule_prompts.h"

#include "foundation/app/prompter.h"

namespace {

// The spoken forms are written for the speech engines ("high er", "In valid").
constexpr RulePrompt kPrompts[] = {
    {1, "Wait for your turn.", "Please wait for your turn."},
    {7, "You have a playable card.", "You can play."},
    {9, "You must play a higher card.", "Play a high er card."},
    {10, "", "Too many cards."},
    {11, "31 points (or more) already played.", "Too late."},
    {12, "You must discard to the crib.", "You must discard."},
    {13, "You must discard.", "You must discard."},
    {15, "Play would exceed 31 points.", "Too many points."},
    {18, "Right-click the card and choose Play to discard.", "Right-click the card and choose Play."},
    {19, "No cards selected.", "No cards selected."},
    {21, "", "Declare your points."},
    {22, "", ""},
    {23, "No cards selected.", "No cards selected."},
    {30, "AutoPeg is enabled.", "AutoPeg is enabled."},
    {31, "Press a scoring button first.", "Press a scoring button first."},
};

}  // namespace

std::span<const RulePrompt> RulePrompts() { return kPrompts; }

// The pointer leads into the constant table, so it stays valid for the whole run. Code 22 is found
// although both its texts are empty, while code 0 has no row and gives nullptr.
const RulePrompt* FindRulePrompt(int code) {
  for (const RulePrompt& p : kPrompts)
    if (p.code == code) return &p;
  return nullptr;
}

void ErrorMessage(int code) { Prompts().ErrorMessage(code); }
