// Whatever stands where a file of the player, the settings, a card design or
// the help belongs (a folder, a device, a named pipe, a link to one of them,
// a link to nothing), the box that tells of it names that very thing, and
// nothing waits for ever on a pipe or reads a device to no end.

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <functional>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/registry.h"
#include "platform/core/folders.h"
#include "platform/core/registry_store.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/saved_game.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "shell/app/picture_files.h"
#include "shell/commands/help.h"
#include "table/cards/card_layout.h"
#include "table/cards/card_strip.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"
#include "tests/support/test_support.h"

namespace {

// How a kind is made at a path; false when this system will not make it
// here (a device needs the right to make one).
struct Kind {
  const char* words;  // as the boxes name it
  std::function<bool(const QString& path, const QString& spare)> make;
};

bool Link(const QString& to, const QString& path) {
  return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(path).constData()) == 0;
}

const Kind kKinds[] = {
    {"a folder", [](const QString& path, const QString&) { return QDir().mkpath(path + "/inside"); }},
    {"a named pipe",
     [](const QString& path, const QString&) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
    {"a link to a folder",
     [](const QString& path, const QString& spare) { return QDir().mkpath(spare) && Link(spare, path); }},
    {"a link to a device", [](const QString& path, const QString&) { return Link("/dev/zero", path); }},
    {"a link to nothing", [](const QString& path, const QString& spare) { return Link(spare + "-gone", path); }},
    // Last: where the test may not make one, the rest has run.
    {"a device",
     [](const QString& path, const QString&) {
       return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
     }},
};

class FileKinds : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Records.PlayerName = "Bob";
    Options.AutoRestore = -1;
    QDir().mkpath(App.AppDataFolder + "/Turn Data");
  }
  // Where each file lives, and what its box says once something stands there.
  struct Place {
    const char* what;
    std::function<QString()> path;
    // Runs what meets the thing and gives the words it was told in.
    std::function<QString(const QString& path)> tell;
  };
  // The one box shown ("title|text"), or what else was shown.
  QString OnlyBox() {
    const QString box = messages.size() == 1 ? messages.first() : "(" + messages.join(" / ") + ")";
    messages.clear();
    return box;
  }
};

TEST_F(FileKinds, EachBoxNamesWhatStandsInTheFilesPlace) {
  const Place places[] = {
      {"the scoreboard", [] { return App.UserFilesFolder + "/bob.cbs"; },
       [this](const QString&) {
         ResetScoreboard(kResetWithCounters);
         ReadScoreboard(1);
         return OnlyBox();
       }},
      {"the game record work file", [] { return GameRecordPath(); },
       [this](const QString& path) {
         ClearWorkFileWay(path);
         return OnlyBox();
       }},
      {"the saved game", [] { return App.UserFilesFolder + "/bob.cbk"; },
       [](const QString&) { return SavedGameNotResumedText(ResumeNewestSave()); }},
      {"the newest turn file", [] { return TurnFilePath(Game.GameNumber, Game.RoundNumber, 3); },
       [](const QString&) { return SavedGameNotResumedText(ResumeNewestSave()); }},
      {"the settings", [this] { return root() + "/config/registry.txt"; },
       [this](const QString& path) {
         auto& store = platform::RegistryStore::instance();
         store.setFile(path);
         ReportStoreTrouble();
         store.setFile(root() + "/config/registry.txt");
         return OnlyBox();
       }},
      {"a card layout", [] { return App.InstallFolder + "/Cards/Layouts/Standard2.txt"; },
       [this](const QString& path) {
         Cards.CardLayout.LayoutFilePath = path;
         GetParameters();
         return OnlyBox();
       }},
      {"the custom card back", [this] { return root() + "/pictures/myback.png"; },
       [this](const QString& path) {
         Options.CardPicture = 7;
         Options.CustomCardFile = path;
         RepairCardBack();  // as the preferences are read: the back is not dropped unseen
         Layout.CardPitch = 72;
         Layout.CardWidth = 71;
         Layout.CardHeight = 96;
         LoadCustomCard();
         EXPECT_EQ(Options.CardPicture, 1) << "the standard back instead";
         return OnlyBox();
       }},
      {"the help index", [] { return App.InstallFolder + "/Help/index.txt"; },
       [](const QString&) {
         CheckCanDoHTMLHelp();
         ShowHelp(QString("-1"));
         QWidget* window = HelpWindow();
         if (!window) return QString("(no help window)");
         auto* told = window->findChild<QLabel*>("lblHelpTrouble");
         auto* index = window->findChild<QListWidget*>("lstIndex");
         EXPECT_EQ(index ? index->count() : -1, 0) << "no entries out of what is no index";
         const QString text = told && told->isVisibleTo(window) ? told->text() : QString("(nothing said)");
         delete window;
         return text;
       }},
  };
  CopyTree(QString(DURAVOZO_DATA_DIR) + "/Help", App.InstallFolder + "/Help");
  for (const Kind& kind : kKinds) {
    for (const Place& place : places) {
      SCOPED_TRACE(std::string(place.what) + " is " + kind.words);
      const QString path = place.path();
      QDir().mkpath(QFileInfo(path).absolutePath());
      QFile::remove(path);
      if (!kind.make(path, root() + "/spare-" + QString(place.what).replace(' ', '-'))) {
        if (QString(kind.words) == "a device") GTEST_SKIP() << "this system lets the test make no device";
        FAIL() << "could not make it";
      }
      ASSERT_EQ(platform::NotAFileKind(path), kind.words);
      const QString told = place.tell(path);
      EXPECT_TRUE(told.contains(kind.words, Qt::CaseInsensitive)) << told.toStdString();
      EXPECT_FALSE(told.contains("a folder", Qt::CaseInsensitive) && QString(kind.words) != "a folder" &&
                   QString(kind.words) != "a link to a folder")
          << told.toStdString();
      // What stood there was moved aside whole, or is still there: never deleted.
      const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                    .entryList({QFileInfo(path).fileName() + ".*"}, QDir::AllEntries | QDir::System);
      EXPECT_TRUE(!aside.isEmpty() || !platform::NotAFileKind(path).isEmpty());
      for (const QString& name : aside) {
        const QString kept = QFileInfo(path).absolutePath() + "/" + name;
        if (QFileInfo(kept).isDir() && !QFileInfo(kept).isSymLink()) QDir(kept).removeRecursively();
        QFile::remove(kept);
      }
      if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) QDir(path).removeRecursively();
      QFile::remove(path);
      messages.clear();
    }
  }
}

// Rendering a picture that is not there (or anything but a file in its
// place) changes nothing: the floating card keeps what it shows.
TEST_F(FileKinds, APictureThatIsNoFileLeavesTheFloatingCardAsItWas) {
  QImage shown(71, 96, QImage::Format_RGB32);
  shown.fill(Qt::darkGreen);
  const QString path = root() + "/pictures/back.png";
  QDir().mkpath(root() + "/pictures");
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.words);
    if (!kind.make(path, root() + "/spare-back")) continue;  // a device, where none may be made
    Cards.FloatCard = shown;
    PicfileToFloat(path, 71, 96, true);
    EXPECT_EQ(Cards.FloatCard, shown);
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) QDir(path).removeRecursively();
    QFile::remove(path);
  }
  SCOPED_TRACE("nothing at all");
  Cards.FloatCard = shown;
  PicfileToFloat(path, 71, 96, true);
  EXPECT_EQ(Cards.FloatCard, shown);
}

}  // namespace
