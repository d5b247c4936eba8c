// The tool bar of a real main window: its two button sets in order, the click
// dispatch and its busy rule, the button states, docking, and each player's
// saved arrangement of each set.

#include "shell/commands/toolbar.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/registry.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/preferences/config_state.h"
#include "table/audio/audio_state.h"
#include "table/display/backgrounds.h"
#include "table/display/display_state.h"
#include "tests/shell/commands/commands_support.h"

namespace {

// Drives the tool bar of a live main window with mouse events and direct calls, then compares its
// actions, states, geometry and saved registry values with expected ones. SetUp fills the shared
// state, builds the bar in its short set and shows the form; a test of the full set switches
// FullToolbar on and rebuilds with LoadToolbarButtons. A rebuild gives the built order, and
// RecoverBar after it puts the player's saved arrangement back, so the order of those two calls
// matters. The static helpers look entries up afresh at each call, so no pointer outlives a
// rebuild.
class Toolbar : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    App.InstallFolder = DURAVOZO_DATA_DIR;
    // Saved arrangements are registry values named after the player, so the later reads of "Ann"
    // depend on this name.
    Records.PlayerName = "Ann";
    // The player uses every facility, so all four mute buttons show.
    Options.SpeechModeType = 2;
    // These option switches hold -1 for on and 0 for off. The Microphone button also needs
    // SpeechRecAvailable; the option alone does not show it.
    Options.SpeechRecBeta = -1;
    Audio.SpeechRecAvailable = true;
    // Comes after the assignments above, so the bar is built with them in place.
    LoadToolBar();
    form->show();
  }
  // Each entry as "key|tool tip", "-" for a separator, "~" for the placeholder.
  static QStringList Entries() {
    // An entry that is neither a separator nor has a key comes out as "~"; a button such as New
    // Game gives "New Game|Redeal This Game".
    QStringList out;
    for (const QAction* entry : ToolbarEntries()) {
      if (entry->isSeparator())
        out << "-";
      else if (ButtonKey(entry).isEmpty())
        out << "~";
      else
        out << ButtonKey(entry) + "|" + ButtonTip(entry);
    }
    return out;
  }
  // Gives one string for each entry, so its size can be compared with that of kShortSet. Unlike in
  // Entries, the placeholder comes out as an empty string here.
  static QStringList Keys() {
    QStringList out;
    for (const QAction* entry : ToolbarEntries()) out << (entry->isSeparator() ? "-" : ButtonKey(entry));
    return out;
  }
  // The key must be on the bar. The cast gives null if the bar made some other kind of widget for
  // the action.
  static QToolButton* ButtonWidget(const QString& key) {
    return qobject_cast<QToolButton*>(TheToolbar()->widgetForAction(ToolbarButton(key)));
  }
  // Only for keys on the bar: ToolbarButton returns null for a button that was taken off, and the
  // result is used here unchecked.
  static bool Enabled(const QString& key) { return ToolbarButton(key)->isEnabled(); }
};

// Written in the form that Entries returns: 20 buttons, 8 separators and the placeholder. The
// restart test also uses its size to show that rearranging loses no entry.
const QStringList kShortSet = {
    "New Game|Redeal This Game",
    "Restart Game|Restart This Game",
    "Restart Round|Restart Round",
    "-",
    "Online Host|Online As Host",
    "Online Guest|Online As Guest",
    "Online Forum|Online Find-A-Partner",
    "OLDisc|Online Disconnect",
    "-",
    "ChangePlayer|Switch Players",
    "OppSkill|Opponent Skill",
    "-",
    "Preferences|Preferences",
    "-",
    "Microphone|Toggle Microphone",
    "Music|Toggle Music",
    "Speech|Toggle Speech",
    "Sound|Toggle Sound Effects",
    "-",
    "Toolbar|Customize Toolbar",
    "EnableToolbar|Hide Toolbar",
    "-",
    "Update|Online Update",
    "Website|Home Page",
    "-",
    "Help|Help",
    "-",
    "Exit|Exit",
    "~",
};

TEST_F(Toolbar, TheShortSetHasItsTwentyNineEntriesInOrder) {
  EXPECT_EQ(Entries(), kShortSet);
  int separators = 0;
  // Entries writes "-" without looking at the tip, so the separators' tips are checked on the
  // actions themselves.
  for (const QAction* entry : ToolbarEntries())
    if (entry->isSeparator()) {
      ++separators;
      EXPECT_TRUE(ButtonTip(entry).isEmpty()) << "no separator carries a tool tip";
    }
  EXPECT_EQ(separators, 8);
  EXPECT_FALSE(ToolbarEntries().constLast()->isVisible()) << "the placeholder is hidden";
}

