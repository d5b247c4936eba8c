// The Scoreboard window: the game list with its filter, counts, skunk marks,
// paging and selection, and the round list of the game in progress.

#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "foundation/settings/option_set.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "shell/app/colours.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/scoreboard_form.h"
#include "shell/window/main_form.h"
#include "tests/records/records_support.h"

namespace {

// The widest run of blank columns between the first and the last ink of a
// row of the page, from column from to column to (-1 when nothing is drawn there).
int WidestGap(const ScoreboardForm& form, int row, int from, int to) {
  const QImage page = form.ScoreBox->picture.toImage();
  const QRgb back = page.pixel(page.width() - 1, 1);
  const int rowHeight = form.ScoreBox->height() / 14;
  auto inked = [&](int x) {
    for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y)
      if (page.pixel(x, y) != back) return true;
    return false;
  };
  int widestGap = -1, gap = 0;
  bool begun = false;
  for (int x = from; x < to; ++x) {
    if (inked(x)) {
      if (begun) widestGap = std::max(widestGap, gap);
      if (!begun) widestGap = 0;
      begun = true;
      gap = 0;
    } else {
      ++gap;
    }
  }
  return widestGap;
}

class ScoreboardWindow : public RecordsTest {
 protected:
  // Game records: stock size, seed, skill, date, the two scores, back pegs.
  void Games(const QList<QByteArray>& lines) { touch(GameRecordFile(), lines.join("\r\n") + "\r\n"); }
  // Opens the window in a mode and hands it to the check.
  void Open(int mode, const std::function<void(ScoreboardForm&)>& check) {
    Records.ScoreboardMode = mode;
    SetRecordWindowDriver([&](QDialog& window) { check(static_cast<ScoreboardForm&>(window)); });
    ShowScoreboard();
  }
};

TEST_F(ScoreboardWindow, TheGameListCountsFiltersAndMarksSkunks) {
  Options.Skunks = -1;
  Options.Skunk4 = -1;
  Records.PlayerName = "Bob";
  Games({"52,100,2,11000,121,60,110,50", "52,101,13,11001,121,90,100,80", "0,102,5,11002,95,121,90,110",
         "52,103,5,11003,121,121,100,100"});
  Open(1, [](ScoreboardForm& form) {
    EXPECT_EQ(form.windowTitle(), "Duravozo Scoreboard");
    EXPECT_EQ(form.TitleBar->text(), "Games Won:  Bob  2,  Opponent  2");
    EXPECT_EQ(form.skunkhead->text(), "Games Scored:  Bob  6,  Opponent  2");
    const QStringList page = form.PageTexts();
    ASSERT_EQ(page.size(), 4);
    EXPECT_TRUE(page[0].startsWith("1.|"));
    EXPECT_TRUE(page[0].endsWith("|Won|Standard|121|60|+3(D)"));
    EXPECT_TRUE(page[1].endsWith("|Won|Expert|121|90|+1(S)"));
    EXPECT_TRUE(page[2].endsWith("|Lost|Master|95|121|"));
    EXPECT_TRUE(page[3].endsWith("|Tied|Master|121|121|"));
    EXPECT_EQ(form.PlayerGrand->text(), "458");
    EXPECT_EQ(form.OpponentGrand->text(), "392");
    EXPECT_FALSE(form.Command1->isVisible()) << "nothing selected";

    QTest::mouseClick(form.SkillOption[5], Qt::LeftButton);  // Master only
    ASSERT_EQ(form.PageTexts().size(), 2);
    EXPECT_TRUE(form.PageTexts()[0].startsWith("3.|")) << "numbered by the line of the file";
    EXPECT_EQ(form.TitleBar->text(), "Games Won:  Bob  0,  Opponent  2");

    // The row of a game without a stock size is selected but not replicable.
    const int rowHeight = form.ScoreBox->height() / 14;
    QTest::mouseClick(form.ScoreBox, Qt::LeftButton, {}, QPoint(10, rowHeight / 2));
    EXPECT_EQ(form.SelectedGame(), 3);
    EXPECT_TRUE(form.Command1->isVisible());
    EXPECT_FALSE(form.Command1->isEnabled());
    QTest::mouseClick(form.ScoreBox, Qt::LeftButton, {}, QPoint(10, rowHeight * 5 + rowHeight / 2));
    EXPECT_EQ(form.SelectedGame(), 3) << "a click below the rows changes nothing";
    QTest::mouseClick(form.SkillOption[1], Qt::LeftButton);  // Novice: none
    EXPECT_TRUE(form.PageTexts().isEmpty());
    EXPECT_EQ(form.PlayerGrand->text(), "0");
    EXPECT_FALSE(form.Command1->isVisible());
  });
}

