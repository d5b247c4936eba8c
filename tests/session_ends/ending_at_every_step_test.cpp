// The session ends at every step of a round, in both roles, by the three
// ends a player meets: his own Online > Disconnect, chosen on the menu bar
// (at the end-of-round box, its Disconnect), the partner's "EX", and the
// partner's socket closed. This game is the player, with a game of his own
// set aside or from a table with no game at all, and the animation of his
// own preferences on a window on the screen; he plays by hand (the hint's
// moves). The partner is another copy of the game (the online tests'
// program, with its AutoPilot) reached directly over loopback. At each step
// of round 1 (the deal, the throw, the cut, each card of the play and the
// Go, each hand and the crib of the show, a declaration and a claim being
// made, the end-of-round box, and every wait for the partner between them)
// the test process forks once for each end: the copy takes a connection of
// its own under the game's socket, whose other end it holds as the partner,
// and ends the session there. Once the session is over and control is back
// at the top, the copy looks whether the player met a program error,
// whether the table is exactly the one he had (the same surfaces drawn the
// same way, the same deal), whether a box of the ended game came after the
// one that told of its end, and whether Game > Exit, chosen on the menu
// bar, ends the program writing the saved game, the scoreboard and the
// player's preferences exactly as a plain Game > Exit from that table did
// before the session (a copy made for it at the start).

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <iostream>
#include <map>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/safe_mode.h"
#include "online/online_state.h"
#include "online/peer_link.h"
#include "online/peer_socket.h"
#include "online/session_hooks.h"
#include "platform/core/process_end.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/round_end.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/app/layer_services.h"
#include "shell/commands/game_commands.h"
#include "shell/window/main_form.h"
#include "table/display/backgrounds.h"
#include "table/display/display_state.h"
#include "table/display/redraw.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"
#include "table/display/table_layout.h"
#include "tests/online/kept_game_fixtures.h"
#include "tests/online/link_fixtures.h"
#include "tests/session_ends/session_end_checks.h"
#include "tests/support/table_player.h"
#include "tests/support/test_support.h"

namespace {

// How the session ends.
enum class End { kDisconnect, kLeaves, kCloses };
const End kEnds[] = {End::kDisconnect, End::kLeaves, End::kCloses};
const char* Name(End e) {
  return e == End::kDisconnect ? "the player's own Disconnect"
         : e == End::kLeaves   ? "the partner's EX"
                               : "the partner's close";
}

// What the player had on the table when the session began.
enum class Start { kGameAside, kFresh };

// Copies of the test process running at once: the machine has two cores.
constexpr int kParallel = 2;
// A copy whose session has not ended and been checked by then has hung; the
// margin is for a machine running many copies of the game at once.
constexpr int kCopySeconds = 30;
constexpr int kCopyVerdictSeconds = 15;
// A copy still there this long after it was made has hung past its own
// time limit: it is stopped, and named as hung.
constexpr int kCopyStopSeconds = kCopySeconds + kCopyVerdictSeconds + 30;
constexpr int kMeetMs = 20000;
// Round 1 played by both sides, with the copies' time on top: a few
// minutes on two busy cores, more built with the sanitizers.
constexpr int kRoundMs = 720000;

}  // namespace

const char* const kStepStages[] = {" before its session was over\n", " while its session's end was looked at\n",
                                   " in the end of the program that Game > Exit began\n"};

