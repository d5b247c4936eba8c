#pragma once
// The round details box: every combination each side has pegged in the
// round in progress, item by item, read from the round's score log.

#include <QString>

// The box's text (the body without its title).
QString RoundDetailsText();
// Shows the box, titled "Points Scored In Round <n>", and returns when closed.
void ShowRoundDetails();
// Blanks as wide as text in the message box's font, then "... plus ", so
// that a continuation line lines up under the label it repeats.
QString EquivSpaces(const QString& text);
