/*
 * Moves the flying card to the front or back of the window and closes a hand slide by redrawing
 * the player's hand. SuperSlideEnd relies on SuperSlideXorderSet to bring the card forward again,
 * and Animation.FloatCardSentBack remembers where it stands.
 */
#include "cards/super_slide.h"

#include "app/entry.h"
#include "app/errors.h"
#include "cards/flying_card.h"
#include "display/hands.h"
#include "display/table_cards.h"
#include "platform/picture_box.h"
#include "window/main_form.h"

SuperSlideStateRec SuperSlide;

void ResetSuperSlideState() { SuperSlide = SuperSlideStateRec{}; }

// The composition of the hand while it slides open is not built yet: a
// slide is never started, and the hand is drawn the ordinary way.
void SuperSlideInit(double, short, short, bool) {}
void SuperSlidePrepare(short, double, double) {}
void SuperSlideApply(short, bool) {}
void SuperSlideCheckPop() {}
bool SuperSlideFloatIsClear() { return true; }
short SuperSlideLastPlayerAlive() { return 0; }

void SuperSlideXorderSet(short level) {
  TrapVoid(Loc("Superslide:SuperSlideXorderSet", level), [&] {
    MainForm* f = TheMainForm();
    if (!f || !f->picFloatCard) return;
    // The flag must match the card's real place: a level that is already in force changes nothing.
    if (level == 0 && Animation.FloatCardSentBack == 1) {
      f->picFloatCard->raise();
      // Each raise goes to the top, so the status bar and the tip must follow the card to stay
      // above it.
      if (f->picStatusBar) f->picStatusBar->raise();
      if (f->picTip) f->picTip->raise();
      Animation.FloatCardSentBack = 0;
    } else if (level == 1 && Animation.FloatCardSentBack == 0) {
      f->picFloatCard->lower();
      Animation.FloatCardSentBack = 1;
    }
  });
}

void SuperSlideEnd() {
  TrapVoid(Loc("Superslide:SuperSlideEnd"), [&] {
    if (!SuperSlide.SuperSlideActive) return;
    // Cleared before the redraw, so a further call to SuperSlideEnd returns at the test above.
    SuperSlide.SuperSlideActive = false;
    ClearPlayer(false);
    ShowPlayer(true);
    SuperSlideXorderSet(0);
  });
}
