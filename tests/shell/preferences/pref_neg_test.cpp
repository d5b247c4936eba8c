// The rule agreement window: its presets, the rule that exactly one deal size
// and one game length stay checked, the marks of adjusting against a host's
// rules, OK and closing without OK, and its three callers (the Online menu,
// the guest's "Adjust" and the stored value).

#include <QCheckBox>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "online/online_state.h"
#include "online/session_hooks.h"
#include "records/records_state.h"
#include "shell/commands/online_commands.h"
#include "shell/preferences/config_page_widgets.h"
#include "shell/preferences/option_boxes.h"
#include "shell/preferences/pref_neg_form.h"
#include "shell/record_windows/record_windows.h"
#include "tests/shell/preferences/preferences_support.h"
#include "tests/support/test_support.h"

namespace {

class PrefNegTest : public GameTest {
 protected:
  // Opens the window as its callers do and lets act work on it while it is
  // open; the window is closed (as by Escape) when act left it open.
  bool Run(const std::function<void(PrefNegForm&)>& act) {
    SetRecordWindowDriver([&](QDialog& window) {
      recordWindows << window.windowTitle();
      act(static_cast<PrefNegForm&>(window));
    });
    return ShowPrefNeg();
  }
  static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // A box takes a click on its mark or its caption, not on the space beyond.
  static void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
  static QColor Colour(const QCheckBox* box) { return box->palette().color(QPalette::WindowText); }
};

TEST_F(PrefNegTest, PresetsSetTheirRuleMasks) {
  struct Case {
    int preset;
    int mask;
  };
  // Each preset starts from a mask with side rules it clears (one to the
  // crib, muggins, the restrictions).
  for (const Case c : {Case{0, 593}, Case{1, 130}, Case{2, 260}, Case{3, 258064}}) {
    Online.OnlinePrefs = 2 + 8 + 32 + 128 + 1024 + 2048;
    EXPECT_TRUE(Run([&](PrefNegForm& w) {
      Click(w.ClrButt[c.preset]);
      Click(w.OKButt);
    }));
    EXPECT_EQ(Online.OnlinePrefs, c.mask) << "preset " << c.preset;
  }
}

TEST_F(PrefNegTest, DefiningModeShowsTheRulesInForcePlain) {
  Online.PrefNegMode = 2;
  Online.OnlinePrefs = 593;
  Online.PeerPrefs = 130;
  Run([&](PrefNegForm& w) {
    EXPECT_EQ(w.windowTitle(), "Duravozo Online Alignment Preferences");
    EXPECT_EQ(w.DealFrame->title(), "Preferred Deal Options");
    EXPECT_EQ(w.BoxMask(), 593);
    for (int i = 1; i <= kPrefNegBoxes; ++i) {
      EXPECT_FALSE(w.check2[i]->font().bold()) << i;
      EXPECT_EQ(Colour(w.check2[i]), QColor(Qt::black)) << i;
    }
  });
  ASSERT_EQ(recordWindows.size(), 1);
}

// Adjusting against a host at 130 with 593: what the guest would add is dark
// red, what it would drop dark green, the rest plain.
TEST_F(PrefNegTest, AdjustingMarksTheDifferencesFromTheHost) {
  Online.PrefNegMode = 1;
  Online.OnlinePrefs = 593;
  Online.PeerPrefs = 130;
  Run([&](PrefNegForm& w) {
    EXPECT_EQ(w.windowTitle(), "Duravozo Online Alignment Agreement");
    EXPECT_EQ(w.RulesFrame->title(), "Rule Options");
    for (int i = 1; i <= kPrefNegBoxes; ++i) {
      const bool added = i == 1 || i == 5 || i == 7 || i == 10;
      const bool dropped = i == 2 || i == 8;
      EXPECT_EQ(w.check2[i]->font().bold(), added || dropped) << i;
      const QColor expected = added ? QColor(128, 0, 0) : dropped ? QColor(0, 128, 0) : QColor(Qt::black);
      EXPECT_EQ(Colour(w.check2[i]), expected) << i;
    }
    // Taking the host's deal size removes its two marks.
    Click(w.check2[2]);
    EXPECT_FALSE(w.check2[1]->isChecked());
    EXPECT_FALSE(w.check2[1]->font().bold());
    EXPECT_FALSE(w.check2[2]->font().bold());
    EXPECT_EQ(Colour(w.check2[2]), QColor(Qt::black));
  });
  // Against an equal mask nothing is marked.
  Online.PeerPrefs = 593;
  Run([&](PrefNegForm& w) {
    for (int i = 1; i <= kPrefNegBoxes; ++i) EXPECT_FALSE(w.check2[i]->font().bold()) << i;
  });
}

TEST_F(PrefNegTest, OneDealSizeAndOneGameLengthStayChecked) {
  Online.OnlinePrefs = 130 + 8;
  Run([&](PrefNegForm& w) {
    // The only deal size and the only game length cannot be unchecked.
    Click(w.check2[2]);
    EXPECT_TRUE(w.check2[2]->isChecked());
    Click(w.check2[8]);
    EXPECT_TRUE(w.check2[8]->isChecked());
    // Three cards unchecks and disables one to the crib; five cards brings it back, unchecked.
    Click(w.check2[13]);
    EXPECT_FALSE(w.check2[2]->isChecked());
    EXPECT_FALSE(w.check2[4]->isChecked());
    EXPECT_FALSE(w.check2[4]->isEnabled());
    Click(w.check2[1]);
    EXPECT_FALSE(w.check2[13]->isChecked());
    EXPECT_TRUE(w.check2[4]->isEnabled());
    EXPECT_FALSE(w.check2[4]->isChecked());
    // Another game length replaces the one checked.
    Click(w.check2[15]);
    EXPECT_FALSE(w.check2[8]->isChecked());
    EXPECT_EQ(w.BoxMask(), 1 + 16384);
  });
}

// OK without a change stores what was loaded, completed where it lacked a
// deal size or a game length.
TEST_F(PrefNegTest, OkStoresTheLoadedMaskCompleted) {
  struct Case {
    int loaded, stored;
  };
  for (const Case c : {Case{593, 593}, Case{0, 130}, Case{16 + 64, 16 + 64 + 2}, Case{4096 + 8 + 256, 4096 + 256}}) {
    Online.OnlinePrefs = c.loaded;
    EXPECT_TRUE(Run([&](PrefNegForm& w) { Click(w.OKButt); }));
    EXPECT_EQ(Online.OnlinePrefs, c.stored) << c.loaded;
  }
}

TEST_F(PrefNegTest, OfflineButtonShowsThePlayersOwnRules) {
  Online.OnlinePrefs = 130;
  Options.CurrentRuleMask = 1 + 8 + 64 + 1024;
  Run([&](PrefNegForm& w) {
    Click(w.LocResButt);
    EXPECT_EQ(w.BoxMask(), 1 + 8 + 64 + 1024);
    EXPECT_TRUE(w.check2[4]->isChecked()) << "one to the crib, which the presets clear";
    Click(w.OKButt);
  });
  EXPECT_EQ(Online.OnlinePrefs, 1 + 8 + 64 + 1024);
}

// Closing the window without OK (Escape, the desktop's close) changes nothing.
TEST_F(PrefNegTest, ClosingWithoutOkKeepsThePrefs) {
  Online.OnlinePrefs = 593;
  EXPECT_FALSE(Run([&](PrefNegForm& w) {
    Click(w.ClrButt[3]);
    QTest::keyClick(&w, Qt::Key_Escape);
  }));
  EXPECT_EQ(Online.OnlinePrefs, 593);
}

// The Online menu's command defines the rules offered and stores them at
// once, also when the window was closed without OK.
TEST_F(PrefNegTest, MenuCommandStoresTheRulesOffered) {
  Records.PlayerName = "Gina";
  Online.OnlinePrefs = Options.OnlinePrefs = 130;
  Online.PrefNegMode = 1;
  SetRecordWindowDriver([&](QDialog& window) {
    recordWindows << window.windowTitle();
    auto& w = static_cast<PrefNegForm&>(window);
    Click(w.ClrButt[0]);
    Click(w.OKButt);
  });
  ClickOnlinePrefs();
  ASSERT_EQ(recordWindows, QStringList{"Duravozo Online Alignment Preferences"});
  EXPECT_EQ(Options.OnlinePrefs, 593);
  EXPECT_EQ(IniReadLong("Gina", "OnlinePrefs", 0), 593);

  SetRecordWindowDriver([&](QDialog& window) { static_cast<PrefNegForm&>(window).ClrButt_Click(3); });
  ClickOnlinePrefs();
  EXPECT_EQ(Options.OnlinePrefs, 593);
  EXPECT_EQ(IniReadLong("Gina", "OnlinePrefs", 0), 593);
}

// The guest's "Adjust" opens the window against the host's rules; once the
// boxes agree with the host, the next question is "Preferences agree.".
TEST_F(PrefNegTest, GuestAdjustsUntilThePreferencesAgree) {
  Online.PeerPrefs = 130;
  Online.OnlinePrefs = 593;
  QStringList titles;
  SetMessageResponder([&](const QString&, const QString& title) {
    titles << title;
    return titles.size() == 1 ? 2 : 3;
  });
  SetRecordWindowDriver([&](QDialog& window) {
    recordWindows << window.windowTitle();
    auto& w = static_cast<PrefNegForm&>(window);
    EXPECT_TRUE(w.check2[1]->font().bold());
    Click(w.ClrButt[1]);
    Click(w.OKButt);
  });
  OnlineSession().AgreeGuestPrefs();
  EXPECT_EQ(titles, (QStringList{"Duravozo - Guest Preference Agreement", "Duravozo - Preference Agreement"}));
  EXPECT_EQ(recordWindows, QStringList{"Duravozo Online Alignment Agreement"});
  EXPECT_EQ(Online.OnlinePrefs, 130);
  EXPECT_EQ(Online.GuestAgreement, 1);
}

// A picture of the window adjusting 593 against a host at 130, for the docs:
//   DURAVOZO_SHOTS=docs xvfb-run -a build/bin/test_shell_preferences --gtest_filter=*PictureOfTheWindow*
TEST_F(PrefNegTest, PictureOfTheWindow) {
  const QString folder = qEnvironmentVariable("DURAVOZO_SHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "no folder for the picture";
  Online.PrefNegMode = 1;
  Online.OnlinePrefs = 593;
  Online.PeerPrefs = 130;
  Run([&](PrefNegForm& w) {
    w.move(0, 0);
    w.raise();
    w.activateWindow();
    QTest::qWait(300);
    const QRect r = w.frameGeometry();
    QProcess::execute("import", {"-window", "root", "-crop",
                                 QString("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()),
                                 folder + "/rule-agreement.png"});
  });
}

// The Online page's button opens the window; the page's Apply stores what
// it left.
class PrefNegPage : public PreferencesTest {};

TEST_F(PrefNegPage, OnlinePageButtonDefinesTheRulesAndApplyStoresThem) {
  Online.OnlinePrefs = Options.OnlinePrefs = 130;
  OpenAt(kPageOnline, [&](ConfigForm& f) {
    SetRecordWindowDriver([&](QDialog& window) {
      recordWindows << window.windowTitle();
      auto& w = static_cast<PrefNegForm&>(window);
      w.ClrButt[2]->click();
      w.OKButt->click();
    });
    f.Widgets().OLPrefNeg->click();
    EXPECT_EQ(Options.OnlinePrefs, 130) << "stored only by Apply";
    f.ApplyButton()->click();
    f.CancelButton()->click();
  });
  EXPECT_EQ(recordWindows, QStringList{"Duravozo Online Alignment Preferences"});
  EXPECT_EQ(Online.OnlinePrefs, 260);
  EXPECT_EQ(Options.OnlinePrefs, 260);
}

}  // namespace
