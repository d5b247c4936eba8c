/*
 * Cuts the stock to decide who starts the game. CutForDeal waits for the player's cut, shows one
 * card for each side by way of CutCard, compares them, and on a tie puts both back and shuffles
 * for another try. The hand areas serve meanwhile as card-sized pictures, so RestoreHandAreas has
 * to run before they can hold hands again. Game.CutForDealState carries the progress: 1 for the
 * first wait, 2 once the player may cut, 3 after a tie and 0 when it is over.
 */
#include "engine/cut_for_deal.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/entry.h"
#include "app/errors.h"
#include "app/pointers.h"
#include "app/waits.h"
#include "display/card_blit.h"
#include "display/display_state.h"
#include "display/hands.h"
#include "display/table_layout.h"
#include "engine/card_places.h"
#include "engine/carddisp.h"
#include "engine/game_state.h"
#include "engine/shell_control.h"
#include "engine/shuffle.h"
#include "engine/sound_out.h"
#include "engine/table_view.h"
#include "engine/turn_guard.h"
#include "platform/event_pump.h"
#include "platform/picture_box.h"
#include "window/main_form.h"

// A 5 beats everything, otherwise the higher value wins: 5 against 12 wins, 9 against 5 loses, 9
// against 7 wins. Equal values count as a win here, but CutForDeal asks only when they differ.
bool PlayerWinsCut(int p, int o) { return (p >= o && o != 5) || p == 5; }

namespace {

platform::PictureBox* CutArea(SideCode side) {
  MainForm* f = TheMainForm();
  if (!f) return nullptr;
  return side == kPlayerSide ? f->PlayerArea : f->OpponentArea;
}

// The stock's card at position flies, turning face up, to its side's place
// beside the stock; the side's hand area then takes the card's place and picture.
void CutCard(SideCode side, int position) {
  Game.StockIndex = static_cast<std::int16_t>(position);
  Table().FloatCardToDeck(false);
  MainForm* f = TheMainForm();
  if (f && f->picFloatCard) f->picFloatCard->show();
  Table().SetFlipInfo(1, 1, Game.Stock[position]);
  const QPointF to = CutCardPlace(side);
  if (f && f->picFloatCard)
    Table().GetFloatCorners(to.x(), to.y(), f->picFloatCard->width(), f->picFloatCard->height());
  Table().MoveFloatCard(0, true, to.x(), to.y());
  Table().SetFloatCorners(false);
  platform::PictureBox* area = CutArea(side);
  if (!f || !area || !f->DeckBox || !f->picFloatCard) return;
  area->setGeometry(static_cast<int>(to.x()), static_cast<int>(to.y()), f->DeckBox->width(), f->DeckBox->height());
  if (Options.NoAnimation) {
    // Nothing flew: the card's face is drawn from the strip.
    Table().SetImageCoords(Game.Stock[position]);
    CrdBlt(area, 0, 0, Table().CardWidth(), Table().CardHeight(), Table().ImageX(), Table().ImageY(), kSrcCopy);
  } else {
    // After the flight the floating picture holds the turned face, so callers may hide it only
    // after this copy.
    RasterBlt(area->Surface(), 0, 0, area->width(), area->height(), f->picFloatCard->Surface(), 0, 0, kSrcCopy);
  }
  area->Refresh();
}

// The cut card's picture flies back onto the stock, turning face down; the
// card itself never left the stock.
void ReturnCut(SideCode side, int card) {
  if (side == kPlayerSide)
    Table().FloatCardToPlayer(card, 1, false);
  else
    Table().FloatCardToOpponent(card, 1, false, false);
  Table().SetFloatCorners(true);
  MainForm* f = TheMainForm();
  platform::PictureBox* area = CutArea(side);
  if (f && f->picFloatCard && !Options.NoAnimation) f->picFloatCard->show();
  // Hidden before the flight, or the card would be seen in two places at once.
  if (area) area->hide();
  Table().SetFlipInfo(1, 1, 999);
  if (f && f->DeckBox) Table().MoveFloatCard(0, true, f->DeckBox->x(), f->DeckBox->y());
  if (area) area->hide();
  Table().HideFloatCard();
  Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
}

// After the cut the hand areas go back to their strips along the Table.
void RestoreHandAreas() {
  MainForm* f = TheMainForm();
  if (!f || !f->Table || !f->PlayerArea || !f->OpponentArea) return;
  const WindowMeasures m = CurrentWindowMeasures();
  f->PlayerArea->hide();
  // The cut had shrunk the area to one card. Its normal strip is the window's width less 2, so 798
  // for 800, and it is kept from going below zero in a very narrow window.
  f->PlayerArea->setGeometry(1, f->Table->y() + f->Table->height(), std::max(0, m.W - 2), Table().CardHeight());
  Table().PlayerAreaWidth() = f->PlayerArea->width();
  Table().ClearPlayer(true);
  f->PlayerArea->show();
  f->OpponentArea->hide();
  // Six pixels are left free at each side of the table, hence the 12 taken from its width.
  f->OpponentArea->setGeometry(f->Table->x() + 6, Shell().ToolBarTopOffset() + 1, std::max(0, f->Table->width() - 12),
                               Table().CardHeight());
  Table().OpponentAreaWidth() = f->OpponentArea->width();
  Table().ClearOpponent();
  f->OpponentArea->show();
}

}  // namespace

