#pragma once
// STAND-IN: the least forms of the player selector in its AutoPlay form and
// of the change of players that AutoPlay hands the table over with (its
// modes 2 and 3, which ChangePlayers passes on here). The
// player selector and the change of players replace them; delete this file
// and its .cpp then.

#include <functional>

// What the AutoPlay form of the selector answers: the skill (0..5, -1 when
// cancelled) and its "Quickly" and "Quietly" boxes.
struct AutoPlayerChoice {
  int skill = -1;
  bool quickly = false;
  bool quietly = false;
};

// Shows the selector in its AutoPlay form, modally: the six skills with the
// boxes "Quickly" and "Quietly". Sets AutoPlayerSkill (left at -1 when
// cancelled), AutoPlayQuickly and AutoPlayQuietly.
void ShowAutoPlayerSelector();

// Headless runs answer the selector themselves; an empty function restores it.
using AutoPlayerChooser = std::function<AutoPlayerChoice()>;
void SetAutoPlayerChooser(AutoPlayerChooser chooser);

// The change of players in AutoPlay (ChangePlayers with mode 2 or 3): mode 2
// hands the table to the AutoPlayer (a fresh table, no game in progress);
// mode 3 brings the player's scoreboard and saved game back.
void HandOverToAutoPlayer(int mode);
