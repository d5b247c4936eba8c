/*
 * Lists finished games or rounds in a modal window and can deal a listed game again. LoadScores
 * turns the record file or the round table into rows_ and its totals, then has ShowScores paint
 * one page into a pixmap that the surface shows. While painting, ShowScores notes in rowGame_
 * which game stands at each position and copies the lit row's seed and stock size, so a click is
 * answered by painting the page again with that position. Command1_Click leaves the seed in public
 * members, and ShowScoreboard restarts the game from them once the window has closed.
 */
#include "shell/record_windows/scoreboard_form.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>
#include <cstdlib>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "platform/desktop/keyboard_use.h"
#include "platform/desktop/palette16.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/shuffle.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/record_windows/record_windows.h"
#include "shell/window/main_form.h"
#include "shell/window/pointer_moves.h"
#include "table/audio/audio_state.h"
#include "table/display/backgrounds.h"
#include "table/display/display_state.h"
#include "table/display/table_services.h"

namespace {

// The 14 is also written out elsewhere: as the scroll bar's page step, as listed - 13 in
// LoadScores and as top + 14 in ShowScores. A change here has to be carried to those places.
constexpr int kPageRows = 14;
constexpr qint64 kRecordFileLimit = 4 * 1024 * 1024;

// The number column ends here and the date column there (right edges).
constexpr int kNumberRight = 45;
constexpr int kDateRight = 105;

// The desktop's short date, as the player writes dates. Where the widest
// date of a year is too long for its column (a month's name, as the plain C
// locale has it), every date takes the same form with the year's last two
// figures, else the day in figures: all rows of both lists are written
// alike, and no date runs into its row's number.
QString DateFormat(const QFontMetrics& metrics) {
  const int room = kDateRight - kNumberRight - 2 * metrics.horizontalAdvance(' ');
  const QLocale locale;
  QString shortYear = locale.dateFormat(QLocale::ShortFormat);
  shortYear.replace("yyyy", "yy");
  for (const QString& format : {locale.dateFormat(QLocale::ShortFormat), shortYear}) {
    int widest = 0;
    // 2028 is a leap year, so all 366 dates are measured, 29 February included. A single sample
    // would not do, since month names and figures differ in width.
    for (QDate day(2028, 1, 1); day.year() == 2028; day = day.addDays(1))
      widest = std::max(widest, metrics.horizontalAdvance(locale.toString(day, format)));
    if (widest <= room) return format;
  }
  return "yy-MM-dd";
}

// DateDecode yields a count of days from 30 December 1899, so a decoded 45000 is written as 15
// March 2023.
QString DateText(std::int32_t code, const QString& format) {
  return QLocale().toString(QDate(1899, 12, 30).addDays(DateDecode(code)), format);
}

// For a right-aligned column place is the right edge: a text 20 wide with place 45 starts at 25.
void DrawText(QPainter& p, const QString& text, int place, bool right, int baseline) {
  const int x = right ? place - p.fontMetrics().horizontalAdvance(text) : place;
  p.drawText(x, baseline, text);
}

// The controls' own regular face: a font that left the weight unsaid would
// take the window's bold.
QFont ControlFont() {
  QFont font("DejaVu Sans", 8);
  font.setBold(false);
  return font;
}

// The room between the Totals line and the opponent frame's title.
constexpr int kFrameGapTwips = 120;

// Where the skill column starts and the player's points end, in the narrower
// (skunk) layout.
constexpr int kSkunkSkillLeft = 165;
constexpr int kSkunkPlayerRight = 235;

// The rows and their headings: narrow enough for the columns' places. The
// longest skill name and a three-figure score keep a blank between them, so
// that "Champion" never runs into its "100".
QFont RowFont() {
  // The size starts at 7 points and drops by a quarter point until the widest skill name fits; at
  // 5 points the search ends whether it fits or not.
  QFont font("DejaVu Sans", 7);
  font.setBold(false);  // not the window's own bold font
  const auto fits = [&font] {
    const QFontMetrics m(font);
    int widest = 0;
    for (const char* name : SkillNames) widest = std::max(widest, m.horizontalAdvance(name));
    return kSkunkSkillLeft + widest + m.horizontalAdvance(" 000") <= kSkunkPlayerRight;
  };
  while (!fits() && font.pointSizeF() > 5) font.setPointSizeF(font.pointSizeF() - 0.25);
  return font;
}

}  // namespace

