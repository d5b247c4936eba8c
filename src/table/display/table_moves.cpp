#include "table/display/table_moves.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/cards/deck_moves.h"
#include "table/cards/float_corners.h"
#include "table/cards/float_lifts.h"
#include "table/cards/float_turn.h"
#include "table/cards/flying_card.h"
#include "table/display/card_blit.h"
#include "table/display/card_geometry.h"
#include "table/display/card_places.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/shell_view.h"
#include "table/display/table_layout.h"

namespace {

platform::PictureBox* CutArea(int side) {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return nullptr;
  return side == kPlayerSide ? f->PlayerArea : f->OpponentArea;
}

}  // namespace

// The flying card takes the pile's row of one side (1 the opponent's upper
// row, 2 the player's lower one) as a strip of n cards a quarter card apart,
// lies over it and the row is wiped from the pile.
void LiftPileRow(int side, int n) {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f || !f->picFloatCard || !f->DiscardArea || !f->Table) return;
  platform::PictureBox* card = f->picFloatCard;
  const int width = ((n - 1) * Layout.CardPitch) / 4 + Layout.CardWidth;
  const int x = GetDiscardX(1);
  const int y = static_cast<int>(GetDiscardY(side));
  card->resize(width, Layout.CardHeight);
  RasterBlt(card->Surface(), 0, 0, width, Layout.CardHeight, f->DiscardArea->Surface(), x, y, kSrcCopy);
  card->move(f->Table->x() + f->DiscardArea->x() + x, f->Table->y() + f->DiscardArea->y() + y);
  card->show();
  card->raise();
  card->Refresh();
  BoxClear(f->DiscardArea, x, y, f->DiscardArea->width(), Layout.CardHeight, Options.MatColor);
  f->DiscardArea->Refresh();
}

// The flying card takes the dealt hand's spread with the hand's pixels in it,
// so that the hand can be cleared beneath it and turned over as one piece.
void LiftDealtHand() {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f || !f->picFloatCard || !f->PlayerArea) return;
  platform::PictureBox* card = f->picFloatCard;
  const int width = std::max<int>(Layout.PlayerSpreadWidth, Layout.CardWidth);
  card->setGeometry(f->PlayerArea->x() + Layout.PlayerSpreadLeft, f->PlayerArea->y(), width, Layout.CardHeight);
  RasterBlt(card->Surface(), 0, 0, width, Layout.CardHeight, f->PlayerArea->Surface(), Layout.PlayerSpreadLeft, 0,
            kSrcCopy);
  card->show();
  card->raise();
  card->Refresh();
}

// One back of the design in use for each card of the dealt hand, side by side at the hand's step.
void PaintDealtBacks() {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f || !f->picFloatCard) return;
  for (int i = 1; i <= Game.PlayerHandCount; ++i)
    CrdBlt(f->picFloatCard, (i - 1) * Layout.PlayerCardStep, 0, Layout.CardWidth, Layout.CardHeight, BackCellX(),
           BackCellY(), kSrcCopy);
  f->picFloatCard->Refresh();
}

// Both hands are spread for the cards about to be dealt, centred in their
// areas, so that each dealt card flies straight to its own slot.
void LayOutDealtHands(int n) {
  TableSurfaces* f = TheShellView().Surfaces();
  SetHorizontalOffset(kPlayerSide, static_cast<short>(n), Layout.PlayerCardStep, Layout.PlayerSlices);
  Layout.OpponentCardStep = Layout.PlayerCardStep;
  Layout.PlayerSpreadWidth = static_cast<short>(Layout.PlayerCardStep * (n - 1) + Layout.CardWidth);
  Layout.OpponentSpreadWidth = static_cast<short>((n - 1) * Layout.OpponentCardStep + Layout.CardWidth);
  const double playerWidth = f ? f->PlayerArea->width() : Layout.PlayerAreaWidth;
  const double opponentWidth = f ? f->OpponentArea->width() : Layout.OpponentAreaWidth;
  Layout.PlayerSpreadLeft = static_cast<short>(std::lrint((playerWidth - Layout.PlayerSpreadWidth) / 2));
  Layout.OpponentSpreadLeft = static_cast<short>(std::lrint((opponentWidth - Layout.OpponentSpreadWidth) / 2));
}