TEST_F(ScoreboardWindow, ManyGamesOpenOnTheLastPage) {
  struct Case {
    int games;
    bool scroller;
    int first;
  } cases[] = {{13, false, 1}, {14, true, 1}, {20, true, 7}};
  for (const Case& c : cases) {
    QList<QByteArray> lines;
    for (int g = 0; g < c.games; ++g) lines << "52,100,2,11000,121,60,110,50";
    Games(lines);
    Open(1, [&](ScoreboardForm& form) {
      EXPECT_EQ(form.Scroller->isVisible(), c.scroller) << c.games;
      EXPECT_TRUE(form.PageTexts().front().startsWith(QString::number(c.first) + ".|")) << c.games;
      if (c.scroller) {
        EXPECT_EQ(form.Scroller->maximum(), c.games - 13);
      }
    });
  }
}

TEST_F(ScoreboardWindow, TheRoundListShowsEveryRoundOfALongGame) {
  Game.RoundCount = 60;
  for (int r = 1; r <= 60; ++r) {
    Records.RoundTable[r][1] = 3;
    Records.RoundTable[r][2] = 11000;
    Records.RoundTable[r][3] = r % 3;
    Records.RoundTable[r][4] = 1;
  }
  Open(2, [](ScoreboardForm& form) {
    EXPECT_EQ(form.TitleBar->text(), "Scores For Current Game");
    EXPECT_FALSE(form.ScoreSkillFrame->isVisible());
    EXPECT_EQ(form.Rows().size(), 60u) << "more rounds than the fifty of old";
    EXPECT_TRUE(form.PageTexts().back().startsWith("60.|"));
    EXPECT_EQ(form.OpponentGrand->text(), "60");
  });
}

// The longest skill name and a three-figure score: a blank stands between
// them on the page in either layout, where "Champion100" ran together.
TEST_F(ScoreboardWindow, TheSkillNeverRunsIntoTheScore) {
  Games({"52,100,4,11000,100,121,90,110"});
  for (const bool skunks : {true, false}) {
    SCOPED_TRACE(skunks);
    Options.Skunks = skunks ? -1 : 0;
    Open(1, [&](ScoreboardForm& form) {
      // From the skill's first letter to the score's last figure.
      EXPECT_GE(WidestGap(form, 0, skunks ? 165 : 176, skunks ? 235 : 269), 3)
          << "a blank between \"Champion\" and \"100\"";
    });
  }
}

// The date column is written as the desktop's locale writes a short date.
TEST_F(ScoreboardWindow, DatesFollowTheLocalesShortDate) {
  Games({"52,100,4,10,121,90,110,80"});  // day 10: 11 January 1994
  const QLocale kept;
  const struct {
    const char* locale;
    const char* date;
  } cases[] = {{"en_US", "1/11/94"}, {"de_DE", "11.01.94"}, {"en_GB", "11/01/1994"}};
  for (const auto& c : cases) {
    QLocale::setDefault(QLocale(c.locale));
    Open(1, [&](ScoreboardForm& form) {
      ASSERT_EQ(form.PageTexts().size(), 1);
      EXPECT_EQ(form.PageTexts()[0].section('|', 1, 1), c.date) << c.locale;
    });
  }
  QLocale::setDefault(kept);
}

