// The tip of the day from a tips file, and the splash window as the About box.

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "online/online_state.h"
#include "records/records_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/commands/about_box.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/tips.h"
#include "tests/shell/commands/commands_support.h"
#include "tests/support/keyboard_walk.h"

namespace {

// The tests write a tips file into the install folder and run the real tip code, with the dialog
// runner replaced. The runner records each box as one string of four tab-separated parts: the tip,
// its count, "info" when More Info is offered and "how" when Show How is. A test that also has to
// press something sets closer, which gets the dialog after it has been recorded. Both members are
// static because the runner captures nothing.
class TipOfTheDay : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    Records.PlayerName = "Ann";
    // The list is static and outlives each test's fixture, so the boxes of an earlier test would
    // otherwise be counted here.
    shown.clear();
    // isVisibleTo asks whether a button would show if the dialog were up, so the answer is right
    // even for a dialog that has not been shown yet.
    SetTipDialogRunner([](QDialog& d) {
      TipOfTheDay::shown << d.findChild<QLabel*>("lblTipDay")->text() + "\t" +
                                d.findChild<QLabel*>("lbltipcount")->text() + "\t" +
                                (d.findChild<QPushButton*>("cmdTipHelp")->isVisibleTo(&d) ? "info" : "") + "\t" +
                                (d.findChild<QPushButton*>("cmdtipdoit")->isVisibleTo(&d) ? "how" : "");
      if (closer) closer(d);
    });
  }
  void TearDown() override {
    // A closer left set would go on pressing buttons in the next test's boxes.
    closer = nullptr;
    CommandsTest::TearDown();
  }
  // Inside the fixture this name hides the global Tips state, which is why the tests write ::Tips
  // when they mean the state.
  void Tips(const QByteArray& lines) { touch(App.InstallFolder + "/LKRTips.txt", lines); }
  static inline QStringList shown;
  static inline void (*closer)(QDialog&) = nullptr;
};

// Of the seven lines four are tips: the first, the fourth, the sixth and the seventh. The others
// fall out for lower-case flags, for having no colon and for a flag that is neither Z nor H. "Hz"
// is kept for its capital H alone.
const QByteArray kFixture =
    "ZH:First tip about <gn> and <gn>.\r\n"
    "zh:Lower-case flags: not ours.\r\n"
    "No colon at all\r\n"
    "XH:2005|Deal: later colons: stay.\r\n"
    "Q:Another game's tip.\r\n"
    "Z:1500|Help only.\r\n"
    "Hz:abc|Not a number before the bar.\r\n";

TEST_F(TipOfTheDay, TheTipsFileKeepsItsTipsInOrder) {
  Tips(kFixture);
  LoadTips();
  // Only the first <gn> of a tip is replaced, and only the first colon ends the flags. The number
  // before the bar stays in the stored text and comes off when the tip is shown; "abc|" is no
  // number and so stays in both.
  EXPECT_EQ(::Tips.TipText, (QStringList{"First tip about Duravozo and <gn>.", "2005|Deal: later colons: stay.",
                                         "1500|Help only.", "abc|Not a number before the bar."}));
  EXPECT_TRUE(::Tips.TipsLoaded);
  EXPECT_EQ(::Tips.TipLevel, 1);
}

TEST_F(TipOfTheDay, EveryTipShowsOnceBeforeAnyShowsAgainWithItsButtons) {
  Tips(kFixture);
  QStringList texts;
  for (int k = 0; k < 4; ++k) DisplayTip();
  ASSERT_EQ(shown.size(), 4);
  for (const QString& s : shown) texts << s.section('\t', 0, 0);
  // The order in which tips are drawn is not part of the test, so the texts are sorted first.
  // Capitals sort before small letters, which puts "abc" last.
  texts.sort();
  EXPECT_EQ(texts, (QStringList{"Deal: later colons: stay.", "First tip about Duravozo and <gn>.", "Help only.",
                                "abc|Not a number before the bar."}));
  for (const QString& s : shown) {
    const QStringList parts = s.split('\t');
    ASSERT_EQ(parts.size(), 4);
    // A blank after the colon, as the box's other words have.
    EXPECT_TRUE(QRegularExpression("^Tip: [1-4] of 4$").match(parts[1]).hasMatch()) << parts[1].toStdString();
    const bool deal = parts[0].startsWith("Deal"), helpOnly = parts[0].startsWith("Help only");
    // A number before the bar is enough for More Info, so 2005 and 1500 both have it. Show How
    // needs a number that leads to a preferences page, and of these two only 2005 does.
    EXPECT_EQ(parts[2], deal || helpOnly ? "info" : "") << parts[0].toStdString();
    EXPECT_EQ(parts[3], deal ? "how" : "") << parts[0].toStdString();
  }
  EXPECT_EQ(::Tips.TipLevel, 2) << "a new round of all tips begins";
  DisplayTip();
  EXPECT_EQ(shown.size(), 5);
}

