/*
 * Lists the league as a picture. The constructor computes the rows and the player's rank, sizes
 * box, button and window from the number of rows, and paints heading and table into pixmaps that
 * two ScoreSurface children hold. The rank waits in a member until the window is shown, when it is
 * spoken. ShowLeagueTable ties this together and runs the window modally.
 */
#include "shell/record_windows/league_form.h"

#include <QPainter>
#include <QPushButton>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "records/records_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/scoreboard_form.h"
#include "shell/window/main_form.h"
#include "shell/window/pointer_moves.h"
#include "table/audio/audio_state.h"

namespace {

constexpr int kBoxLeft = 12;

// With right set, place is the right edge of the text, so figures of different lengths end in one
// column; otherwise it is the left edge. The baseline is where the letters stand, not their top.
void DrawText(QPainter& p, const QString& text, int place, bool right, int baseline) {
  const int x = right ? place - p.fontMetrics().horizontalAdvance(text) : place;
  p.drawText(x, baseline, text);
}

}  // namespace

LeagueTableForm::LeagueTableForm(QWidget* parent) : QDialog(parent) {
  setObjectName("LeagueTable");
  setWindowTitle("League Table");
  // The title bar gets no close button, so the window is left with Done or, as in any QDialog,
  // with Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFont(QFont("DejaVu Sans", 8));
  auto* heading = new ScoreSurface(this);
  heading->setObjectName("Heading");
  ScoreBox = new ScoreSurface(this);
  ScoreBox->setObjectName("ScoreBox");
  Command1 = new QPushButton("Done", this);
  Command1->setObjectName("Command1");
  Command1->setDefault(true);
  connect(Command1, &QPushButton::clicked, this, [this] {
    TrapVoid(Loc("Leagueta:Command1_Click"), [&] {
      CheckMousePosition();
      accept();
    });
  });

  TrapVoid(Loc("Leagueta:Form_Load"), [&] {
    // The rows must be there before the layout below, which takes its height from their number.
    rows_ = ComputeLeague();
    rank_ = LeagueRankOf(rows_, Records.PlayerName);
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    const int n = static_cast<int>(rows_.size());
    const int boxTop = 540 / 15;
    // The 6 spare pixels leave 3 above the first row and 3 below the last. With a line of 13 and 4
    // rows the box is 58 high, and the button starts at 36 + 58 + 15 = 109.
    ScoreBox->setGeometry(kBoxLeft, boxTop, 4785 / 15, n * line + 6);
    Command1->setGeometry(1800 / 15, ScoreBox->y() + ScoreBox->height() + 15, 1365 / 15, 375 / 15);
    heading->setGeometry(kBoxLeft, boxTop - line - line / 3, ScoreBox->width(), line);
    setFixedSize(5115 / 15, Command1->y() + Command1->height() + 12);

    QPixmap head(heading->size());
    head.fill(palette().color(QPalette::Window));
    QPainter h(&head);
    h.setFont(font());
    const int hb = h.fontMetrics().ascent();
    DrawText(h, "Player", 25, false, hb);
    DrawText(h, "Won", 95, true, hb);
    DrawText(h, "Lost", 135, true, hb);
    DrawText(h, "For", 185, true, hb);
    DrawText(h, "Against", 245, true, hb);
    DrawText(h, "Average", 310, true, hb);
    h.end();
    heading->picture = head;

    QPixmap page(ScoreBox->size());
    page.fill(ToQColor(Options.DialogBackColor));
    QPainter p(&page);
    p.setFont(font());
    for (int i = 0; i < n; ++i) {
      const LeagueRow& r = rows_[i];
      // Row 2 with a line of 13 and an ascent of 10 has its baseline at 3 + 26 + 10 = 39.
      const int base = 3 + i * line + p.fontMetrics().ascent();
      // The trailing space is measured too, so the full stop ends a space short of 20.
      const QString place = QString::number(r.Place) + ". ";
      DrawText(p, place, 20, true, base);
      DrawText(p, r.Name, 20 + 5, false, base);
      DrawText(p, QString::number(r.Won), 95, true, base);
      DrawText(p, QString::number(r.Lost), 135, true, base);
      DrawText(p, QString::number(r.For), 185, true, base);
      DrawText(p, QString::number(r.Against), 245, true, base);
      DrawText(p, QString::number(r.Average), 310, true, base);
    }
    p.end();
    ScoreBox->picture = page;
    MouseInhibit(false);
  });
}

void LeagueTableForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  TrapVoid(Loc("Leagueta:Form_Activate"), [&] { SpeakOut(0, "You are number " + QString::number(rank_)); });
}

void ShowLeagueTable() {
  TrapVoid(Loc("Leagueta:ShowLeagueTable"), [] {
    LeagueTableForm form(TheMainForm());
    RunRecordWindow(form, form.Command1);
  });
}