QPixmap SurfacePicture(const QWidget* surface, const QColor& fill) {
  const qreal ratio = surface->devicePixelRatioF();
  // Sizes are rounded up so that no edge is left bare: a surface 349 wide at a ratio of 1.25 needs
  // 436.25 pixels and gets 437.
  QPixmap picture(QSize(qCeil(surface->width() * ratio), qCeil(surface->height() * ratio)));
  // With the ratio set, a painter on the picture works in the widget's own coordinates, so callers
  // use the same column places at each screen density.
  picture.setDevicePixelRatio(ratio);
  picture.fill(fill);
  return picture;
}

void ScoreSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!picture.isNull()) p.drawPixmap(0, 0, picture);
}

void ScoreSurface::mousePressEvent(QMouseEvent* event) {
  if (pressed) pressed(static_cast<int>(event->position().y()));
}

// The test for 21 comes first, or 23 would lose 10 and end as 13. As it is, 23 and 13 both become
// 3, while 7 stays 7 and 30 becomes 10, and both of those give "Unknown".
QString ScoreSkillName(int skill) {
  const auto s = static_cast<std::int16_t>(skill);
  int level = s;
  if (level >= 21)
    level -= 20;
  else if (level >= 11)
    level -= 10;
  if (level >= 0 && level <= 5) return SkillNames[level];
  return "Unknown";
}

// The difference is taken without sign, so the mark is the same whichever side won: 121 to 90 is
// 31 and gives "+1(S)", 121 to 91 is 30 and gives none, 121 to 60 is 61 and gives the double mark.
// The borders must stay equal to those of skunkGames in LoadScores, which counts the same extra
// games.
QString SkunkMark(int player, int opponent) {
  const int d = std::abs(player - opponent);
  if (d >= 61) return Options.Skunk4 ? "+3(D)" : "+2(D)";
  if (d >= 31) return "+1(S)";
  return QString();
}