class EndingAtEveryStep : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PlayOnlineWithoutPauses();
    // The player's own preferences: the cards fly, the pack slides and the
    // deal goes card by card, on a window on the screen; only the pauses
    // for reading are left out.
    Options.NoAnimation = Options.QuickDeal = 0;
    Options.AnimationRate = 8;
    Options.AutoRestore = -1;
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      if (title == "Duravozo - Guest Acceptance") return 3;
      if (title == "Duravozo - Online") return 2;
      if (title.startsWith("Exit ")) return 1;
      return 0;
    });
  }
  void TearDown() override {
    SetScenarioTrackObserver({});
    SetEndRoundResponder({});
    SetLanProbe({});
    SetOnlineSessionHooks(nullptr);
    SetTheMainForm(nullptr);
    form.reset();
    GameTest::TearDown();
  }

  void Run(int role, Start table);

  void LayTheTable(Start table);
  void TakePlainExit();
  void AtTheTop();
  void InAWait();
  int AtTheEndOfRound();
  // Forks a copy for each end at this step; setup, when given, is what the
  // player does in the copy before the end (a card marked, a claim set).
  void ForkEnds(const QString& step, const std::function<void()>& setup = {});
  void Fork(const QString& name, End end, const std::function<void()>& setup);
  void StartCopy(const QString& name);
  void EndFromThePartner();
  void PartnerRead();
  void WaitForRoom();
  [[noreturn]] void FinishCopy();
  [[noreturn]] void AfterExit(int code);
  [[noreturn]] void GiveVerdict(QStringList wrong);

  std::unique_ptr<MainForm> form;
  QByteArray keptGame, keptScores;
  DrawnTable keptTable;
  bool hadGame = false;
  int linkPort = 0;
  QString resultsPath, plainPath;
  // What a plain Game > Exit from the table wrote: the saved game (empty
  // when none), the scoreboard and the player's preferences.
  QByteArray plainGame, plainScores;
  QStringList plainPrefs;
  bool plainGameThere = false;

  QSet<QString> stepsDone;
  bool forking = true;
  int count = 0;
  CopiesUnderWay copies;
  QStringList faults;

  // In a copy.
  bool copy = false, plainExit = false;
  QString copyCase;
  End end = End::kLeaves;
  QTcpSocket* partner = nullptr;
  QByteArray fromGame;
  bool endDone = false, insideEndRound = false;
  int ended = -1;
  qsizetype boxesAtFork = 0;
  bool exitChosen = false, firstDealMade = false;
  QStringList verdictBeforeExit;
  QString gamePath, scoresPath, player;
  QElapsedTimer copyClock;
};

void EndingAtEveryStep::LayTheTable(Start table) {
  if (table == Start::kGameAside) {
    form = LayTheKeptGame(keptGame, keptScores);
    hadGame = true;
  } else {
    InstallOnlineWindowServices();
    form = std::make_unique<MainForm>();
    SetTheMainForm(form.get());
    LayStandardTable(*form, 800, 600);
    // No game: the start button, no stock dealt.
    AwaitNewGame();
    ShowStartButton(false);
  }
  // The table's colours as the game's start sets them.
  ShowColors();
  // The whole table laid out and drawn on the screen, as the player sees it.
  form->show();
  AdjustTableLayout();
  SetButtonPositions();
  ClearDisplay(kClearWholeWindow);
  RedrawDisplay();
  SetPlayStatus(Game.PlayStatus);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  keptTable = DrawnNow(*form);
  BackupPrefs();
}

// A copy of the test process leaves the program from the table as it is,
// with Game > Exit: what it writes is what every copy's exit must write.
void EndingAtEveryStep::TakePlainExit() {
  plainPath = root() + "/plain.txt";
  QFile(plainPath).open(QIODevice::WriteOnly);
  std::cout.flush();
  const pid_t pid = ForkAlone();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    copy = plainExit = true;
    TakeOwnFiles(root(), root() + "/plain");
    gamePath = GameBackupPath(1);
    scoresPath = ScoreboardPath(Records.PlayerName);
    player = Records.PlayerName;
    platform::SetProcessEnder([this](int code) { AfterExit(code); });
    exitChosen = true;
    ChooseExit(*form);
    GiveVerdictLine(plainPath, "Game > Exit did nothing");
  }
  CopiesUnderWay plain{{pid, CopyUnderWay("the plain Game > Exit")}};
  QStringList hung;
  ReapCopies(plain, true, hung, kCopyStopSeconds);
  ASSERT_TRUE(hung.isEmpty()) << hung.join("; ").toStdString();
  QFile file(plainPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList parts = QString::fromUtf8(file.readAll()).trimmed().split('|');
  ASSERT_EQ(parts.size(), 5) << parts.join('|').toStdString();
  ASSERT_EQ(parts[0], "exit 0");
  plainGameThere = parts[1] == "1";
  plainGame = QByteArray::fromHex(parts[2].toLatin1());
  plainScores = QByteArray::fromHex(parts[3].toLatin1());
  plainPrefs = parts[4].split('\t', Qt::SkipEmptyParts);
}

