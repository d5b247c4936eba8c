// The preferences read afresh or changed while the game runs, as the player
// meets it: Reset Default Preferences and Restore Pre-"Safe Mode" Preferences
// after a safe-mode start, a change of player in the Add/Remove Player
// window, and Apply in the preferences window, each bringing the tool bar,
// its mute buttons, the status bar and the Player menu in line with the
// preferences now in force.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/settings_state.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/wave_out.h"
#include "records/records_state.h"
#include "records/saved_game.h"
#include "rules/engine/game_state.h"
#include "shell/app/picture_files.h"
#include "shell/commands/toolbar.h"
#include "shell/preferences/config_form.h"
#include "shell/preferences/config_page_widgets.h"
#include "shell/preferences/file_selector.h"
#include "shell/preferences/option_boxes.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/switch_form.h"
#include "table/cards/card_layout.h"
#include "table/cards/card_painter.h"
#include "table/cards/card_strip.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"
#include "table/display/status_pointer.h"
#include "tests/shell/window/started_game.h"

namespace {

class PreferencesReread : public StartedGame {
 protected:
  // A start after a run that did not end in order, answered with "Safe".
  void StartInSafeMode() {
    RegistryWrite("Duravozo", "LastExitOK", 0);
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return title.contains("Abnormal Termination") ? 2 : 1;  // "Safe"; "OK" and "Yes" after it
    });
    Start();
  }
  // The backup of the preferences as the last normal run left it: the full
  // tool bar and music playing.
  void PreSafePreferences() {
    const QString backup = "Duravozo\\Player-PreSafe";
    RegistryWrite(backup, "EnableToolbar", -1);
    RegistryWrite(backup, "FullToolbar", -1);
    RegistryWrite(backup, "MusicEnabled", 11);
    RegistryWrite(backup, "Music", touch(root() + "/music/theme.mid", "MThd"));
  }
  static bool ButtonShown(const QString& key) {
    const QAction* button = ToolbarButton(key);
    return button && button->isVisible();
  }
  // The bar at the top of the window with the table below it.
  void ExpectToolbarShownAboveTheTable() const {
    QToolBar* bar = TheToolbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->y(), 0);
    EXPECT_GE(form->Table->y(), bar->height()) << "the table makes room for the bar";
  }
  // Waits (bounded) until the round's cards are dealt.
  static bool DealtWithin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && (Layout.AwaitingStart || Game.RoundPhase < kPhaseThrow))
      QCoreApplication::processEvents();
    return !Layout.AwaitingStart && Game.RoundPhase >= kPhaseThrow;
  }
  // Deals with a click on the status bar's "Deal".
  void Deal() {
    const int e = Layout.ButtonCount > 5 ? 9 : 5;
    const int dealLeft = Layout.ButtonRowLeft;
    const int dealRight = dealLeft + (Layout.ButtonSize + 3) * Layout.ButtonCount - e;
    QTest::mouseClick(form->picStatusBar, Qt::LeftButton, {},
                      QPoint((dealLeft + dealRight) / 2, form->picStatusBar->height() / 2));
    ASSERT_TRUE(DealtWithin(5000));
  }
  // How many pixels of two pictures differ; every pixel when their sizes do.
  static int PixelsApart(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return std::max(a.width() * a.height(), b.width() * b.height());
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int apart = 0;
    for (int row = 0; row < x.height(); ++row)
      for (int column = 0; column < x.width(); ++column) apart += x.pixel(column, row) != y.pixel(column, row);
    return apart;
  }
  // A card's picture inside its outline and its corners.
  static QImage Inside(const QImage& card) {
    return card.convertToFormat(QImage::Format_RGB32).copy(2, 2, Layout.CardWidth - 4, Layout.CardHeight - 4);
  }
  // The card back on top of the stock, as drawn.
  QImage StockBack() const { return Inside(form->DeckBox->Surface().copy(0, 0, Layout.CardWidth, Layout.CardHeight)); }
  // The preview of the predefined back on the Card Backs page, the window
  // opened from the Preferences menu and cancelled.
  QImage CardBacksPreview() {
    QImage preview;
    SetConfigDriver([&](ConfigForm& f) {
      preview = f.Widgets().CardBack[0]->pixmap().toImage();
      QTest::mouseClick(f.CancelButton(), Qt::LeftButton);
    });
    ClickMenuItem("menuEdit", "menupref(2)");
    SetConfigDriver({});
    return preview.isNull() ? preview : Inside(preview);
  }
  // Chooses a player in the Add/Remove Player window with the mouse.
  void SwitchTo(const QString& player) {
    SetRecordWindowDriver([player](QDialog& window) {
      auto& switchForm = static_cast<SwitchForm&>(window);
      for (QRadioButton* option : switchForm.Option1)
        if (option->isVisible() && option->text() == player)
          QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
      QTest::mouseClick(switchForm.cmdOK, Qt::LeftButton);
    });
    ClickMenuItem("menuPlayer", "menuPlayerChange");
  }
};

