// STAND-INS: see pointer_standins.h.
#include "window/pointer_standins.h"

#include "display/display_state.h"

QStringList PointerStandinCalls;

void ResetPointerStandins() { PointerStandinCalls.clear(); }

void ShowCardsOnTable(bool show, int mode) {
  PointerStandinCalls << QString("ShowCardsOnTable %1 %2").arg(show).arg(mode);
  if (!show) Layout.CardsOnTable = false;
}

void SelectedCardOnTable(double x, double y) {
  PointerStandinCalls << QString("SelectedCardOnTable %1 %2").arg(x).arg(y);
}

void ShowRoundDetails() { PointerStandinCalls << "ShowRoundDetails"; }

void ClickmenuConfigure() { PointerStandinCalls << "ClickmenuConfigure"; }