TEST_F(TipOfTheDay, WithoutATipsFileNothingShows) {
  DisplayTip();
  clickmenuShowTips();
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_TRUE(::Tips.TipsLoaded);
  Tips("Q:Only another game's tip.\r\n");
  // The search that found no file has already set TipsLoaded, so the state is reset before the
  // second file is tried.
  ResetTipsState();
  DisplayTip();
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(TipOfTheDay, ADamagedTipsFileShowsNoTipAndSaysSoOnce) {
  QByteArray random(4000, '\0');
  // The noise is the same on every run. The bytes start 13, 151, 38 and pass through all the
  // values from 0 to 250 before repeating, so zeros and control characters are among them.
  for (int i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + 13) % 251);
  random.replace(100, 3, "ZH:");  // what a tip's flags look like, among the noise
  // The first case is refused as a whole, in spite of the "ZH:" inside it. The second is refused
  // line by line: "%$Z" does hold a Z, but its other characters are no letters.
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* told;
  } cases[] = {
      {"random bytes", random, "is damaged: it is not a text of tips."},
      {"control characters and flags that are no letters", "Z\x01:\x07\x1b[31mred\r\n%$Z:junk\r\n",
       "holds no tip that can be shown: it is damaged."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reset also lets the message be given again; without it the second case would stay
    // silent, having been told in the first.
    ResetTipsState();
    shown.clear();
    messages.clear();
    Tips(c.bytes);
    DisplayTip();
    clickmenuShowTips();
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_EQ(messages.size(), 1) << "told once a run";
    EXPECT_TRUE(messages[0].startsWith("Duravozo - Tip Of The Day|The tips file\r\n" + App.InstallFolder +
                                       "/LKRTips.txt\r\n" + c.told));
  }
  // Good tips among damaged lines still show, and nothing is said.
  ResetTipsState();
  messages.clear();
  Tips("ZH:A good tip.\r\nZ\x01:\x07junk\r\n");
  DisplayTip();
  EXPECT_EQ(shown.size(), 1);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TipOfTheDay, NoTipDuringAnOnlineGameOrAutoPlay) {
  // Good tips are on hand, so an empty list can only come from the two flags. Each flag is tried
  // alone.
  Tips(kFixture);
  Online.OnlineGame = true;
  DisplayTip();
  Online.OnlineGame = false;
  Scoring.AutoPlayActive = true;
  DisplayTip();
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(TipOfTheDay, ClosingStoresWhetherTheTipShowsByItself) {
  Tips(kFixture);
  closer = [](QDialog& d) {
    d.findChild<QCheckBox*>("Check1")->setChecked(false);
    d.findChild<QPushButton*>("cmdClose")->click();
  };
  DisplayTip();
  EXPECT_EQ(Options.ShowTipOfTheDay, 0);
  // The default of -999 tells an entry that was never written from a stored 0.
  EXPECT_EQ(IniReadInteger("Ann", "ShowTipOfTheDay", -999), 0);
  closer = [](QDialog& d) {
    EXPECT_FALSE(d.findChild<QCheckBox*>("Check1")->isChecked());
    d.findChild<QCheckBox*>("Check1")->setChecked(true);
    d.close();  // the title bar's close stores it too
  };
  DisplayTip();
  EXPECT_EQ(Options.ShowTipOfTheDay, -1);
}

TEST_F(TipOfTheDay, ShowHowOpensThePreferencesAtTheTipsPage) {
  Tips("ZH:2005|Deal five, six or seven.\r\n");
  closer = [](QDialog& d) {
    d.findChild<QPushButton*>("cmdtipdoit")->click();
    d.findChild<QPushButton*>("cmdTipHelp")->click();
  };
  DisplayTip();
  // The whole list is compared, so a second opening of the preferences would fail as well.
  EXPECT_EQ(preferencePages, QList<int>{4});
  EXPECT_EQ(Commands.HelpTopicShown, 2005);
}

// The tip opens with the keyboard on Close, so that Return puts it away
// whichever buttons the tip shows, and Tab goes through the shown controls
// only, in the order they are drawn.
TEST_F(TipOfTheDay, ReturnClosesTheTipAndTabGoesThroughTheShownControlsOnly) {
  const QString check = "QCheckBox \"Show \"Tip Of The Day\" automatically\"";
  const QString how = "QPushButton \"Show How\"", info = "QPushButton \"More Info\"",
                another = "QPushButton \"Another...\"", close = "QPushButton \"Close\"";
  struct Case {
    const char* tip;
    QStringList walk;  // from Close round to Close
  } cases[] = {
      {"ZH:2005|Deal five, six or seven.\r\n", {check, how, info, another, close}},
      {"ZH:1500|Help only.\r\n", {check, info, another, close}},
      {"ZH:A tip without more to it.\r\n", {check, another, close}},
  };
  static QString opening, walked, afterReturn;
  closer = [](QDialog& d) {
    // The timer is queued before exec and fires inside its event loop, when the dialog is up and
    // has the keyboard.
    QTimer::singleShot(0, &d, [&d] {
      opening = Describe(KeyboardAt(&d));
      walked = Describe(TabWalk(&d)).join(", ");
      PressKey(&d, Qt::Key_Return);
      afterReturn = d.isVisible() ? "still up" : "closed";
      // If Return did not close the box, exec would never come back and the test would hang.
      if (d.isVisible()) d.reject();
    });
    d.exec();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tip);
    ResetTipsState();
    Tips(c.tip);
    // Zeroed for each tip, so that a Return which pressed More Info would leave its topic here.
    Commands.HelpTopicShown = 0;
    DisplayTip();
    EXPECT_EQ(opening.toStdString(), close.toStdString());
    EXPECT_EQ(walked.toStdString(), c.walk.join(", ").toStdString());
    EXPECT_EQ(afterReturn.toStdString(), "closed");
    EXPECT_EQ(Commands.HelpTopicShown, 0) << "no help opened";
    EXPECT_TRUE(preferencePages.isEmpty()) << "no preferences opened";
  }
}

