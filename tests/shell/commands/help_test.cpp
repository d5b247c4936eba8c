// The help pages of the data folder and the help window: every link of every
// page resolves, every context the program asks for has its page, F1 on each
// menu opens its topic, and the topic rules for names and numbers.

#include "shell/commands/help.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/program_control.h"
#include "foundation/settings/option_set.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/rules.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/emailer_form.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/update_commands.h"
#include "tests/rules/scoring/card_notation.h"
#include "tests/shell/commands/commands_support.h"
#include "tests/support/keyboard_walk.h"

namespace {

class Help : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    App.InstallFolder = DURAVOZO_DATA_DIR;
    CheckCanDoHTMLHelp();
  }
  void TearDown() override {
    if (QWidget* w = HelpWindow()) delete w;
    CommandsTest::TearDown();
  }
  static QString Folder() { return QString(DURAVOZO_DATA_DIR) + "/Help"; }
  static QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The pages a list names: "page|title" in the contents, "keyword|page" elsewhere.
  static QStringList PagesOf(const QString& list) {
    QStringList pages;
    for (const QString& line : Read(Folder() + "/" + list).split('\n', Qt::SkipEmptyParts))
      pages << line.section('|', list == "contents.txt" ? 0 : 1, list == "contents.txt" ? 0 : 1).trimmed();
    return pages;
  }
};

TEST_F(Help, EveryLinkOfEveryPageResolves) {
  const QStringList files = QDir(Folder()).entryList({"*.html"}, QDir::Files);
  ASSERT_GT(files.size(), 40);
  const QRegularExpression href("href=\"([^\"]*)\"");
  int links = 0;
  for (const QString& file : files) {
    const QString text = Read(Folder() + "/" + file);
    for (auto it = href.globalMatch(text); it.hasNext();) {
      const QString target = it.next().captured(1);
      if (target.contains("://")) continue;  // the maker's web pages
      ++links;
      const QString page = target.section('#', 0, 0);
      const QString anchor = target.section('#', 1);
      const QString path = Folder() + "/" + (page.isEmpty() ? file : page);
      ASSERT_TRUE(QFile::exists(path)) << file.toStdString() << " links to " << target.toStdString();
      if (!anchor.isEmpty()) {
        EXPECT_TRUE(Read(path).contains("id=\"" + anchor + "\""))
            << file.toStdString() << " -> " << target.toStdString();
      }
    }
  }
  EXPECT_GT(links, 100);
  // The contents, the index and the contexts name pages that exist.
  for (const char* list : {"contents.txt", "index.txt", "contexts.txt"})
    for (const QString& page : PagesOf(list))
      EXPECT_TRUE(QFile::exists(Folder() + "/" + page)) << list << ": " << page.toStdString();
}

TEST_F(Help, EveryContextTheProgramAsksForHasItsOwnPage) {
  QList<int> contexts = {1021, 2000, 2500, 2501, 3333, 4321, 4400, 4805, 1004, 1007, 1016, 1022, 1024, 1034, 1043};
  for (int page = 1; page <= 19; ++page) contexts << 2001 + page;
  for (int context : contexts) {
    const QString page = HelpPageFor(QString::number(context));
    EXPECT_FALSE(page.isEmpty()) << context;
    EXPECT_TRUE(QFile::exists(Folder() + "/" + page)) << context;
  }
}

