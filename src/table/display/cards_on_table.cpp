/*
 * Lays the pack out as a grid over the Table and swaps a picked card into the player's hand.
 * ShowCardsOnTable opens, redraws or closes the view; opening stores the pile's visibility and the
 * Table's enabled state in Layout, and closing restores them. Drawing and hit testing share the
 * same step functions, so a click maps back to the card drawn there. A successful swap ends by
 * drawing the grid again.
 */
#include "table/display/cards_on_table.h"

#include <algorithm>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/doctor_hand.h"
#include "rules/engine/game_state.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/shuffle.h"
#include "table/display/backgrounds.h"
#include "table/display/card_blit.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/shell_view.h"
#include "table/display/table_cards.h"
#include "table/display/table_layout.h"

namespace {

constexpr int kColumns = 13;
constexpr int kRows = 4;
// The player's own cards show in light grey, whatever highlight he chose.
constexpr std::int32_t kHeldTint = 0xC0C0C0;

// Cells count from 1 along each row, times ten: column 2 of row 3 gives 10 * (26 + 2) = 280.
CardCode CellCard(GridCell cell) { return static_cast<CardCode>(10 * (kColumns * (cell.Row - 1) + cell.Column)); }

// The 1-based place of a point along steps of this size, within 1..count.
int StepIndex(double at, double step, int count) {
  // A table no larger than a card leaves no positive step, and dividing by it would be
  // meaningless.
  if (step <= 0) return at > 0 ? count : 1;
  const double index = at / step;
  if (index >= count) return count;
  // With a step of 50, a point at 120 gives 2.4 and so place 3; negative points are held at 1.
  return std::max(1, static_cast<int>(index) + 1);
}

void DrawGrid(TableSurfaces* f) {
  platform::PictureBox* table = f->Table;
  // This also covers the crib piles.
  WipeTable(0, 0, table->width(), table->height());
  const HiliteTintScope grey(kHeldTint);
  // The places are single-precision sums, as the hit test reads them back.
  const float columnStep = static_cast<float>(GridColumnStep(table->width()));
  const float rowStep = static_cast<float>(GridRowStep(table->height()));
  float y = 0;
  for (int row = 1; row <= kRows; ++row) {
    float x = 0;
    for (int column = 1; column <= kColumns; ++column) {
      const CardCode card = CellCard({column, row});
      // Must come before the blit, which reads the ImageX and ImageY set here.
      SetImageCoords(card);
      CrdBlt(table, Round(x), Round(y), Layout.CardWidth, Layout.CardHeight, Layout.ImageX, Layout.ImageY,
             PlayerSeq(card) != 0 ? kNotSrcCopy : kSrcCopy);
      x += columnStep;
    }
    y += rowStep;
  }
  table->Refresh();
}

// Call only while the view is closed: a second opening would save the pile as hidden and the Table
// as enabled.
void OpenView(TableSurfaces* f) {
  Layout.CardsOnTable = true;
  Shell().DisableMenus();
  Layout.SavedDiscardVisible = !f->DiscardArea->isHidden();
  Layout.SavedTableEnabled = f->Table->isEnabled();
  f->Table->setEnabled(true);
  f->DiscardArea->hide();
  ClearPlayerHilites();
  ShowPlayer(true);
  FocusPlayerCard(0);
}

void CloseView(TableSurfaces* f) {
  CheckTableEffect(kEffectBackgroundOnly);
  if (Layout.SavedDiscardVisible) {
    f->DiscardArea->show();
    f->DiscardArea->Refresh();
    ShowDiscard();
  } else {
    f->DiscardArea->hide();
  }
  f->Table->setEnabled(Layout.SavedTableEnabled);
  if (Game.RoundPhase == kPhaseShow) ShowTrump(kCardBack, true);
  // DrawGrid wiped the crib piles, so they have to be shown again.
  ShowCrib(Game.ShowingCrib != kNobody);
  Layout.CardsOnTable = false;
  Shell().EnableMenus();
}

}  // namespace

// Twelve steps separate thirteen cards: a width of 673 with cards 71 wide gives 50, and the last
// card ends 2 pixels before the edge.
double GridColumnStep(double tableWidth) {
  return static_cast<float>((tableWidth - Layout.CardWidth - 2) / (kColumns - 1));
}

double GridRowStep(double tableHeight) {
  return static_cast<float>((tableHeight - Layout.CardHeight - 2) / (kRows - 1));
}

GridCell GridCellAt(double x, double y, double tableWidth, double tableHeight) {
  return {StepIndex(x, GridColumnStep(tableWidth), kColumns), StepIndex(y, GridRowStep(tableHeight), kRows)};
}

QPoint GridCardPlace(GridCell cell, double tableWidth, double tableHeight) {
  const float columnStep = static_cast<float>(GridColumnStep(tableWidth));
  const float rowStep = static_cast<float>(GridRowStep(tableHeight));
  float x = 0, y = 0;
  // Adds step by step as DrawGrid does, since a multiplication could round to a different pixel.
  for (int c = 1; c < cell.Column; ++c) x += columnStep;
  for (int r = 1; r < cell.Row; ++r) y += rowStep;
  return {Round(x), Round(y)};
}

void ShowCardsOnTable(bool show, int mode) {
  TrapVoid(Loc("Carddisp:ShowCardsOnTable", show, mode), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    if (!show) {
      if (Layout.CardsOnTable) CloseView(f);
      return;
    }
    if (mode == kOpenCardsView)
      OpenView(f);
    else if (!Layout.CardsOnTable)
      return;
    DrawGrid(f);
  });
}

void SelectedCardOnTable(double x, double y) {
  TrapVoid(Loc("Carddisp:SelectedCardOnTable", x, y), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    const CardCode picked = CellCard(GridCellAt(x, y, f->Table->width(), f->Table->height()));
    if (PlayerSeq(picked) != 0 || Game.PlayerFocusCard == 0) return;
    const DoctoredCard done = DoctorPlayerCard(Game.PlayerFocusCard, picked);
    if (!done.Done) return;
    if (done.ToOpponent && Options.OpponentFaceUp != 0 && !Game.PlayerFaceDown) {
      SortOpponent();
      ShowOpponent(true);
    }
    // Sorting can move cards between slots, so the old highlights and choice are dropped first.
    ClearPlayerHilites();
    FocusPlayerCard(0);
    SortPlayer(kSortByRank);
    ShowPlayer(true);
    // Redraw mode updates the grey cards without saving the pile and Table states again.
    ShowCardsOnTable(true, kRedrawCardsView);
  });
}
