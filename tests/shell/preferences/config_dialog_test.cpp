// The preferences window as the player meets it: opening at a page, the
// section tree and the page buttons, the header, caption and help, the
// notices of missing devices, and what OK, Apply, Cancel and the close box
// leave behind.

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "platform/core/registry_store.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/game_commands.h"
#include "shell/preferences/config_page_widgets.h"
#include "shell/preferences/config_state.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"
#include "tests/shell/preferences/preferences_support.h"
#include "tests/support/clickable_buttons.h"

namespace {

class ConfigDialog : public PreferencesTest {
 protected:
  void SetUp() override {
    PreferencesTest::SetUp();
    App.WaveDevicePresent = App.MidiDevicePresent = true;
    Audio.SpeechRecAvailable = true;
  }
  static void TypeKey(ConfigForm& f, Qt::Key key) { QTest::keyClick(f.Tree(), key); }
};

TEST_F(ConfigDialog, OpeningWithoutAPageShowsTheGeneralDescription) {
  Open([](ConfigForm& f) {
    EXPECT_EQ(f.ShownPage(), kPageDescription);
    EXPECT_EQ(f.Header(), "Preferences");
    EXPECT_TRUE(f.DescriptionText().startsWith("The available preference settings are organized"));
    EXPECT_EQ(Config.PrefPanel, 0);
    EXPECT_EQ(Config.PrefPanelNode, 1);
    EXPECT_EQ(f.Tree()->topLevelItemCount(), 8);
    EXPECT_EQ(f.windowTitle(), "Duravozo Preferences for Player");
    f.HelpButton()->click();
    EXPECT_EQ(Commands.HelpTopicShown, 2000);
  });
}

TEST_F(ConfigDialog, EachPageOpensWithItsHeaderAndHelp) {
  struct Case {
    int page;
    const char* header;
    int help;
  } cases[] = {{kPageScreen, "Screen Preferences", 2000},        {kPageColors, "Color Preferences", 2002},
               {kPageCardBacks, "Card Back Preferences", 2004},  {kPageRules, "Rule Preferences", 2014},
               {kPageMessages, "Message Preferences", 2011},     {kPageQuickSet, "QuickSet Preferences", 2017},
               {kPageMicrophone, "Microphone Preferences", 2020}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    OpenAt(c.page, [&](ConfigForm& f) {
      EXPECT_EQ(f.ShownPage(), c.page);
      EXPECT_EQ(f.Header(), c.header);
      f.HelpButton()->click();
      EXPECT_EQ(Commands.HelpTopicShown, c.help);
    });
    EXPECT_EQ(TakeMessages().size(), 1) << "help says it is not there yet";
  }
}

TEST_F(ConfigDialog, TheTreeOpensTheGroupOfThePageAndGroupClicksOpenAndCloseIt) {
  OpenAt(kPageMessages, [](ConfigForm& f) {
    EXPECT_TRUE(f.Node(14)->isExpanded()) << "Interface";
    EXPECT_FALSE(f.Node(2)->isExpanded()) << "Game Play";
    EXPECT_EQ(f.Header(), "Message Preferences");
    for (bool expanded : {true, false, true}) {
      f.TreeView1_NodeClick(19);
      EXPECT_EQ(f.Node(19)->isExpanded(), expanded) << "Audio";
      EXPECT_EQ(f.ShownPage(), kPageDescription);
      EXPECT_EQ(f.DescriptionText(), "The Audio Preferences control the Sound, Music and Speech features.");
    }
    EXPECT_EQ(f.Header(), "Audio Preferences");
  });
  // The description shown last is where the next opening returns.
  Open([](ConfigForm& f) {
    EXPECT_EQ(Config.PrefPanelNode, 19);
    EXPECT_TRUE(f.Node(19)->isExpanded());
    EXPECT_EQ(f.ShownPage(), kPageDescription);
  });
}

TEST_F(ConfigDialog, TheArrowKeysMoveThroughThePagesWithoutOpeningGroups) {
  OpenAt(kPageRules, [&](ConfigForm& f) {
    TypeKey(f, Qt::Key_Down);
    EXPECT_EQ(f.ShownPage(), kPageScoring);
    TypeKey(f, Qt::Key_Down);
    EXPECT_EQ(f.Header(), "Participant Preferences");
    EXPECT_FALSE(f.Node(6)->isExpanded());
    TypeKey(f, Qt::Key_End);
    EXPECT_EQ(f.ShownPage(), kPageQuickSet);
  });
}

TEST_F(ConfigDialog, TheButtonNavigatorTakesThePageAlongAndIsKeptAtOnce) {
  Records.PlayerName = "Ann";
  OpenAt(kPageMessages, [](ConfigForm& f) {
    f.Box(kBoxButtonNavigator)->click();
    EXPECT_FALSE(f.Tree()->isVisible());
    EXPECT_TRUE(f.NavButton(kPageMessages)->isChecked());
    EXPECT_EQ(f.ShownPage(), kPageMessages);
    EXPECT_FALSE(f.ApplyButton()->isEnabled()) << "the switch is no change to apply";
    EXPECT_EQ(IniReadInteger("Ann", "ButtonNavigator", 0), -1);
    f.NavButton(kPageDealing)->click();
    EXPECT_EQ(f.Header(), "Dealing Preferences");
    EXPECT_EQ(Config.PrefPanelNode, 3);
  });
  EXPECT_EQ(Options.ButtonNavigator, -1) << "Cancel does not undo the switch";

  // A description page gives way to the Screen page; back to the tree selects its node.
  Config.PrefPanelNode = 0;
  Options.ButtonNavigator = 0;
  Open([](ConfigForm& f) {
    f.Box(kBoxButtonNavigator)->click();
    EXPECT_EQ(f.ShownPage(), kPageScreen);
    f.Box(kBoxButtonNavigator)->click();
    EXPECT_TRUE(f.Tree()->isVisible());
    EXPECT_EQ(f.Tree()->currentItem(), f.Node(10));
    EXPECT_EQ(f.Header(), "Screen Preferences");
  });
  EXPECT_EQ(IniReadInteger("Ann", "ButtonNavigator", -1), 0);
}

TEST_F(ConfigDialog, ClickingABoxAppliesTheRulesToTheBoxesShown) {
  OpenAt(kPageDealing, [](ConfigForm& f) {
    f.Box(kBoxDeal3)->click();
    EXPECT_FALSE(f.Box(kBoxDeal6)->isChecked());
    EXPECT_FALSE(f.Box(kBoxDealCrib)->isEnabled());
    EXPECT_TRUE(f.ApplyButton()->isEnabled());
    f.Box(kBoxTournament)->click();
    EXPECT_TRUE(f.TournamentScroll()->isEnabled());
    f.TournamentScroll()->setValue(99);
    EXPECT_EQ(Config.CountLabel, "2") << "one step up from the bottom";
  });
}

TEST_F(ConfigDialog, WithoutASoundDeviceOKTurnsTheSoundOffAsTheNoticeSays) {
  Records.PlayerName = "Ann";
  App.WaveDevicePresent = false;
  Options.SoundEnabled = -1;
  OpenAt(kPageSound, [](ConfigForm& f) {
    EXPECT_TRUE(f.Notice(kPageSound)->isVisible());
    EXPECT_EQ(f.Notice(kPageSound)->text(), "Your system is not configured to play sound effects.");
    EXPECT_FALSE(f.Box(kBoxSoundEnabled)->isVisible());
    EXPECT_TRUE(f.ApplyButton()->isEnabled());
    f.OKButton()->click();
  });
  EXPECT_EQ(Options.SoundEnabled, 0);
  EXPECT_EQ(IniReadInteger("Ann", "SoundEnabled", -1), 0) << "saved, as Save Preferences is on";
}

TEST_F(ConfigDialog, ApplyThenCancelKeepsWhatWasApplied) {
  OpenAt(kPageMessages, [](ConfigForm& f) {
    f.Box(kBoxNoBell)->click();
    f.ApplyButton()->click();
    EXPECT_FALSE(f.ApplyButton()->isEnabled());
    EXPECT_EQ(Options.NoBell, -1);
    f.Box(kBoxNoTips)->click();
    f.CancelButton()->click();
  });
  EXPECT_EQ(Options.NoBell, -1);
  EXPECT_EQ(Options.NoTips, 0);
}

// A port typed into the Online page's port box stays as typed; Apply or OK
// clicked where drawn stores a port from 1 to 65535 and refuses any other
// with the page's message, the stored port unchanged and the window open.
TEST_F(ConfigDialog, APortOutsideOneTo65535IsRefusedAndNeverCutDown) {
  const struct Case {
    const char* typed;
    bool ok;  // OK pressed, else Apply
    int stored;
  } cases[] = {
      {"99999999999", false, 4321}, {"99999999999", true, 4321}, {"0", false, 4321},
      {"65536", true, 4321},        {"65535", false, 65535},     {"1", true, 1},
      {"54002", false, 54002},
  };
  const QString refusal = "Online Configuration Error|The IP port must be a number from 1 to 65535.";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.typed << (c.ok ? " OK" : " Apply"));
    Options.OnlineIPPort = 4321;
    OpenAt(kPageOnline, [&](ConfigForm& f) {
      f.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
      QLineEdit* port = f.Widgets().OLDefHostPort;
      ClickWhereDrawn(port);
      QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(port, c.typed);
      EXPECT_EQ(port->text(), c.typed) << "the box keeps what was typed";
      ClickWhereDrawn(c.ok ? f.OKButton() : f.ApplyButton());
      const bool refused = c.stored == 4321;
      EXPECT_EQ(TakeMessages(), refused ? QStringList{refusal} : QStringList{});
      EXPECT_EQ(Options.OnlineIPPort, c.stored);
      if (refused) {
        EXPECT_TRUE(f.isVisible()) << "the window stays open on the port";
        EXPECT_TRUE(port->hasFocus());
      }
      if (f.isVisible()) ClickWhereDrawn(f.CancelButton());
    });
    EXPECT_EQ(Options.OnlineIPPort, c.stored) << "as stored once the window is closed";
  }
}

