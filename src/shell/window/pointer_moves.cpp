/*
 * Moves the mouse pointer to the spot where the player is expected to act next, switches between
 * the wait and normal shapes, and prepares and opens the table's pop-up menu. CheckMousePosition
 * picks a target from the game state and hands over to AutoMouseToStart or AutoMouseToPlayer. The
 * moves work out a point from widget geometry and the shared Layout, and PointerTo turns it into a
 * desktop position. A caller fits the menu with PreparemenuPopup before DoPopupMenu, which opens
 * it as it stands.
 */
#include "shell/window/pointer_moves.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/player_moves.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"
#include "shell/window/pointer_state.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"

namespace {

// Puts the pointer on a point of the window's client surface. The desktop
// knows where the client surface lies, so the caption and the menu bar need
// no allowance of their own.
void PointerTo(double x, double y) {
  MainForm* form = TheMainForm();
  if (!form || !form->Client) return;
  // Halves go to the even neighbour in the default rounding mode: 210.5 becomes 210, 211.5 becomes
  // 212.
  const QPoint p(static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y)));
  QCursor::setPos(form->Client->mapToGlobal(p));
}

bool MovesAllowed() { return Options.AutoMouse != 0 && !Game.ResultsWindowOpen && !Scoring.AutoPlayActive; }

}  // namespace

void AutoMouseToPlayer() {
  TrapVoid(Loc("Mouseact:AutoMouseToPlayer"), [] {
    if (WhoStartsRound(Game.RoundNumber) == kOpponentSide && Game.RoundPhase == kPhaseShow && Game.PlayerShowDone)
      return;
    // Tested inside the move, so CheckMousePosition may call this freely; with AutoMouse off
    // nothing happens.
    if (!MovesAllowed()) return;
    MainForm* form = TheMainForm();
    if (!form) return;
    const QRect area = form->PlayerArea->geometry();
    // Slots count from 1, and the pointer lands in the middle of a slot's step: with the area at
    // 100, the spread at 10 and a step of 40, slot 3 gives 100 + 10 + 80 + 20 = 210.
    const double x = area.left() + Layout.PlayerSpreadLeft + (Game.PlayerLastTouched - 1) * Layout.PlayerCardStep +
                     Layout.PlayerCardStep / 2.0;
    PointerTo(x, area.top() + area.height() / 2.0);
  });
}

void AutoMouseToDiscards() {
  TrapVoid(Loc("Mouseact:AutoMouseToDiscards"), [] {
    MainForm* form = TheMainForm();
    if (!form) return;
    const QRect table = form->Table->geometry(), pile = form->DiscardArea->geometry();
    // Half a card pitch for each card of the deal after the first: 6 cards at a pitch of 20 give 5
    // * 2 * 20 / 4 = 50.
    const double a = std::nearbyint((GetDealSize() - 1) * 2 * Layout.CardPitch / 4.0);
    // The pile area is a child of the Table: its Left is already Table pixels.
    const double b = std::nearbyint((pile.width() - pile.left() - a) / 2.0);
    if (!MovesAllowed()) return;
    PointerTo(GetDiscardX(Game.PlayedCount + 2) + table.left() + b, table.top() + table.height() / 2);
  });
}

void AutoMouseToStartCard() {
  TrapVoid(Loc("Mouseact:AutoMouseToStartCard"), [] {
    if (!MovesAllowed()) return;
    MainForm* form = TheMainForm();
    if (!form) return;
    const QRect deck = form->DeckBox->geometry();
    PointerTo(deck.left() + Layout.CardPitch + 6, deck.top() + Layout.CardHeight / 2);
  });
}

void AutoMouseToStart() {
  TrapVoid(Loc("Mouseact:AutoMouseToStart"), [] {
    // MovesAllowed is not asked here, so the pointer goes to the label even with AutoMouse off.
    if (Mouse.SwitchingPlayers || Scoring.AutoPlayActive) return;
    MainForm* form = TheMainForm();
    if (!form) return;
    const QRect bar = form->picStatusBar->geometry();
    const QPoint middle = LabelMiddle();
    PointerTo(bar.left() + middle.x(), bar.top() + middle.y());
  });
}

void CheckMousePosition() {
  TrapVoid(Loc("Mouseact:CheckMousePosition"), [] {
    if (Online.OnlineTransmitting || Online.OnlineReceiving) return;
    // Comes before the AutoDialog test, so a pending start draws the pointer whatever that option
    // says.
    if (Layout.AwaitingStart) {
      AutoMouseToStart();
      return;
    }
    if (Options.AutoDialog == 0) return;
    if (Game.RoundPhase == kPhasePlay || (Game.PlayStatus != kStatusPlayerThrows && Game.PlayStatus != kStatusDealing &&
                                          Game.WhoseTurn != kOpponentSide)) {
      if (Game.PlayStatus == kStatusPlayerActs) {
        // The slot must be noted first, because AutoMouseToPlayer aims at PlayerLastTouched.
        NotePlayerLastTouched(FirstPlayerLiveCard() - 1);
        AutoMouseToPlayer();
      }
      return;
    }
    // Here the last touched slot is kept. While dealing with a full hand, none of the three
    // conditions holds and the pointer stays put.
    if (Game.PlayStatus == kStatusPlayerActs || Game.PlayerLiveCards < GetDealSize() ||
        Game.PlayStatus == kStatusPlayerThrows)
      AutoMouseToPlayer();
  });
}

void MouseInhibit(bool inhibit) {
  TrapVoid(Loc("Mouseact:MouseInhibit", inhibit ? -1 : 0), [&] {
    // Applies both ways: a wait pointer set before automatic play is not lifted by a call made
    // during it.
    if (Scoring.AutoPlayActive) return;
    if (inhibit) {
      SetMousePointer(kPointerWait);
      return;
    }
    // Re-applied even when it is the shape in force already.
    App.ForcePointer = true;
    SetMousePointer(kPointerNormal);
    App.ForcePointer = false;
    SetMousePointer(kPointerNormal);
  });
}

QMenu* PopupMenu() {
  MainForm* form = TheMainForm();
  return form ? form->findChild<QMenu*>("menupopup") : nullptr;
}

void PreparemenuPopup(int card) {
  TrapVoid(Loc("Mouseact:PreparemenuPopup", card), [&] {
    QMenu* menu = PopupMenu();
    auto* discard = menu ? menu->findChild<QAction*>("menuDiscard") : nullptr;
    auto* separator = menu ? menu->findChild<QAction*>("discdummy") : nullptr;
    if (!discard || !separator) return;
    // Both go together, so that the menu does not open with a separator at its top.
    if (card == -1) {
      separator->setVisible(false);
      discard->setVisible(false);
      return;
    }
    discard->setText("Play " + DescribeCard(card));
    separator->setVisible(true);
    discard->setVisible(true);
  });
}

void DoPopupMenu() {
  TrapVoid(Loc("Duravozo:DoPopupMenu"), [] {
    // Done before the tests, so the tip goes even when the menu is refused.
    HidePicTip();
    if (App.InDoEvents || Scoring.AutoPlayActive || Game.MustWait) return;
    QMenu* menu = PopupMenu();
    if (!menu) return;
    // Shown without a modal loop of its own: the window's events carry on,
    // and the items answer the right button as well as the left.
    menu->popup(QCursor::pos());
  });
}
