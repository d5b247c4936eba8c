/*
 * Computes window positions for the stock, the hands' slots, the crib shares, the cut cards and
 * the starter. Each place function gets the surfaces from Form and returns (0, 0), or false for
 * the test, when one it needs is absent. Positions come from the widgets and Layout at the moment
 * of the call, and nothing is stored here.
 */
#include "table/display/card_places.h"

#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"

namespace {

TableSurfaces* Form() {
  TableSurfaces* f = TheShellView().Surfaces();
  return f && f->Table && f->DeckBox && f->PlayerArea && f->OpponentArea ? f : nullptr;
}

int CentredStockLeft(const TableSurfaces* f) { return f->Table->x() + (f->Table->width() - Layout.CardWidth) / 2; }
int TopDealingHeight(const TableSurfaces* f) { return f->Table->y() + 10; }
int BottomDealingHeight(const TableSurfaces* f) { return f->Table->y() + f->Table->height() - Layout.CardHeight - 10; }

}  // namespace

QPointF StockCentrePlace() {
  const TableSurfaces* f = Form();
  if (!f) return {};
  return {double(CentredStockLeft(f)), double(f->Table->y() + (f->Table->height() - Layout.CardHeight) / 2)};
}

QPointF StockDealingPlace() {
  const TableSurfaces* f = Form();
  if (!f) return {};
  // The side that starts a round is not its dealer, so a player start puts the stock at the top.
  const bool opponentDeals = WhoStartsRound(Game.RoundNumber) == kPlayerSide;
  return {double(CentredStockLeft(f)), double(opponentDeals ? TopDealingHeight(f) : BottomDealingHeight(f))};
}

bool StockAtDealingPlace() {
  const TableSurfaces* f = Form();
  if (!f) return false;
  const int top = f->DeckBox->y();
  // Exact equality works because StockDealingPlace uses the same whole-pixel helpers. Either edge
  // counts, whoever deals.
  return f->DeckBox->x() == CentredStockLeft(f) && (top == TopDealingHeight(f) || top == BottomDealingHeight(f));
}

QPointF StockRestingPlace() {
  const TableSurfaces* f = Form();
  if (!f) return {};
  // Both operands whole before the division, which drops the remainder.
  return {double((TheShellView().ToolBarLeftOffset() + f->Table->x() - Layout.CardWidth + 1) / 2),
          double(f->Table->y() + 2)};
}

// Slot 1 sits at the spread's left: with a spread left of 10 and a step of 20, slot 3 is 50 pixels
// in.
QPointF HandSlotPlace(int side, int slot) {
  const TableSurfaces* f = Form();
  if (!f) return {};
  if (side == kPlayerSide)
    return {double(f->PlayerArea->x() + Layout.PlayerSpreadLeft + (slot - 1) * Layout.PlayerCardStep),
            double(f->PlayerArea->y())};
  return {double(f->OpponentArea->x() + Layout.OpponentSpreadLeft + (slot - 1) * Layout.OpponentCardStep),
          double(f->OpponentArea->y())};
}

QPointF CribPlace(int side, int nth) {
  const TableSurfaces* f = Form();
  if (!f) return {};
  // Only the player's share is staggered by nth. Dividing by 4.0 keeps fractions: a pitch of 74
  // moves the second card 18.5.
  if (side == kPlayerSide)
    return {f->Table->x() + Layout.PlayerCribX + (Layout.CardPitch / 4.0) * (nth - 1),
            double(f->Table->y() + Layout.PlayerCribY)};
  return {double(f->Table->x() + Layout.OpponentCribX), double(f->Table->y() + Layout.OpponentCribY)};
}

// Measured from the stock box as it stands, so the stock must be placed first.
QPointF CutCardPlace(int side) {
  const TableSurfaces* f = Form();
  if (!f) return {};
  if (side == kPlayerSide) return {double(f->DeckBox->x() - Layout.CardWidth - 5), double(f->DeckBox->y() + 30)};
  return {double(f->DeckBox->x() + Layout.CardWidth + 5), double(f->DeckBox->y() - 30)};
}

QPointF StarterLiftPlace() {
  const TableSurfaces* f = Form();
  if (!f) return {};
  return {double(f->Table->x() + 2), double(f->Table->y() - Layout.CardHeight)};
}