// The cut card flies from the stock, turning face up, to its side's place
// beside the stock; the side's hand area then takes the card's place and picture.
void FlyCutCard(int side, CardCode card) {
  FloatCardToDeck(false);
  TableSurfaces* f = TheShellView().Surfaces();
  if (f && f->picFloatCard) f->picFloatCard->show();
  SetFlipInfo(1, 1, card);
  const QPointF to = CutCardPlace(side);
  if (f && f->picFloatCard) GetFloatCorners(to.x(), to.y(), f->picFloatCard->width(), f->picFloatCard->height());
  MoveFloatCard(0, true, to.x(), to.y());
  SetFloatCorners(false);
  platform::PictureBox* area = CutArea(side);
  if (!f || !area || !f->DeckBox || !f->picFloatCard) return;
  area->setGeometry(static_cast<int>(to.x()), static_cast<int>(to.y()), f->DeckBox->width(), f->DeckBox->height());
  if (Options.NoAnimation) {
    // Nothing flew: the card's face is drawn from the strip.
    SetImageCoords(card);
    CrdBlt(area, 0, 0, Layout.CardWidth, Layout.CardHeight, Layout.ImageX, Layout.ImageY, kSrcCopy);
  } else {
    RasterBlt(area->Surface(), 0, 0, area->width(), area->height(), f->picFloatCard->Surface(), 0, 0, kSrcCopy);
  }
  area->Refresh();
}

// The cut card's picture flies back onto the stock, turning face down; the
// card itself never left the stock.
void FlyCutBack(int side, int card) {
  if (side == kPlayerSide)
    FloatCardToPlayer(card, 1, false);
  else
    FloatCardToOpponent(card, 1, false, false);
  SetFloatCorners(true);
  TableSurfaces* f = TheShellView().Surfaces();
  platform::PictureBox* area = CutArea(side);
  if (f && f->picFloatCard && !Options.NoAnimation) f->picFloatCard->show();
  if (area) area->hide();
  SetFlipInfo(1, 1, 999);
  if (f && f->DeckBox) MoveFloatCard(0, true, f->DeckBox->x(), f->DeckBox->y());
  if (area) area->hide();
  HideFloatCard();
}

// After the cut the hand areas go back to their strips along the Table.
void RestoreHandAreas() {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f || !f->Table || !f->PlayerArea || !f->OpponentArea) return;
  const WindowMeasures m = CurrentWindowMeasures();
  f->PlayerArea->hide();
  f->PlayerArea->setGeometry(1, f->Table->y() + f->Table->height(), std::max(0, m.W - 2), Layout.CardHeight);
  Layout.PlayerAreaWidth = f->PlayerArea->width();
  ClearPlayer(true);
  f->PlayerArea->show();
  f->OpponentArea->hide();
  f->OpponentArea->setGeometry(f->Table->x() + 6, TheShellView().ToolBarTopOffset() + 1,
                               std::max(0, f->Table->width() - 12), Layout.CardHeight);
  Layout.OpponentAreaWidth = f->OpponentArea->width();
  ClearOpponent();
  f->OpponentArea->show();
}

// Slides the pack with the starter on it to the side that counts: 0 the
// opponent's, 1 the player's, 2 the crib's, 3 back to the play's place.
void SlidePack(int place) {
  QWidget* table = TheShellView().FindSurface("Table");
  if (!table) return;
  const QRect t = table->geometry();
  double x = t.left() + (t.width() - Layout.CardPitch) / 2;
  double y = t.top() + 6;
  switch (place) {
    case 0:
      break;
    case 1:
      y = ShowPackTop();
      break;
    case 2:
      x = t.left() + Layout.PlayerCribX + Layout.PlayerCribWidth + 1;
      y = t.top() + (t.height() - Layout.CardHeight) / 2;
      break;
    case 3:
      x = (t.left() - Layout.CardWidth + 1) / 2;
      y = t.top() + 2;
      break;
  }
  Layout.PackAtCrib = place == 2;
  SlideDeckBox(x, y);
}

void ShowCutArea(int side) {
  if (platform::PictureBox* area = CutArea(side)) area->show();
}
