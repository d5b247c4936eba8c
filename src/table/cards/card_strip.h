#pragma once
// The card-image strip: every card on the table is copied from it. 13
// columns (ace to king) by 5 rows (clubs, diamonds, hearts, spades, then the
// jokers, the six backs, the custom back and the work cell of the card blit).

#include <QImage>
#include <QRgb>
#include <QString>

// Builds the strip for a card pitch (58, 72, 90 or 112) when needed and
// brings the rest of the program in line with the size. The pitch becomes
// 72 when the design lacks a size. True only when the size follow-ups ran.
bool LoadCards(short& pitch);
void LoadCardImages(short pitch, const QString& layoutPath);
void CreateCards();
// kWholeStrip lays the whole strip; any other mode redraws the aces and courts.
void MakeCardMap(int mode);
enum CardMapMode : int {
  kWholeStrip = 1,
  kAcesAndCourts = 44,
};
// Redraws the corner letters after a change of index notation.
void SetCardCorners();
// DesignComplete: the design has layout files for sizes 1, 3 and 4.
void CheckPlusCards(const QString& design);

// Another design's backs: loaded into CardBackImages, then copied over the
// strip's back cells.
void LoadAltCardBacks(const QString& design, int size);
void ApplyAltCardbacks();
// The custom back picture into column 12 of row 5.
void LoadCustomCard();
// The black outline of a card picture and, with TrueCorners, its rounded corners.
void TrimCard(QImage& picture, int width, int height, QRgb colour);

// The design whose faces the strip shows ("Standard" when none is chosen).
QString FaceDesignName();