TEST_F(PreferencesReread, ResetAfterASafeModeStartShowsTheToolBarOfTheDefaults) {
  StartInSafeMode();
  ASSERT_FALSE(TheToolbar()->isVisible()) << "safe mode hides the tool bar";

  ClickMenuItem("menuEdit", "menuregreset");
  EXPECT_TRUE(messages.last().startsWith("Set Default Preferences for Player|Are you sure?"));
  ExpectToolbarShownAboveTheTable();
  EXPECT_EQ(ToolbarEntries().size(), 29) << "the short set of the defaults";
}

TEST_F(PreferencesReread, RestoreAfterASafeModeStartShowsTheToolBarAndTheMuteButtonsOfTheBackup) {
  PreSafePreferences();
  StartInSafeMode();
  ASSERT_FALSE(TheToolbar()->isVisible());
  ASSERT_FALSE(Options.MusicEnabled) << "safe mode plays no music";

  ClickMenuItem("menuEdit", "menusaferestore");
  EXPECT_TRUE(messages.last().startsWith("Recover Preferences for Player|Are you sure?"));
  ExpectToolbarShownAboveTheTable();
  EXPECT_EQ(ToolbarEntries().size(), 62) << "the full set the player had";
  EXPECT_TRUE(Options.MusicEnabled);
  EXPECT_TRUE(ButtonShown("Music")) << "music plays again: its mute button shows";
  EXPECT_FALSE(ButtonPressed(ToolbarButton("Music")));
}

TEST_F(PreferencesReread, ASwitchOfPlayerBringsTheIncomingPlayersToolBarAndName) {
  // Three players, each with the scoreboard a new player starts with.
  for (const char* file : {"/ann.cbs", "/bob.cbs", "/carl.cbs"})
    touch(App.UserFilesFolder + file, "-1,-1,-1,-1,-1,-1,0,0\r\n");
  RegistryWrite("Duravozo", "LastPlayer", "Ann");
  RegistryWrite("Duravozo", "AutoResume", -1);
  RegistryWrite("Duravozo\\Bob", "EnableToolbar", 0);
  RegistryWrite("Duravozo\\Carl", "FullToolbar", -1);
  Start();
  ASSERT_EQ(Records.PlayerName, "Ann");
  ASSERT_TRUE(TheToolbar()->isVisible());
  ASSERT_EQ(ShownCaption("menuPlayer", "menuchangename"), "Change &Name for \"Ann\"");

  struct Case {
    const char* player;
    bool toolbar;
    int entries;
  } cases[] = {{"Bob", false, 29}, {"Carl", true, 62}, {"Ann", true, 29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    SwitchTo(c.player);
    ASSERT_EQ(Records.PlayerName, c.player);
    EXPECT_EQ(ShownCaption("menuPlayer", "menuchangename"), QString("Change &Name for \"%1\"").arg(c.player));
    EXPECT_EQ(TheToolbar()->isVisible(), c.toolbar);
    if (!c.toolbar) continue;
    ExpectToolbarShownAboveTheTable();
    EXPECT_EQ(ToolbarEntries().size(), c.entries);
  }
}

TEST_F(PreferencesReread, ApplyShowsOrHidesTheMuteButtonsAndRedrawsTheTotals) {
  // A sound device and a music file: sound effects and music are on.
  platform::InstallWaveSink(std::make_unique<platform::RecordingWaveSink>(0.0, 1));
  RegistryWrite("Duravozo\\Player", "MusicEnabled", 11);
  RegistryWrite("Duravozo\\Player", "Music", touch(root() + "/music/theme.mid", "MThd"));
  Start();
  QuickPlay();
  ASSERT_TRUE(ButtonShown("Music") && ButtonShown("Sound"));

  Deal();
  // The text of the player's total, right of the dealer's dot.
  const QRect totals(Layout.PlayerScoreFieldLeft + Layout.ButtonSize, 0, Layout.ScoreFieldWidth - Layout.ButtonSize,
                     form->picStatusBar->height());
  const QImage before = form->picStatusBar->Surface().copy(totals);

  struct Case {
    const char* page;  // the page's item in the Preferences menu
    int box;
    const char* button;
  } cases[] = {{"menupref(9)", kBoxMusicEnabled, "Music"},
               {"menupref(17)", kBoxSoundEnabled, "Sound"},
               {"menupref(0)", kBoxNoPegAnimation, ""}};  // the counters are redrawn
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    SetConfigDriver([&](ConfigForm& f) {
      QCheckBox* box = f.Box(c.box);
      ASSERT_TRUE(box->isVisible());
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      QTest::mouseClick(f.ApplyButton(), Qt::LeftButton);
      // What the window shows beside the still open preferences.
      if (*c.button) {
        EXPECT_FALSE(ButtonShown(c.button)) << "switched off: its mute button goes at once";
      }
      EXPECT_EQ(form->picStatusBar->Surface().copy(totals), before) << "the totals are drawn, not left blank";
      EXPECT_TRUE(form->picScoresheet->isVisible()) << "the scoresheet stays";
    });
    ClickMenuItem("menuEdit", c.page);
  }
}