TEST_F(Help, FOneOnEachMenuOpensItsTopic) {
  struct Case {
    const char* menu;
    const char* item;  // highlighted, or nullptr for the menu itself
    const char* page;
  } cases[] = {{"menuGame", nullptr, "Game_menu.html"},
               {"menuGame", "menuRestartgame", "Game_menu.html"},
               {"menuOnline", nullptr, "Online_menu.html"},
               {"menuOnline", "menuonlinedirecthost", "Online_menu.html"},
               {"menuPlayer", nullptr, "Player_menu.html"},
               {"menuPlayer", "menuchangename", "Player_menu.html"},
               {"menuPlayer", "menuPlayerChange", "Player_menu.html"},
               {"menuEdit", "menupref(3)", "Preferences_menu.html"},
               {"menuView", nullptr, "View_menu.html"},
               {"menuView", "menuRefreshDisplay", "View_menu.html"},
               {"menuView", "menuLeague", "View_menu.html"},
               {"menuAssistant", "menututorial", "Assist_menu.html"},
               {"menuAssistant", "menuAssist", "Assist_menu.html"},
               {"menuAssistant", "menuAutoPlay", "1034.html"},
               {"menuexplore", "menudoctorhand", "Explore_menu.html"},
               {"menuadmin", nullptr, "Admin_menu.html"},
               {"menuadmin", "menudiag", "Admin_menu.html"},
               {"menuHelp", nullptr, "Help_menu.html"},
               {"menuHelp", "MenuAbout", "1016.html"},
               {"menupopup", "menuPopChangeSkill", "Popup_menu.html"},
               {"mPopupSys", "mPopExit", "Tray_sleep.html"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menu) + "/" + (c.item ? c.item : "-"));
    Commands.HelpPageShown.clear();
    QMenu* menu = MenuOf(c.menu);
    // The menu drops down, the item is highlighted and the player presses F1.
    menu->popup(form->mapToGlobal(QPoint(40, 40)));
    menu->setActiveAction(c.item ? MenuItem(c.item) : nullptr);
    QTest::keyClick(menu, Qt::Key_F1);
    menu->hide();
    EXPECT_EQ(Commands.HelpPageShown, c.page);
    ASSERT_TRUE(HelpWindow());
    EXPECT_TRUE(HelpWindow()->isVisible());
  }
  // Every menu's page says what its items do.
  for (const char* page : {"Game_menu.html", "Online_menu.html", "Player_menu.html", "Preferences_menu.html",
                           "View_menu.html", "Assist_menu.html", "Explore_menu.html", "Admin_menu.html",
                           "Help_menu.html", "Popup_menu.html", "Tray_sleep.html"})
    EXPECT_TRUE(Read(Folder() + "/" + page).contains("<table")) << page;
}

// The help window opens over the game, within the screen, wherever the
// game stands on it: not at the screen's corner under the game, nor with a
// part off the screen.
TEST_F(Help, TheHelpWindowOpensOverTheGameWithinTheScreen) {
  const QRect usable = form->screen()->availableGeometry();
  struct Case {
    const char* where;
    QPoint at;
    bool centred;  // the help's middle on the game's (else pushed back onto the screen)
  };
  const QSize game(400, 300);
  for (const Case& c : {Case{"in the middle", usable.center() - QPoint(200, 150), true},
                        Case{"at the bottom right", usable.bottomRight() - QPoint(410, 310), false},
                        Case{"at the top left", usable.topLeft() + QPoint(5, 5), false}}) {
    SCOPED_TRACE(c.where);
    if (QWidget* w = HelpWindow()) delete w;
    form->setGeometry(QRect(c.at, game));
    QCoreApplication::processEvents();
    QMenu* menu = MenuOf("menuHelp");
    menu->popup(form->mapToGlobal(QPoint(40, 40)));
    QTest::keyClick(menu, Qt::Key_F1);
    menu->hide();
    ASSERT_TRUE(HelpWindow());
    const QRect help = HelpWindow()->geometry();
    EXPECT_TRUE(usable.contains(help)) << "wholly on the screen";
    EXPECT_TRUE(help.intersects(form->geometry())) << "over the game";
    if (c.centred) {
      EXPECT_LE((help.center() - form->geometry().center()).manhattanLength(), 2);
    }
  }
}

