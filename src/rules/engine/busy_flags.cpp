/*
 * Sets, copies and puts back three flags in the shared Game state; they are plain switches, not
 * counters, so a nested handler that lowers one lowers it for the outer handler too.
 */
#include "rules/engine/busy_flags.h"

#include "rules/engine/game_state.h"

void NoteStepUnderWay(bool underWay) { Game.MustWait = underWay; }

void NoteCardActionBusy(bool busy) { Game.CardActionBusy = busy; }

void BeginPointerEvent() { Game.PointerEventBusy = true; }

void EndPointerEvent() { Game.PointerEventBusy = false; }

void EndPointerAction() { Game.PointerEventBusy = Game.CardActionBusy = false; }

BusyFlags KeepBusyFlags() { return {Game.MustWait, Game.CardActionBusy, Game.PointerEventBusy}; }

void RestoreBusyFlags(const BusyFlags& kept) {
  Game.MustWait = kept.MustWait;
  Game.CardActionBusy = kept.CardActionBusy;
  Game.PointerEventBusy = kept.PointerEventBusy;
}
