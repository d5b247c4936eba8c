#pragma once
// The player's preference record: the values the card pictures and the
// table geometry read. Each keeps the name of its stored value.

#include <QString>
#include <cstdint>

inline constexpr const char* kStandardCardLang = "Anglo-American (A/K/Q/J)";

struct OptionRecord {
  // Cards and backs.
  QString CardLang = kStandardCardLang;
  QString CardDeckDesign = "Standard";
  QString CardBackDesign = "Standard";
  short CardPicture = 1;                     // 1..6 the design's backs, above 6 the custom back picture
  QString CustomCardFile;                    // the custom back picture
  bool CardFrame = true;                     // a white margin and a frame round the custom back
  bool TrueCorners = true;                   // cards have rounded corners
  bool DoubleSpread = false;                 // wider hand spreads
  std::uint32_t DialogBackColor = 0xC8D0D4;  // background of the program's dialogs (&HBBGGRR)

  // Working values derived when the preferences are read.
  short CustomBackAdjustX = 0;  // the custom back's cut-out in its picture
  short CustomBackAdjustY = 0;
  bool AutoSizePerWindow = false;
  bool AutoSizeLargest = false;
};

extern OptionRecord OptionSet;
void ResetOptionSet();
