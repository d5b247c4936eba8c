// STAND-IN: see pointer_standins.h.
#include "window/pointer_standins.h"

namespace {
TableCardPickWatcher pickWatcher = nullptr;
}

void SetTableCardPickWatcher(TableCardPickWatcher watcher) { pickWatcher = watcher; }

void ResetPointerStandins() { pickWatcher = nullptr; }

// With no watcher set the pick is simply dropped; the null test makes that a valid state.
void SelectedCardOnTable(double x, double y) {
  if (pickWatcher) pickWatcher(x, y);
}