TEST_F(PreferencesReread, CardsKeepTheSizeChosenInThePreferencesWhenTheWindowShrinksAndGrows) {
  // "Do not change sizes" with regular cards.
  RegistryWrite("Duravozo\\Player", "CardSize", 2);
  RegistryWrite("Duravozo\\Player", "Resolution", 600);
  Start();
  ASSERT_EQ(Layout.CardPitch, 72);
  // Small cards chosen in the Screen preferences, with the keyboard in the card-size list.
  bool chosen = false;
  SetConfigDriver([&](ConfigForm& f) {
    QComboBox* sizes = f.CardSizeList();
    ASSERT_EQ(sizes->currentText(), "Standard");
    sizes->setFocus();
    QTest::keyClick(sizes, Qt::Key_Up);
    ASSERT_EQ(sizes->currentText(), "Small");
    QTest::mouseClick(f.OKButton(), Qt::LeftButton);
    chosen = true;
  });
  ClickMenuItem("menuEdit", "menupref(16)");
  ASSERT_TRUE(chosen);
  ASSERT_EQ(Layout.CardPitch, 58);

  // The window made small and large again: the cards keep the size chosen,
  // they do not go back to the one before it.
  const QSize normal = form->size();
  for (const QSize size : {QSize(600, 420), normal}) {
    form->resize(size);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200) QCoreApplication::processEvents();
  }
  EXPECT_EQ(Layout.CardPitch, 58);
}

TEST_F(PreferencesReread, AMaximisedWindowKeepsItsStatusBarWholeAndGrowsTheCards) {
  // "AutoSize to largest possible" with regular cards in a small window.
  RegistryWrite("Duravozo\\Player", "CardSize", 22);
  RegistryWrite("Duravozo\\Player", "Resolution", 480);
  Start();
  ASSERT_EQ(Layout.CardPitch, 72);

  form->showMaximized();  // the window manager's maximise button
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 300) QCoreApplication::processEvents();
  EXPECT_GT(Layout.CardPitch, 72) << "the cards grow with the table";
  // The bar reaches two blank rows beyond the window's edge, as it always
  // does; its fields lie above that edge.
  EXPECT_EQ(form->picStatusBar->geometry().bottom(), form->Client->height() + 1)
      << "the status bar ends where the window does";
}

// ---- The game that a safe-mode start keeps aside ----

