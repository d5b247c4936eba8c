// STAND-IN: see flight_standins.h.
#include "cards/flight_standins.h"

#include "app/entry.h"
#include "display/card_blit.h"
#include "display/card_geometry.h"
#include "display/display_state.h"
#include "platform/picture_box.h"
#include "settings/option_set.h"
#include "window/main_form.h"

namespace {
// Null until HideTempFloat has copied the flying card; FlipFloat draws nothing before that.
QImage turnPicture;
int flipCount = 1;
int flipCard = 999;
}  // namespace

QImage& FloatTurnPicture() { return turnPicture; }

void SetFlipInfo(int count, int, int card) {
  // A count below 1 becomes 1, so FlipFloat paints at least one card.
  flipCount = count < 1 ? 1 : count;
  flipCard = card;
}

void HideTempFloat() {
  MainForm* f = TheMainForm();
  // The copy is detached, so painting the far side later leaves the flying card's own surface as
  // it was.
  if (f && f->picFloatCard) turnPicture = f->picFloatCard->Surface().copy();
}

void FlipFloat() {
  if (turnPicture.isNull()) return;
  short srcX, srcY;
  if (flipCard == 999) {
    // Backs are cut from row 4, counted from 0: CardPicture 3 takes column 4, and every value
    // above 6 takes column 11.
    srcX = static_cast<short>(Options.CardPicture <= 6 ? (Options.CardPicture + 1) * Layout.CardPitch
                                                       : 11 * Layout.CardPitch);
    srcY = static_cast<short>(4 * Layout.CardHeight);
  } else {
    SetImageCoords(static_cast<short>(flipCard));
    srcX = Layout.ImageX;
    srcY = Layout.ImageY;
  }
  // Three cards land at 0, one step and two steps, each painted over the one before.
  const int step = flipCount > 1 ? Layout.PlayerCardStep : 0;
  for (int k = 0; k < flipCount; ++k)
    CrdBlt(turnPicture, k * step, 0, Layout.CardWidth, Layout.CardHeight, srcX, srcY, kSrcCopy);
}

void GetFloatCorners(double, double, double, double) {}

void SetFloatCorners(bool) {
  MainForm* f = TheMainForm();
  if (f && f->picFloatCard) f->picFloatCard->Refresh();
}

void ShowDeckNone() {
  MainForm* f = TheMainForm();
  if (!f || !f->DeckBox) return;
  f->DeckBox->Cls();
  f->DeckBox->Refresh();
}
