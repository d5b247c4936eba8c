#pragma once
#include <functional>

#include "rules/scoring/claim_selection.h"
// The player's declarations of points: the claim buttons (count, pair or
// flush, sequence), the Go button that passes in the play and ends the
// player's count in the show, and the Muggins button. The scoring engine
// checks each claim; a refused claim is answered with its prompt.

void Process15Button();
void ProcessPairButton();
void ProcessSeqButton();
// mouseButton: 1 left, 2 right.
void ProcessMugsButton(int mouseButton);
// Marks on the pile the cards that the set buttons claim with the next card.
void CheckDiscardHilites();
// Releases every set button, and in the show or during a claim every selection.
void ClearDeclares();
// The status bar's buttons 4 (count), 5 (pair or flush), 6 (sequence), 7 (Go).
void ClickStatusButton4();
void ClickStatusButton5();
void ClickStatusButton6();
void ClickStatusButton7();

// The claim buttons as set or released, by the status bar's element
// (kBarTotalButton, kBarPairButton, kBarRunButton).
void MarkClaimButton(int element, bool set);
bool ClaimButtonMarked(int element);
// Releases the three claim buttons.
void ReleaseClaimButtons();
// Runs step with the pair button declaring kind (7 a pair, 10 a flush), then neither.
void WithPairButtonType(int kind, const std::function<void()>& step);
