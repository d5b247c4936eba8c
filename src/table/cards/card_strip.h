#pragma once
// The card-image strip: every card on the table is copied from it. 13
// columns (ace to king) by 5 rows (clubs, diamonds, hearts, spades, then the
// jokers, the six backs, the custom back and the work cell of the card blit).

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>

// Builds the strip for a card pitch (58, 72, 90 or 112) when needed and
// brings the rest of the program in line with the size. The pitch becomes
// 72 when the design lacks a size. True only when the size follow-ups ran.
bool LoadCards(short& pitch);
// The next LoadCards draws the strip afresh even for the design and size it
// holds: preferences read anew all at once may want other backs, another
// notation or another custom back of the same design.
void RebuildCardsAtNextLoad();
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

// The strip at a screen's pixel density: the strip itself at 1; on a scaled
// screen a strip of as many more pixels, built once after each change of the
// strip: the design's own cards drawn from its size of the next larger
// pitch (the largest, at most) and scaled to their pixels, everything else
// (another design's backs, the custom back) scaled up from the strip.
const QImage& CardStripAt(qreal ratio);
// A point of the strip (a cell's corner) in the pixels of the strip at a
// density: the cells keep their order, each card as many pixels as its
// points make, and a column of one pixel at least between them.
QPoint DenseStripPoint(int x, int y, qreal ratio);
