#pragma once
// The game's mouse pointers. Every subsystem asks for a shape by its
// PointerCode; the code becomes one of the game's own cursors (in black and
// white while the player wants it or the window is greyed, with the online
// marks while a link is up), or the desktop's standard pointer when the
// player prefers those.

enum PointerCode : int {
  kPointerLink = 89,     // hand over a link
  kPointerNoDrop = 90,   // a card may not be dropped here
  kPointerDrop = 91,     // a card may be dropped here
  kPointerShift = 93,    // the dragged card slides along the hand
  kPointerDropAlt = 94,  // a card may be dropped here (second form)
  kPointerDiscard = 95,  // the card goes to the crib
  kPointerNormal = 96,
  kPointerWait = 97,
  kPointerBusy = 98,       // pointer with wait
  kPointerHoldMain = 999,  // hold the shape on the main window only (the pointer timer)
};

// Pointer values of the standard pointers, and the loaded picture.
enum StandardPointer : int {
  kStdDefault = 0,
  kStdIcon = 4,
  kStdSizeWE = 9,
  kStdHourglass = 11,
  kStdNoDrop = 12,
  kStdArrowHourglass = 13,
  kCustomPicture = 99,
};

// Where a pointer is set: the whole application, or the main window only.
enum PointerTarget : int { kWholeApplication = 0, kMainWindowOnly = 1 };

void SetMousePointer(int code);
void ResetMousePointer();