TEST_F(Toolbar, TheFullSetHasItsSixtyTwoEntriesInOrder) {
  Options.FullToolbar = -1;
  // Rebuilds the entries for the set chosen just before; the option has to be set first.
  LoadToolbarButtons();
  QStringList expected;
  // One arg() call fills both places marked %1, so k = 3 gives "Switch3|Switch To Linked Program
  // 3".
  for (int k = 1; k <= 7; ++k) expected << QString("Switch%1|Switch To Linked Program %1").arg(k);
  expected << "-";
  expected << "New Game|Redeal This Game"
           << "Restart Game|Restart This Game"
           << "Restart Round|Restart Round"
           << "-"
           << "Online Host|Online As Host"
           << "Online Guest|Online As Guest"
           << "Online Forum|Online Find-A-Partner"
           << "OLAlign|Online Preference Alignment"
           << "OLStat|Online Status"
           << "OLDisc|Online Disconnect"
           << "-"
           << "ChangeName|Change Player Name"
           << "ChangePlayer|Switch Players"
           << "OppSkill|Opponent Skill"
           << "-"
           << "Preferences|Preferences"
           << "-"
           << "Microphone|Toggle Microphone"
           << "Music|Toggle Music"
           << "Speech|Toggle Speech"
           << "Sound|Toggle Sound Effects"
           << "-"
           << "Toolbar|Customize Toolbar"
           << "EnableToolbar|Hide Toolbar"
           << "-"
           << "Update|Online Update"
           << "Website|Home Page"
           << "-"
           << "Tip|Tip Of The Day"
           << "Help|Help"
           << "About|About Duravozo"
           << "-"
           << "Exit|Exit"
           << "-"
           << "PrefScreen|Screen Preferences"
           << "PrefColor|Color Preferences"
           << "PrefCards|Card Preferences"
           << "PrefCardBack|Card Back Preferences"
           << "PrefMouse|Mouse Preferences"
           << "PrefMike|Microphone Preferences"
           << "PrefDealing|Dealing Preferences"
           << "PrefAnimation|Animation Preferences"
           << "PrefSound|Sound Preferences"
           << "PrefMusic|Music Preferences"
           << "PrefSpeech|Speech Preferences"
           << "PrefOper|Game Preferences"
           << "PrefMess|Message Preferences"
           << "PrefPlayer|Player Preferences"
           << "PrefOpp|Opponent Preferences"
           << "PrefRules|Rule Preferences"
           << "PrefScores|Scoring Preferences"
           << "PrefOnline|Online Preferences"
           << "PrefQuick|QuickSet Preferences"
           << "~";
  EXPECT_EQ(Entries(), expected);
  // 51 buttons, 10 separators and the placeholder make 62.
  EXPECT_EQ(Entries().size(), 62);
  // No linked program is installed: its buttons and the separator after them are hidden.
  for (int k = 0; k < 8; ++k) EXPECT_FALSE(ToolbarEntries()[k]->isVisible()) << k;
  // Every button has its own picture.
  for (const QAction* entry : ToolbarEntries())
    if (!entry->isSeparator()) {
      // The placeholder is no separator, so it has to have a picture too. An icon without one
      // would give a null pixmap.
      EXPECT_FALSE(entry->icon().pixmap(18, 18).isNull()) << ButtonKey(entry).toStdString();
    }
}

TEST_F(Toolbar, ClicksReachTheirCommands) {
  // The single preference buttons, such as PrefRules, exist only in the full set.
  Options.FullToolbar = -1;
  LoadToolbarButtons();
  ShowToolbar();
  struct Case {
    const char* key;
    int page;  // the preferences page it opens
  } cases[] = {{"PrefRules", 13}, {"PrefMike", 19}, {"PrefScreen", 0}, {"PrefQuick", 16}};
  // The order of the cases matters: the last one leaves its page as the page last chosen, which
  // the check after the loop relies on.
  for (const Case& c : cases) {
    QTest::mouseClick(ButtonWidget(c.key), Qt::LeftButton);
    // Stops the test if the click opened nothing, since takeLast must not be called on an empty
    // list.
    ASSERT_FALSE(preferencePages.isEmpty()) << c.key;
    EXPECT_EQ(preferencePages.takeLast(), c.page) << c.key;
  }
  // Preferences opens at the page last chosen.
  QTest::mouseClick(ButtonWidget("Preferences"), Qt::LeftButton);
  // 16 is the page of PrefQuick, the last case above.
  EXPECT_EQ(preferencePages.takeLast(), 16);
}

