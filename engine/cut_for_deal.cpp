#include "engine/cut_for_deal.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/entry.h"
#include "app/errors.h"
#include "app/pointers.h"
#include "app/waits.h"
#include "audio/audio_state.h"
#include "cards/deck_moves.h"
#include "cards/flight_pictures.h"
#include "cards/float_lifts.h"
#include "cards/flying_card.h"
#include "commands/commands_state.h"
#include "display/card_blit.h"
#include "display/card_geometry.h"
#include "display/display_state.h"
#include "display/hands.h"
#include "display/status_bar.h"
#include "display/table_cards.h"
#include "display/table_layout.h"
#include "engine/card_places.h"
#include "engine/carddisp.h"
#include "engine/game_state.h"
#include "engine/shuffle.h"
#include "engine/turn_guard.h"
#include "platform/event_pump.h"
#include "platform/picture_box.h"
#include "window/main_form.h"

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
  FloatCardToDeck(false);
  MainForm* f = TheMainForm();
  if (f && f->picFloatCard) f->picFloatCard->show();
  SetFlipInfo(1, 1, Game.Stock[position]);
  const QPointF to = CutCardPlace(side);
  if (f && f->picFloatCard) GetFloatCorners(to.x(), to.y(), f->picFloatCard->width(), f->picFloatCard->height());
  MoveFloatCard(0, true, to.x(), to.y());
  SetFloatCorners(false);
  platform::PictureBox* area = CutArea(side);
  if (!f || !area || !f->DeckBox || !f->picFloatCard) return;
  area->setGeometry(static_cast<int>(to.x()), static_cast<int>(to.y()), f->DeckBox->width(), f->DeckBox->height());
  if (Options.NoAnimation) {
    // Nothing flew: the card's face is drawn from the strip.
    SetImageCoords(Game.Stock[position]);
    CrdBlt(area, 0, 0, Layout.CardWidth, Layout.CardHeight, Layout.ImageX, Layout.ImageY, kSrcCopy);
  } else {
    RasterBlt(area->Surface(), 0, 0, area->width(), area->height(), f->picFloatCard->Surface(), 0, 0, kSrcCopy);
  }
  area->Refresh();
}

// The cut card's picture flies back onto the stock, turning face down; the
// card itself never left the stock.
void ReturnCut(SideCode side, int card) {
  if (side == kPlayerSide)
    FloatCardToPlayer(card, 1, false);
  else
    FloatCardToOpponent(card, 1, false, false);
  SetFloatCorners(true);
  MainForm* f = TheMainForm();
  platform::PictureBox* area = CutArea(side);
  if (f && f->picFloatCard && !Options.NoAnimation) f->picFloatCard->show();
  if (area) area->hide();
  SetFlipInfo(1, 1, 999);
  if (f && f->DeckBox) MoveFloatCard(0, true, f->DeckBox->x(), f->DeckBox->y());
  if (area) area->hide();
  HideFloatCard();
  PlaySoundEffect(Options.SoundCardPlace, false, false);
}

// After the cut the hand areas go back to their strips along the Table.
void RestoreHandAreas() {
  MainForm* f = TheMainForm();
  if (!f || !f->Table || !f->PlayerArea || !f->OpponentArea) return;
  const WindowMeasures m = CurrentWindowMeasures();
  f->PlayerArea->hide();
  f->PlayerArea->setGeometry(1, f->Table->y() + f->Table->height(), std::max(0, m.W - 2), Layout.CardHeight);
  Layout.PlayerAreaWidth = f->PlayerArea->width();
  ClearPlayer(true);
  f->PlayerArea->show();
  f->OpponentArea->hide();
  f->OpponentArea->setGeometry(f->Table->x() + 6, ToolBarTopOffset() + 1, std::max(0, f->Table->width() - 12),
                               Layout.CardHeight);
  Layout.OpponentAreaWidth = f->OpponentArea->width();
  ClearOpponent();
  f->OpponentArea->show();
}

}  // namespace

void OpponentCutStock(int position) {
  TrapVoid(Loc("Gamectrl:OpponentCutStock", position), [&] {
    CutCard(kOpponentSide, position);
    PlaySoundEffect(Options.SoundCardPlace, false, false);
    if (platform::PictureBox* area = CutArea(kOpponentSide)) area->show();
    HideFloatCard();
  });
}

void PlayerCutStock(int position) {
  TrapVoid(Loc("Gamectrl:PlayerCutStock", position), [&] {
    CutCard(kPlayerSide, position);
    if (platform::PictureBox* area = CutArea(kPlayerSide)) area->show();
    HideFloatCard();
    PlaySoundEffect(Options.SoundCardPlace, false, false);
  });
}

void OpponentCutReturn(int card) {
  TrapVoid(Loc("Gamectrl:OpponentCutReturn", card), [&] { ReturnCut(kOpponentSide, card); });
}

void PlayerCutReturn(int card) {
  TrapVoid(Loc("Gamectrl:PlayerCutReturn", card), [&] { ReturnCut(kPlayerSide, card); });
}

bool CutForDeal() {
  return Trap<bool>(Loc("Gamectrl:CutForDeal"), false, [&]() -> bool {
    const double seedAtDeal = Game.SavedSeed;
    const TurnMark mark;
    ShowStatusDisplay(21);
    Game.CutForDealState = 1;
    Layout.AwaitingStart = true;
    StartMenusEnabled(false);
    Game.WhoseTurn = kPlayerSide;
    const int pPos = Game.StockSize / 4, oPos = Game.StockSize / 2;
    for (;;) {
      if (Game.GameNumber % 2 == 0) OpponentCutStock(oPos);
      DrawButtonUp(995);
      SetMousePointer(96);
      ClearMustWait();
      SpeakOut(0, GetRandomText(Game.CutForDealState == 1 ? 13 : 14));
      // The wait has no time limit, but it ends with the program and when the
      // game moves on under it.
      while (Game.CutForDealState != 2) {
        if (App.ShuttingDown || App.ShutdownComplete || mark.RoundChanged()) {
          Game.CutForDealState = 0;
          Layout.AwaitingStart = false;
          return false;
        }
        GoDoEvents();
        Game.PointerEventBusy = false;
        platform::YieldBriefly();
      }
      Game.MustWait = true;
      DrawButtonUp(995);
      SetMousePointer(97);
      PlayerCutStock(pPos);
      if (Game.GameNumber % 2 == 1) OpponentCutStock(oPos);
      const int p = Valueof(Game.Stock[pPos]), o = Valueof(Game.Stock[oPos]);
      if (p != o) {
        if (PlayerWinsCut(p, o)) {
          Game.GameStarter = kOpponentSide;
          SpeakOut(0, GetRandomText(17));
        } else {
          Game.GameStarter = kPlayerSide;
          SpeakOut(1, GetRandomText(16));
        }
        break;
      }
      SpeakOut(0, GetRandomText(15));
      WaitAMoment(1200);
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
    Layout.AwaitingStart = false;
    ShowButtons(0);
    RestoreHandAreas();
    return true;
  });
}
