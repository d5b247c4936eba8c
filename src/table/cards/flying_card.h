#pragma once
// The flying card: the one picture (the main window's picFloatCard) that
// carries every card moving across the table. A flight runs synchronously in
// steps timed against the tick count and pumps window events while it waits,
// so callers can rely on the card being at its destination when it returns.

#include <cstdint>

struct AnimationState {
  // True from the start of a flight until it has finished.
  bool CardInFlight = false;
  // The pointer input is moving the dragged card (NoCardDrag then decides
  // whether the card moves, instead of NoAnimation).
  bool FloatCardDragging = false;
  // The number of steps of the current flight.
  double FlightSteps = 0;
  // The deal is laying out the cards one by one (no corner work then).
  bool DealInProgress = false;
  // 1 while the flying card lies behind every other control of the window.
  short FloatCardSentBack = 0;
  // The next gathering of the cards into the stock is left out once (the
  // end of AutoPlay leaves the table empty).
  bool SkipNextGather = false;
};

extern AnimationState Animation;
void ResetAnimationState();

// Milliseconds of one ordinary flight at the present animation rate.
std::int16_t NormalFightTime();
// True when the present move must not be animated.
bool AnimationOffForMove();
// Flies the card so that its top-left ends at (x, y), main-window pixels.
// speed divides the flight time (0 = the full time, not scaled by distance).
void MoveFloatCard(double speed, bool flip, double x, double y);
// Puts the card at (x, y) at once, unless animation is off for the move.
void PositionFloatCard(double x, double y);
// Parks the card out of sight and ends a running sliding re-order.
void HideFloatCard();
bool FloatCardVisible();
// Where the flying card stands now, main-window pixels.
double FloatCardX();
double FloatCardY();