// What the player looks up: each item the help once left out, and how a play
// is claimed and a card laid with the mouse.
TEST_F(Help, ThePagesDescribeEveryItemAndTheMouseAsTheGameWorks) {
  struct Case {
    const char* page;
    const char* says;
  } cases[] = {
      {"Game_menu.html", "<b>Terminate</b>"},
      {"Tray_sleep.html", "<b>Restore</b>"},
      {"Tray_sleep.html", "<b>Terminate</b>"},
      {"Tray_sleep.html", "As Tray Icon"},
      {"Tray_sleep.html", "Sleep as Tray Icon"},
      {"Admin_menu.html", "<b>Speech Recognition Training</b>"},
      {"Admin_menu.html", "<b>Reinstate Speech Recognition Check</b>"},
      {"Popup_menu.html", "<b>Change Skill</b>"},
      {"Muggins.html", "a claim is set <b>before</b> the card is laid"},
      {"Playing_with_the_mouse.html", "right-click a card of your hand to play it"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Read(Folder() + "/" + c.page).contains(c.says)) << c.page << ": " << c.says;
  EXPECT_FALSE(Read(Folder() + "/Playing_with_the_mouse.html").contains("Right-click a hand"))
      << "a right click on the hand plays the card, it opens no menu";
}

// Each option of a preferences page is told by what it does: two options
// of one page (such as the desktop's pointers and the game's own) never
// read alike.
TEST_F(Help, NoTwoOptionsOfAPreferencesPageReadAlike) {
  const QRegularExpression item("<li><b>(.*?)</b>: (.*?)</li>");
  int pages = 0;
  for (int context = 2000; context <= 2020; ++context) {
    const QString text = Read(Folder() + QString("/%1.html").arg(context));
    if (text.isEmpty()) continue;
    ++pages;
    QHash<QString, QString> optionOf;
    for (auto m = item.globalMatch(text); m.hasNext();) {
      const auto match = m.next();
      const QString option = match.captured(1), meaning = match.captured(2);
      EXPECT_FALSE(optionOf.contains(meaning)) << context << ".html: \"" << option.toStdString() << "\" reads as \""
                                               << optionOf.value(meaning).toStdString() << "\"";
      optionOf.insert(meaning, option);
    }
  }
  EXPECT_GT(pages, 10) << "the preferences pages are in the data folder";
}

// The pages speak of this system: no Windows programs or file kinds.
TEST_F(Help, NoPageNamesAWindowsProgram) {
  const QRegularExpression windowsWords("Windows|Explorer|Acrobat|Outlook|MAPI|\\.exe\\b|registry editor");
  for (const QString& file : QDir(Folder()).entryList({"*.html", "*.txt"}, QDir::Files)) {
    const QString text = Read(Folder() + "/" + file);
    EXPECT_FALSE(text.contains(windowsWords))
        << file.toStdString() << ": " << windowsWords.match(text).captured().toStdString();
  }
}

// What the boxes and windows of the Help and Admin menus tell a player on
// this system: the desktop's PDF viewer, file manager and mail program, not
// Windows programs.
TEST_F(Help, TheBoxesSpeakOfTheDesktopNotOfWindowsPrograms) {
  const QRegularExpression windowsWords("Windows|Explorer|Acrobat|Adobe|Outlook|MAPI|\\.exe\\b");
  QStringList seen;
  // The user guide with no program for PDF files.
  touch(App.AppDataFolder + "/duravozo.pdf", "%PDF-1.4");
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", "");
  Choose("menuuserguide");
  qputenv("PATH", path);
  // The help pages missing.
  App.InstallFolder = root() + "/install";
  CheckCanDoHTMLHelp();
  Choose("menuHelpContents");
  // The old install files of the Admin menu.
  touch(App.AppDataFolder + "/Downloads/cbupd71209.exe", "x");
  DownloadAdmin(1);
  messageAnswer = 4;
  Choose("menuoldinstall");
  seen << TakeMessages();
  ASSERT_EQ(seen.size(), 3) << seen.join("\n").toStdString();
  EXPECT_TRUE(seen[0].startsWith("Duravozo - No PDF Viewer Is Installed|You need a PDF viewer"))
      << seen[0].toStdString();
  EXPECT_TRUE(seen[1].contains("Download Duravozo.hlp from the Larkmoor Games website.")) << seen[1].toStdString();
  EXPECT_TRUE(seen[2].contains("in the file manager")) << seen[2].toStdString();
  // The mail window, in each of its modes.
  App.DiagnosticFile = App.UserFilesFolder + "/cribdiag.txt";
  for (int mode : {1, 2, 3}) {
    App.EmailMode = mode;
    EmailerForm mail;
    mail.Activate();
    QStringList texts{mail.windowTitle()};
    for (const QLabel* label : mail.findChildren<QLabel*>()) texts << label->text();
    for (const QGroupBox* frame : mail.findChildren<QGroupBox*>()) texts << frame->title();
    seen << texts.join("\n");
  }
  for (const QString& text : seen) EXPECT_FALSE(text.contains(windowsWords)) << text.toStdString();
}

TEST_F(Help, TopicsByNameAndByNumber) {
  struct Case {
    QString topic;
    QString page;
  } cases[] = {{"Introduction", "Introduction.html"},
               {"How to play", "How_to play.html"},  // only the first blank becomes "_"
               {"2005", "2005.html"},                // a name that reads as a number is a context
               {"-1", "Introduction.html"},
               {" 1022 ", "Game_menu.html"}};
  for (const Case& c : cases) EXPECT_EQ(HelpPageFor(c.topic), c.page) << c.topic.toStdString();
}

TEST_F(Help, TheIndexOpensAtTheIntroductionAndContentsAtThePage) {
  ClickmenuHelpTopics();
  EXPECT_EQ(Commands.HelpPageShown, "Introduction.html");
  auto* tabs = HelpWindow()->findChild<QTabWidget*>();
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Index");
  ShowHelp(QString("Scoring"));
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Contents");
  auto* browser = HelpWindow()->findChild<QTextBrowser*>("HelpBrowser");
  EXPECT_TRUE(browser->toPlainText().contains("His nob"));
  // A context the pages do not know opens the introduction rather than nothing.
  ShowHelp(9999);
  EXPECT_EQ(Commands.HelpPageShown, "Introduction.html");
}

// The game's own count of a flush in the show: the cards of a hand (or a
// crib) with the starter last, counted by the computer as in the show, at
// the skill that overlooks nothing.
int FlushPoints(int deal, bool crib, const std::vector<CardCode>& cards, CardCode starter) {
  ResetOptionSet();
  Rules().Deal6 = deal == 6;
  Rules().Deal7 = deal == 7;
  Rules().Deal3 = deal == 3;
  Rules().Deal5 = deal == 5;
  if (GetDealSize() != deal) return -1;
  Options.OpponentSkill = 5;
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = crib ? kNobody : kOpponentSide;
  Game.ShowingCrib = crib ? kOpponentSide : kNobody;
  Game.WhoseTurn = kOpponentSide;
  Game.StockIndex = 13;
  Game.Stock[13] = starter;
  Game.OpponentHandCount = Game.OpponentCribCount = Game.PlayerCribCount = 0;
  for (size_t i = 0; i < cards.size(); ++i) {
    if (!crib)
      Game.OpponentHand[++Game.OpponentHandCount] = cards[i];
    else if (i < 2)
      Game.OpponentCribCards[++Game.OpponentCribCount] = cards[i];
    else
      Game.PlayerCribCards[++Game.PlayerCribCount] = cards[i];
  }
  Scoring.PegTestCount = 0;
  for (CardCode c : cards) Scoring.PegTest[++Scoring.PegTestCount] = static_cast<CardCode>(c + (crib ? 0 : 1));
  Scoring.PegTest[++Scoring.PegTestCount] = starter;
  CreatePegScenario(kOpponentSide, kFilterAll, kStopNever);
  return Scoring.PegScores[kScoreFlush];
}

// The Scoring page, as the help window shows it, tells what a flush in the
// show is worth at each deal size, and the game counts just that: a hand of
// one suit with a starter of another suit and with one of its own, and a
// crib of one suit with its starter (the three-card game counts no crib),
// where the page told only the six-card game's flush.
TEST_F(Help, TheScoringPageTellsTheFlushOfEveryDealSizeAsTheGameCountsIt) {
  using testcards::Card;
  ShowHelp(QString("Scoring"));
  auto* browser = HelpWindow()->findChild<QTextBrowser*>("HelpBrowser");
  ASSERT_NE(browser, nullptr);
  // The page's table of flushes, by the deal size in its first column.
  QTextTable* flushes = nullptr;
  for (QTextFrame* frame : browser->document()->rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame); table && table->columns() == 5) flushes = table;
  ASSERT_NE(flushes, nullptr) << browser->toPlainText().toStdString();
  const auto cell = [&](int row, int column) {
    return flushes->cellAt(row, column).firstCursorPosition().block().text().trimmed();
  };
  EXPECT_EQ(cell(0, 2).toStdString(), "Flush of the hand");
  EXPECT_EQ(cell(0, 3).toStdString(), "With the starter");
  EXPECT_EQ(cell(0, 4).toStdString(), "Flush of the crib");
  const std::vector<CardCode> hearts = {Card("2H"), Card("3H"), Card("6H"), Card("9H"), Card("KH")};
  const std::vector<CardCode> crib = {Card("2D"), Card("6D"), Card("9D"), Card("KD")};
  QList<int> deals;
  for (int row = 1; row < flushes->rows(); ++row) {
    const int deal = cell(row, 0).section(' ', 0, 0).toInt();
    SCOPED_TRACE(cell(row, 0).toStdString());
    deals << deal;
    const int kept = cell(row, 1).toInt();
    ASSERT_GE(kept, 3);
    ASSERT_LE(kept, int(hearts.size()));
    const std::vector<CardCode> hand(hearts.begin(), hearts.begin() + kept);
    EXPECT_EQ(cell(row, 2).toInt(), FlushPoints(deal, false, hand, Card("5C"))) << "a starter of another suit";
    EXPECT_EQ(cell(row, 3).toInt(), FlushPoints(deal, false, hand, Card("5H"))) << "a starter of the hand's suit";
    const std::vector<CardCode> fewer(hearts.begin(), hearts.begin() + kept - 1);
    EXPECT_EQ(FlushPoints(deal, false, fewer, Card("5H")), 0) << "a card fewer than the hand keeps is no flush";
    if (deal == 3) {
      EXPECT_EQ(cell(row, 4).toStdString(), "no crib is counted");
    } else {
      EXPECT_EQ(cell(row, 4).toInt(), FlushPoints(deal, true, crib, Card("5D"))) << "the crib";
    }
  }
  std::sort(deals.begin(), deals.end());
  EXPECT_EQ(deals, QList<int>({3, 5, 6, 7})) << "every deal size";
}