// Every date of both lists is written in one form, whatever its day: where
// the locale's short date is too wide for the column on some days (the
// plain C locale's "12 Dec 2026"), the round list wrote "12 Dec 26" while
// the game list wrote "9 Nov 2026". Here the year has as many figures in
// every row of both lists.
TEST_F(ScoreboardWindow, BothListsWriteEveryDateInOneForm) {
  const QDate days[] = {QDate(2026, 11, 9), QDate(2026, 12, 12), QDate(2026, 9, 28), QDate(2026, 5, 1)};
  QList<QByteArray> games;
  Game.RoundCount = 0;
  for (const QDate& day : days) {
    const qint64 code = QDate(1994, 1, 1).daysTo(day);
    games << "52,100,3," + QByteArray::number(code) + ",121,90,110,80";
    ++Game.RoundCount;
    Records.RoundTable[Game.RoundCount][1] = 3;
    Records.RoundTable[Game.RoundCount][2] = std::int32_t(code);
    Records.RoundTable[Game.RoundCount][3] = 5;
    Records.RoundTable[Game.RoundCount][4] = 7;
  }
  Games(games);
  const QLocale kept;
  for (const char* locale : {"C", "en_US", "de_DE", "en_GB"}) {
    SCOPED_TRACE(locale);
    QLocale::setDefault(QLocale(locale));
    QStringList dates;
    for (const int mode : {1, 2})
      Open(mode, [&](ScoreboardForm& form) {
        for (const QString& row : form.PageTexts()) dates << row.section('|', 1, 1);
      });
    ASSERT_EQ(dates.size(), 8);
    const bool fullYear = dates[0].contains("2026");
    for (const QString& date : dates)
      EXPECT_EQ(date.contains("2026"), fullYear) << date.toStdString() << " beside " << dates[0].toStdString();
  }
  QLocale::setDefault(kept);
}

// In the round list the round's number and its date keep a column's room
// (two blanks) between them on the page, whatever the locale makes of the date (the plain C
// locale spells the month: "12. 29 Nov 2025" ran together).
TEST_F(ScoreboardWindow, TheRoundNumberNeverRunsIntoTheDate) {
  Game.RoundCount = 12;
  for (int r = 1; r <= 12; ++r) {
    Records.RoundTable[r][1] = 3;
    Records.RoundTable[r][2] = 11655;  // 29 November 2025
    Records.RoundTable[r][3] = 5;
    Records.RoundTable[r][4] = 7;
  }
  const QLocale kept;
  for (const char* locale : {"C", "en_US", "de_DE", "en_GB"}) {
    SCOPED_TRACE(locale);
    QLocale::setDefault(QLocale(locale));
    Open(2, [&](ScoreboardForm& form) {
      // A column's own room: two blanks of the rows' font.
      const int blank = form.ScoreBox->fontMetrics().horizontalAdvance(' ');
      for (int row = 0; row < 12; ++row) {
        // From the number's first figure to the date's last.
        EXPECT_GE(WidestGap(form, row, 0, 106), 2 * blank)
            << "row " << row + 1 << ": " << form.PageTexts()[row].toStdString();
      }
    });
  }
  QLocale::setDefault(kept);
}

// The Totals line and the title of the opponent frame under it stand apart:
// a band of blank rows at least a line high between their letters, where
// "Totals" sat stacked on "Opponent" as one label.
TEST_F(ScoreboardWindow, TheTotalsLineStandsApartFromTheOpponentFrame) {
  Games({"52,100,4,11000,121,90,110,80"});
  Open(1, [](ScoreboardForm& form) {
    const QImage shot = form.grab().toImage();
    const QRgb back = shot.pixel(form.GrandTotals->x() + 2, form.GrandTotals->y() - 2);
    auto inkedRow = [&](int y) {
      for (int x = form.GrandTotals->x(); x < form.GrandTotals->x() + 60; ++x)
        if (qGray(shot.pixel(x, y)) < qGray(back) - 80) return true;
      return false;
    };
    // From the Totals line's letters down to the frame title's letters.
    const int from = form.GrandTotals->y(),
              to = form.ScoreSkillFrame->y() + form.ScoreSkillFrame->fontMetrics().height();
    int y = from;
    while (y < to && !inkedRow(y)) ++y;
    while (y < to && inkedRow(y)) ++y;
    const int blankFrom = y;
    while (y < to && !inkedRow(y)) ++y;
    ASSERT_LT(y, to) << "the frame's title is drawn";
    // At least a blank line's height: closer, the two read as one label.
    EXPECT_GE(y - blankFrom, form.GrandTotals->fontMetrics().height()) << "blank rows between Totals and Opponent";
  });
}

