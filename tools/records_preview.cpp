// Shows the record windows one after the other over sample records and takes
// a picture of each with "import -window root" (run under xvfb-run), for the
// documentation:
//     records_preview <output folder>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/core/registry_store.h"
#include "records/league.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/score_item.h"
#include "shell/app/layer_services.h"
#include "shell/record_windows/league_form.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/restart_form.h"
#include "shell/record_windows/round_details.h"
#include "shell/record_windows/scoreboard_form.h"
#include "shell/record_windows/switch_form.h"
#include "shell/record_windows/switch_players.h"

namespace {

// Made absolute in main before any window opens; Shoot puts it in front of each picture's name.
QString gOut;

// Replaces whatever the file held. The folder has to exist already, since opening a file does not
// create one; a file that cannot be opened is passed over silently.
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// The picture of one window: the screen cut to the window with a margin.
void Shoot(QWidget& window, const QString& name) {
  // The pending paint events and the 300 ms pause let the window reach the screen first; the
  // picture is cut from the root window, so anything not yet drawn would be absent.
  QApplication::processEvents();
  QTest::qWait(300);
  // The frame includes the title bar. A 400 x 300 frame at (100, 50) becomes the crop
  // 416x316+92+42.
  const QRect r = window.frameGeometry().adjusted(-8, -8, 8, 8);
  // execute() waits for the command to finish, so the window stays up until its picture has been
  // taken.
  QProcess::execute("import", {"-window", "root", "-crop",
                               QString("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()), "+repage",
                               gOut + "/" + name + ".png"});
}

// A message box's picture: taken while the box is up, then the box closes.
void ShootBox(const QString& name, const std::function<void()>& open) {
  // Armed before open() is called, because open() does not return until the box has closed; the
  // box's own event loop fires the timer.
  QTimer::singleShot(500, [name] {
    // The top-level list also holds hidden widgets and windows that are not dialogs, hence both
    // tests.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && qobject_cast<QDialog*>(w)) Shoot(*w, name);
    // Closing the box is what lets open() return and the run go on.
    CloseMessageBox();
  });
  open();
}

// Needs App.UserFilesFolder set and created beforehand. The round items are appended to the log,
// so a second call would add them again.
void SampleRecords() {
  const QString u = App.UserFilesFolder;
  Write(u + "/player.cbs",
        "52,111,3,11600,121,97,112,90\r\n52,112,3,11601,104,121,100,115\r\n"
        "52,113,5,11602,121,58,119,50\r\n-1,-1,-1,-1,-1,-1,0,0\r\n");
  Write(u + "/anna.cbs",
        "52,211,2,11500,121,84,118,80\r\n52,212,4,11510,121,119,117,112\r\n"
        "52,213,4,11520,121,90,115,85\r\n-1,-1,-1,-1,-1,-1,0,0\r\n");
  Write(u + "/fred.cbs",
        "52,311,5,11550,88,121,80,118\r\n52,312,5,11551,121,110,116,108\r\n"
        "-1,-1,-1,-1,-1,-1,0,0\r\n");
  Write(u + "/maria.cbs", "52,411,1,11580,121,61,111,55\r\n-1,-1,-1,-1,-1,-1,0,0\r\n");
  QByteArray games;
  for (int g = 0; g < 18; ++g) {
    // In games 1, 4, 7 and so on the opponent reaches 121, otherwise the player does: g = 0 gives
    // 121 to 70, g = 1 gives 97 to 121. The losing score peaks at 112 (g = 16), so it stays below
    // 121.
    const int player = g % 3 == 1 ? 96 + g : 121, opponent = g % 3 == 1 ? 121 : 70 + 2 * g;
    games += QByteArray::number(g == 4 ? 0 : 52) + "," + QByteArray::number(1000 + g) + "," +
             QByteArray::number(g % 6) + "," + QByteArray::number(11400 + 3 * g) + "," + QByteArray::number(player) +
             "," + QByteArray::number(opponent) + ",100,90\r\n";
  }
  Write(GameRecordPath(), games);
  // One past the 18 games just written; likewise round 6 follows the five rounds filled in below.
  Game.GameNumber = 19;
  Game.RoundNumber = 6;
  Game.RoundCount = 5;
  const int points[5][2] = {{12, 9}, {7, 15}, {20, 4}, {9, 9}, {14, 11}};
  // RoundTable is filled from row 1 while points starts at 0, hence r - 1. The columns add up to
  // 62 and 48.
  for (int r = 1; r <= 5; ++r) {
    Records.RoundTable[r][1] = 3;
    Records.RoundTable[r][2] = 11655;
    Records.RoundTable[r][3] = points[r - 1][0];
    Records.RoundTable[r][4] = points[r - 1][1];
  }
  Game.RoundPhase = kPhasePlay;
  Game.PlayedCount = 5;
  // Write does not create folders, so this comes before the turn files. Their 19 and 6 repeat the
  // game and round numbers set above and must change with them.
  QDir().mkpath(TurnDataFolder());
  for (int t : {0, 1, 3}) Write(TurnFilePath(19, 6, t), "5\r\n");
  // The round's items for the details box.
  auto log = [](int side, int turn, int kind, int points, std::initializer_list<int> cards) {
    // The count is raised before it is used as the index, so with an empty log the first item
    // lands in slot 1. Cards are numbered the same way through NumCards.
    ScoreItem& item = Records.RoundScoreLog[++Records.RoundScoreLogCount];
    item.Side = static_cast<std::int16_t>(side);
    item.Turn = static_cast<std::int16_t>(turn);
    item.Kind = static_cast<std::int16_t>(kind);
    item.Points = static_cast<std::int16_t>(points);
    for (int c : cards) item.Card(++item.NumCards) = static_cast<CardCode>(c);
  };
  log(kPlayerSide, 2, kScoreFifteen, 2, {50, 100});
  log(kOpponentSide, 3, kScorePair, 2, {100, 230});
  log(kPlayerSide, 5, kScoreGo, 1, {});
  log(kPlayerSide, 99, kScoreFifteen, 2, {50, 100});
  log(kPlayerSide, 99, kScoreFifteen, 2, {50, 360});
  log(kPlayerSide, 99, kScoreSequence, 3, {30, 40, 50});
  // These totals match the items logged above: 2 + 1 + 2 + 2 + 3 = 10 for the player and 2 for the
  // opponent. Change them together.
  Game.PlayerRoundPoints = 10;
  Game.OpponentRoundPoints = 2;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallLayerServices();
  if (argc < 2) return 2;
  gOut = QDir(argv[1]).absolutePath();
  // The user files, the application data and the registry store all point into this folder, which
  // is deleted when main returns.
  QTemporaryDir home;
  App.UserFilesFolder = home.path() + "/user";
  App.AppDataFolder = home.path() + "/data";
  QDir().mkpath(App.UserFilesFolder);
  QDir().mkpath(App.AppDataFolder);
  platform::RegistryStore::instance().setFile(home.path() + "/registry.txt");
  Options.SpeechModeType = 0;
  Options.Skunks = -1;
  Records.PlayerName = "Player";
  SampleRecords();

  // Set before the first window is opened. The window is recognised by its object name, and the
  // casts rely on that name belonging to the matching class; a window with another name gets no
  // picture.
  SetRecordWindowDriver([](QDialog& window) {
    const QString name = window.objectName();
    if (name == "SwitchForm") {
      auto& form = static_cast<SwitchForm&>(window);
      // One window gives two pictures here: first with an option selected, then after cmdAdd has
      // been clicked and a name typed.
      if (Records.SwitchFormMode == 3) {
        QTest::mouseClick(form.Option1[1], Qt::LeftButton);
        Shoot(window, "player-switch");
        QTest::mouseClick(form.cmdAdd, Qt::LeftButton);
        QTest::keyClicks(form.Text1, "Lucy");
        Shoot(window, "player-add");
      } else if (Records.SwitchFormMode == 99) {
        QTest::keyClicks(form.Text1, "Sam");
        Shoot(window, "player-rename");
      } else {
        Shoot(window, "player-skill");
      }
    } else if (name == "Restart") {
      Shoot(window, Records.RestartMode == 1 ? "return-to-turn" : "return-to-round");
    } else if (name == "Scoreboard") {
      auto& form = static_cast<ScoreboardForm&>(window);
      // Multiplied before dividing to keep the integer result exact: a box 280 pixels high is
      // clicked at y = 184. The point moves with the height of the box.
      if (Records.ScoreboardMode == 1)
        QTest::mouseClick(form.ScoreBox, Qt::LeftButton, {}, QPoint(20, form.ScoreBox->height() * 9 / 14 + 4));
      Shoot(window, Records.ScoreboardMode == 1 ? "scoreboard-games" : "scoreboard-rounds");
    } else if (name == "LeagueTable") {
      Shoot(window, "league-table");
    }
  });
  // Each mode is set before its window opens, because the driver reads it to choose the clicks and
  // the picture's name.
  Records.SwitchFormMode = 3;
  SwitchPlayers(3);
  Records.SwitchFormMode = 99;
  SwitchPlayers(99);
  ShowSkillWindow();
  Records.RestartMode = 1;
  ShowReturnToTurn();
  Records.RestartMode = 2;
  ShowReturnToTurn();
  Records.ScoreboardMode = 1;
  ShowScoreboard();
  Records.ScoreboardMode = 2;
  ShowScoreboard();
  ShowLeagueTable();
  // These two are message boxes, so ShootBox photographs and closes them with its timer instead of
  // the driver.
  ShootBox("hall-of-fame", [] { ShowHOF(); });
  ShootBox("round-details", [] { ShowRoundDetails(); });
  return 0;
}
