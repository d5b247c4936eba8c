#pragma once
// The sliding re-order of the player's hand: while a card of the hand moves
// over the hand, the hand is composed off screen with the moving card at the
// depth it has reached and copied to the hand's area in one blit.

#include <QImage>
#include <QRgb>
#include <array>
#include <vector>

#include "rules/engine/table_view.h"

struct SuperSlideStateRec {
  bool SuperSlideActive = false;
  // The slot that holds the moving card; a drop that re-orders the hand
  // moves it to the card's new slot.
  short SuperSlideCardSlot = 0;
  // The depth of the moving card (-1 .. hand count): it lies over the cards
  // up to this slot and under the rest. It is also the gap the sliding hand
  // holds open, the slot after whose card a drop onto the hand puts it.
  short SuperSlideLayer = 0;
  short SuperSlideDirection = 0;    // +1 moving right, -1 moving left
  short SuperSlideFloatHeight = 0;  // rows of the moving card left above the hand strip
  short SuperSlideFloatInside = 0;  // 1 when the card's top lies inside the hand strip
  bool SuperSlideReentry = false;
  bool SuperSlideWasClear = false;
  short SuperSlidePending = -998;  // -998: nothing composed since the last copy
  double SuperSlideLastX = 0, SuperSlideNewX = 0;
  double SuperSlideFloatX = 0, SuperSlideFloatY = 0;
  double SuperSlideLastLeft = 0;  // the card's left edge at the previous compose
  std::vector<QRgb> SuperSlideCorners;
  // The moving card's whole picture: the flying card is cut to the rows
  // above the hand, so its own picture loses the rest while it slides.
  QImage MovingCard;
};

extern SuperSlideStateRec SuperSlide;
void ResetSuperSlideState();

// Starts a slide with the card of cardSlot at x of the spread; refused under
// NoSuperSlide, NoAnimation, or during the deal or the show.
void SuperSlideInit(double x, short cardSlot, short layerSlot, bool clear);
void SuperSlidePrepare(short slot, double x, double y);
void SuperSlideApply(short area, bool moveFloat);
void SuperSlideXorderSet(short level);
void SuperSlideCheckPop();
bool SuperSlideFloatIsClear();
short SuperSlideLastPlayerAlive();
void SuperSlideEnd();
// Paints the moving card's whole picture back into the flying card after it
// has been cut to a few rows and has grown again.
void SuperSlideRepaintFloat();

// The slots a card's left and right edges lie over at x of the main window
// (the edge slots of the layer rules); a card step of 0 gives slot 1 for both.
struct EdgeSlots {
  int Left = 1, Right = 1;
};
EdgeSlots SuperSlideEdgeSlots(double x);
// The work strip as last composed (the Icons form's PlayerSuperSlideArea).
const QImage* SuperSlideStrip();
