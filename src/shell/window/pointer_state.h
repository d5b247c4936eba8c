#pragma once
// The state of the pointer input on the table: the press-and-drag state of
// the hand, the guards that pair a release with its press and keep one
// release at a time, the drag-step queue, and the marks of a click in
// progress on the pile, the opponent's hand and the pegboard.

#include <cstdint>

#include "rules/engine/game_types.h"

// What the drag-step queue holds: nothing, a move, or a release.
inline constexpr std::int16_t kPendingNone = 0;
inline constexpr std::int16_t kPendingMove = 1;
inline constexpr std::int16_t kPendingRelease = 2;

struct PointerInputState {
  // The press and the drag on the hand.
  CardCode PlayerMovingCode = 0;                // the card in PlayerMovingCard's slot at the press
  std::int16_t DragStartX = 0, DragStartY = 0;  // the press point in the hand; (0, 0) once the drag is under way
  std::int16_t DragLastX = 0, DragLastY = 0;    // where the floating card was last moved to
  bool CardDragMoving = false;                  // a drag step is moving the card
  bool MovedOffCard = false;                    // the drag has left the pressed card's place: a release moves it

  // Card actions on the hand.
  std::int16_t BestPlayPoints = 0;        // points of the best card the player could lay, measured at the click
  std::int16_t ConfirmPlayCandidate = 0;  // slot clicked once while the play is protected; 0 none
  bool CribDropActive = false;            // a card dropped outside the hand goes to the crib

  // The pile.
  std::int16_t PileCardUnderPointer = 0;  // position on the pile of the count's card under the pointer

  // The guards of the surfaces.
  bool MouseDownPending = false;      // an accepted press waits for its release
  bool DoubleClickSeen = false;       // the next release only clears this
  std::int16_t PlayerAreaButton = 0;  // the button of the last press on the hand
  bool PlayerAreaUpBusy = false;      // the hand's release is being handled

  // The drag-step queue.
  bool DragStepRunning = false;
  std::int32_t DragMoveNumber = 0;  // the latest move with a button down since the press
  std::int16_t PendingKind = kPendingNone;
  std::int16_t PendingButton = 0;
  std::int16_t PendingX = 0, PendingY = 0;
  std::int16_t PendingShift = 0;
  std::int32_t PendingMoveNumber = 0;
  bool StoringPendingMove = false;

  // The other surfaces.
  bool OpponentPeek = false;          // a quick peek at the opponent's hand lasts while the button is held
  bool StatusBarHoverActive = false;  // the status bar's hover handling runs
  bool PegboardHeld = false;          // the right button hides the pegboard while held

  // A change of players runs: the pointer is not moved to the start button.
  bool SwitchingPlayers = false;
};

extern PointerInputState Mouse;
void ResetPointerInputState();