// Every step is forked once, at its first moment.
void EndingAtEveryStep::ForkEnds(const QString& step, const std::function<void()>& setup) {
  if (copy || !forking || stepsDone.contains(step)) return;
  stepsDone.insert(step);
  for (End e : kEnds) {
    Fork(step + ", ended by " + Name(e), e, setup);
    if (copy) return;
  }
}

void EndingAtEveryStep::WaitForRoom() { AwaitRoomForACopy(copies, kParallel, faults, kCopyStopSeconds); }

void EndingAtEveryStep::Fork(const QString& name, End e, const std::function<void()>& setup) {
  WaitForRoom();
  ++count;
  std::cout.flush();
  std::cerr.flush();
  const pid_t pid = ForkAlone();
  if (pid < 0) {
    faults << name + ": no fork";
    return;
  }
  if (pid > 0) {
    copies[pid] = name;
    return;
  }
  end = e;
  StartCopy(name);
  if (setup) setup();
  if (insideEndRound) return;  // the end-of-round box ends it (AtTheEndOfRound)
  if (end == End::kDisconnect) {
    // As a player: the menu is chosen once the events under way have run.
    QTimer::singleShot(0, [this] {
      endDone = true;
      if (!ChooseDisconnect(*form)) GiveVerdict({"Online > Disconnect could not be chosen"});
    });
  } else {
    EndFromThePartner();
  }
}

// The copy: a connection of its own under the game's socket, whose other
// end is its partner; files of its own; a time limit.
void EndingAtEveryStep::StartCopy(const QString& name) {
  copy = true;
  copyCase = name;
  copyClock.start();
  boxesAtFork = messages.size();
  firstDealMade = Online.FirstDealMade;
  CopyTimeLimit::Note(name + ": the copy hung");
  CopyTimeLimit::Start(resultsPath, kCopySeconds + kCopyVerdictSeconds, kStepStages);
  platform::SetProcessEnder([this](int code) {
    if (exitChosen) AfterExit(code);
    ended = code;
    FinishCopy();
  });
  TakeOwnFiles(root(), root() + "/copy" + QString::number(count));
  // A host waits again on a port of its own: the other copies run beside it.
  Online.ListenPort = FreeLoopbackPort();
  const int fd = ConnectedSocketWhere([&](quint16 own, quint16 far) { return own == linkPort || far == linkPort; });
  const int b = fd < 0 ? -1 : ConnectionUnder(fd);
  if (b < 0) GiveVerdict({"no connection of its own"});
  partner = new QTcpSocket;
  partner->setSocketDescriptor(b);
  QObject::connect(partner, &QTcpSocket::readyRead, [this] { PartnerRead(); });
}

// The partner answers what the game sends as its link does (a receipt for
// each numbered message, a confirmation for each receipt), and closes the
// link once the game has said it leaves.
void EndingAtEveryStep::PartnerRead() {
  fromGame += partner->readAll();
  static const QRegularExpression numbered("~M8/([1-9])%([A-Za-z]{2})=");
  for (auto it = numbered.globalMatch(QString::fromLatin1(fromGame)); it.hasNext();) {
    const auto m = it.next();
    const QByteArray g = m.captured(1).toLatin1();
    if (m.captured(2) == "xR")
      partner->write(WireMessage(kMsgConfirm, g.toInt(), g));
    else if (m.captured(2) != "xZ")
      partner->write(WireMessage(kMsgReceipt, g.toInt(), g));
  }
  const bool leaving = fromGame.contains("EX=");
  fromGame.clear();
  partner->flush();
  if (leaving) partner->disconnectFromHost();
}