void OpponentCutStock(int position) {
  TrapVoid(Loc("Gamectrl:OpponentCutStock", position), [&] {
    CutCard(kOpponentSide, position);
    Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
    if (platform::PictureBox* area = CutArea(kOpponentSide)) area->show();
    Table().HideFloatCard();
  });
}

void PlayerCutStock(int position) {
  TrapVoid(Loc("Gamectrl:PlayerCutStock", position), [&] {
    CutCard(kPlayerSide, position);
    if (platform::PictureBox* area = CutArea(kPlayerSide)) area->show();
    Table().HideFloatCard();
    Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
  });
}

void OpponentCutReturn(int card) {
  TrapVoid(Loc("Gamectrl:OpponentCutReturn", card), [&] { ReturnCut(kOpponentSide, card); });
}

void PlayerCutReturn(int card) {
  TrapVoid(Loc("Gamectrl:PlayerCutReturn", card), [&] { ReturnCut(kPlayerSide, card); });
}

// Returns true once a starter is chosen, with the stock shuffled again for the deal, and false
// when the program closes or the round changes during the wait.
bool CutForDeal() {
  return Trap<bool>(Loc("Gamectrl:CutForDeal"), false, [&]() -> bool {
    // Kept because a tie sets the seed to -1; the last shuffle must start from the seed the game
    // had on entry.
    const double seedAtDeal = Game.SavedSeed;
    const TurnMark mark;
    Table().ShowStatusDisplay(21);
    Game.CutForDealState = 1;
    Table().AwaitingStart() = true;
    Shell().StartMenusEnabled(false);
    Game.WhoseTurn = kPlayerSide;
    // A stock of 52 gives places 13 and 26, so the two cuts cannot fall on the same card.
    const int pPos = Game.StockSize / 4, oPos = Game.StockSize / 2;
    for (;;) {
      // In even games the opponent cuts before the player, in odd games after him.
      if (Game.GameNumber % 2 == 0) OpponentCutStock(oPos);
      Table().DrawButtonUp(995);
      SetMousePointer(96);
      ClearMustWait();
      Sound().SpeakOut(0, Sound().GetRandomText(Game.CutForDealState == 1 ? 13 : 14));
      // The wait has no time limit, but it ends with the program and when the
      // game moves on under it.
      while (Game.CutForDealState != 2) {
        // State 2 has to be set while GoDoEvents runs below; leaving early puts the state and
        // AwaitingStart back first.
        if (App.ShuttingDown || App.ShutdownComplete || mark.RoundChanged()) {
          Game.CutForDealState = 0;
          Table().AwaitingStart() = false;
          return false;
        }
        GoDoEvents();
        Game.PointerEventBusy = false;
        platform::YieldBriefly();
      }
      Game.MustWait = true;
      Table().DrawButtonUp(995);
      SetMousePointer(97);
      PlayerCutStock(pPos);
      if (Game.GameNumber % 2 == 1) OpponentCutStock(oPos);
      const int p = Valueof(Game.Stock[pPos]), o = Valueof(Game.Stock[oPos]);
      if (p != o) {
        if (PlayerWinsCut(p, o)) {
          // Winning the cut wins the deal, and the side that does not deal starts.
          Game.GameStarter = kOpponentSide;
          Sound().SpeakOut(0, Sound().GetRandomText(17));
        } else {
          Game.GameStarter = kPlayerSide;
          Sound().SpeakOut(1, Sound().GetRandomText(16));
        }
        break;
      }
      Sound().SpeakOut(0, Sound().GetRandomText(15));
      WaitAMoment(1200);
      // Both cards go back before the shuffle, while Stock still holds them at these places.
      OpponentCutReturn(Game.Stock[oPos]);
      PlayerCutReturn(Game.Stock[pPos]);
      Game.SavedSeed = -1;
      Shuffle(false);
      Game.CutForDealState = 3;
    }
    WaitAMoment(1200);
    OpponentCutReturn(Game.Stock[oPos]);
    PlayerCutReturn(Game.Stock[pPos]);
    SetMousePointer(97);
    Game.SavedSeed = seedAtDeal;
    Shuffle(false);
    Game.CutForDealState = 0;
    Table().AwaitingStart() = false;
    Table().ShowButtons(0);
    RestoreHandAreas();
    return true;
  });
}
