#pragma once
// The Screen page's own controls: the font list (the installed families,
// sorted, with the master font chosen), the three "Browse..." buttons of
// the picture effects, and the warning when the display has too few colours
// for several pictures at once. The font and the picture paths are written
// at once; Cancel puts them back.

#include <QString>
#include <QStringList>

// The pictures the effects and the custom card back may use. PNG is the
// desktop's usual picture format, so it is offered beside the older ones.
inline constexpr const char* kPictureFilter = "Bitmaps(*.jpg;*.wmf;*.bmp)| *.jpg;*.wmf;*.bmp;*.png";

// Fills the font list and selects the master font (exact letter case); a
// master font that is not installed shows the font drawn in its place.
void LoadFontConfig();
// The family the game draws the master font with: the font itself, the
// free font standing in for it, or the desktop's own choice.
QString MasterFontInUse();
// The font families the desktop has.
QStringList FontFamilies();
// A font chosen in the list.
void cboFont_Click();

// Browse for the main window's, the mat's and the pegboard's picture.
void MainEffectDefine();
void TableEffectDefine();
void PegBoardEffectDefine();

// The colour display warning, at most once per opening of the window.
void CheckResWarning();
// The warning's text for a number of screen colours ("" when none is due).
QString ResWarningText(double colours);