TEST_F(Toolbar, WhileBusyClicksAreDroppedSilentlyExceptTheOnlineKeysOfAnOnlineGame) {
  ShowToolbar();
  Options.SpeechModeType = 0;  // the bell rings only without speech
  // Marks the game as busy; from here on a click counts as dropped when the state it would change
  // stays as it was.
  Game.MustWait = true;
  // The count so far is the baseline, so bells rung earlier do not matter.
  const int bells = Audio.BellsRung;
  QTest::mouseClick(ButtonWidget("Microphone"), Qt::LeftButton);
  EXPECT_FALSE(Audio.MicrophoneMuted);
  QTest::mouseClick(ButtonWidget("Preferences"), Qt::LeftButton);
  EXPECT_TRUE(preferencePages.isEmpty());
  EXPECT_EQ(Audio.BellsRung, bells) << "the tool bar drops a busy click without a sound";
  // The game stays busy and only the online flag changes, so a different outcome below comes from
  // that flag.
  Online.OnlineGame = true;
  QTest::mouseClick(ButtonWidget("Microphone"), Qt::LeftButton);
  EXPECT_FALSE(Audio.MicrophoneMuted) << "Microphone is not one of the keys that act online";
  QTest::mouseClick(ButtonWidget("Speech"), Qt::LeftButton);
  EXPECT_TRUE(Audio.SpeechMuted) << "Speech acts while busy during an online game";
}

TEST_F(Toolbar, MuteButtonsShowPressedWhileMuted) {
  ShowToolbar();
  QTest::mouseClick(ButtonWidget("Speech"), Qt::LeftButton);
  EXPECT_TRUE(Audio.SpeechMuted);
  // The muted look is read in two ways, through ButtonPressed and through the action's own check
  // mark.
  EXPECT_TRUE(ButtonPressed(ToolbarButton("Speech")));
  EXPECT_TRUE(ToolbarButton("Speech")->isChecked());
  QTest::mouseClick(ButtonWidget("Microphone"), Qt::LeftButton);
  EXPECT_TRUE(Audio.MicrophoneMuted);
  EXPECT_TRUE(ButtonPressed(ToolbarButton("Microphone")));
  // Sound flips the switch; its look follows at the next pointer movement over the bar.
  QTest::mouseClick(ButtonWidget("Sound"), Qt::LeftButton);
  EXPECT_TRUE(Audio.EffectsMuted);
  EXPECT_FALSE(ToolbarButton("Sound")->isChecked());
  // Calls the handler directly in place of a real pointer movement. The switch has already
  // flipped; this call only brings the look of the button into line.
  Toolbar_MouseMove(0, 0, 5, 5);
  EXPECT_TRUE(ToolbarButton("Sound")->isChecked());
  QTest::mouseClick(ButtonWidget("Sound"), Qt::LeftButton);
  EXPECT_FALSE(Audio.EffectsMuted) << "twice leaves it as it was";
}

TEST_F(Toolbar, TheMuteButtonsShowForTheFacilitiesInUse) {
  Options.MusicEnabled = 0;
  Options.SoundEnabled = 0;
  Options.SpeechModeType = 0;
  Options.SpeechRecBeta = -1;
  Audio.SpeechRecAvailable = false;  // switched on, but no recognizer answered
  // Works out the visibility again from the options just changed; without a call the buttons would
  // still show what SetUp asked for.
  CheckSoundButts();
  for (const char* key : {"Microphone", "Music", "Speech", "Sound"})
    EXPECT_FALSE(ToolbarButton(key)->isVisible()) << key;
  // The list is still used after the second CheckSoundButts, which works because that call shows
  // and hides the entries but does not replace them.
  const QList<QAction*> entries = ToolbarEntries();
  // In the short set Sound has index 17, so sound + 1 = 18 is the separator after the four mute
  // buttons and sound - 4 = 13 the one before them.
  const int sound = int(entries.indexOf(ToolbarButton("Sound")));
  EXPECT_FALSE(entries[sound + 1]->isVisible()) << "the separator after them goes";
  EXPECT_TRUE(entries[sound - 4]->isVisible()) << "the separator before them stays";
  // One facility is enough: with speech back, both its button and the closing separator return.
  Options.SpeechModeType = 2;
  CheckSoundButts();
  EXPECT_TRUE(ToolbarButton("Speech")->isVisible());
  EXPECT_TRUE(entries[sound + 1]->isVisible());
}

