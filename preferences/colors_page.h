#pragma once
// The Colors page: eleven colour targets of the table, each with a back
// colour, a text colour or both, changed through the colour chooser on a
// working copy (Config.WorkColors). "Preview" shows the working colours on
// the main window at once; OK and Apply keep them, Cancel puts the held ones back.

#include <QColor>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QColorDialog;

// Redraws the whole table in the colour preferences now in force.
void RedisplayTableColors();

void optColor_Click(int index);
void Option1_Click(int index);  // 0 "Back", 1 "Text"
void Command2_Click();          // "New Color"
void Command1_Click();          // "Black" or "Desktop"
void Command8_Click();          // "Start Over"
void Command10_Click();         // "Defaults"
void Preview_Click();
void CheckScoreCommand();
void CheckHiliteCommand();

// The colour chooser, opened at a colour; the user's colour after OK, the
// given colour otherwise. Its 16 custom colours are kept in the program key
// as "CustomColor0".."CustomColor15".
std::int32_t GetNewColor(std::int32_t colour, std::int32_t flags);
// The 16 custom colours as stored (absent ones read as light grey).
std::array<std::int32_t, 16> StoredCustomColors();

// Tests drive the colour chooser themselves once it is shown; a chooser still
// open when the driver returns is cancelled.
using ColorDialogDriver = std::function<void(QColorDialog& dialog)>;
void SetColorDialogDriver(ColorDialogDriver driver);
