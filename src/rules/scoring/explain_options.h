#pragma once
// "Explain Options": one box that tells the player what can be done at this
// moment of the round (throwing to the crib, playing, showing the hand or the
// crib, claiming muggins) and how to do it with the mouse.

#include <QString>

struct Explanation {
  QString heading;  // follows "Explaining - " in the box's title
  QString text;
};

// The explanation for the round as it stands.
Explanation ExplainOptions();
// Shows it in the message box, spoken as "These are your options".
void ShowWizard();