class KeptGame : public PreferencesReread {
 protected:
  static QString Midgame(const char* file) { return QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/" + file; }
  // Round 5 of game 1: four rounds on the scoreboard and the saved game.
  void GameInProgress() {
    RegistryWrite("Duravozo", "LastPlayer", "Player");
    touch(App.UserFilesFolder + "/player.cbs", readAll(Midgame("player.cbs")));
    touch(App.UserFilesFolder + "/player.cbk", readAll(Midgame("player.cbk")));
  }
  void ExpectTheGameInProgress() {
    EXPECT_FALSE(Game.NewGamePending);
    EXPECT_EQ(Game.RoundNumber, 5);
    EXPECT_EQ(Game.RoundPhase, kPhasePlay);
    EXPECT_EQ(Game.PlayedCount, 4);
    EXPECT_EQ(Game.RoundCount, 4) << "the four rounds of the scoreboard";
    EXPECT_GT(Game.PlayerFrontPeg, 0);
    EXPECT_GT(Game.OpponentFrontPeg, 0);
  }
  // The files as a safe-mode session that played nothing left them, and a
  // normal start that answers "Resume it now?" so.
  void NormalStartAfterASafeOne(int answer) {
    RegistryWrite("Duravozo", "LastPlayer", "Player");
    touch(App.UserFilesFolder + "/player.cbs", "-1,-1,-1,-1,-1,-1,0,0\r\n");
    touch(App.UserFilesFolder + "/player.cbs.safe-mode", readAll(Midgame("player.cbs")));
    touch(App.UserFilesFolder + "/player.cbk.safe-mode", readAll(Midgame("player.cbk")));
    SetMessageResponder([this, answer](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return text.endsWith("Resume it now?") ? answer : 1;
    });
    Start();
    ASSERT_EQ(messages.filter("Duravozo Game Kept Aside|The game in progress when Safe Mode started").size(), 1)
        << messages.join("\n").toStdString();
  }
  static QStringList UserFiles() { return QDir(App.UserFilesFolder).entryList({"player.*"}, QDir::Files, QDir::Name); }
};

TEST_F(KeptGame, SafeModeShowsAFreshGameAndTheRestoreCommandBringsTheKeptGameBack) {
  GameInProgress();
  StartInSafeMode();
  ASSERT_TRUE(Settings.SafeMode);
  EXPECT_TRUE(Game.NewGamePending);
  EXPECT_EQ(Game.RoundNumber, 1) << "the round of a fresh start";
  for (const int peg : {Game.PlayerFrontPeg, Game.PlayerBackPeg, Game.OpponentFrontPeg, Game.OpponentBackPeg})
    EXPECT_EQ(peg, 0);
  EXPECT_EQ(Game.PlayerScore + Game.OpponentScore, 0);
  const QStringList told = messages.filter("Duravozo Game Kept Aside|");
  ASSERT_EQ(told.size(), 1) << messages.join("\n").toStdString();
  EXPECT_TRUE(told[0].contains("Restore Pre-\"Safe Mode\" Preferences")) << told[0].toStdString();
  EXPECT_FALSE(told[0].contains("name")) << "no file is renamed by hand";
  EXPECT_FALSE(QFile::exists(App.UserFilesFolder + "/player.cbk"));
  // The start button deals round 1 of a new game, with the pegs at the start.
  ASSERT_TRUE(Layout.AwaitingStart);
  const int y = form->picStatusBar->height() / 2;
  int x = 0;
  while (x < form->picStatusBar->width() && WhereMouseOnStatus(x, y) != 998) ++x;
  ASSERT_LT(x, form->picStatusBar->width()) << "the start button is on the status bar";
  QTest::mouseClick(form->picStatusBar, Qt::LeftButton, {}, QPoint(x + 4, y));
  ASSERT_TRUE(DealtWithin(5000));
  EXPECT_EQ(Game.RoundNumber, 1);
  EXPECT_EQ(Game.PlayerFrontPeg + Game.OpponentFrontPeg, 0);

  messages.clear();
  ClickMenuItem("menuEdit", "menusaferestore");  // "Are you sure?" Yes; "Resume it now?" Yes
  ASSERT_FALSE(messages.filter("Duravozo Game Kept Aside|The game in progress when Safe Mode started").isEmpty())
      << messages.join("\n").toStdString();
  ExpectTheGameInProgress();
  EXPECT_TRUE(Settings.SafeMode);
  EXPECT_EQ(UserFiles(), QStringList({"player.cbk", "player.cbs"})) << "nothing is left kept aside";
  EXPECT_EQ(readAll(App.UserFilesFolder + "/player.cbs"), readAll(Midgame("player.cbs")));
}

TEST_F(KeptGame, TheNextNormalStartOffersTheKeptGameAndResumesIt) {
  NormalStartAfterASafeOne(1);  // "Yes"
  ExpectTheGameInProgress();
  EXPECT_TRUE(Game.ResumedAtStart);
  EXPECT_EQ(UserFiles(), QStringList({"player.cbk", "player.cbs"}));
}

// A kept game that nobody may read cannot come back: asked for, it goes
// aside under a name of its own, and the box gives the system's reason.
TEST_F(KeptGame, AKeptGameNobodyMayReadIsSetAsideAndTheBoxSaysWhy) {
  QString why;
  if (!MakeUnreadableFile(App.UserFilesFolder + "/player.cbk.safe-mode", &why)) GTEST_SKIP() << why.toStdString();
  RegistryWrite("Duravozo", "LastPlayer", "Player");
  touch(App.UserFilesFolder + "/player.cbs", "-1,-1,-1,-1,-1,-1,0,0\r\n");
  touch(App.UserFilesFolder + "/player.cbs.safe-mode", readAll(Midgame("player.cbs")));
  messageAnswer = 1;  // "Yes", resume it now
  Start();
  EXPECT_TRUE(Game.NewGamePending);
  EXPECT_FALSE(HasGameKeptForSafeMode());
  const QStringList aside =
      QDir(App.UserFilesFolder).entryList({"player.cbk.safe-mode.not-resumed-*"}, QDir::Files | QDir::System);
  ASSERT_EQ(aside.size(), 1);
  const QStringList told = messages.filter("Duravozo Game Kept Aside|The game kept aside cannot be resumed");
  ASSERT_EQ(told.size(), 1) << messages.join("\n").toStdString();
  EXPECT_EQ(told[0].toStdString(),
            ("Duravozo Game Kept Aside|The game kept aside cannot be resumed: its saved game cannot be read "
             "(Permission denied).\r\n\r\nIt stays, unchanged, in the folder of your files as\r\n\"" +
             aside.first() + "\"")
                .toStdString());
}

// "No" leaves the kept game as it is, on offer for later; "Discard" gives it
// up. Neither renames a file or shows a path.
struct KeptGameAnswer {
  const char* what;
  int answer;
  bool stillKept;
};
class KeptGameAnswered : public KeptGame, public ::testing::WithParamInterface<KeptGameAnswer> {};

TEST_P(KeptGameAnswered, NoKeepsTheGameOnOfferAndDiscardGivesItUp) {
  const KeptGameAnswer c = GetParam();
  NormalStartAfterASafeOne(c.answer);
  EXPECT_TRUE(Game.NewGamePending);
  EXPECT_EQ(Game.RoundNumber, 1);
  EXPECT_EQ(HasGameKeptForSafeMode(), c.stillKept);
  EXPECT_EQ(UserFiles(), c.stillKept ? QStringList({"player.cbk.safe-mode", "player.cbs", "player.cbs.safe-mode"})
                                     : QStringList({"player.cbs"}));
  if (c.stillKept) {
    EXPECT_EQ(readAll(App.UserFilesFolder + "/player.cbk.safe-mode"), readAll(Midgame("player.cbk")));
  }
  EXPECT_TRUE(messages.filter(App.UserFilesFolder).isEmpty()) << messages.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, KeptGameAnswered,
                         ::testing::Values(KeptGameAnswer{"No", 2, true}, KeptGameAnswer{"Discard", 3, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A second safe start while a kept game still waits: the player keeps one
// of the two, and no other copy is left in his folder.
struct KeptGameChoice {
  const char* what;
  int answer;
  bool newer;
};
class SecondSafeStart : public KeptGame, public ::testing::WithParamInterface<KeptGameChoice> {};

TEST_P(SecondSafeStart, KeepsOneGameOfThePlayersChoice) {
  const KeptGameChoice c = GetParam();
  GameInProgress();
  const QByteArray earlierGame = "the game kept by the earlier safe start";
  const QByteArray earlierBoard = "its scoreboard";
  touch(App.UserFilesFolder + "/player.cbk.safe-mode", earlierGame);
  touch(App.UserFilesFolder + "/player.cbs.safe-mode", earlierBoard);
  RegistryWrite("Duravozo", "LastExitOK", 0);
  SetMessageResponder([this, c](const QString& text, const QString& title) {
    messages << title + "|" + text;
    if (title.contains("Abnormal Termination")) return 2;  // "Safe"
    return text.endsWith("Keep which game?") ? c.answer : 1;
  });
  Start();
  ASSERT_TRUE(Settings.SafeMode);
  ASSERT_EQ(messages.filter("Keep which game?").size(), 1) << messages.join("\n").toStdString();
  EXPECT_TRUE(Game.NewGamePending) << "safe mode resumes no game";
  EXPECT_EQ(UserFiles(), QStringList({"player.cbk.safe-mode", "player.cbs", "player.cbs.safe-mode"}));
  EXPECT_EQ(readAll(App.UserFilesFolder + "/player.cbk.safe-mode"),
            c.newer ? readAll(Midgame("player.cbk")) : earlierGame);
  EXPECT_EQ(readAll(App.UserFilesFolder + "/player.cbs.safe-mode"),
            c.newer ? readAll(Midgame("player.cbs")) : earlierBoard);
}

INSTANTIATE_TEST_SUITE_P(Choices, SecondSafeStart,
                         ::testing::Values(KeptGameChoice{"TheNewer", 1, true}, KeptGameChoice{"TheEarlier", 2, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- The cards after the preferences are read afresh ----

// The two commands that read all of a player's preferences anew.
struct Reread {
  const char* what;
  const char* item;  // in the Preferences menu
};

class CardsReread : public PreferencesReread, public ::testing::WithParamInterface<Reread> {
 protected:
  // The player's own key holds what the preferences hold now; before a
  // restore, the backup holds the defaults (and the mark that it is one).
  void Prefer(const QString& name, const QVariant& value) {
    RegistryWrite("Duravozo\\Player", name, value);
    if (QString(GetParam().item) == "menusaferestore") RegistryWrite("Duravozo\\Player-PreSafe", "PreSafeActive", 1);
  }
  void Reread() { ClickMenuItem("menuEdit", GetParam().item); }  // "Are you sure?" Yes
};

TEST_P(CardsReread, TheStockAndTheCardBacksPreviewShowTheDefaultBackAtOnce) {
  // Parlour's backs with the Standard faces: the link of the two unticked.
  Prefer("CardBackDesign", "Parlour");
  Prefer("AutoCardBack", 0);
  Start();
  ASSERT_EQ(Layout.CardPitch, 72) << "the regular cards, the size of the preview";
  const QImage parlour = Inside(QImage(AltBacksFilePath("Parlour", 2)).copy(2 * 71, 4 * 96, 71, 96));
  Deal();
  ASSERT_EQ(PixelsApart(StockBack(), parlour), 0) << "Parlour's first back on the stock";

  Reread();
  ASSERT_EQ(Options.CardBackDesign, "Standard");
  ASSERT_EQ(Options.CardPicture, 1);
  // The Standard design's first back ("Royal Lattice") drawn from its sheet.
  DrawCardBack(1);
  const QImage standard = Inside(Cards.Picture1);
  ASSERT_GT(PixelsApart(standard, parlour), 0);
  EXPECT_EQ(PixelsApart(StockBack(), standard), 0) << "the stock shows the default back at once";
  EXPECT_EQ(PixelsApart(CardBacksPreview(), standard), 0) << "and so does the Card Backs page";
}

TEST_P(CardsReread, EveryCardIsDrawnAsTheDefaultsDrawItAtOnce) {
  // The Standard faces with everything else of their pictures the player's
  // own: Parlour's backs, the German letters and the custom back (the
  // picture the settings name when none was chosen).
  const QString sample = touch(App.InstallFolder + "/CardBack/Tarvin.png");
  QImage custom(142, 192, QImage::Format_RGB32);
  custom.fill(QColor(200, 40, 160));
  ASSERT_TRUE(custom.save(sample, "PNG"));
  Prefer("CardBackDesign", "Parlour");
  Prefer("AutoCardBack", 0);
  Prefer("CardLang", "German (A/K/D/B)");
  Prefer("CardPicture", 7);
  Start();
  ASSERT_EQ(Options.CardLang, "German (A/K/D/B)");
  ASSERT_EQ(Options.CardPicture, 7);
  Reread();
  ASSERT_EQ(Options.CardLang, "Anglo-American (A/K/Q/J)");
  const QImage reread = Cards.CardImages.copy();

  // The strip built afresh for the defaults now in force.
  Cards.LoadedLayoutPath.clear();
  short pitch = Layout.CardPitch;
  ASSERT_TRUE(LoadCards(pitch));
  const QImage fresh = Cards.CardImages;
  ASSERT_EQ(reread.size(), fresh.size());
  const int P = Layout.CardPitch, H = Layout.CardHeight;
  QStringList drawnOtherwise;
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 13; ++column) {
      const QRect cell(column * P, row * H, P, H);
      if (const int apart = PixelsApart(reread.copy(cell), fresh.copy(cell)))
        drawnOtherwise << QString("row %1 column %2: %3 pixels").arg(row + 1).arg(column + 1).arg(apart);
    }
  EXPECT_TRUE(drawnOtherwise.isEmpty()) << drawnOtherwise.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, CardsReread,
                         ::testing::Values(Reread{"Reset", "menuregreset"}, Reread{"Restore", "menusaferestore"}),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- The sample custom back ----

TEST_F(PreferencesReread, CustomTickedWithoutBrowsingShowsTheSampleBackOnTheStock) {
  // A new player: his settings name the sample back of the data folder.
  Start();
  Deal();
  const QImage standard = StockBack();
  QImage shown;  // the Card Backs page's custom preview
  SetSelectorDriver([](SelectorForm& selector) { QTest::mouseClick(selector.CancelButton(), Qt::LeftButton); });
  SetConfigDriver([&](ConfigForm& f) {
    PageWidgets& w = f.Widgets();
    QRadioButton* custom = w.optCardBack[1];
    ASSERT_TRUE(custom->isVisible());
    QTest::mouseClick(custom, Qt::LeftButton, {}, QPoint(6, custom->height() / 2));
    // Browse..., then Cancel: the picture named before stays.
    QTest::mouseClick(w.Command13, Qt::LeftButton);
    shown = w.CardBack[1]->pixmap().toImage();
    QTest::mouseClick(f.OKButton(), Qt::LeftButton);
  });
  ClickMenuItem("menuEdit", "menupref(2)");
  SetConfigDriver({});
  SetSelectorDriver({});

  EXPECT_TRUE(messages.filter("Card Back Not Shown").isEmpty()) << messages.join("\n").toStdString();
  EXPECT_EQ(Options.CardPicture, 7) << "the custom back is in use";
  // The sample as the game's picture loader fits it to the card.
  PicfileToFloat(Options.CustomCardFile, Layout.CardWidth, Layout.CardHeight, true);
  ASSERT_FALSE(Cards.FloatCard.isNull());
  const QImage sample = Inside(Cards.FloatCard);
  ASSERT_GT(PixelsApart(sample, standard), 0);
  EXPECT_EQ(PixelsApart(StockBack(), sample), 0) << "the stock shows the sample back";
  ASSERT_EQ(Layout.CardWidth, 71) << "the regular cards, the size of the preview";
  EXPECT_EQ(PixelsApart(Inside(shown), sample), 0) << "and so did the page's preview";
}

// ---- The splash belongs to the start ----

TEST_F(PreferencesReread, ResetWithMusicOnAndNoMusicFileLeavesTheTableInView) {
  // The defaults play music, and there is no music file to play.
  Start();
  ASSERT_FALSE(QFile::exists(Options.Music));
  ClickMenuItem("menuEdit", "menuregreset");  // "Are you sure?" Yes
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 500) QCoreApplication::processEvents();
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_FALSE(window->objectName() == "Intro" && window->isVisible()) << "no splash over the table";
  EXPECT_TRUE(form->Table->isVisible());
}

}  // namespace
