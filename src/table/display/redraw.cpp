#include "table/display/redraw.h"

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/cards/peg_board.h"
#include "table/display/backgrounds.h"
#include "table/display/card_blit.h"
#include "table/display/card_geometry.h"
#include "table/display/cards_on_table.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/go_marker.h"
#include "table/display/hands.h"
#include "table/display/rules_panel.h"
#include "table/display/shell_view.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"
#include "table/display/table_layout.h"
#include "table/scoresheet/banners.h"
#include "table/scoresheet/scoresheet.h"

// Later steps draw over earlier ones, and several of the procedures called
// refresh only their own area, so the order of the steps is binding.
void RedrawDisplay() {
  TrapVoid(Loc("Layout:RedrawDisplay"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    // Nothing is drawn while the display is held or the window is gone.
    if (Layout.HoldDisplay || !f) return;
    // 2.-5. The banners and the caption; the hidden scoresheet is not drawn yet.
    ClearScoresheet();
    f->picGo->hide();
    f->picScoresheet->hide();
    CheckScoremasts(kMastsAndSheet);
    // 6.-7. The window's background, its edge line and the stock box.
    CheckMainEffect(kEffectBackgroundOnly, -1, -1);
    f->Client->Refresh();
    // The scoresheet, and the table's and pegboard's frames.
    RedrawScoresheet();
    CheckTableEffect(kEffectBackgroundOnly);
    CheckPegBoardEffect(kEffectBackgroundOnly);
    // The table and the pack, cleared before the cards go back on them.
    f->Table->show();
    ClearUpcard();
    // 12. In the play the stock stands in the left column, level with the Table's top.
    platform::PictureBox* table = f->Table;
    if (Game.RoundPhase == kPhasePlay && f->DeckBox->y() != table->y() + 2) {
      const int left = (table->x() - Layout.CardWidth + Round(TheShellView().ToolBarLeftOffset()) + 1) / 2;
      f->DeckBox->move(left, table->y() + 2);
    }
    // Cleared where it now stands: the card's rounded corners show the
    // ground under it, not that of where the stock lay before.
    ClearDeckBox();
    // The pack shows the starter once it is cut, else its back.
    if (Game.RoundPhase > kPhaseThrow)
      ShowDeckFace();
    else
      ShowDeck();
    DrawButtonDown(kBarRoundField);
    // 15. The cards of the game in progress.
    if (!Game.NewGamePending) {
      CheckTableEffect(kEffectWithHands);
      ShowDiscard();
      f->DiscardArea->Refresh();
      AdjustOpponentDisplay(kSpreadAndClear);
      ShowOpponent(true);
      AdjustPlayerDisplay();
      ShowPlayer(true);
      if (Game.RoundPhase == kPhaseShow) ShowTrump(Game.Stock[Game.StockSize], true);
      ShowCrib(CribOnShow());
      // The pack laid out for doctoring the hand stays open over the table.
      if (Layout.CardsOnTable) {
        f->DiscardArea->hide();
        ShowCardsOnTable(true, kRedrawCardsView);
      }
      if (ClaimButtonsDue()) {
        SetScoreButtons(true);
        f->picScoreButts->show();
      } else {
        f->picScoreButts->hide();
      }
      if (Layout.GoShowing > 0 && !Options.NoGoes) ShowGo(Layout.GoShowing);
    }
    // The status bar and the pegboard.
    RedrawStatusBar(false);
    DrawPegBoard(Game.PlayerBackPeg, Game.PlayerFrontPeg, Game.OpponentBackPeg, Game.OpponentFrontPeg);
    if (!Options.NoPegboard) f->Pegboard->show();
    f->picScoresheet->show();
    ShowRules();
    // 21. At start-up the window shows itself; an even-numbered game's cut
    //     for deal has the opponent's card up first.
    if (!f->Window->isVisible()) {
      if (Game.NewGamePending) f->Window->show();
      if (Game.GameNumber % 2 == 0 && Game.CutForDealState != 0) {
        const int index = Game.StockIndex;
        if (index >= 0 && index <= kStockSlots) {
          SetImageCoords(Game.Stock[index]);
          CrdBlt(f->OpponentArea, 0, 0, Layout.CardWidth, Layout.CardHeight, Layout.ImageX, Layout.ImageY, kSrcCopy);
          f->OpponentArea->show();
        }
      }
    }
    // The status bar and its tip stay above the table.
    f->picStatusBar->raise();
    f->picTip->raise();
    // 23. The start button offered: the stock lies face down.
    if (Layout.AwaitingStart) ShowDeckBack(kSrcCopy);
  });
}

void ShowLabels(bool visible) {
  TrapVoid(Loc("Layout:ShowLabels", visible), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (Layout.HoldDisplay || !f) return;
    f->picBanner[0]->setVisible(visible);
    f->picBanner[1]->setVisible(visible);
    if (!visible) ClearScoresheet();
    f->picScoresheet->setVisible(visible);
    f->picStatusBar->setVisible(visible);
  });
}
