#include "table/scoresheet/banners.h"

#include <QApplication>
#include <QStatusBar>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/palette16.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/rules.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"
#include "table/display/status_bar.h"
#include "table/scoresheet/picture_text.h"
#include "table/scoresheet/scoresheet.h"

namespace {

const QColor kNameInk = platform::Colour(platform::Colour16::DarkRed);
const QColor kCountInk = platform::Colour(platform::Colour16::LightBlue);

QString OpponentSkillName() {
  const int skill = Options.OpponentSkill;
  return TheShellView().SkillName(skill);
}

QFont MainWindowFont() {
  if (TableSurfaces* form = TheShellView().Surfaces()) return form->Window->font();
  return QApplication::font();
}

QFont StatusBarFont() {
  // The game's own status bar: asking the window for a toolkit status bar would
  // add one, a strip with a size grip under the table.
  if (TableSurfaces* form = TheShellView().Surfaces(); form && form->picStatusBar) return form->picStatusBar->font();
  return QApplication::font();
}

void DrawBanner(platform::PictureBox* banner, const QString& name, int games) {
  const QFont statusFont = StatusBarFont();
  const double statusSize = statusFont.pointSizeF() > 0 ? statusFont.pointSizeF() : 9;

  if (const QString family = MainWindowFont().family(); TheShellView().LegalFontName(family))
    SetFontName(banner, family);
  SetFontSize(banner, 140.0 / 100.0 * statusSize);
  SetFontBold(banner, true);
  banner->SetForeColor(kNameInk);
  TheShellView().Effect3D(banner, false, true);

  const double width = banner->width();
  banner->CurrentY = 3;
  banner->CurrentX = (width - TextWidth(banner, name.trimmed())) / 2;
  PrintText(banner, name, true);

  if (TheShellView().LegalFontName(statusFont.family())) SetFontName(banner, statusFont.family());
  SetFontSize(banner, statusSize);
  SetFontBold(banner, false);
  banner->SetForeColor(kCountInk);
  banner->CurrentY += 1;
  // Centred as if always plural, so that 1 and 2 games stand alike.
  const double w = TextWidth(banner, (SignedNumber(games) + " Games").trimmed());
  banner->CurrentX = (width - 10 - w) / 2;
  PrintText(banner, BannerCountText(games), true);
}

}  // namespace

QString BannerCountText(int games) { return SignedNumber(games) + " Game" + (games == 1 ? "" : "s"); }

QString ScoremastCaption() {
  QString caption = kMainTitle;
  if (RulesInForce().tournamentSequence > 0)
    caption += " (Tournament #" + QString::number(RulesInForce().tournamentSequence) + ")";
  if (Options.TitleBarScores && !Options.SheetScores && !Options.StatusScores)
    caption += " - " + Records.PlayerName + ":" + QString::number(Records.GamesWon) + ", " + OpponentSkillName() + ":" +
               QString::number(Records.GamesLost);
  return caption;
}

void CheckScoremasts(int redraw) {
  TrapVoid(Loc("Scoring:CheckScoremasts", redraw), [&] {
    platform::PictureBox* banners[2] = {BannerPanel(0), BannerPanel(1)};
    const bool elsewhere = Options.SheetScores || Options.StatusScores || Options.TitleBarScores;
    if (elsewhere && !banners[0]->isHidden()) {
      banners[0]->hide();
      banners[1]->hide();
    }
    if (elsewhere) {
      if (Options.SheetScores || Options.StatusScores) DrawButtonDown(kBarStatusField);
    } else {
      DrawBanner(banners[0], Records.PlayerName, Records.GamesWon);
      DrawBanner(banners[1], OpponentSkillName(), Records.GamesLost);
      // Stand-alone banners are not shown on their own: they wait for their window.
      if (!Layout.HoldDisplay && banners[0]->isHidden())
        for (platform::PictureBox* banner : banners)
          if (banner->parentWidget()) banner->show();
    }
    if (TableSurfaces* form = TheShellView().Surfaces()) {
      const QString caption = ScoremastCaption();
      if (form->Window->windowTitle() != caption) form->Window->setWindowTitle(caption);
    }
    if (redraw == kMastsAndSheet && !ScoresheetPanel()->isHidden()) RedrawScoresheet();
  });
}