// The partner leaves (its "EX", then the link closed) or closes the link.
void EndingAtEveryStep::EndFromThePartner() {
  endDone = true;
  QByteArray bytes;
  if (end == End::kLeaves) {
    // A message of the game's that waits for its receipt has it first, as
    // the partner's link answers before it sends.
    if (Online.AwaitingReceipt) bytes += WireMessage(kMsgReceipt, Online.SentSeq, QByteArray::number(Online.SentSeq));
    if (Online.ProtocolLevel >= 2)
      bytes += WireMessage(kMsgLeaving, IPNextPacketSeq(Online.ReceivedSeq), "OK");
    else
      bytes += "~M8/EX=OK";
  }
  partner->write(bytes);
  partner->flush();
  partner->disconnectFromHost();
}

// The player is to act: this step, with a card marked in the show and a
// claim set in the play, then his move.
void EndingAtEveryStep::AtTheTop() {
  const QString step = QString("round %1, the player to act (phase %2, turn %3, status %4)")
                           .arg(Game.RoundNumber)
                           .arg(Game.RoundPhase)
                           .arg(TurnNumber())
                           .arg(Game.PlayStatus);
  ForkEnds(step);
  if (copy) return;
  if (Game.RoundPhase == kPhaseShow && Game.ShowingCrib == kNobody && Game.PlayerHandCount > 0) {
    ForkEnds(step + " declaring, a card of the hand marked", [this] {
      const QPoint p(Layout.PlayerSpreadLeft + Layout.PlayerCardStep / 2, Layout.CardHeight / 2);
      QTest::mouseClick(form->PlayerArea, Qt::LeftButton, {}, p);
    });
    if (copy) return;
  }
  if (Game.RoundPhase == kPhasePlay && DiscardPoints() > 0 && Game.PlayStatus == kStatusPlayerActs) {
    ForkEnds(step + " with a claim of the count set", [this] { table_player::ClickStatus(*form, kBarTotalButton); });
    if (copy) return;
  }
  ClickmenuHint();
}

// A wait of the game: the deal, the partner to act, a move's flight.
void EndingAtEveryStep::InAWait() {
  if (copy || !forking || !Online.OnlineGame || Online.ProtocolLevel != 4 || Game.RoundNumber != 1) return;
  if (Game.PlayStatus == kStatusDealing) {
    ForkEnds("round 1, the deal");
    return;
  }
  if (!Game.MustWait || Game.PlayStatus != kStatusOpponentActs) return;
  ForkEnds(QString("round 1, waiting for the partner (phase %1, turn %2, the crib %3)")
               .arg(Game.RoundPhase)
               .arg(TurnNumber())
               .arg(Game.ShowingCrib));
}

// The end-of-round box: a copy for each end. The player's own end is the
// box's Disconnect; the partner's comes while the box is up.
int EndingAtEveryStep::AtTheEndOfRound() {
  if (!copy && forking && Game.RoundNumber == 1) {
    insideEndRound = true;
    ForkEnds("round 1, the end-of-round box");
    if (!copy) insideEndRound = false;
  }
  if (!copy || !insideEndRound) return kEndRoundOk;
  insideEndRound = false;
  endDone = true;
  if (end == End::kDisconnect) return kEndRoundReplay;  // online, the box's Disconnect
  EndFromThePartner();
  LoopbackPeer::PumpFor([] { return Online.LinkLost; }, kCopySeconds * 1000);
  return kEndRoundOk;
}