TEST_F(Toolbar, OnlineAndStartStatesFollowTheirTables) {
  Options.FullToolbar = -1;
  LoadToolbarButtons();
  struct Case {
    const char* name;
    bool onlineGame, hostWaiting, awaitingStart;
    // Only the listed keys are checked; a key in neither list may have either state in that case.
    QStringList enabled, disabled;
  } cases[] = {
      {"offline",
       false,
       false,
       false,
       {"Online Host", "OLAlign", "New Game", "ChangePlayer", "PrefRules", "Toolbar", "Website"},
       {"OLDisc"}},
      {"waiting as host",
       false,
       true,
       false,
       {"OLDisc", "OLAlign"},
       {"Online Host", "Online Guest", "Online Forum", "Switch1", "Restart Game", "ChangePlayer", "OppSkill",
        "Preferences", "PrefSound", "Toolbar", "EnableToolbar", "Update", "Website", "ChangeName"}},
      {"online game", true, false, false, {"OLDisc"}, {"OLAlign", "Online Host", "New Game", "PrefColor"}},
      {"start button offered",
       false,
       false,
       true,
       {"ChangeName", "Preferences", "PrefQuick", "Online Host"},
       {"New Game", "Restart Game", "Restart Round", "OppSkill", "ChangePlayer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Online.OnlineGame = c.onlineGame;
    Online.HostWaiting = c.hostWaiting;
    Layout.AwaitingStart = c.awaitingStart;
    // Turns each state round first, so a key that CheckOnlineButtons forgot to set would not pass
    // merely because the previous case left it right.
    for (QAction* entry : ToolbarEntries()) entry->setEnabled(!entry->isEnabled());
    // These four get a fixed state after the flip. They must still be off afterwards, which shows
    // that CheckOnlineButtons leaves them alone.
    for (const char* untouched : {"OLStat", "Help", "Exit", "Tip"}) ToolbarButton(untouched)->setEnabled(false);
    CheckOnlineButtons();
    for (const QString& key : c.enabled) EXPECT_TRUE(Enabled(key)) << key.toStdString();
    for (const QString& key : c.disabled) EXPECT_FALSE(Enabled(key)) << key.toStdString();
    for (const char* untouched : {"OLStat", "Help", "Exit", "Tip"}) EXPECT_FALSE(Enabled(untouched)) << untouched;
  }
}

TEST_F(Toolbar, DockingDecidesTheRoomItTakes) {
  form->resize(800, 600);
  // Lets the new window size reach the client area before its height is read.
  QCoreApplication::processEvents();
  const int side = form->Client->height();  // the client area under the menu bar
  ShowToolbar();
  EXPECT_EQ(ToolBarTopOffset(), kToolbarDepth);
  EXPECT_EQ(ToolBarLeftOffset(), 0);
  EXPECT_EQ(TheToolbar()->geometry(), QRect(0, 0, 800, kToolbarDepth));
  Options.LeftToolbar = -1;
  // The new docking side takes effect through this call. The room moves from the top to the left,
  // and the bar's length becomes the client height instead of the width.
  MoveToolBarPosition();
  EXPECT_EQ(ToolBarTopOffset(), 0);
  EXPECT_EQ(ToolBarLeftOffset(), kToolbarDepth);
  EXPECT_EQ(TheToolbar()->geometry(), QRect(0, 0, kToolbarDepth, side));
  // Resizes the client area itself and not the form, so the bar must follow its parent without
  // another call to MoveToolBarPosition.
  form->Client->resize(800, 500);
  EXPECT_EQ(TheToolbar()->height(), 500) << "the bar keeps the length of its side";
  // Once the main window is showing, a hidden bar takes no room; the start-up test covers the
  // opposite case.
  TheToolbar()->hide();
  EXPECT_EQ(ToolBarLeftOffset(), 0);
}

// With the table effect off the window round the table is wiped to the
// table colour (after a colour or card size is applied, for one); the tool
// bar stays in the button face colour over it, as it was drawn at start-up.
TEST_F(Toolbar, TheBarKeepsItsButtonFaceWhenTheTableIsWipedToItsColour) {
  const QColor navy(0, 0, 128);
  Options.TableEffect = 0;
  Options.MainTableColor = FromQColor(navy);
  form->Client->SetBackColor(navy);
  form->resize(800, 600);
  ShowToolbar();
  ClearMain();
  // Pending paint and layout work has to be done before the picture is taken.
  QCoreApplication::processEvents();
  // grab() draws the client area together with its child widgets, so the bar appears in the
  // picture over the wiped window.
  const QImage shot = form->Client->grab().toImage();
  // A point of the bar right of its last button, and one of the window under the bar.
  const QColor bar = shot.pixelColor(shot.width() - 6, kToolbarDepth / 2);
  const QColor below = shot.pixelColor(shot.width() - 6, kToolbarDepth + 20);
  // name() gives the colour as text, here "#000080" for navy, so a failure prints readable values
  // and alpha plays no part.
  EXPECT_EQ(below.name().toStdString(), navy.name().toStdString()) << "the window round the table is wiped";
  EXPECT_EQ(bar.name().toStdString(), ToQColor(kButtonFaceColour).name().toStdString());
}

TEST_F(Toolbar, DuringStartUpTheHiddenBarAlreadyTakesItsRoomAtTheTop) {
  form->hide();
  // Hiding a parent does not make isHidden() true for its child. ShowToolbar has not been called
  // in this test, so the bar is hidden in its own right.
  ASSERT_TRUE(TheToolbar()->isHidden());
  EXPECT_EQ(ToolBarTopOffset(), kToolbarDepth);
  // With the bar switched off there is nothing to reserve, even before the window shows.
  Options.EnableToolbar = 0;
  EXPECT_EQ(ToolBarTopOffset(), 0);
}

// Moves the button under the given key to the top of the bar and closes the dialog.
void MoveToTop(QDialog& dialog, const QString& caption) {
  auto* current = dialog.findChild<QListWidget*>("lstCurrent");
  // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
  ASSERT_TRUE(current);
  const QList<QListWidgetItem*> found = current->findItems(caption, Qt::MatchExactly);
  // The list shows tool tips and not keys, so the caption has to match exactly one of them.
  ASSERT_EQ(found.size(), 1) << caption.toStdString();
  // The up button acts on the current row and the selection moves with the entry, so the loop
  // below ends when the entry reaches row 0.
  current->setCurrentItem(found[0]);
  while (current->currentRow() > 0) QTest::mouseClick(dialog.findChild<QPushButton*>("cmdUp"), Qt::LeftButton);
}

TEST_F(Toolbar, EachPlayerKeepsAnArrangementOfEachSetThatSurvivesARestart) {
  ShowToolbar();
  // The runner gets the dialog in place of a user; CustomizeToolbar applies the result after it
  // returns.
  SetCustomizeDialogRunner([](QDialog& d) { MoveToTop(d, "Exit"); });
  CustomizeToolbar();
  ASSERT_EQ(Keys().first(), "Exit");
  // The full set of the same player keeps its own arrangement.
  Options.FullToolbar = -1;
  LoadToolbarButtons();
  // Ann has not arranged the full set yet, so there is nothing to put back and the order stays as
  // built.
  RecoverBar();
  EXPECT_EQ(Keys().first(), "Switch1") << "a set never arranged keeps its built order";
  SetCustomizeDialogRunner([](QDialog& d) { MoveToTop(d, "Help"); });
  CustomizeToolbar();
  EXPECT_EQ(Keys().first(), "Help");
  // Another player.
  Options.FullToolbar = 0;
  Records.PlayerName = "Bob";
  LoadToolbarButtons();
  RecoverBar();
  EXPECT_EQ(Keys().first(), "New Game");
  // "Current Toolbar" holds the working copy, one value for each player, apart from the saved
  // arrangement of each set.
  EXPECT_FALSE(RegistryRead("Duravozo\\Current Toolbar", "Bob", QVariant()).isValid())
      << "the working copy of a player who never arranged the bar is cleared";

  // A restart: a new window over the same settings.
  SetTheMainForm(nullptr);
  // The global pointer was cleared first because this assignment destroys the old window; nothing
  // may reach it through the pointer meanwhile.
  form = std::make_unique<MainForm>();
  SetTheMainForm(form.get());
  Records.PlayerName = "Ann";
  LoadToolBar();
  ShowToolbar();
  // FullToolbar is still 0 from Bob's turn, so this restores Ann's short set.
  RecoverBar();
  EXPECT_EQ(Keys().first(), "Exit");
  EXPECT_EQ(Keys().size(), kShortSet.size());
  Options.FullToolbar = -1;
  LoadToolbarButtons();
  RecoverBar();
  EXPECT_EQ(Keys().first(), "Help");
  EXPECT_EQ(Keys().size(), 62);
}

TEST_F(Toolbar, ButtonsTakenOffTheBarStayOffAndComeBack) {
  ShowToolbar();
  SetCustomizeDialogRunner([](QDialog& d) {
    auto* current = d.findChild<QListWidget*>("lstCurrent");
    // The entry is found by its tip "Home Page", while the bar knows the same button by the key
    // "Website".
    current->setCurrentItem(current->findItems("Home Page", Qt::MatchExactly).value(0));
    QTest::mouseClick(d.findChild<QPushButton*>("cmdRemove"), Qt::LeftButton);
  });
  CustomizeToolbar();
  EXPECT_EQ(ToolbarButton("Website"), nullptr);
  // The rebuild alone would bring the button back; RecoverBar takes it off again from the saved
  // arrangement.
  LoadToolbarButtons();
  RecoverBar();
  EXPECT_EQ(ToolbarButton("Website"), nullptr) << "the arrangement is put back after a rebuild";
  SetCustomizeDialogRunner([](QDialog& d) {
    auto* available = d.findChild<QListWidget*>("lstAvailable");
    available->setCurrentItem(available->findItems("Home Page", Qt::MatchExactly).value(0));
    QTest::mouseClick(d.findChild<QPushButton*>("cmdAdd"), Qt::LeftButton);
  });
  CustomizeToolbar();
  EXPECT_NE(ToolbarButton("Website"), nullptr);
}

TEST_F(Toolbar, ACustomisationDuringARestoreIsNotSaved) {
  ShowToolbar();
  SetCustomizeDialogRunner([](QDialog& d) { MoveToTop(d, "Exit"); });
  CustomizeToolbar();
  const QVariant saved = RegistryRead("Duravozo\\Short Toolbar", "Ann", QVariant());
  // Without this check the comparison at the end could pass with two invalid values.
  ASSERT_TRUE(saved.isValid());
  // The restore lets pending events run after its copy: a right release
  // waiting then opens the dialog, whose result is not saved.
  SetCustomizeDialogRunner([](QDialog& d) { MoveToTop(d, "Help"); });
  // postEvent only queues the release and takes ownership of it, so it is handled when RecoverBar
  // lets events run.
  QCoreApplication::postEvent(
      TheToolbar(), new QMouseEvent(QEvent::MouseButtonRelease, QPointF(600, 10), QPointF(600, 10), Qt::RightButton,
                                    Qt::NoButton, Qt::NoModifier));
  RecoverBar();
  EXPECT_EQ(RegistryRead("Duravozo\\Short Toolbar", "Ann", QVariant()), saved);
  // Had the dialog's result lasted, Help would be first.
  EXPECT_EQ(Keys().first(), "Exit");
}

TEST_F(Toolbar, RightReleaseAndDoubleClickOpenTheDialogButNotWhileACardIsDragged) {
  ShowToolbar();
  int opened = 0;
  // A lambda can use a static variable without capturing it; it is pointed at this run's counter
  // before the runner is set.
  static int* counter = nullptr;
  counter = &opened;
  SetCustomizeDialogRunner([](QDialog&) { ++*counter; });
  QTest::mouseClick(TheToolbar(), Qt::RightButton, {}, QPoint(600, 10));
  EXPECT_EQ(opened, 1);
  QTest::mouseDClick(ButtonWidget("Help"), Qt::LeftButton);
  QTest::mouseRelease(ButtonWidget("Help"), Qt::LeftButton);  // a double click ends in its release
  // Only one more opening: the two clicks that make up the double click must not open the dialog a
  // second time.
  EXPECT_EQ(opened, 2);
  // A visible floating card is what counts as a drag in progress.
  form->picFloatCard->show();
  QTest::mouseClick(TheToolbar(), Qt::RightButton, {}, QPoint(600, 10));
  Toolbar_DblClick();
  EXPECT_EQ(opened, 2);
}

}  // namespace
