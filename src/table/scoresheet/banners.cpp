#include "table/scoresheet/banners.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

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

double StatusBarPoints() {
  const double points = StatusBarFont().pointSizeF();
  return points > 0 ? points : 9;
}

// The name in the main window's face at 1.4 times the status bar's size, bold.
void UseNameFont(platform::PictureBox* banner) {
  if (const QString family = MainWindowFont().family(); TheShellView().LegalFontName(family))
    SetFontName(banner, family);
  SetFontSize(banner, 140.0 / 100.0 * StatusBarPoints());
  SetFontBold(banner, true);
}

// The count of games in the status bar's own face and size.
void UseCountFont(platform::PictureBox* banner) {
  if (const QString family = StatusBarFont().family(); TheShellView().LegalFontName(family))
    SetFontName(banner, family);
  SetFontSize(banner, StatusBarPoints());
  SetFontBold(banner, false);
}

// The line of the name starts this far down; under the count line the same
// room is left, the raised border in it.
constexpr int kBannerPad = 3;
// Clear of the border either side of a line.
constexpr int kBannerSide = 3;
// A text too wide for its banner is drawn smaller, down to this size, and
// beyond that cut short with an ellipsis.
constexpr double kSmallestBannerPoints = 6.0;

// The banner's font made smaller until the text fits its width; the text
// itself, shortened when even the smallest size is too wide.
QString FitBannerLine(platform::PictureBox* banner, const QString& text, double room) {
  double points = banner->font().pointSizeF();
  while (TextWidth(banner, text) > room && points > kSmallestBannerPoints) {
    points = std::max(kSmallestBannerPoints, points - 0.25);
    SetFontSize(banner, points);
  }
  if (TextWidth(banner, text) <= room) return text;
  return QFontMetricsF(banner->font(), &banner->Picture()).elidedText(text, Qt::ElideRight, room);
}

// A banner's room for its lines, clear of the border either side.
double BannerRoom(platform::PictureBox* banner) { return banner->width() - 2 * kBannerSide; }

// The count as it is centred: always plural, so that 1 and 2 games stand alike.
QString CentredCount(int games) { return (SignedNumber(games) + " Games").trimmed(); }

// The one size of a line of both banners: its font's own, made smaller
// until the wider of the two texts fits its banner (less a margin), so that
// "1999 Games" and "53 Games", or "Player" and "Standard", stand alike.
using BannerFont = void (*)(platform::PictureBox*);
double OneSize(platform::PictureBox* const (&banners)[2], const QString (&texts)[2], BannerFont useFont,
               double margin) {
  double points = 0;
  for (int b = 0; b < 2; ++b) {
    const QFont kept = banners[b]->font();
    useFont(banners[b]);
    // The second text starts from the size the first needed.
    if (b == 1) SetFontSize(banners[b], points);
    FitBannerLine(banners[b], texts[b], BannerRoom(banners[b]) - margin);
    points = banners[b]->font().pointSizeF();
    banners[b]->setFont(kept);
  }
  return points;
}

// The count line is centred, and fits, as if its banner were this much narrower.
constexpr double kCountMargin = 10;

void DrawBanner(platform::PictureBox* banner, const QString& name, int games, double namePoints, double countPoints) {
  const double width = banner->width();
  const double room = BannerRoom(banner);

  UseNameFont(banner);
  SetFontSize(banner, namePoints);
  banner->SetForeColor(kNameInk);
  TheShellView().Effect3D(banner, false, true);

  const QString shownName = FitBannerLine(banner, name.trimmed(), room);
  banner->CurrentY = kBannerPad;
  banner->CurrentX = (width - TextWidth(banner, shownName)) / 2;
  PrintText(banner, shownName, true);

  UseCountFont(banner);
  SetFontSize(banner, countPoints);
  banner->SetForeColor(kCountInk);
  banner->CurrentY += 1;
  const QString plural = CentredCount(games);
  FitBannerLine(banner, plural, room - kCountMargin);
  const double w = TextWidth(banner, plural);
  banner->CurrentX = std::max(kBannerSide - TextWidth(banner, " "), (width - kCountMargin - w) / 2);
  PrintText(banner, BannerCountText(games), true);
}

}  // namespace

QSize BannerSize(int width) {
  platform::PictureBox* banner = BannerPanel(0);
  const QFont kept = banner->font();
  UseNameFont(banner);
  const double name = TextHeight(banner, "Hg");
  UseCountFont(banner);
  const double count = TextHeight(banner, "Hg");
  banner->setFont(kept);
  return QSize(width, int(std::ceil(kBannerPad + name + 1 + count + kBannerPad)));
}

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
      // Each line of the two banners is drawn at one size.
      const QString names[2] = {Records.PlayerName.trimmed(), OpponentSkillName().trimmed()};
      const QString counts[2] = {CentredCount(Records.GamesWon), CentredCount(Records.GamesLost)};
      const double namePoints = OneSize(banners, names, UseNameFont, 0);
      const double countPoints = OneSize(banners, counts, UseCountFont, kCountMargin);
      DrawBanner(banners[0], names[0], Records.GamesWon, namePoints, countPoints);
      DrawBanner(banners[1], names[1], Records.GamesLost, namePoints, countPoints);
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
