#pragma once
// The card-size classes and the master font: the table's areas, fonts and
// status bar fitted to the card size.

#include "table/display/backgrounds.h"
#include "table/display/status_layout.h"

// 1 for a pitch below 90, 2 for exactly 90, 3 above.
short CardSizeCode(short pitch);
// How much the fonts and the controls that grow with the cards are scaled
// at the present card size: 1 for small and regular cards.
double CardClassScale();
// Fits the card size values, the master font, the status bar, the banners
// and the table's areas to the card size now in CardPitch, then lays the
// table out again.
void CheckCardBounds(short newClass, short oldClass);
// The first usable font among the preferred ones and the name given, else
// the system's default font.
QString PreferredMasterFont(const QString& name);
// Gives the master font to the window, the status bar, the scoresheet and the rules panel.
void SetMasterFont();
// The flat look of a control: the dialog's back colour and no border.
void SetControl2D(QWidget* control);