class AboutBox : public CommandsTest {};

TEST_F(AboutBox, ShowsVersionBuildOkAndTheWebAddressAndClosesOnOk) {
  static QStringList seen;
  seen.clear();
  SetAboutBoxRunner([](QWidget& w) {
    seen << w.findChild<QLabel*>("Label3(0)")->text() << w.findChild<QLabel*>("Label5")->text();
    seen << (w.findChild<QPushButton*>("Command2")->isVisibleTo(&w) ? "ok" : "no ok");
    seen << (w.findChild<QLabel*>("weblab")->isVisibleTo(&w) ? "web" : "no web");
    seen << (Commands.SplashShowing ? "up" : "down");
    w.findChild<QPushButton*>("Command2")->click();
    seen << (Commands.SplashShowing ? "up" : "down");
  });
  Choose("MenuAbout");
  EXPECT_EQ(seen, (QStringList{"Version 2008", "Build 71208", "ok", "web", "up", "down"}));
  EXPECT_TRUE(Commands.AboutMode);
}

// The web address as drawn where it stands in the About box: how many of
// its pixels are pure white, and the longest run of lit pixels in one row
// (an underline runs under the whole address; the letters alone leave gaps).
struct WebLook {
  int white = 0;
  int longestRun = 0;
  int width = 0;  // from the first lit column to the last
  QRect lit;      // where the address is drawn, in the window
};

