#pragma once
// The card designs offered by the preferences: found once per run in the two
// Layouts folders, listed for one card size, and the back names of a design.

#include <QString>

void LoadCardDesignNames();
// Fills the design lists of the card pages with the designs of that size and
// selects the designs of the player's preferences.
void LoadCardDesignCombo(short sizeCode);
// Fills the list of back names with those of a design at the loaded size.
void LoadCardBackCombo(const QString& design);

// The text up to its first NUL.
QString StripNulls(const QString& text);
// A name without its three-letter extension.
QString StripExt(const QString& name);
