#include "table/display/table_layout.h"

#include <QLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "table/display/backgrounds.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"
#include "table/display/status_layout.h"
#include "table/display/table_cards.h"
#include "table/display/tutorial_panel.h"
#include "table/scoresheet/banners.h"

int Round(double x) {
  const double r = std::nearbyint(x);  // the default rounding mode sends halves to even
  if (!std::isfinite(r) || std::fabs(r) > 2147483647.0) throw ProgramError(6, "Overflow");
  return static_cast<int>(r);
}

int Half(double x) { return Round(x) / 2; }

namespace {

// Pixels between the foot of the player's hand and the status bar.
constexpr int kHandOverBar = 2;

// A size the toolkit refuses ends the layout at that step.
int CheckedSize(double value) {
  const int n = Round(value);
  if (n < 0) throw ProgramError(380, "Invalid property value");
  return n;
}

}  // namespace

void SetLeft(QWidget* w, double left) { w->move(Round(left), w->y()); }
void SetTop(QWidget* w, double top) { w->move(w->x(), Round(top)); }
void SetWidth(QWidget* w, double width) { w->resize(CheckedSize(width), w->height()); }
void SetHeight(QWidget* w, double height) { w->resize(w->width(), CheckedSize(height)); }

WindowMeasures CurrentWindowMeasures() {
  WindowMeasures m;
  if (TableSurfaces* form = TheShellView().Surfaces()) {
    // The client surface follows a new size of the window, or a menu bar
    // grown with a larger font, only when the window's layout runs again,
    // which it does later (or, for a hidden window, as it is shown). Run it
    // now, so that the table is laid out for the client surface as it will
    // be and not as it was: the status bar would lie partly below the window.
    if (QLayout* layout = form->Window->layout()) {
      if (!form->Window->isVisible()) layout->invalidate();
      layout->activate();
    }
    m.W = form->Client->width();
    m.H = form->Client->height();
    // The tutorial panel's band under the status bar is kept free.
    if (Scoring.TutorialUnderbar > 0) m.H -= kUnderbarHeight;
  }
  m.T = Round(TheShellView().ToolBarTopOffset());
  m.L = Round(TheShellView().ToolBarLeftOffset());
  return m;
}

void AdjustTableLayout() {
  TrapVoid(Loc("Layout:AdjustTableLayout"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    // 1. A tool bar just shown gets its saved layout back.
    if (Layout.ToolbarShown) {
      TheShellView().CheckToolBarDisplay();
      Layout.ToolbarShown = false;
    }
    const WindowMeasures m = CurrentWindowMeasures();
    const int W = m.W, H = m.H, Fx = m.Fx, Fy = m.Fy, C = m.C, M = m.M, T = m.T, L = m.L;
    const int CW = Layout.CardWidth, CH = Layout.CardHeight, CP = Layout.CardPitch;
    platform::PictureBox* table = f->Table;
    platform::PictureBox* bar = f->picStatusBar;

    // 3. The status bar keeps its left edge and height.
    SetTop(bar, H - C - bar->height() - 2 * Fy - M + 2);
    // The status-bar elements take their places in the new width.
    SetButtonPositions();

    // 5. The Table: the columns either side are equally wide, the strip above
    //    it one card high, and the strip below it one card high and the gap
    //    that keeps the player's hand off the status bar.
    const int tableLeft = std::max(71, CW) + 2 + L;
    const int tableTop = CH + T + 1;
    const int tableWidth = W - 2 * tableLeft + L - 2 * Fx;
    const double tableHeight =
        Round(double(H - C - 2 * tableTop - bar->height() - 2 * Fy + 2 + T - M)) + 1 - kHandOverBar;
    table->move(tableLeft, tableTop);
    SetWidth(table, tableWidth);
    SetHeight(table, tableHeight);
    const int TH = table->height(), TW = table->width();

    // The table gets its raised frame.
    TheShellView().Effect3D(table, false, false);

    // 7. The pack.
    platform::PictureBox* deck = f->DeckBox;
    if (Game.RoundPhase == kPhaseShow) {
      if (CribOnShow()) {
        deck->move(tableLeft + Layout.PlayerCribX + Layout.PlayerCribWidth + 1, tableTop + Half(TH - CH));
      } else if (Scoring.ClaimingMuggins) {
        deck->move(tableLeft + Half(TW - CP), tableTop + 6);
      } else {
        deck->move(tableLeft + Half(TW - CP), ShowPackTop());
      }
      deck->resize(CW, CH);
      deck->setEnabled(true);
      table->setEnabled(true);
    } else if (Game.CutForDealState != 0 || (Scoring.TutorialMode && !Scoring.TutorialOverviewShown)) {
      deck->move(tableLeft + Half(TW - CW), tableTop + Half(TH - CH));
    } else {
      deck->move(Half(tableLeft - CW + L + 1), tableTop + 2);
      deck->resize(CW, CH);
    }

    // 8. The starter's box, on the pack's spot outside the show and the cut.
    f->Upcard->setGeometry(Half(tableLeft - CW + 1 + L), tableTop + 2, CW, CH);

    // 9. The opponent's strip; while cutting, its cut card beside the pack.
    platform::PictureBox* opponent = f->OpponentArea;
    if (Game.CutForDealState != 0) {
      opponent->setGeometry(deck->x() + CW + 5, deck->y() - 30, deck->width(), deck->height());
    } else {
      opponent->move(tableLeft + 6, T + 1);
      SetWidth(opponent, TW - 12);
    }
    Layout.OpponentAreaWidth = opponent->width();

    // 10. The pile, in the Table's coordinates.
    platform::PictureBox* pile = f->DiscardArea;
    const QRect pileRect = PileRect(TW, TH);
    pile->move(pileRect.topLeft());
    SetHeight(pile, pileRect.height());
    SetWidth(pile, pileRect.width());
    ClearDiscard(true);
    SetScoreButtons(true);

    // 11. The player's strip; while cutting, its cut card beside the pack.
    platform::PictureBox* player = f->PlayerArea;
    if (Game.CutForDealState != 0) {
      player->setGeometry(deck->x() - CW - 5, deck->y() + 30, deck->width(), deck->height());
    } else {
      player->move(L + 1, tableTop + TH);
      SetWidth(player, W - 2 * Fx - 2);
    }
    Layout.PlayerAreaWidth = player->width();

    // The crib takes its place on the table.
    SetCribPosition();
    // 13. One pixel beyond the client area on either side.
    SetWidth(bar, W - 2 * Fx + 2);
    // 14. The banners at the ends of the opponent's strip, as wide as the
    //     columns under them and as high as their two lines of text.
    const QSize banner = BannerSize(std::max(71, CW));
    for (platform::PictureBox* b : f->picBanner) b->resize(banner);
    f->picBanner[0]->move(L + 1, T + 12);
    f->picBanner[1]->move(W + L - f->picBanner[0]->x() - f->picBanner[1]->width() - 2 * Fx, T + 12);
    PositionScoresheet();
  });
}