// A copy's verdict, once its session is over and nothing of it is under way.
void EndingAtEveryStep::FinishCopy() {
  QStringList wrong;
  CopyTimeLimit::AtStage(1);
  if (ended < 0 && SessionOver()) {
    const DrawnTable now = DrawnNow(*form);
    for (const QString& part : Differences(keptTable, now)) wrong << "the table: " + part;
    if (hadGame && readAll(GameBackupPath(1)) != keptGame) wrong << "the saved game on disk changed";
    if (hadGame && readAll(ScoreboardPath(Records.PlayerName)) != keptScores) wrong << "the scoreboard on disk changed";
    if (!systemBoxes.isEmpty()) wrong << "a program error: " + systemBoxes.join(" / ");
    const int told = messages.filter("Your offline game has been restored.").size();
    const int expected = hadGame && firstDealMade ? 1 : 0;
    if (told != expected) wrong << QString("told of the restored game %1 times").arg(told);
    bool toldEnd = false;
    for (qsizetype i = boxesAtFork; i < messages.size(); ++i) {
      if (toldEnd && !BoxOfTheEnd(messages[i]))
        wrong << "a box of the ended game after its end was told: " + messages[i].section('|', 0, 0);
      toldEnd = toldEnd || TellsOfTheEnd(messages[i]) || messages[i].contains("Your offline game has been restored");
    }
    if (!toldEnd) wrong << "the end was not told";
    gamePath = GameBackupPath(1);
    scoresPath = ScoreboardPath(Records.PlayerName);
    player = Records.PlayerName;
    verdictBeforeExit = wrong;
    exitChosen = true;
    CopyTimeLimit::AtStage(2);
    ChooseExit(*form);
    exitChosen = false;
    wrong << QString("Game > Exit did nothing%1").arg(Game.MustWait ? " (a step of the game is still under way)" : "");
  } else if (ended >= 0) {
    wrong << QString("the game ended the program (code %1)").arg(ended);
    if (!systemBoxes.isEmpty()) wrong << "a program error: " + systemBoxes.join(" / ");
  } else {
    wrong << "the session did not end";
  }
  GiveVerdict(wrong);
}

// The end of the program that Game > Exit began: what it saved. The plain
// exit's copy gives what it wrote as its verdict.
void EndingAtEveryStep::AfterExit(int code) {
  const bool there = QFile::exists(gamePath);
  if (plainExit) {
    QString prefs = PreferencesBackup(player).join('\t');
    GiveVerdictLine(plainPath, QString("exit %1|%2|%3|%4|%5")
                                   .arg(code)
                                   .arg(there ? 1 : 0)
                                   .arg(QString::fromLatin1(readAll(gamePath).toHex()))
                                   .arg(QString::fromLatin1(readAll(scoresPath).toHex()))
                                   .arg(prefs));
  }
  QStringList wrong = verdictBeforeExit;
  if (code != 0) wrong << QString("Game > Exit ended the program with code %1").arg(code);
  if (there != plainGameThere || readAll(gamePath) != plainGame)
    wrong << "the game saved by Game > Exit differs from a plain exit's";
  if (readAll(scoresPath) != plainScores) wrong << "the scoreboard saved by Game > Exit differs from a plain exit's";
  const QStringList changed = LinesThatDiffer(PreferencesBackup(player), plainPrefs);
  if (!changed.isEmpty()) wrong << "the preferences saved by Game > Exit differ: " + changed.join(", ");
  GiveVerdict(wrong);
}

void EndingAtEveryStep::GiveVerdict(QStringList wrong) {
  QString line = copyCase + ": " + (wrong.isEmpty() ? "exact" : wrong.join("; "));
  if (!wrong.isEmpty())
    line += " | " + messages.mid(std::max<qsizetype>(0, boxesAtFork - 1)).join(" / ").replace("\r\n", " ");
  GiveVerdictLine(resultsPath, line);
}