// Grey and white letters both count as lit, from 0xC0 up in each channel, while only pure white
// adds to the white count. The grab starts at the label's corner, so the lit area is moved back
// into window coordinates for the caller to aim the mouse at.
WebLook LookAtTheAddress(QWidget& window) {
  const QRect place = window.findChild<QLabel*>("weblab")->geometry();
  const QImage image = window.grab(place).toImage().convertToFormat(QImage::Format_RGB32);
  WebLook look;
  const auto lit = [](QRgb c) { return qRed(c) >= 0xC0 && qGreen(c) >= 0xC0 && qBlue(c) >= 0xC0; };
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (c == qRgb(0xFF, 0xFF, 0xFF)) ++look.white;
      run = lit(c) ? run + 1 : 0;
      look.longestRun = std::max(look.longestRun, run);
      if (lit(c)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  look.width = right - left + 1;
  look.lit = QRect(QPoint(left, top), QPoint(right, bottom)).translated(place.topLeft());
  return look;
}

// The pointer moved onto the web address where it is drawn turns it white
// and underlined; moved off onto the window's ground it is light grey and
// plain again; and so on each time.
TEST_F(AboutBox, TheWebAddressTurnsWhiteAndUnderlinedUnderThePointerAndBackOffIt) {
  static QStringList seen, figures;
  seen.clear();
  figures.clear();
  SetAboutBoxRunner([](QWidget& w) {
    if (!QTest::qWaitForWindowExposed(&w)) {
      seen << "the About box never came up";
      return;
    }
    const auto describe = [](const WebLook& l) {
      // The run must cover nine tenths of the width: for an address 100 pixels wide, 90 is
      // underlined and 89 is plain.
      const bool underlined = l.longestRun * 10 >= l.width * 9;
      return QString("%1, %2 (%3 white pixels, a run of %4 of %5)")
          .arg(l.white > 0 ? "white" : "grey", underlined ? "underlined" : "plain")
          .arg(l.white)
          .arg(l.longestRun)
          .arg(l.width);
    };
    const auto note = [&](const QString& where) {
      const QString d = describe(LookAtTheAddress(w));
      // The pixel counts depend on the font, so they are cut off at " (" for the comparison and
      // kept in figures for the failure message.
      seen << where + d.section(" (", 0, 0);
      figures << where + d;
    };
    note("");
    const QPoint onTheAddress = LookAtTheAddress(w).lit.center(), onTheGround(30, 90);
    for (int time = 1; time <= 2; ++time) {
      QTest::mouseMove(&w, onTheAddress);
      // The move has to be handled and the label restyled before the next picture is taken.
      QCoreApplication::processEvents();
      note("on: ");
      QTest::mouseMove(&w, onTheGround);
      QCoreApplication::processEvents();
      note("off: ");
    }
    QTest::mouseClick(w.findChild<QPushButton*>("Command2"), Qt::LeftButton);
  });
  Choose("MenuAbout");
  EXPECT_EQ(seen.join(" / ").toStdString(),
            "grey, plain / on: white, underlined / off: grey, plain / on: white, underlined / off: grey, plain")
      << figures.join(" / ").toStdString();
}

// The splash is the About box's window without its OK button, so a click on the title is what puts
// it away. The build label is clicked first, while the window is still up to ignore it.
TEST_F(AboutBox, TheSplashClosesOnAClickOnTheTitleButNotOnTheOtherTexts) {
  ShowSplash();
  QWidget* splash = IntroWindow();
  ASSERT_TRUE(splash);
  EXPECT_FALSE(splash->findChild<QPushButton*>("Command2")->isVisibleTo(splash));
  SetSplashText("Reviewing options...");
  EXPECT_EQ(splash->findChild<QLabel*>("lblLoading")->text(), "Reviewing options...");
  QTest::mouseClick(splash->findChild<QLabel*>("Label5"), Qt::LeftButton);
  EXPECT_TRUE(Commands.SplashShowing);
  QTest::mouseClick(splash->findChild<QLabel*>("Label1(1)"), Qt::LeftButton);
  EXPECT_FALSE(Commands.SplashShowing);
}

}  // namespace
