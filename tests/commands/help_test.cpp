// The help pages of the data folder and the help window: every link of every
// page resolves, every context the program asks for has its page, F1 on each
// menu opens its topic, and the topic rules for names and numbers.

#include "commands/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBrowser>

#include "app/app_state.h"
#include "commands/commands_state.h"
#include "tests/commands/commands_support.h"

namespace {

class Help : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    App.InstallFolder = DURAVOZO_DATA_DIR;
    // Must follow the change of folder, because it judges the pages found there. A test that moves
    // App.InstallFolder has to call it again.
    CheckCanDoHTMLHelp();
  }
  void TearDown() override {
    // The window stays after the call that opened it. Deleting it here lets the next test start
    // with HelpWindow() null, which the tests that expect no window rely on.
    if (QWidget* w = HelpWindow()) delete w;
    CommandsTest::TearDown();
  }
  static QString Folder() { return QString(DURAVOZO_DATA_DIR) + "/Help"; }
  // A file that cannot be opened reads as empty text, so the searches made in it fail instead of
  // stopping the test.
  static QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The pages a list names: "page|title" in the contents, "keyword|page" elsewhere.
  static QStringList PagesOf(const QString& list) {
    QStringList pages;
    // The page stands first in the contents and second in the other lists: "Inside.html|Inside"
    // and "Inside|Inside.html" both give "Inside.html".
    for (const QString& line : Read(Folder() + "/" + list).split('\n', Qt::SkipEmptyParts))
      pages << line.section('|', list == "contents.txt" ? 0 : 1, list == "contents.txt" ? 0 : 1).trimmed();
    return pages;
  }
};

TEST_F(Help, EveryLinkOfEveryPageResolves) {
  const QStringList files = QDir(Folder()).entryList({"*.html"}, QDir::Files);
  // Without this bound, and the one on the links below, an empty folder or a pattern that matches
  // nothing would let the test pass with nothing checked.
  ASSERT_GT(files.size(), 40);
  const QRegularExpression href("href=\"([^\"]*)\"");
  int links = 0;
  for (const QString& file : files) {
    const QString text = Read(Folder() + "/" + file);
    for (auto it = href.globalMatch(text); it.hasNext();) {
      const QString target = it.next().captured(1);
      if (target.contains("://")) continue;  // the maker's web pages
      ++links;
      // "Page.html#part" splits into the page and "part". A bare "#part" leaves the page empty,
      // and the anchor is then looked for in the file that holds the link.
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
  // Adds 2002 to 2020.
  for (int page = 1; page <= 19; ++page) contexts << 2001 + page;
  for (int context : contexts) {
    const QString page = HelpPageFor(QString::number(context));
    // This check is needed beside the next one: with an empty page the path is the help folder
    // itself, which exists, so QFile::exists alone would accept it.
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
               {"menuPlayer", "menuPlayerChange", "Player_menu.html"},
               {"menuView", "menuLeague", "View_menu.html"},
               {"menuAssistant", "menuAssist", "Assist_menu.html"},
               {"menuAssistant", "menuAutoPlay", "1034.html"},
               {"menuHelp", nullptr, "Help_menu.html"},
               {"menuHelp", "MenuAbout", "1016.html"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menu) + "/" + (c.item ? c.item : "-"));
    QMenu* menu = MenuOf(c.menu);
    // A null action clears the highlight, so F1 falls to the menu's own page. An item without a
    // page of its own ends there too, as menuRestartgame does, while menuAutoPlay has 1034.html.
    menu->setActiveAction(c.item ? MenuItem(c.item) : nullptr);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent returns only after the key has been handled, so the page can be checked at once
    // without running the event loop.
    QCoreApplication::sendEvent(menu, &f1);
    EXPECT_EQ(Commands.HelpPageShown, c.page);
    ASSERT_TRUE(HelpWindow());
    EXPECT_TRUE(HelpWindow()->isVisible());
  }
  // Every menu's page says what its items do.
  for (const char* page :
       {"Game_menu.html", "Online_menu.html", "Player_menu.html", "Preferences_menu.html", "View_menu.html",
        "Assist_menu.html", "Explore_menu.html", "Admin_menu.html", "Help_menu.html"})
    EXPECT_TRUE(Read(Folder() + "/" + page).contains("<table")) << page;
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
  // The number is read with its blanks ignored, and its page comes from the contexts and need not
  // bear the number: " 1022 " gives Game_menu.html, while "2005" gives 2005.html.
  for (const Case& c : cases) EXPECT_EQ(HelpPageFor(c.topic), c.page) << c.topic.toStdString();
}

TEST_F(Help, TheIndexOpensAtTheIntroductionAndContentsAtThePage) {
  ClickmenuHelpTopics();
  EXPECT_EQ(Commands.HelpPageShown, "Introduction.html");
  // These tabs are read again after the next ShowHelp, so the test also relies on the window being
  // reused and not built anew.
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

TEST_F(Help, IndexFilesThatNamePagesOutsideTheHelpFolderOpenNothingThere) {
  // Builds a small install folder of its own, with lists that mix one good page with names that
  // lead elsewhere: a parent folder, a subfolder, an absolute path and a hidden file.
  App.InstallFolder = root() + "/install";
  const QString help = App.InstallFolder + "/Help/";
  touch(help + "Introduction.html", "<p>Welcome</p>");
  touch(help + "Inside.html", "<p>Inside</p>");
  touch(help + "sub/Deeper.html", "<p>Deeper</p>");
  // This page and the one in the subfolder really exist, so they are left out because of where
  // they lie and not because they are missing.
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
    // Just one entry of each list survives. "sub/Deeper.html" is dropped although it lies below
    // the help folder: a page must stand directly in it.
    ASSERT_EQ(items->count(), 1) << list;
    EXPECT_EQ(items->item(0)->text(), "Inside") << list;
  }
}

TEST_F(Help, WithoutThePagesTheOfferFetchesNothingUnlessAsked) {
  App.InstallFolder = root() + "/install";
  CheckCanDoHTMLHelp();
  ASSERT_FALSE(Commands.HelpViaHtml);
  ShowHelp(2005);
  const QStringList shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("Duravozo - No Help Facility|Your system is not configured to use Duravozo's"));
  EXPECT_EQ(HelpWindow(), nullptr);
  // The topic asked for is recorded even though no window could open.
  EXPECT_EQ(Commands.HelpTopicShown, 2005);
}

TEST_F(Help, HelpIndexAndContentsRingWhileBusyTheDocumentsOpenRegardless) {
  Commands.MenuBusy = true;
  ClickmenuHelpTopics();
  clickmenuHelpContents();
  EXPECT_EQ(HelpWindow(), nullptr);
  // MenuBusy is still set here, so the notice shows that this command does not ask for it.
  ClickMenuUserGuide();
  EXPECT_EQ(TakeMessages().filter("User Guide Is Not Installed").size(), 1);
}

}  // namespace