// How wide the dark letters stand in an area of a picture (0 when none).
int InkWidth(const QImage& picture, const QRect& area) {
  int left = area.right() + 1, right = area.left() - 1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(picture.pixel(x, y)) < 110) left = std::min(left, x), right = std::max(right, x);
  return std::max(0, right - left + 1);
}

// How wide a caption's letters stand when drawn in a font.
int InkWidth(const QString& caption, const QFont& font) {
  QImage picture(300, 40, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(4, 30, caption);
  painter.end();
  return InkWidth(picture, picture.rect());
}

// The window's own face is bold, its controls' regular: the option buttons,
// Help, Replicate, OK and "Totals" are drawn in regular letters, whose ink
// is as wide as the caption's drawn regular and narrower than drawn bold.
TEST_F(ScoreboardWindow, ItsControlsAreDrawnInRegularLetters) {
  Games({"52,100,4,11000,121,90,110,80"});
  Open(1, [](ScoreboardForm& form) {
    QTest::mouseClick(form.ScoreBox, Qt::LeftButton, {}, QPoint(10, form.ScoreBox->height() / 28));
    ASSERT_TRUE(form.Command1->isVisible()) << "a game chosen: Replicate shows";
    const struct {
      QWidget* control;
      const char* caption;
    } controls[] = {
        {form.Command2, "Help"},      {form.Command1, "Replicate"},           {form.OKButton, "OK"},
        {form.GrandTotals, "Totals"}, {form.SkillOption[6], "All Opponents"}, {form.SkillOption[4], "Champion"}};
    for (const auto& c : controls) {
      SCOPED_TRACE(c.caption);
      const QImage shot = c.control->grab().toImage().convertToFormat(QImage::Format_RGB32);
      // Where the caption stands: inside a button's frame, right of an
      // option button's round mark.
      QRect area = shot.rect();
      QStyleOptionButton style;
      style.initFrom(c.control);
      if (qobject_cast<QRadioButton*>(c.control))
        area = c.control->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, c.control);
      else if (qobject_cast<QPushButton*>(c.control))
        area = c.control->style()->subElementRect(QStyle::SE_PushButtonContents, &style, c.control);
      QFont regular = c.control->font(), bold = c.control->font();
      regular.setBold(false);
      bold.setBold(true);
      const int ink = InkWidth(shot, area), regularWidth = InkWidth(c.caption, regular),
                boldWidth = InkWidth(c.caption, bold);
      ASSERT_GT(boldWidth, regularWidth);
      EXPECT_LT(std::abs(ink - regularWidth), std::abs(ink - boldWidth))
          << "ink " << ink << " px, regular " << regularWidth << ", bold " << boldWidth;
    }
  });
}

// The opponent frame's skills stand in two rows of three, on desktops scaled
// by 1, 1.5 and 2: the round marks of each row begin and end on the same
// rows of the screen, and so do their names' letters (none of which reaches
// below the line in the first row), where "Carefree" stood two pixels below
// "Novice" and "Standard".
TEST_F(ScoreboardWindow, TheOpponentSkillsStandInTwoLines) {
  const double scale = AlsoAtDesktopScales();
  Games({"52,100,4,11000,121,90,110,80"});
  Open(1, [scale](ScoreboardForm& form) {
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.devicePixelRatio(), scale);
    // The rows of a part of an option button that hold pixels darker than
    // the frame's face (the round mark's grey ring, the names' black
    // letters), in the window's screen pixels.
    const auto inkRows = [&](QRadioButton* option, QStyle::SubElement part) {
      const int darker = part == QStyle::SE_RadioButtonIndicator ? 200 : 110;
      QStyleOptionButton style;
      style.initFrom(option);
      const QRect area =
          option->style()->subElementRect(part, &style, option).translated(option->mapTo(&form, QPoint()));
      int top = -1, bottom = -1;
      for (int y = int(area.top() * scale); y < int((area.bottom() + 1) * scale); ++y)
        for (int x = int(area.left() * scale); x < int((area.right() + 1) * scale); ++x)
          if (qGray(shot.pixel(x, y)) < darker) {
            if (top < 0) top = y;
            bottom = y;
          }
      return std::pair(top, bottom);
    };
    for (const int first : {0, 3}) {
      const auto mark = inkRows(form.SkillOption[first], QStyle::SE_RadioButtonIndicator);
      ASSERT_GE(mark.first, 0) << "the round mark of " << SkillNames[first] << " is drawn";
      for (const int other : {first + 1, first + 2}) {
        SCOPED_TRACE(testing::Message() << SkillNames[first] << " and " << SkillNames[other]);
        EXPECT_EQ(inkRows(form.SkillOption[other], QStyle::SE_RadioButtonIndicator), mark) << "the round marks";
        if (first == 0) {
          EXPECT_EQ(inkRows(form.SkillOption[other], QStyle::SE_RadioButtonContents).second,
                    inkRows(form.SkillOption[first], QStyle::SE_RadioButtonContents).second)
              << "the names' foot";
        }
      }
    }
  });
}

