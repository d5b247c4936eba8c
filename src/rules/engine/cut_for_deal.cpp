#include "rules/engine/cut_for_deal.h"

#include <algorithm>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/app/waits.h"
#include "platform/core/event_pump.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/shuffle.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "rules/engine/turn_guard.h"

bool PlayerWinsCut(int p, int o) { return (p >= o && o != 5) || p == 5; }

namespace {

// The stock's card at position flies, turning face up, to its side's place
// beside the stock; the side's hand area then takes the card's place and picture.
void CutCard(SideCode side, int position) {
  Game.StockIndex = static_cast<std::int16_t>(position);
  Table().FlyCutCard(side, Game.Stock[position]);
}

// The cut card's picture flies back onto the stock, turning face down; the
// card itself never left the stock.
void ReturnCut(SideCode side, int card) {
  Table().FlyCutBack(side, card);
  Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
}

void EnableStatusBar(bool on) { Table().EnableSurface("picStatusBar", on); }

// The cut is made on the table: a hidden one is shown with its scoresheet
// and rules panel (its raised border stays on its picture while hidden).
void ShowTableIfHidden() {
  if (!Table().SurfaceHidden("Table")) return;
  Table().ShowSurface("Table", true);
  Table().ShowSurface("picScoresheet", true);
  Table().ShowRulesPanel();
}

}  // namespace

void PointerToStatusBarRow() { Shell().PointerToBar(Table().LabelMiddle().x(), -Table().ButtonSize()); }

void OpponentCutStock(int position) {
  TrapVoid(Loc("Gamectrl:OpponentCutStock", position), [&] {
    CutCard(kOpponentSide, position);
    Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
    Table().ShowCutArea(kOpponentSide);
    Table().HideFloatCard();
  });
}

void PlayerCutStock(int position) {
  TrapVoid(Loc("Gamectrl:PlayerCutStock", position), [&] {
    CutCard(kPlayerSide, position);
    Table().ShowCutArea(kPlayerSide);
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

bool CutForDeal() {
  return Trap<bool>(Loc("Gamectrl:CutForDeal"), false, [&]() -> bool {
    const double seedAtDeal = Game.SavedSeed;
    const TurnMark mark;
    ShowTableIfHidden();
    Table().ShowStatusDisplay(kLineCuttingForDeal);
    Game.CutForDealState = 1;
    Table().SetAwaitingStart(true);
    Shell().StartMenusEnabled(false);
    Game.WhoseTurn = kPlayerSide;
    const int pPos = Game.StockSize / 4, oPos = Game.StockSize / 2;
    for (;;) {
      // The bar takes clicks only while the player is asked to cut.
      EnableStatusBar(false);
      if (Game.GameNumber % 2 == 0) OpponentCutStock(oPos);
      Table().DrawButtonUp(kBarCutLabel);
      Shell().AutoMouseToStart();
      SetMousePointer(kPointerNormal);
      ClearMustWait();
      Sound().SpeakOut(0, Sound().GetRandomText(Game.CutForDealState == 1 ? 13 : 14));
      // The wait has no time limit, but it ends with the program and when the
      // game moves on under it.
      while (Game.CutForDealState != 2) {
        if (App.ShuttingDown || App.ShutdownComplete || mark.RoundChanged()) {
          Game.CutForDealState = 0;
          Table().SetAwaitingStart(false);
          EnableStatusBar(true);
          return false;
        }
        EnableStatusBar(true);
        GoDoEvents();
        Game.PointerEventBusy = false;
        platform::YieldBriefly();
      }
      Game.MustWait = true;
      Table().DrawButtonUp(kBarCutLabel);
      SetMousePointer(kPointerWait);
      // Off the label while the cards are cut, so that it is not pressed twice.
      PointerToStatusBarRow();
      EnableStatusBar(false);
      PlayerCutStock(pPos);
      if (Game.GameNumber % 2 == 1) OpponentCutStock(oPos);
      const int p = Valueof(Game.Stock[pPos]), o = Valueof(Game.Stock[oPos]);
      if (p != o) {
        if (PlayerWinsCut(p, o)) {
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
      OpponentCutReturn(Game.Stock[oPos]);
      PlayerCutReturn(Game.Stock[pPos]);
      Game.SavedSeed = -1;
      Shuffle(false);
      Game.CutForDealState = 3;
    }
    WaitAMoment(1200);
    OpponentCutReturn(Game.Stock[oPos]);
    PlayerCutReturn(Game.Stock[pPos]);
    SetMousePointer(kPointerWait);
    Game.SavedSeed = seedAtDeal;
    Shuffle(false);
    Game.CutForDealState = 0;
    Table().SetAwaitingStart(false);
    Table().ShowButtons(0);
    Table().RestoreHandAreas();
    return true;
  });
}

void AskToCut() { Game.CutForDealState = 2; }
