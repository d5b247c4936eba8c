#include "engine/cut_for_deal.h"

#include "app/app_state.h"
#include "app/errors.h"
#include "app/pointers.h"
#include "app/waits.h"
#include "audio/audio_state.h"
#include "audio/sound_standins.h"
#include "cards/deck_moves.h"
#include "cards/flight_pictures.h"
#include "cards/float_lifts.h"
#include "cards/flying_card.h"
#include "commands/commands_state.h"
#include "display/display_state.h"
#include "display/status_bar.h"
#include "engine/carddisp.h"
#include "engine/game_state.h"
#include "engine/shuffle.h"
#include "engine/turn_guard.h"
#include "platform/event_pump.h"

bool PlayerWinsCut(int p, int o) { return (p >= o && o != 5) || p == 5; }

namespace {

void CutCard(int position) {
  Game.StockIndex = static_cast<std::int16_t>(position);
  FloatCardToDeck(false);
  SetFlipInfo(1, 1, Game.Stock[position]);
  GetFloatCorners(0, 0, 0, 0);
  MoveFloatCard(0, true, FloatCardX(), FloatCardY());
  SetFloatCorners(false);
}

void ReturnCut() {
  SetFloatCorners(true);
  SetFlipInfo(1, 1, 999);
  MoveFloatCard(0, true, FloatCardX(), FloatCardY());
  HideFloatCard();
  PlaySoundEffect(Options.SoundCardPlace, false, false);
}

}  // namespace

void OpponentCutStock(int position) {
  TrapVoid(Loc("Gamectrl:OpponentCutStock", position), [&] {
    CutCard(position);
    PlaySoundEffect(Options.SoundCardPlace, false, false);
    HideFloatCard();
  });
}

void PlayerCutStock(int position) {
  TrapVoid(Loc("Gamectrl:PlayerCutStock", position), [&] {
    CutCard(position);
    HideFloatCard();
    PlaySoundEffect(Options.SoundCardPlace, false, false);
  });
}

void OpponentCutReturn(int card) {
  TrapVoid(Loc("Gamectrl:OpponentCutReturn", card), [&] {
    FloatCardToOpponent(card, 1, false, false);
    ReturnCut();
  });
}

void PlayerCutReturn(int card) {
  TrapVoid(Loc("Gamectrl:PlayerCutReturn", card), [&] {
    FloatCardToPlayer(card, 1, false);
    ReturnCut();
  });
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
    return true;
  });
}
