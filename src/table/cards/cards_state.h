#pragma once
// The card images: the current design's layout values, the loaded image
// sheet, the card painter's work pictures and the card-image strip.

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The values of one design at one size, one field per layout key, and what
// the reader derives from the sheet. List keys are indexed from 0 here
// (element 1 of the layout file is index 0).
struct CardLayoutRecord {
  QString ImageSource;
  QString ImageFile;
  QString DeckName;
  short DeckSizeMake = 0;
  short PipSuitX = 0, PipSuitY = 0;
  short PicSuitX = 0, PicSuitY = 0;
  short Corners = 0;
  short CornerWidth = 0, CornerHeight = 0;
  short CardIndSuitY = 0, CardIndNumY = 0;
  std::array<short, 4> CentPipAdjY{};
  std::array<short, 3> PicSuitSide{};
  std::array<short, 4> RightPicOffset{};
  short PictureSym = 0;
  short CardFrame = 0;
  std::array<short, 2> CardOverlay{};
  short FixedJokers = 0;

  short SheetWidth = 0, SheetHeight = 0;
  short SheetSizeCode = 0;
  short SheetCardWidth = 0, SheetCardHeight = 0;
  short TileSize = 0;
  QString SizeName;
  QString ImageFolder;
  QString LayoutFilePath;
};

// One layout file found by the design scan.
struct CardDesignEntry {
  QString Name;
  QString Path;
  short Source = 0;  // 1 the user's folder, 2 the install folder
  short SizeCode = 0;
};

struct CardsState {
  CardLayoutRecord CardLayout;

  // Hidden pictures: the strip on the work form Icons, and the card
  // painter's composed card, loaded sheet and another design's backs.
  QImage CardImages;
  QImage Picture1;
  QImage Picture2;
  QImage CardBackImages;
  // The picture of the flying card (the main window's picture box shows it);
  // the custom back is staged on it.
  QImage FloatCard;
  // The strip at the pixel density of a scaled screen (CardStripAt), and the
  // strip's generation it was built for: the generation moves on whenever
  // the strip's cards change.
  QImage DenseCardImages;
  int StripGeneration = 0;
  int DenseStripGeneration = -1;

  QString LoadedLayoutPath;
  bool StripBuilt = false;
  bool DesignComplete = true;
  bool RebuildingDesign = false;
  // The next load of the cards draws the strip afresh, whatever it was built for.
  bool RebuildAtNextLoad = false;
  bool StartupCardCheck = false;
  // Why a card design could not be used, last told; while held, it is kept
  // for the caller to tell instead of shown in a box of its own.
  QString DesignTrouble;
  bool HoldDesignTrouble = false;
  short AltBacksPending = -1;

  // The turn of the flying card: how many cards lie side by side in it and
  // the first card of its far side (999 the back in use).
  short FlipCount = 1;
  short FlipCard = 999;
  // What lay beneath the corners of the flying card's place: corner 1..4
  // (top left, top right, bottom left, bottom right), pixel 1..3.
  std::array<std::array<std::int32_t, 4>, 5> SavedCorners{};
  // The same on a scaled screen, where a corner is more pixels: one colour
  // for each pixel outside the card's rounded outline (RoundedCornerPixels).
  std::vector<std::int32_t> SavedDenseCorners;

  // The design table of the preferences' lists, filled once per run.
  std::vector<CardDesignEntry> CardDesigns;
  bool CardDesignsLoaded = false;
};

extern CardsState Cards;
void ResetCardsState();

inline constexpr int kMaxCardDesigns = 100;