TEST_F(ConfigDialog, TheCloseBoxCancelsAndIsRefusedWhileTheProgramEnds) {
  OpenAt(kPageMessages, [](ConfigForm& f) {
    f.Box(kBoxNoTips)->click();
    App.ShuttingDown = true;
    f.close();
    EXPECT_TRUE(f.isVisible()) << "refused while the program ends";
    App.ShuttingDown = false;
    f.close();
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(Options.NoTips, 0);
  EXPECT_FALSE(Config.Visible);
}

TEST_F(ConfigDialog, CancelAfterTheNameIsGoneLeavesTheWindowForTheCloseBox) {
  Options.CardFrame = -1;
  OpenAt(kPageCardBacks, [](ConfigForm& f) {
    f.Widgets().optCardBack[1]->click();  // the frame belongs to the custom back
    f.Box(kBoxCardFrame)->click();
    EXPECT_EQ(Options.CardFrame, 0) << "the frame box acts at once";
    Records.PlayerName = "!!!Finishing!!!";
    f.CancelButton()->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.OKButton()->isEnabled());
    EXPECT_FALSE(f.CancelButton()->isEnabled());
    f.close();
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(Options.CardFrame, 0) << "not undone";
}

TEST_F(ConfigDialog, OKWithoutAChangeLeavesTheSettingsFileUntouched) {
  Records.PlayerName = "Ann";
  SaveOptions();
  const QString file = root() + "/config/registry.txt";
  const QByteArray before = readAll(file);
  const QDateTime written = QFileInfo(file).lastModified();
  ASSERT_FALSE(before.isEmpty());
  OpenAt(kPageRules, [](ConfigForm& f) {
    f.NavButton(kPageScoring)->click();
    f.OKButton()->click();
  });
  EXPECT_EQ(readAll(file), before);
  EXPECT_EQ(QFileInfo(file).lastModified(), written);
}

TEST_F(ConfigDialog, ColorsShowAColourTestInTheStatusBarUntilTheirPageIsLeft) {
  LayTable();
  OpenAt(kPageColors, [](ConfigForm& f) {
    EXPECT_EQ(Layout.StatusOverride, "This is a color test");
    f.TreeView1_NodeClick(10);
    EXPECT_EQ(Layout.StatusOverride, "");
    f.TreeView1_NodeClick(11);
    EXPECT_EQ(Layout.StatusOverride, "This is a color test");
    f.CancelButton()->click();
  });
  EXPECT_EQ(Layout.StatusOverride, "");
}

// A game in its first round with six cards in each hand.
class DealChange : public ConfigDialog {
 protected:
  void SetUp() override {
    ConfigDialog::SetUp();
    LayTable();
    Options.NoRUSure = -1;
    Options.NoStartReminder = -1;  // the redeal's notice of who dealt is not the question
    Game.NewGamePending = false;
    Game.GameNumber = 1;
    ClickmenuDeal();
    Layout.AwaitingStart = false;
    ASSERT_EQ(Game.PlayerHandCount, 6);
    messages.clear();
  }
  // A click on a box of the page, on the box itself at the left of its caption.
  static void ClickBox(ConfigForm& f, int index) {
    QCheckBox* box = f.Box(index);
    ASSERT_TRUE(box->isVisible()) << index;
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, box->mapTo(&f, indicator.center()));
  }
  // A click on one of the buttons at the foot of the window, where it is drawn.
  static void ClickButton(ConfigForm&, QPushButton* button) {
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    ClickWhereDrawn(button);
  }
  // Ticks "5 cards" and closes the window with OK.
  void FiveCardsAndOK() {
    OpenAt(kPageDealing, [](ConfigForm& f) {
      f.show();
      ClickBox(f, kBoxDeal5);
      ASSERT_TRUE(f.Box(kBoxDeal5)->isChecked());
      ClickButton(f, f.OKButton());
    });
  }
  static const QString kQuestion;
};
const QString DealChange::kQuestion =
    "Change Deal Size|Are You Sure?\r\n\r\nA change to the deal size will cause the cards to be redealt.";

// OK redeals at once: the Dealing page has said that a change of the deal
// size redeals the cards, and no question follows.
TEST_F(DealChange, OKRedealsAtTheNewSizeWithoutAQuestion) {
  FiveCardsAndOK();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(Options.Deal5, -1);
  EXPECT_EQ(Game.PlayerHandCount, 5);
  EXPECT_EQ(Game.RoundNumber, 1);
  // A later opening without a change restarts nothing.
  const CardCode first = Game.PlayerHand[1];
  OpenAt(kPageDealing, [](ConfigForm& f) {
    f.show();
    ClickButton(f, f.OKButton());
  });
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(Game.PlayerHand[1], first);
}

TEST_F(DealChange, ApplyThenAnotherChangeAndOKRestartsOnce) {
  OpenAt(kPageDealing, [](ConfigForm& f) {
    f.show();
    ClickBox(f, kBoxDeal7);
    ClickButton(f, f.ApplyButton());
    ClickBox(f, kBoxQuietDeal);
    ClickButton(f, f.OKButton());
  });
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(Game.PlayerHandCount, 7);
}

TEST_F(DealChange, ApplyThenCancelAndNoKeepsTheGameAndItsDeal) {
  const CardCode first = Game.PlayerHand[1];
  messageAnswer = 2;
  OpenAt(kPageDealing, [](ConfigForm& f) {
    f.show();
    ClickBox(f, kBoxDeal5);
    ClickButton(f, f.ApplyButton());
    ClickButton(f, f.CancelButton());
  });
  EXPECT_EQ(TakeMessages(), QStringList{kQuestion});
  EXPECT_EQ(Game.PlayerHandCount, 6);
  EXPECT_EQ(Game.PlayerHand[1], first);
  EXPECT_EQ(Options.Deal5, 0);
  EXPECT_EQ(Options.Deal6, -1);
}

TEST_F(DealChange, WithTheStartButtonUpTheNewSizeWaitsForTheNextDeal) {
  Layout.AwaitingStart = true;
  FiveCardsAndOK();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(Options.Deal5, -1);
  EXPECT_EQ(Game.PlayerHandCount, 6) << "nothing redealt";
}

// An Apply that changed the deal size asks as OK does when the window is
// cancelled: the round never goes on under another deal size.
TEST_F(DealChange, ApplyThenCancelAsksAndRedealsOnYes) {
  messageAnswer = 1;
  OpenAt(kPageDealing, [](ConfigForm& f) {
    f.Box(kBoxDeal5)->click();
    f.ApplyButton()->click();
    f.CancelButton()->click();
  });
  EXPECT_EQ(TakeMessages(), QStringList{kQuestion});
  EXPECT_EQ(Options.Deal5, -1) << "the apply stays";
  EXPECT_EQ(Game.PlayerHandCount, 5);
}

TEST_F(DealChange, ApplyThenTheCloseBoxAndNoKeepsTheRoundAndItsDeal) {
  const CardCode first = Game.PlayerHand[1];
  messageAnswer = 2;
  OpenAt(kPageDealing, [](ConfigForm& f) {
    f.Box(kBoxDeal7)->click();
    f.ApplyButton()->click();
    f.close();
  });
  EXPECT_EQ(TakeMessages(), QStringList{kQuestion});
  EXPECT_EQ(Options.Deal7, 0);
  EXPECT_EQ(Options.Deal6, -1);
  EXPECT_EQ(Game.PlayerHandCount, 6);
  EXPECT_EQ(Game.PlayerHand[1], first);
}

// A deal changed by one Apply and changed back by another is no change: OK
// and Cancel alike leave the game in progress as it was.
TEST_F(DealChange, ADealChangedAndChangedBackAsksNothing) {
  const CardCode first = Game.PlayerHand[1];
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    OpenAt(kPageDealing, [ok](ConfigForm& f) {
      f.show();
      ClickBox(f, kBoxDeal5);
      ClickButton(f, f.ApplyButton());
      ClickBox(f, kBoxDeal6);
      ClickButton(f, f.ApplyButton());
      ClickButton(f, ok ? f.OKButton() : f.CancelButton());
    });
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_EQ(Game.PlayerHandCount, 6);
    EXPECT_EQ(Game.PlayerHand[1], first);
  }
}

}  // namespace

