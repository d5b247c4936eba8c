// STAND-IN: see pointer_standins.h.
#include "window/pointer_standins.h"

QStringList PointerStandinCalls;

void ResetPointerStandins() { PointerStandinCalls.clear(); }

void SelectedCardOnTable(double x, double y) {
  PointerStandinCalls << QString("SelectedCardOnTable %1 %2").arg(x).arg(y);
}
