#pragma once
// Scored items put into words: the confirmation of a pegging in the message
// box (with the offer to call or go on with muggins), the name of one
// combination, and the held items for "Do you wish to cancel this claim?".

#include <QString>

// Shows what side `who` (10 the player, 5 the opponent) has just pegged or
// pegged last, and acts on the answer.
void DescribePegScenario(int who);
// The name of one combination: form 1 the short form of the boxes ("15-2",
// "Pair (2)"), any other the word form ("Fifteen", "Pair").
QString DescribePegType(int form, int type, int cards, int points, int mugginsMark);
// The fixed name of an item that lists no cards ("One for Go", "Two for His
// Heels"); empty for a combination.
QString FixedName(int type);
// The held items after their base, headed by who pegged them and the total;
// empty when they are worth nothing.
QString GetHeldPegScenText();