QRect PileRect(int tableWidth, int tableHeight) {
  const int CW = Layout.CardWidth, CH = Layout.CardHeight;
  const int left = Round(CW * 1.4 + 2);
  const int height = 2 * CH + 2;
  return QRect(left, Half(tableHeight - height), Round(tableWidth - left - 2), height);
}

void SetCribPosition() {
  TrapVoid(Loc("Layout:SetCribPosition"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    const int middle = f->Table->height() / 2;
    const short width = short(Layout.CardPitch / 4 + Layout.CardWidth);
    Layout.PlayerCribX = 2;
    Layout.PlayerCribY = short(middle + 1);
    Layout.PlayerCribWidth = width;
    Layout.OpponentCribX = 2;
    Layout.OpponentCribY = short(middle - Layout.CardHeight - 1);
    Layout.OpponentCribWidth = width;
  });
}

void PositionScoresheet() {
  TrapVoid(Loc("Layout:PositionScoresheet"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    const WindowMeasures m = CurrentWindowMeasures();
    platform::PictureBox* table = f->Table;
    platform::PictureBox* sheet = f->picScoresheet;
    // 1. Under the right banner, or over the Table's height without the pegboard.
    double sheetTop;
    if (Options.NoPegboard) {
      f->Pegboard->hide();
      sheetTop = table->y() + 1;
    } else {
      sheetTop = f->picBanner[1]->y() + 1.1 * f->picBanner[1]->height();
    }
    SetTop(sheet, sheetTop);
    // 2. Centred in height on the Table.
    SetHeight(sheet, table->height() + 2.0 * (table->y() - sheet->y()));
    // The scoresheet fills the room right of the table.
    SetLeft(sheet, table->x() + table->width() + 2);
    SetWidth(sheet, m.W - sheet->x() - 2 - 2 * m.Fx);
    // Its old text goes with its old size.
    ClearScoresheet();
    // 5.-7. The rules panel under the starter, down to the Table's bottom.
    platform::PictureBox* rules = f->picRules;
    SetTop(rules, table->y() + Layout.CardHeight + 4);
    const int room = Round(table->y() + table->height() - rules->y());
    if (room > 0) SetHeight(rules, room);
    SetLeft(rules, TheShellView().ToolBarLeftOffset() + 2);
    SetWidth(rules, table->x() - rules->x() - 1);
  });
}

void PositionOpponentArea() {
  TrapVoid(Loc("Layout:PositionOpponentArea"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    platform::PictureBox* opponent = f->OpponentArea;
    if (Options.SheetScores || Options.StatusScores || Options.TitleBarScores) {
      SetLeft(opponent, 0);
      SetWidth(opponent, CurrentWindowMeasures().W);
    } else {
      SetLeft(opponent, f->Table->x() + 6);
      SetWidth(opponent, f->Table->width() - 12);
    }
    Layout.OpponentAreaWidth = opponent->width();
  });
}
