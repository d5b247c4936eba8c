/*
 * Keeps both sides of a turning card in one picture, picfloattemp. SetFlipInfo copies the near
 * side there and records how many cards turn and which comes first; FlipFloat later paints the far
 * side over it. SetFlipInfo must run first, because FlipFloat relies on the picture size and the
 * record it leaves.
 */
#include "table/cards/float_turn.h"

#include <QPainter>

#include "foundation/app/errors.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/cards/cards_state.h"
#include "table/display/card_blit.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/icons_form.h"
#include "table/display/shell_view.h"

namespace {

void BlitBack(QImage& dest, int x) {
  CrdBlt(dest, x, 0, Layout.CardWidth, Layout.CardHeight, BackCellX(), BackCellY(), kSrcCopy);
}

void BlitFace(QImage& dest, int x, int card) {
  // This leaves the card's cell in the shared Layout.ImageX and ImageY, so it has to run before
  // the copy that reads them.
  SetImageCoords(static_cast<CardCode>(card));
  CrdBlt(dest, x, 0, Layout.CardWidth, Layout.CardHeight, Layout.ImageX, Layout.ImageY, kSrcCopy);
}

}  // namespace

void SetFlipInfo(int count, int mode, int card) {
  TrapVoid(Loc("Cardmove:SetFlipInfo", count, mode, card), [&] {
    Cards.FlipCount = static_cast<short>(count);
    Cards.FlipCard = static_cast<short>(card);
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    platform::PictureBox* temp = f->Icons->picfloattemp;
    const QImage& near = f->picFloatCard->Surface();
    temp->SetPictureSize(f->picFloatCard->width(), f->picFloatCard->height());
    QPainter p(&temp->Surface());
    // Source mode replaces the old pixels, transparency included, instead of blending the near
    // side over what an earlier turn left.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), near);
  });
}

void HideTempFloat() {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return;
  platform::PictureBox* temp = f->Icons->picfloattemp;
  temp->move(-300, temp->y());
  temp->hide();
}

void FlipFloat() {
  TrapVoid(Loc("Cardmove:FlipFloat"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    HideTempFloat();
    QImage& far = f->Icons->picfloattemp->Surface();
    const int first = Cards.FlipCard;
    if (first != kEmptySlot)
      BlitFace(far, 0, first);
    else
      BlitBack(far, 0);
    const int count = Cards.FlipCount;
    if (count <= 1) return;
    // Card 1 is already painted, so k starts at 2. It is also the 1-based hand slot, and its left
    // edge lies k - 1 steps in: two steps for k = 3.
    for (int k = 2; k <= count && k <= kHandSlots; ++k) {
      if (Game.PlayStatus == kStatusDealing) {
        // The player's dealt hand turning face up, spread as it will lie.
        const int x = (k - 1) * Layout.PlayerCardStep;
        if (first == kEmptySlot)
          BlitBack(far, x);
        else
          BlitFace(far, x, Game.PlayerHand[k]);
      } else if (Layout.OpponentHandTurning) {
        BlitFace(far, (k - 1) * Layout.OpponentCardStep, Game.OpponentHand[k]);
      } else {
        BlitBack(far, (k - 1) * Layout.CardQuarterWidth);
      }
    }
  });
}
