#include "table/display/status_layout.h"

#include <QFontMetricsF>
#include <QString>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "rules/scoring/scoring_state.h"
#include "table/cards/card_size.h"
#include "table/display/display_state.h"
#include "table/display/icons_form.h"
#include "table/display/shell_view.h"
#include "table/display/table_layout.h"

namespace {

// The smallest font size the toolkit grants here, in points.
constexpr double kSmallestFontSize = 1.0;

// The widest score summary that a score field has to hold.
constexpr const char* kWidestSummary = "H:F10/S10/P8/F5";

}  // namespace

ButtonBlock CurrentButtonBlock() {
  if (CardSizes.HugeCardsOn) return {0, 27, 25, 134, 296};
  if (CardSizes.LargeCardsOn) return {135, 20, 18, 234, 219};
  return {235, 15, 13, 309, 164};
}

QFont StatusBarFont() {
  TableSurfaces* f = TheShellView().Surfaces();
  return f ? f->picStatusBar->font() : QFont();
}

double StatusTextWidth(const QString& text) {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return 0;
  return QFontMetricsF(f->picStatusBar->font(), &f->picStatusBar->Surface()).horizontalAdvance(text);
}

void SetButtonPositions() {
  TrapVoid(Loc("Layout:SetButtonPositions"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (Layout.CounterCount == 0 || !f) return;
    // 2. The online test comes first.
    const bool online = Online.HostWaiting || Online.OnlineGame;
    const bool autoStep = Scoring.AutoPlayLoop && !Scoring.AutoPlayMode && !Scoring.TutorialMode;
    if (Options.NoScoreBar) {
      Layout.OnlineButton = 8;
      Layout.ButtonCount = online ? 8 : autoStep ? 5 : 7;
    } else {
      Layout.OnlineButton = 4;
      Layout.ButtonCount = online ? 4 : autoStep ? 5 : 3;
    }
    // The bar takes its colours, and its elements their sizes from its height.
    ColorButtons();
    Layout.ButtonSize = short(f->picStatusBar->height() - 5);
    Layout.RoundFieldLeft = 3;
    // The bar's text follows the table's font size.
    QFont font = f->picStatusBar->font();
    font.setPointSizeF(Layout.MasterFontSize);
    f->picStatusBar->setFont(font);
    // 6. The font shrinks until the widest score summary fits its field.
    for (;;) {
      SetButtonCoords();
      const double size = f->picStatusBar->font().pointSizeF();
      if (Layout.ButtonSize / 4.0 + StatusTextWidth(kWidestSummary) <= Layout.ScoreFieldWidth) break;
      QFont smaller = f->picStatusBar->font();
      smaller.setPointSizeF(std::max(kSmallestFontSize, size * 0.8));
      f->picStatusBar->setFont(smaller);
      if (f->picStatusBar->font().pointSizeF() >= size) break;
    }
  });
}

void SetButtonCoords() {
  TrapVoid(Loc("Layout:SetButtonCoords"), [] {
    const int BS = Layout.ButtonSize, count = Layout.ButtonCount;
    const short side = short(Round(StatusTextWidth(Options.DealIndicator ? "  Points:9999" : "Points:9999")));
    Layout.SideFieldWidth = side;
    Layout.StatusFieldLeft = short(Layout.RoundFieldLeft + side + 3);
    // The row is centred on the window, not on the bar.
    const int W = CurrentWindowMeasures().W;
    Layout.ButtonRowLeft = short(Round((W - (BS + 3.0) * count) / 2.0));
    Layout.ButtonRowRight = short(Layout.ButtonRowLeft + (BS + 3) * count - (count < 7 ? 2 : 6));
    Layout.ScoreFieldWidth =
        short(Round(((Layout.ButtonRowLeft - Layout.StatusFieldLeft - 1) - BS / 2.0) / 2.0 + 2) - (count < 7 ? 2 : 0));
    Layout.CountFieldWidth = side;
    Layout.StatusFieldWidth = short(Layout.ButtonRowLeft - Layout.StatusFieldLeft - 2);
    Layout.PlayerScoreFieldLeft = short(Layout.ButtonRowRight + side + 3);
    Layout.OpponentScoreFieldLeft = short(Layout.PlayerScoreFieldLeft + Layout.ScoreFieldWidth + 3);
  });
}

void LoadButtons() {
  TrapVoid(Loc("Layout:LoadButtons"), [] {
    IconsForm* icons = TheIcons();
    if (!icons) return;
    QImage sheet;
    const QSize size = TheShellView().ButtonSheetSize();
    if (!platform::ReadPictureFile(TheShellView().ButtonSheetFile(), sheet, size.width(), size.height()))
      throw ProgramError(481, "Invalid picture");
    icons->ButtonSheet = sheet;
    icons->Buttons->SetPictureSize(size.width(), size.height());
    icons->Buttons->Surface() = sheet;
    icons->Buttons->Refresh();
  });
}

void ColorButtons() {
  TrapVoid(Loc("Layout:ColorButtons"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    IconsForm* icons = TheIcons();
    if (!f || !icons || icons->ButtonSheet.isNull()) return;
    const ButtonBlock b = CurrentButtonBlock();
    const QImage& pristine = icons->ButtonSheet;
    QImage& sheet = icons->Buttons->Surface();
    const QRgb bar = f->picStatusBar->Surface().pixel(1, 1);
    if (sheet.pixel(b.left + 2, 2) == bar) return;
    // Each recolouring starts from the sheet as read, so that a part of a
    // picture that happens to have the bar's colour is never taken for background.
    const QRgb background = pristine.pixel(b.left + 2, 2);
    for (int x = b.left; x <= b.right && x < sheet.width(); ++x)
      for (int y = 0; y <= b.bottom && y < sheet.height(); ++y) {
        const QRgb p = pristine.pixel(x, y);
        sheet.setPixel(x, y, p == background ? bar : p);
      }
  });
}