// The share of the blocks of a picture of a scaled desktop, a point each
// (ratio x ratio pixels), that hold letters and are not of one colour:
// letters drawn at the screen's own pixels have edges inside the points; a
// picture drawn at one pixel a point and enlarged has none.
double FinerThanAPoint(const QImage& shot, int ratio) {
  int inked = 0, finer = 0;
  for (int y = 0; y + ratio <= shot.height(); y += ratio)
    for (int x = 0; x + ratio <= shot.width(); x += ratio) {
      bool ink = false, mixed = false;
      for (int dy = 0; dy < ratio; ++dy)
        for (int dx = 0; dx < ratio; ++dx) {
          ink = ink || qGray(shot.pixel(x + dx, y + dy)) < 110;
          mixed = mixed || shot.pixel(x + dx, y + dy) != shot.pixel(x, y);
        }
      inked += ink;
      finer += ink && mixed;
    }
  return inked ? double(finer) / inked : 0;
}

// On a desktop scaled by 2, the column heads ("Game", "Date", "Result" …)
// and the rows of games are as sharp as the window's own title line, where
// the heads were drawn at one pixel a point and enlarged.
TEST_F(ScoreboardWindow, TheHeadsAndRowsAreDrawnAtTheScreensPixels) {
  const double scale = AlsoAtDesktopScales({2});
  Games({"52,100,4,11000,121,90,110,80", "52,101,3,11001,100,121,90,110"});
  Open(1, [scale](ScoreboardForm& form) {
    const auto shot = [](QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage title = shot(form.TitleBar);
    ASSERT_EQ(title.devicePixelRatio(), scale);
    if (scale == 1) return;
    const double sharp = FinerThanAPoint(title, 2);
    ASSERT_GT(sharp, 0.3) << "the title line's letters are drawn at the screen's pixels";
    for (QWidget* surface : {static_cast<QWidget*>(form.Heading), static_cast<QWidget*>(form.ScoreBox)}) {
      SCOPED_TRACE(surface->objectName().toStdString());
      EXPECT_GT(FinerThanAPoint(shot(surface), 2), sharp / 2) << "the title line " << sharp;
    }
  });
}

TEST_F(ScoreboardWindow, SkillNamesAndSkunkMarks) {
  EXPECT_EQ(ScoreSkillName(3), "Expert");
  EXPECT_EQ(ScoreSkillName(15), "Master");
  EXPECT_EQ(ScoreSkillName(21), "Novice");
  EXPECT_EQ(ScoreSkillName(9), "Unknown");
  Options.Skunk4 = 0;
  EXPECT_EQ(SkunkMark(121, 60), "+2(D)");
  EXPECT_EQ(SkunkMark(121, 90), "+1(S)");
  EXPECT_EQ(SkunkMark(121, 91), "");
}

}  // namespace

TEST_F(ScoreboardWindow, AListWithoutGamesShowsTheDialogBackColour) {
  Options.DialogBackColor = 0x80C0FF;
  touch(GameRecordFile(), "");
  QColor shown;
  Open(1, [&](ScoreboardForm& form) {
    const QImage box = form.ScoreBox->grab().toImage();
    shown = box.pixelColor(box.rect().center());
    EXPECT_TRUE(form.PageTexts().isEmpty());
  });
  EXPECT_EQ(shown, ToQColor(Options.DialogBackColor));
}