void EndingAtEveryStep::Run(int role, Start table) {
  Records.PlayerName = role == 1 ? "Hank" : "Gina";
  ASSERT_NO_FATAL_FAILURE(LayTheTable(table));
  ASSERT_NO_FATAL_FAILURE(TakePlainExit());
  resultsPath = root() + "/copies.txt";
  QFile(resultsPath).open(QIODevice::WriteOnly);

  SetEndRoundResponder([this](const QString&, const QString&) { return AtTheEndOfRound(); });
  QTimer waits;
  waits.setInterval(2);
  QObject::connect(&waits, &QTimer::timeout, [this] { InAWait(); });

  QProcess other;
  other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kTestSideVariable, "play");
  const QString program = QCoreApplication::applicationDirPath() + "/test_online";
  if (role == 1) {
    ASSERT_NO_FATAL_FAILURE(ListenAsHost(linkPort));
    env.insert(kGuestOfPortVariable, QString::number(linkPort));
    other.setProcessEnvironment(env);
    other.start(program, {"--gtest_filter=OnlineGamePlay.Guest"});
  } else {
    {
      QTcpServer probe;
      ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
      linkPort = probe.serverPort();
    }
    env.insert(kHostOnPortVariable, QString::number(linkPort));
    other.setProcessEnvironment(env);
    other.start(program, {"--gtest_filter=OnlineGamePlay.Host"});
    QByteArray said;
    ASSERT_TRUE(LoopbackPeer::PumpFor(
        [&] {
          said += other.readAllStandardOutput();
          return said.contains("LISTENING");
        },
        kMeetMs));
    Online.OnlineRole = 2;
    IPConnect("127.0.0.1", linkPort);
  }
  ASSERT_TRUE(other.waitForStarted(10000));
  waits.start();

  // The top of the program: the player's moves start here, and here each
  // copy looks at what its session left.
  QElapsedTimer clock;
  clock.start();
  bool left = false, roundOne = false;
  while (clock.elapsed() < kRoundMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (copy) {
      if (endDone && SessionOver()) {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        FinishCopy();
      }
      if (copyClock.elapsed() > kCopySeconds * 1000) FinishCopy();
      usleep(200);
      continue;
    }
    // Round 1 is over once round 2 is dealt: the session ends there.
    if (Online.OnlineGame && Online.ProtocolLevel == 4 && Game.RoundNumber == 1) roundOne = true;
    if (roundOne && Game.RoundNumber >= 2 && !Game.MustWait) forking = false;
    if (!forking && !left) {
      left = true;
      waits.stop();
      if (Online.OnlineGame) IPLinkPrepareDrop(false);
    }
    if (left && SessionOver()) break;
    if (!forking || !Online.OnlineGame || Online.ProtocolLevel < 4 || Game.PlayerHandCount == 0 || Game.MustWait ||
        App.MessageBoxOpen) {
      usleep(200);
      continue;
    }
    AtTheTop();
  }
  waits.stop();
  if (copy) FinishCopy();
  other.waitForFinished(20000);
  ReapCopies(copies, true, faults, kCopyStopSeconds);
  QFile results(resultsPath);
  ASSERT_TRUE(results.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(results.readAll()).split('\n', Qt::SkipEmptyParts);
  for (const QString& line : lines)
    if (!line.contains(": exact")) faults << line;
  std::cout << (role == 1 ? "host" : "guest") << (hadGame ? ", a game set aside: " : ", a fresh table: ")
            << stepsDone.size() << " steps, " << lines.size() << " sessions checked, " << faults.size() << " faults, "
            << clock.elapsed() / 1000 << " s" << std::endl;
  EXPECT_TRUE(left) << "round 1 was not played to its end: " << messages.join(" / ").toStdString();
  EXPECT_EQ(lines.size(), count) << "every case gave its verdict";
  // The steps a round always has.
  for (const char* step : {"the deal", "the end-of-round box", "declaring", "with a claim of the count set"}) {
    bool seen = false;
    for (const QString& s : stepsDone) seen = seen || s.contains(step);
    EXPECT_TRUE(seen) << "no copy at " << step;
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

TEST_F(EndingAtEveryStep, AsHostWithAGameAside) { Run(1, Start::kGameAside); }
TEST_F(EndingAtEveryStep, AsGuestWithAGameAside) { Run(2, Start::kGameAside); }
TEST_F(EndingAtEveryStep, AsHostFromAFreshTable) { Run(1, Start::kFresh); }
TEST_F(EndingAtEveryStep, AsGuestFromAFreshTable) { Run(2, Start::kFresh); }