namespace {

// The room a desktop's frame takes round a window: its caption bar above,
// its border on the other sides.
constexpr int kCaptionRoom = 26;
constexpr int kFrameRoom = 4;

// Where a widget lies in the window's own coordinates.
QRect InWindow(const QWidget* w, const QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

}  // namespace

// On a desktop of 800 x 600, the smallest the game runs on, the window
// stands inside the usable screen, room left for the desktop's frame, and on
// every page each control shown lies whole inside the window and inside what
// holds it, its caption at full width.
TEST_F(ConfigDialog, EveryPageStandsWholeOnAnEightHundredBySixHundredDesktop) {
  if (!OnADesktopOf({800, 600})) return;
  LayTable();
  for (const bool buttons : {false, true}) {
    Options.ButtonNavigator = buttons ? -1 : 0;
    for (int page = 0; page < kPageCount; ++page) {
      SCOPED_TRACE(QString("%1 navigation, page %2").arg(buttons ? "button" : "tree").arg(page).toStdString());
      if (page == kPageDescription) continue;
      OpenAt(page, [&](ConfigForm& f) {
        const QRect usable = f.screen()->availableGeometry();
        const QRect outer = f.frameGeometry().adjusted(-kFrameRoom, -kCaptionRoom, kFrameRoom, kFrameRoom);
        EXPECT_TRUE(usable.contains(outer)) << f.width() << " x " << f.height();
        for (QWidget* w : f.findChildren<QWidget*>()) {
          if (!w->isVisibleTo(&f) || w->isWindow()) continue;
          const QString name = w->metaObject()->className() + QString(" ") + w->objectName();
          EXPECT_TRUE(f.rect().contains(InWindow(w, &f))) << name.toStdString();
          // (A scrolled area's content runs beyond its viewport by design.)
          QWidget* holder = w->parentWidget();
          if (holder != &f && holder->objectName() != "qt_scrollarea_viewport") {
            EXPECT_TRUE(holder->rect().contains(w->geometry())) << name.toStdString();
          }
          if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            EXPECT_GE(b->width(), b->sizeHint().width()) << name.toStdString();
          }
        }
        ClickWhereDrawn(f.CancelButton());
      });
    }
  }
}