ScoreboardForm::ScoreboardForm(QWidget* parent) : QDialog(parent) {
  // Read once, so a later change of the shared mode does not reach an open window. Any value but 2
  // counts as 1, and the class relies on those two.
  mode_ = Records.ScoreboardMode == 2 ? 2 : 1;
  setObjectName("Scoreboard");
  setWindowTitle("Duravozo Scoreboard");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  QFont windowFont("DejaVu Serif", 12);
  windowFont.setBold(true);
  setFont(windowFont);
  const QFont controls = ControlFont();
  auto label = [&](const char* name, const QString& text, int l, int t, int w, int h) {
    auto* x = new QLabel(text, this);
    x->setObjectName(name);
    x->setFont(controls);
    PlaceInTwips(x, l, t, w, h);
    return x;
  };
  TitleBar = label("TitleBar", "", 450, 180, 5235, 240);
  TitleBar->setAlignment(Qt::AlignCenter);
  skunkhead = label("skunkhead", "", 360, 360, 5235, 240);
  skunkhead->setAlignment(Qt::AlignCenter);
  Heading = new ScoreSurface(this);
  Heading->setObjectName("Heading");
  Heading->setFont(RowFont());
  PlaceInTwips(Heading, 450, 540, 5232, 240);
  ScoreBox = new ScoreSurface(this);
  ScoreBox->setObjectName("ScoreBox");
  ScoreBox->setFont(RowFont());
  PlaceInTwips(ScoreBox, 450, 810, 5235, 2790);
  ScoreBox->pressed = [this](int y) { Scorebox_MouseDown(y); };
  Scroller = new QScrollBar(Qt::Vertical, this);
  Scroller->setObjectName("Scroller");
  PlaceInTwips(Scroller, 5715, 810, 240, 2790);
  Scroller->setMinimum(1);
  Scroller->setPageStep(14);
  Scroller->setValue(1);
  Scroller->hide();
  // Connected after the bar's set-up, because setMinimum(1) already moves the value from 0 to 1
  // and would draw a page before any row is loaded.
  connect(Scroller, &QScrollBar::valueChanged, this,
          [this](int v) { TrapVoid(Loc("Scoreboa:Scroller_Change"), [&] { ShowScores(v, 0); }); });
  GrandTotals = label("GrandTotals", "  Totals", 450, 3630, 5235, 240);
  PlayerGrand = label("PlayerGrand", "", 3210, 3645, 1320, 195);
  PlayerGrand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  OpponentGrand = label("OpponentGrand", "", 4245, 3645, 1185, 195);
  OpponentGrand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ScoreSkillFrame = new QGroupBox("Opponent", this);
  ScoreSkillFrame->setObjectName("ScoreSkillFrame");
  ScoreSkillFrame->setFont(controls);
  // The frame's title stands on its top line: it keeps a gap below the
  // Totals line, so that the two never read as one label.
  PlaceInTwips(ScoreSkillFrame, 450, 3870 + kFrameGapTwips, 5235, 1335);
  // The skills in two rows of three, each row on one line, and "All
  // Opponents" below them.
  static const int kPlaces[7][2] = {{180, 300},  {2100, 300}, {3900, 300}, {180, 600},
                                    {2100, 600}, {3900, 600}, {2100, 960}};
  for (int i = 0; i < 7; ++i) {
    auto* o = new QRadioButton(i < 6 ? SkillNames[i] : "All Opponents", ScoreSkillFrame);
    o->setObjectName(QString("SkillOption_%1").arg(i));
    o->setFont(controls);
    PlaceInTwips(o, kPlaces[i][0], kPlaces[i][1], i == 6 ? 1800 : 1300, 240);
    SkillOption[i] = o;
    // clicked answers the user alone; the setChecked below does not raise it and so starts no
    // load.
    connect(o, &QRadioButton::clicked, this, [this, i] { SkillOption_Click(i); });
  }
  SkillOption[6]->setChecked(true);
  auto button = [&](const char* name, const QString& text, int left) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setFont(controls);
    PlaceInTwips(b, left, 5340 + kFrameGapTwips, 1395, 405);
    return b;
  };
  Command2 = button("Command2", "Help", 480);
  Command1 = button("Command1", "Replicate", 2400);
  Command1->setEnabled(false);
  OKButton = button("OKButton", "OK", 4200);
  OKButton->setDefault(true);
  connect(Command2, &QPushButton::clicked, this,
          [] { TrapVoid(Loc("Scoreboa:Command2_Click"), [] { ShowHelp(1021); }); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  setFixedSize(6405 / 15, (5925 + kFrameGapTwips) / 15);

  TrapVoid(Loc("Scoreboa:Form_Load"), [&] {
    // The list's own back colour, also where no row is drawn.
    QPalette back = ScoreBox->palette();
    back.setColor(QPalette::Window, ToQColor(Options.DialogBackColor));
    ScoreBox->setPalette(back);
    ScoreBox->setAutoFillBackground(true);
    if (mode_ == 2) {
      ScoreSkillFrame->hide();
      OKButton->move(OKButton->x(), ScoreSkillFrame->y() - kFrameGapTwips / 15 + OKButton->height() / 3);
      setFixedSize(width(), 4980 / 15);
    }
    skillFilter_ = -1;
    SpeakOut(0, mode_ == 1 ? "Game scoreboard" : "Round scoreboard");
    if (Options.No3D) {
      // The flat look: no borders, the dialog's back colour, grey option buttons.
      for (QWidget* w :
           {static_cast<QWidget*>(TitleBar), static_cast<QWidget*>(Heading), static_cast<QWidget*>(GrandTotals)})
        SetControl2D(w);
      for (QRadioButton* o : SkillOption) {
        QPalette grey = o->palette();
        grey.setColor(QPalette::Window, platform::Colour(platform::Colour16::LightGrey));
        o->setPalette(grey);
        o->setAutoFillBackground(true);
      }
    }
    selectedGame_ = 0;
    LoadScores(true);
    SetMousePointer(kPointerNormal);
  });
}

bool ScoreboardForm::SkunkLayout() const { return mode_ == 1 && Options.Skunks; }

// Each call reads the source afresh and rebuilds rows_, totals and title, so a new skill filter
// needs nothing but another call. first adds the column headings, which no filter changes and
// which are therefore drawn once.
void ScoreboardForm::LoadScores(bool first) {
  TrapVoid(Loc("Scoreboa:LoadScores", first), [&] {
    rows_.clear();
    playerTotal_ = opponentTotal_ = 0;
    listedWon_ = listedLost_ = playerSkunkGames_ = opponentSkunkGames_ = 0;
    auto skunkGames = [](int margin) { return margin >= 61 ? (Options.Skunk4 ? 3 : 2) : margin >= 31 ? 1 : 0; };
    // Holds the file's size in one mode and the round count in the other. It serves to tell an
    // empty source from a filter that leaves no rows.
    qint64 source = 0;
    if (mode_ == 1) {
      const QString path = GameRecordPath();
      source = QFileInfo(path).size();
      // QFileInfo reports size 0 for a file that does not exist, so a player without a record gets
      // an empty stream and no read is tried.
      ValueStream in(source > 0 ? ReadWholeFile(path, kRecordFileLimit) : QByteArray());
      int line = 0;
      while (!in.AtEnd()) {
        // Counted before the filter, so a row keeps its game's place in the file: if the second
        // and fifth records pass, they are listed as 2 and 5. That lets a selection hold when the
        // filter changes.
        ++line;
        const GameRecord g = ReadGameRecord(in);
        Row r;
        r.number = line;
        r.stockSize = g.StockSize;
        r.seed = g.Seed;
        r.skill = g.Skill;
        r.date = g.Date;
        r.player = g.PlayerScore;
        r.opponent = g.OpponentScore;
        // The last figure is the level, so filter 3 takes skills 3, 13 and 23 alike. The totals
        // below then cover the listed rows alone.
        if (skillFilter_ != -1 && skillFilter_ != r.skill % 10) continue;
        rows_.push_back(r);
        playerTotal_ += r.player;
        opponentTotal_ += r.opponent;
        if (r.player > r.opponent) {
          ++listedWon_;
          if (Options.Skunks) playerSkunkGames_ += skunkGames(r.player - r.opponent);
        } else {
          ++listedLost_;
          if (Options.Skunks) opponentSkunkGames_ += skunkGames(r.opponent - r.player);
        }
      }
    } else {
      source = Game.RoundCount;
      // The second bound keeps the index inside the table when more rounds were played than it has
      // rows.
      for (int round = 1; round <= Game.RoundCount && round <= kRoundTableRows; ++round) {
        const auto& t = Records.RoundTable[round];
        Row r;
        r.number = round;
        r.date = t[2];
        r.skill = t[1];
        r.player = t[3];
        r.opponent = t[4];
        rows_.push_back(r);
        playerTotal_ += r.player;
        opponentTotal_ += r.opponent;
      }
    }
    const int listed = static_cast<int>(rows_.size());
    if (source >= 1) {
      if (listed < kPageRows) {
        // Signals are blocked because a changed value would draw a page through the connection,
        // and the call below draws it anyway.
        Scroller->blockSignals(true);
        Scroller->setValue(1);
        Scroller->blockSignals(false);
        Scroller->hide();
        ShowScores(1, 0);
      } else {
        Scroller->blockSignals(true);
        // The highest top row still fills the page: 20 rows give 20 - 13 = 7, and rows 7 to 20 are
        // the last 14. With exactly 14 rows the one possible top is 1.
        Scroller->setMaximum(listed - 13);
        Scroller->setValue(listed - 13);
        Scroller->blockSignals(false);
        Scroller->show();
        ShowScores(listed - 13, 0);
      }
    }
    skunkhead->clear();
    skunkhead->hide();
    TitleBar->move(TitleBar->x(), 12);
    if (mode_ == 1) {
      auto n = [](int v) { return (v < 0 ? "" : " ") + QString::number(v); };
      if (listed > 0 && Options.Skunks) {
        TitleBar->move(TitleBar->x(), 3);
        skunkhead->move(skunkhead->x(), 18);
        // Games scored are games won plus the extra games: 10 wins, one of them by 31 and one by
        // 61 with Skunk4 off, make 10 + 1 + 2 = 13.
        skunkhead->setText("Games Scored:  " + Records.PlayerName + " " + n(listedWon_ + playerSkunkGames_) +
                           ",  Opponent " + n(listedLost_ + opponentSkunkGames_));
        skunkhead->show();
      }
      TitleBar->setText("Games Won:  " + Records.PlayerName + " " + n(listedWon_) + ",  Opponent " + n(listedLost_));
    } else {
      TitleBar->setText("Scores For Current Game");
    }
    if (first) {
      QPixmap heading = SurfacePicture(Heading, palette().color(QPalette::Window));
      QPainter p(&heading);
      p.setFont(Heading->font());
      const int base = p.fontMetrics().ascent();
      const bool skunk = mode_ != 2 && Options.Skunks;
      DrawText(p, mode_ == 1 ? "Game" : "Round", kNumberRight, true, base);
      DrawText(p, "Date", kDateRight, true, base);
      DrawText(p, "Result", 122, false, base);
      DrawText(p, "Skill", skunk ? kSkunkSkillLeft : 176, false, base);
      DrawText(p, "Player", skunk ? 240 : 280, true, base);
      DrawText(p, "Opponent", skunk ? 300 : 340, true, base);
      if (skunk) DrawText(p, "Skunks", 348, true, base);
      p.end();
      Heading->picture = heading;
      Heading->update();
    }
    if (source < 1 || listed == 0) {
      // Nothing listed: an empty page, the selection off the page.
      if (source >= 1) ShowScores(1, 0);
    }
  });
}

// Paints the whole page afresh at each call. The selection belongs to a game's number and not to a
// position: with clicked 0 the selected game is lit again wherever it now stands, and with a
// position the game there takes its place.
void ScoreboardForm::ShowScores(int top, int clicked) {
  TrapVoid(Loc("Scoreboa:ShowScores", top, clicked), [&] {
    // Positions left at 0 hold no row, and Scorebox_MouseDown ignores a press on them.
    rowGame_.fill(0);
    rowHighlighted_ = false;
    pageTexts_.clear();
    QPixmap page = SurfacePicture(ScoreBox, ToQColor(Options.DialogBackColor));
    QPainter p(&page);
    p.setFont(ScoreBox->font());
    // Rows are laid at the pitch that a click on the box is read with.
    const double h = double(ScoreBox->height()) / kPageRows;
    const bool skunk = SkunkLayout();
    const QString dateFormat = DateFormat(p.fontMetrics());
    const int listed = static_cast<int>(rows_.size());
    int i = 0;
    for (int j = top; j <= top + 14 && j <= listed; ++j) {
      ++i;
      const Row& r = rows_[j - 1];
      const int y = static_cast<int>((i - 1) * h);
      // The test for clicked being 0 keeps the old selection from being lit beside the new one.
      if ((clicked == 0 && r.number == selectedGame_) || i == clicked) {
        selectedGame_ = r.number;
        selectedStockSize_ = r.stockSize;
        selectedSeed_ = r.seed;
        p.fillRect(0, y, ScoreBox->width(), static_cast<int>(h + 0.5),
                   selectedStockSize_ != 0 ? platform::Colour(platform::Colour16::LightGreen)
                                           : platform::Colour(platform::Colour16::LightCyan));
        rowHighlighted_ = true;
      }
      p.setPen(ToQColor(r.player > r.opponent ? Options.ScoreWinColor : Options.ScoreLossColor));
      rowGame_[i] = r.number;
      const int base = y + static_cast<int>((h - p.fontMetrics().height()) / 2) + p.fontMetrics().ascent();
      const QString result = r.player > r.opponent ? "Won" : r.player == r.opponent ? "Tied" : "Lost";
      const QString mark = skunk ? SkunkMark(r.player, r.opponent) : QString();
      const QString date = DateText(r.date, dateFormat);
      DrawText(p, QString::number(r.number) + ".", kNumberRight, true, base);
      DrawText(p, date, kDateRight, true, base);
      DrawText(p, result, 122, false, base);
      DrawText(p, ScoreSkillName(r.skill), skunk ? kSkunkSkillLeft : 176, false, base);
      DrawText(p, QString::number(r.player), skunk ? kSkunkPlayerRight : 269, true, base);
      DrawText(p, QString::number(r.opponent), skunk ? 295 : 325, true, base);
      if (skunk && !mark.isEmpty()) DrawText(p, mark, 342, true, base);
      QStringList cells = {
          QString::number(r.number) + ".", date, result, ScoreSkillName(r.skill), QString::number(r.player),
          QString::number(r.opponent)};
      if (skunk) cells << mark;
      pageTexts_ << cells.join("|");
    }
    p.end();
    ScoreBox->picture = page;
    ScoreBox->update();
    PlayerGrand->move(skunk ? 179 : 212, PlayerGrand->y());
    OpponentGrand->move(skunk ? 247 : 280, OpponentGrand->y());
    PlayerGrand->setText(QString::number(playerTotal_));
    OpponentGrand->setText(QString::number(opponentTotal_));
    if (mode_ == 2) {
      Command1->hide();
    } else {
      // When the selected game is not among the rows just drawn, the button is hidden, though the
      // selection itself is kept.
      Command1->setVisible(rowHighlighted_);
      Command1->setEnabled(rowHighlighted_ && selectedStockSize_ >= 1);
    }
  });
}

void ScoreboardForm::SkillOption_Click(int index) {
  TrapVoid(Loc("Scoreboa:SkillOption_Click", index), [&] {
    skillFilter_ = index == 6 ? -1 : index;
    LoadScores(false);
    // With an empty source LoadScores draws no page, so an empty one is drawn here.
    if (rows_.empty()) ShowScores(1, 0);
  });
}

void ScoreboardForm::Scorebox_MouseDown(int y) {
  TrapVoid(Loc("Scoreboa:Scorebox_MouseDown", y), [&] {
    // Turns a height into a position: in a box 186 high, y = 100 gives 7.53, cut to 7, plus 1, the
    // eighth row. A press at y = 186 would give 15 and is refused by the next line.
    const int position = static_cast<int>(double(y) / ScoreBox->height() * kPageRows) + 1;
    if (position < 1 || position > kPageRows || rowGame_[position] == 0) return;
    ShowScores(Scroller->isVisible() ? Scroller->value() : 1, position);
  });
}

void ScoreboardForm::OKButton_Click() {
  TrapVoid(Loc("Scoreboa:OKButton_Click"), [&] {
    if (!Game.ResultsWindowOpen) CheckMousePosition();
    accept();
  });
}

void ScoreboardForm::Command1_Click() {
  TrapVoid(Loc("Scoreboa:Command1_Click"), [&] {
    if (Layout.AwaitingStart) {
      SoundBell();
      ShowMessage(QString("You must start ") + kAppName + " first.", 1, "OK", "", "", "", 1, "Replicate Previous Game");
      accept();
      return;
    }
    if (ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 1, "Replicate Previous Game") != 1) return;
    if (!Game.ResultsWindowOpen) CheckMousePosition();
    // The choice is left for ShowScoreboard to carry out after the window has closed. The seed is
    // that of the row lit last.
    ReplicateChosen = true;
    ReplicateSeed = selectedSeed_;
    accept();
  });
}

void ScoreboardForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  platform::FocusFirstAsDrawn(this);
}

bool ScoreboardForm::focusNextPrevChild(bool next) { return platform::FocusNextAsDrawn(this, next); }

void ShowScoreboard() {
  TrapVoid(Loc("Scoreboa:ShowScoreboard"), [] {
    ScoreboardForm form(TheMainForm());
    RunRecordWindow(form, form.OKButton);
    // Set by Command1_Click after a Yes; OK and Escape leave it false, and the game in progress is
    // not restarted.
    if (!form.ReplicateChosen) return;
    // The game starts again from round 1 with the chosen game's deals.
    ClearScoresheet();
    KeepSeedForReplay(form.ReplicateSeed);
    BeginRestart();
    InitiateRedeal(false);
    EndRestart();
  });
}