// Escape closes the help window and the game's reader of a text file, as
// their title bar's close button does.
TEST_F(Help, EscapeClosesTheHelpWindowAndTheReader) {
  auto escapeCloses = [](QWidget* window) {
    window->activateWindow();
    for (int i = 0; i < 500 && QApplication::activeWindow() != window; ++i) QTest::qWait(5);
    QPointer<QWidget> watched(window);
    QWidget* focus = window->focusWidget();
    QTest::keyClick(focus ? focus : window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    return watched.isNull() || !watched->isVisible();
  };
  clickmenuHelpContents();
  ASSERT_TRUE(HelpWindow());
  HelpWindow()->findChild<QTextBrowser*>("HelpBrowser")->setFocus();
  EXPECT_TRUE(escapeCloses(HelpWindow())) << "the help window";

  const QString file = root() + "/readcrib.txt";
  QFile text(file);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("Version 2008\r\n") > 0);
  text.close();
  ASSERT_TRUE(ShowTextFile(file));
  QWidget* reader = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "TextViewer" && w->isVisible()) reader = w;
  ASSERT_TRUE(reader);
  EXPECT_TRUE(escapeCloses(reader)) << "the reader";
}

// The keyboard starts on the topics of the help window, at the page shown:
// the arrows go through them and Return opens the one they stand on.
TEST_F(Help, TheKeyboardStartsOnTheTopicsAtThePageShown) {
  struct Case {
    const char* opened;
    std::function<void()> open;
    const char* list;
    QString next;  // the page that Down and Return open
  };
  const Case cases[] = {
      {"Help Contents", [] { clickmenuHelpContents(); }, "lstContents", "How_to_play.html"},
      {"the Scoring topic", [] { ShowHelp(QString("Scoring")); }, "lstContents", "Rules_and_variants.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened);
    c.open();
    QWidget* window = HelpWindow();
    ASSERT_TRUE(window);
    QWidget* at = KeyboardAt(window);
    EXPECT_EQ((at ? at->objectName() : QString("nothing")).toStdString(), c.list);
    PressKey(window, Qt::Key_Down);
    PressKey(window, Qt::Key_Return);
    EXPECT_EQ(Commands.HelpPageShown.toStdString(), c.next.toStdString());
    delete window;
  }
}

TEST_F(Help, IndexFilesThatNamePagesOutsideTheHelpFolderOpenNothingThere) {
  App.InstallFolder = root() + "/install";
  const QString help = App.InstallFolder + "/Help/";
  touch(help + "Introduction.html", "<p>Welcome</p>");
  touch(help + "Inside.html", "<p>Inside</p>");
  touch(help + "sub/Deeper.html", "<p>Deeper</p>");
  touch(App.InstallFolder + "/secret.html", "<p>Not help</p>");
  touch(help + "contents.txt", "Inside.html|Inside\n../secret.html|Secret\nsub/Deeper.html|Deeper\n");
  touch(help + "index.txt", "Inside|Inside.html\nSecret|../secret.html\nDevice|/dev/zero\nHidden|.hidden.html\n");
  touch(help + "contexts.txt", "2005|../secret.html\n2006|Inside.html\n2007|" + root().toUtf8() + "/x.html\n");
  CheckCanDoHTMLHelp();

  EXPECT_EQ(HelpPageFor("2005"), "");
  EXPECT_EQ(HelpPageFor("2006"), "Inside.html");
  EXPECT_EQ(HelpPageFor("2007"), "");
  ShowHelp(2005);
  EXPECT_EQ(Commands.HelpPageShown, "Introduction.html") << "a context whose page is elsewhere opens the introduction";
  for (const char* list : {"lstContents", "lstIndex"}) {
    auto* items = HelpWindow()->findChild<QListWidget*>(list);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->count(), 1) << list;
    EXPECT_EQ(items->item(0)->text(), "Inside") << list;
  }
}

