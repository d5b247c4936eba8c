#pragma once
// The busy flags of the round that the window's handlers raise and lower:
// a step of the game under way (MustWait), a card action of the pointer under
// way (CardActionBusy) and a pointer event being handled (PointerEventBusy).
// A handler that must leave them as it found them keeps them and puts them
// back.

// A move, a deal or a show step is under way (true) or over (false).
void NoteStepUnderWay(bool underWay);
// A card action of the pointer is under way, or refused while the game is busy.
void NoteCardActionBusy(bool busy);
// One pointer event is handled at a time: its start and its end.
void BeginPointerEvent();
void EndPointerEvent();
// The pointer event is over and no card action of it is under way.
void EndPointerAction();

struct BusyFlags {
  bool MustWait = false;
  bool CardActionBusy = false;
  bool PointerEventBusy = false;
};
// The three flags as they are now, and all three put back as they were.
BusyFlags KeepBusyFlags();
void RestoreBusyFlags(const BusyFlags& kept);