// An index with no entry shows an empty list, and says why above it.
TEST_F(Help, AnIndexWithNoEntrySaysSo) {
  struct Case {
    const char* what;
    const char* bytes;  // nullptr: no index file at all
    const char* told;
  } cases[] = {{"empty", "", "it holds no entries"},
               {"blank lines", "\r\n\r\n  \n", "it holds no entries"},
               {"missing", nullptr, "it is missing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App.InstallFolder = root() + "/install-" + c.what;
    CopyTree(QString(DURAVOZO_DATA_DIR) + "/Help", App.InstallFolder + "/Help");
    const QString index = App.InstallFolder + "/Help/index.txt";
    QFile::remove(index);
    if (c.bytes) touch(index, c.bytes);
    CheckCanDoHTMLHelp();
    ClickmenuHelpTopics();
    ASSERT_TRUE(HelpWindow());
    auto* list = HelpWindow()->findChild<QListWidget*>("lstIndex");
    auto* told = HelpWindow()->findChild<QLabel*>("lblHelpTrouble");
    ASSERT_TRUE(list && told);
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(told->isVisibleTo(HelpWindow()));
    EXPECT_EQ(told->text().section('\n', 0, 0), QString("The help's index (index.txt) is damaged: ") + c.told + ".");
    delete HelpWindow();
  }
}

// The missing help pages and the missing user guide each offer the maker's
// download program, with "Get It Now" the default: a box answered with it,
// or closed without a choice, starts the program for the file; Cancel does not.
TEST_F(Help, TheOffersFetchTheMissingFileUnlessCancelled) {
  App.InstallFolder = root() + "/install";
  CheckCanDoHTMLHelp();
  ASSERT_FALSE(Commands.HelpViaHtml);
  const QString asked = App.AppDataFolder + "/asked.txt";
  touch(App.AppDataFolder + "/retriever", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/asked.txt\"\n");
  QFile::setPermissions(App.AppDataFolder + "/retriever", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  struct Case {
    const char* what;
    int answer;  // 0: the box closed without a choice
    bool guide;
  } cases[] = {{"help, closed", 0, false},
               {"help, Get It Now", 1, false},
               {"help, Cancel", 2, false},
               {"guide, Cancel", 2, true},
               {"guide, closed", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messageAnswer = c.answer;
    if (c.guide)
      ClickMenuUserGuide();
    else
      ShowHelp(2005);
    const QStringList shown = TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(c.guide ? "Duravozo - User Guide Is Not Installed|"
                                            : "Duravozo - No Help Facility|Your system is not configured to use "
                                              "Duravozo's"))
        << shown[0].toStdString();
    EXPECT_EQ(HelpWindow(), nullptr);
  }
  EXPECT_EQ(Commands.HelpTopicShown, 2005);
  // Every program started has finished: what it was asked for is all there
  // is (the programs run side by side, so in any order).
  for (QProcess* started : QCoreApplication::instance()->findChildren<QProcess*>()) started->waitForFinished(10000);
  QStringList fetched = Read(asked).split('\n', Qt::SkipEmptyParts);
  fetched.sort();
  EXPECT_EQ(fetched, QStringList({"+Duravozo.hlp", "+Duravozo.hlp", "+duravozo.pdf"}));
}

TEST_F(Help, HelpIndexAndContentsRingWhileBusyTheDocumentsOpenRegardless) {
  Commands.MenuBusy = true;
  ClickmenuHelpTopics();
  clickmenuHelpContents();
  EXPECT_EQ(HelpWindow(), nullptr);
  App.InstallFolder = root() + "/install";  // an install without the guide
  ClickMenuUserGuide();
  EXPECT_EQ(TakeMessages().filter("User Guide Is Not Installed").size(), 1);
}

// The printable guide is built with the game: a PDF of every help page, in
// the data folder, and Help > User Guide (Printable) hands it to the
// desktop's PDF viewer.
TEST_F(Help, TheUserGuideIsPrintedFromTheHelpPagesAndTheMenuOpensIt) {
  const QString guide = QString(DURAVOZO_DATA_DIR) + "/duravozo.pdf";
  QFile file(guide);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the build prints the guide into its data folder";
  const QByteArray pdf = file.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  const qsizetype pages = pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
                          pdf.count("/Type /Page/") + pdf.count("/Type /Page>");
  const qsizetype helpPages = PagesOf("contents.txt").size();
  EXPECT_GT(pages, helpPages) << "a title page, then every help page on pages of its own";

  // A desktop whose PDF viewer is known, and whose opening the test sees.
  class Opener : public ProgramControl {
   public:
    void EndProgram() override {}
    void CloseAccess() override {}
    void SetPlayerNameForEnd(const QString&) override {}
    void SetMousePointer(int) override {}
    void ResetMousePointer() override {}
    QWidget* LinkedProgActive() override { return nullptr; }
    bool OpenDocument(const QUrl& url) override {
      opened << url;
      return true;
    }
    bool ShowTextFile(const QString&) override { return false; }
    void ShelledProcessEnded() override {}
    void WaitforLinkedProgram() override {}
    QList<QUrl> opened;
  } opener;
  const QString bin = root() + "/bin";
  QDir().mkpath(bin);
  QFile mime(bin + "/xdg-mime");
  ASSERT_TRUE(mime.open(QIODevice::WriteOnly));
  mime.write("#!/bin/sh\necho org.gnome.Evince.desktop\n");
  mime.close();
  mime.setPermissions(mime.permissions() | QFileDevice::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", bin.toLocal8Bit());
  ProgramControl& game = Control();
  InstallProgramControl(&opener);
  MenuItem("menuuserguide")->trigger();
  InstallProgramControl(&game);
  qputenv("PATH", path);
  EXPECT_TRUE(TakeMessages().isEmpty());
  ASSERT_EQ(opener.opened.size(), 1);
  EXPECT_EQ(QFileInfo(opener.opened[0].toLocalFile()).canonicalFilePath(), QFileInfo(guide).canonicalFilePath());
}

}  // namespace
