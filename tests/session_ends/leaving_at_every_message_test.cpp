// The partner leaves at every point of two whole online games, and at every
// point of the first deal played as a player sees it (with its flights and
// pauses): a raw peer stands between this game and another copy of the game
// (the test program of tests/online started as the host or guest of its
// online_game_test.cpp, playing with its online AutoPilot), passes every
// byte on, and counts the other game's data messages as the link's rules
// frame them. Before it passes on the k-th, the test process forks: the copy
// takes a connection of its own to this game under the same socket, passes
// on message k, and ends the session there as a peer can: its "EX" (and the
// link closed), a closed socket, or a message that is not well formed; at
// once once the game has taken the message, at the game's next waiting
// point, or, for the message that starts the first deal (the host's seed,
// the guest's readiness), at moments while the cards are being dealt. The
// original goes on with the game to the next k. Each copy then looks, once
// the session is over and control is back at the top, whether the player's
// own game that the session set aside came back exactly: the saved game and
// the scoreboard on disk (as they were, and saved again), and the table as
// drawn, surface by surface; that no box of the online game came after the
// box that told of its end; and that the game answers Game > Exit, chosen
// on the menu bar as the player does, saving the same game and scoreboard
// and the player's preferences as they were before the session. The games
// are new deals at every run, so a failing k names the message it followed.

#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstring>
#include <iostream>
#include <map>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/safe_mode.h"
#include "online/addresses.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "online/peer_link.h"
#include "online/session_end.h"
#include "online/session_hooks.h"
#include "platform/core/process_end.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/app/layer_services.h"
#include "shell/commands/game_commands.h"
#include "shell/window/main_form.h"
#include "table/display/redraw.h"
#include "table/display/status_layout.h"
#include "table/display/table_layout.h"
#include "tests/online/kept_game_fixtures.h"
#include "tests/online/link_fixtures.h"
#include "tests/session_ends/session_end_checks.h"
#include "tests/support/test_support.h"

namespace {

enum class Ending { kLeaves, kCloses, kBreaks };
const char* Name(Ending e) {
  return e == Ending::kLeaves ? "its EX" : e == Ending::kCloses ? "a closed socket" : "a malformed message";
}

// Copies of the test process running at once: the machine has two cores.
constexpr int kParallel = 2;
// A copy whose session has not ended and been checked by then has hung. A
// session takes well under a second alone; the margin is for a machine
// running many copies of the game at once.
constexpr int kCopySeconds = 20;
// Beyond that, a copy that has not given its verdict (the end of the program
// that Game > Exit began included) is stopped and says where it stood.
constexpr int kCopyVerdictSeconds = 10;
// A copy still there this long after it was made has hung past its own
// time limit: it is stopped, and named as hung.
constexpr int kCopyStopSeconds = kCopySeconds + kCopyVerdictSeconds + 30;
// A run not over by then has stalled in a way the silence below cannot
// see (the other game repeating a message that is never answered): the
// raw peer drops both links and the run ends with a fault inside the time
// the test's entry has (1800 s: the run then takes at most the silence, the
// other game's end and its copies' limit more).
constexpr int kRunSeconds = 1620;
// A game that has said nothing for this long after its receipt waits for
// the partner.
constexpr int kQuietMs = 1500;
constexpr int kMeetMs = 20000;
constexpr int kSilentMs = 30000;
// The moments after the message that starts the first deal at which the
// partner leaves: the cards fly meanwhile.
constexpr int kDealMoments[] = {100, 400, 900, 1600, 2500};

// How much of the session the partner leaves at: two whole games played
// without pauses, or the first deal played as a player sees it.
enum class Span { kTwoGames, kFirstDeal };

// One message of the other game, cut from its stream as the link frames it:
// "~M8/", a digit and "%" once numbered, two letters, "=" and the data, up
// to its CR LF or to the next marker; an unnumbered one has no end of its
// own, so it runs to the end of what has come.
struct Cut {
  QByteArray bytes;
  QByteArray code;
  bool numbered = false;
  int digit = 0;
};

bool CutMessage(QByteArray& stream, Cut& m) {
  if (stream.isEmpty()) return false;
  if (!stream.startsWith("~M8/")) {
    // The rest of an unnumbered message cut short by the transport.
    const int next = stream.indexOf("~M8/");
    m = {};
    m.bytes = next < 0 ? stream : stream.left(next);
    stream.remove(0, m.bytes.size());
    return true;
  }
  const int next = stream.indexOf("~M8", 3);
  const int crlf = stream.indexOf("\r\n");
  const bool numbered = stream.size() > 5 && stream[5] == '%';
  int end = 0;
  if (crlf >= 0 && (next < 0 || crlf < next))
    end = crlf + 2;
  else if (next >= 0)
    end = next;
  else if (stream.size() > 8 && !numbered)
    end = stream.size();
  else
    return false;
  m.bytes = stream.left(end);
  m.numbered = numbered;
  m.digit = numbered ? stream[4] - '0' : 0;
  m.code = stream.mid(numbered ? 6 : 4, 2);
  stream.remove(0, end);
  return true;
}

int FdFor(QTcpSocket* s) { return static_cast<int>(s->socketDescriptor()); }

// The message that starts the first deal: the host's seed, which the guest
// answers with its readiness, or that readiness, on which the host deals.
bool StartsTheFirstDeal(const Cut& m) {
  return m.code == kMsgFirstDeal.code || (m.code == kMsgAcknowledge.code && m.bytes.contains("=DEAL"));
}

}  // namespace

// Where a copy stands, for the line it gives when its time runs out.
const char* const kCopyStages[] = {" before its session was over\n", " while its session's end was looked at\n",
                                   " in the end of the program that Game > Exit began\n"};

// The program that plays the other game: the online tests' own.
QString OtherGameProgram() { return QCoreApplication::applicationDirPath() + "/test_online"; }

class LeavingAtEveryMessage : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PlayOnlineWithoutPauses();
    Options.AutoRestore = -1;
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      // The player accepts the guest and is ready to deal; every other box
      // takes its default (another game, the hint carried out).
      if (title == "Duravozo - Guest Acceptance") return 3;
      if (title == "Duravozo - Online") return 2;
      // The player who chose Game > Exit is sure.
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
    delete toGame;
    delete toOther;
    GameTest::TearDown();
  }

  // A game of the player's in the middle of its play, saved and drawn on a
  // real table: the session sets it aside.
  void KeepAGameInPlay() {
    form = LayTheKeptGame(keptGame, keptScores);
    // The preferences as the program's end would save them before the session.
    BackupPrefs();
    keptPrefs = PreferencesBackup(Records.PlayerName);
    AdjustTableLayout();
    SetButtonPositions();
    RedrawDisplay();
    keptTable = DrawnNow(*form);
  }

  void Run(int role, bool autopilot, Span span = Span::kTwoGames);

  // The raw peer.
  void Accepted(QTcpSocket* socket, bool isGame);
  void FromOther();
  void FromGame();
  void PassOn();
  // Forks the copy that ends the session after message k, at once (or at
  // the game's next waiting point), or afterMs after passing it on.
  void Fork(int k, const Cut& m, int afterMs = -1);
  void EndAfter(const Cut& m);
  void AnswerWhatCameBefore(qsizetype upTo);
  void EndNow(const QByteArray& first);
  bool GameNumbers() const;
  [[noreturn]] void FinishCopy();
  [[noreturn]] void AfterExit(int code);
  [[noreturn]] void GiveVerdict(QStringList wrong);
  void Reap(bool all);

  std::unique_ptr<MainForm> form;
  QByteArray keptGame, keptScores;
  QStringList keptPrefs;
  DrawnTable keptTable;
  Span span = Span::kTwoGames;

  QTcpServer server;
  QTimer silence;
  QPointer<QTcpSocket> toGame, toOther;
  QByteArray fromOther, fromGame, forOther;
  QList<Cut> queue;
  int count = 0, lastDigit = -1, gameEnd = -1;
  bool levelFour = false, counting = true, passScheduled = false;
  int gamesOver = 0;
  bool firstDealDone = false;
  // Of the message about to be passed on: its plain copy is forked, and how
  // many of its moments.
  bool plainForked = false;
  std::size_t momentsForked = 0;

  // The copies.
  QString resultsPath;
  CopiesUnderWay copies;
  QStringList faults;

  // In a copy: the case, and its end.
  bool copy = false;
  QString copyCase;
  Ending ending = Ending::kLeaves;
  Cut endAfter;
  int endAfterMs = -1;
  bool endSent = false, firstDealMade = false;
  bool atWait = false, taken = false, confirmed = false;
  // How much of what the game said the copy has answered.
  qsizetype answered = 0;
  int ended = -1;
  QElapsedTimer copyClock;
  qsizetype boxesAtFork = 0;
  // Game > Exit has been chosen: the program's end gives the rest of the verdict.
  bool exitChosen = false;
  QStringList verdictBeforeExit;
  QString gamePath, scoresPath, player;
};

void LeavingAtEveryMessage::Accepted(QTcpSocket* socket, bool isGame) {
  if (isGame) {
    toGame = socket;
    QObject::connect(socket, &QTcpSocket::readyRead, [this] { FromGame(); });
  } else {
    toOther = socket;
    QObject::connect(socket, &QTcpSocket::readyRead, [this] { FromOther(); });
  }
  PassOn();
}

// The game's bytes go to the other game as they come; a copy watches them
// for the receipt of the message it passed on.
void LeavingAtEveryMessage::FromGame() {
  const QByteArray chunk = toGame->readAll();
  if (!copy) {
    if (toOther && toOther->state() == QAbstractSocket::ConnectedState)
      toOther->write(chunk);
    else
      forOther += chunk;
    return;
  }
  fromGame += chunk;
  if (endSent || !endAfter.numbered) return;
  if (!taken) {
    const int at = fromGame.indexOf("%xR=" + QByteArray::number(endAfter.digit) + "\r\n");
    AnswerWhatCameBefore(at < 0 ? fromGame.size() : at);
    if (at < 0) return;
    taken = true;
    if (!atWait) {
      EndNow({});
      return;
    }
    // As the partner's link does, the receipt is confirmed at once; the
    // partner then leaves at the game's next waiting point: when its next
    // message comes (it waits for the receipt), or when it has nothing more
    // to say (it waits for the partner).
    if (levelFour) toGame->write(WireMessage(kMsgConfirm, endAfter.digit, QByteArray::number(endAfter.digit)));
    confirmed = true;
    fromGame.remove(0, at + 4);
    QTimer::singleShot(kQuietMs, [this] {
      if (!endSent) EndNow({});
    });
  }
  static const QRegularExpression next("~M8/([1-9])%([A-Za-z]{2})=");
  for (auto it = next.globalMatch(fromGame); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(2) == "xR" || m.captured(2) == "xZ") continue;
    const QByteArray g = m.captured(1).toLatin1();
    EndNow(WireMessage(kMsgReceipt, g.toInt(), g));
    return;
  }
}

void LeavingAtEveryMessage::FromOther() {
  if (copy) return;
  fromOther += toOther->readAll();
  if (silence.isActive()) silence.start(kSilentMs);
  if (!forOther.isEmpty()) {
    toOther->write(forOther);
    forOther.clear();
  }
  Cut m;
  while (CutMessage(fromOther, m)) queue << m;
  PassOn();
}

// The other game's messages go on one at a time; before a new data message
// the test forks, once everything passed on before it has reached the game.
void LeavingAtEveryMessage::PassOn() {
  if (copy || !toGame || toGame->state() != QAbstractSocket::ConnectedState) return;
  if (toOther && !forOther.isEmpty() && toOther->state() == QAbstractSocket::ConnectedState) {
    toOther->write(forOther);
    forOther.clear();
  }
  auto later = [this] {
    if (passScheduled) return;
    passScheduled = true;
    QTimer::singleShot(1, [this] {
      passScheduled = false;
      PassOn();
    });
  };
  if (Online.FirstDealMade && Game.GameNumber >= 3) {
    counting = false;
    gamesOver = 2;
  }
  while (!queue.isEmpty()) {
    const Cut& m = queue.first();
    if (m.code == "xZ") levelFour = true;
    const bool data = !m.code.isEmpty() && m.code != "xR" && m.code != "xZ";
    const bool fresh = data && (!m.numbered || m.digit != lastDigit);
    const std::size_t moments = span == Span::kFirstDeal && StartsTheFirstDeal(m) ? std::size(kDealMoments) : 0;
    if (fresh && counting && (!plainForked || momentsForked < moments)) {
      Reap(false);
      int waiting = 0;
      if (gameEnd < 0)
        gameEnd = ConnectedSocketWhere(
            [&](quint16 own, quint16 far) { return own == toGame->peerPort() && far == toGame->localPort(); });
      if (gameEnd >= 0) ioctl(gameEnd, FIONREAD, &waiting);
      if (toGame->bytesToWrite() > 0 || waiting > 0 || static_cast<int>(copies.size()) >= kParallel) {
        toGame->flush();
        later();
        return;
      }
      ++count;
      if (!plainForked) {
        plainForked = true;
        Fork(count, m);
      } else {
        Fork(count, m, kDealMoments[momentsForked++]);
      }
      if (copy) return;
      continue;
    }
    plainForked = false;
    momentsForked = 0;
    if (fresh) lastDigit = m.numbered ? m.digit : -1;
    toGame->write(m.bytes);
    queue.removeFirst();
  }
  toGame->flush();
}

void LeavingAtEveryMessage::Fork(int k, const Cut& m, int afterMs) {
  // The three ends and the two moments take turns along the messages.
  const Ending e = static_cast<Ending>(k % 3);
  const bool wait = afterMs < 0 && (k / 3) % 2 == 1 && m.numbered;
  const QString moment = afterMs >= 0 ? QString("%1 ms after passing it on").arg(afterMs)
                         : wait       ? QString("at the game's next waiting point")
                                      : QString("at once");
  const QString name =
      QString("k=%1 (%2 %3), ended by %4 %5").arg(k).arg(QString(m.code)).arg(m.digit).arg(Name(e)).arg(moment);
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
  // The copy: a connection of its own under the same two sockets, and none
  // to the other game (the original still talks to it).
  copy = true;
  copyCase = name;
  // A host whose guest leaves before the game waits again, on a port of its
  // own: the other copies run beside it.
  if (Online.OnlineRole == 1) Online.ListenPort = FreeLoopbackPort();
  ending = e;
  atWait = wait;
  endAfterMs = afterMs;
  boxesAtFork = messages.size();
  copyClock.start();
  CopyTimeLimit::Note(
      name + QString(": the copy hung, its events never ran (made with %1 threads about)").arg(threadsAtLastFork - 1));
  CopyTimeLimit::Start(resultsPath, kCopySeconds + kCopyVerdictSeconds, kCopyStages);
  // While its events run (in the game's waits too), the line its time limit
  // gives says where the game stands, so that a copy that hangs says why.
  auto* watch = new QTimer(form.get());
  QObject::connect(watch, &QTimer::timeout, [this] {
    CopyTimeLimit::Note(QString("%1: the copy hung (status %2, busy %3, link lost %4, drop pending %5, online %6, "
                                "role %7, the end sent %8, %9 boxes since: %10)")
                            .arg(copyCase)
                            .arg(Game.PlayStatus)
                            .arg(Game.MustWait)
                            .arg(Online.LinkLost)
                            .arg(Online.DropPending)
                            .arg(Online.OnlineGame)
                            .arg(Online.OnlineRole)
                            .arg(endSent)
                            .arg(messages.size() - boxesAtFork)
                            .arg(messages.mid(boxesAtFork).join(" / ").replace("\r\n", " ")));
  });
  watch->start(200);
  // The copy never gets back to the test's frame: should the game end the
  // program, that is its verdict (after Game > Exit, the rest of it).
  platform::SetProcessEnder([this](int code) {
    if (exitChosen) AfterExit(code);
    ended = code;
    FinishCopy();
  });
  firstDealMade = Online.FirstDealMade;
  TakeOwnFiles(root(), root() + "/copy" + QString::number(k));
  const int far = gameEnd < 0 ? -1 : ConnectionUnder(gameEnd);
  if (far < 0 || !SilenceUnder(FdFor(toOther))) FinishCopy();
  dup2(far, FdFor(toGame));
  close(far);
  toGame->write(m.bytes);
  toGame->flush();
  EndAfter(m);
}

// Until the game has taken the copy's message, the copy answers what the
// game says before it as the partner's link does: its messages with
// receipts, and its receipts, said again, with confirmations. A copy made
// while the other game's answers to the game were still on their way has a
// game that waits for them, and that holds the copy's message meanwhile.
void LeavingAtEveryMessage::AnswerWhatCameBefore(qsizetype upTo) {
  static const QRegularExpression framed("~M8/([1-9])%([A-Za-z]{2})=[^\\r~]*\\r\\n");
  const QString said = QString::fromLatin1(fromGame.left(upTo));
  for (auto it = framed.globalMatch(said, answered); it.hasNext();) {
    const auto m = it.next();
    answered = m.capturedEnd();
    const QByteArray g = m.captured(1).toLatin1();
    if (m.captured(2) == "xZ") continue;
    if (m.captured(2) != "xR")
      toGame->write(WireMessage(kMsgReceipt, g.toInt(), g));
    else if (levelFour && g.toInt() != endAfter.digit)
      toGame->write(WireMessage(kMsgConfirm, g.toInt(), g));
  }
  toGame->flush();
}

// The end comes once the game has taken the message: at the numbered levels
// when its receipt is back, before them at once.
void LeavingAtEveryMessage::EndAfter(const Cut& m) {
  endAfter = m;
  if (endAfterMs >= 0) {
    QTimer::singleShot(endAfterMs, [this] {
      if (!endSent) EndNow({});
    });
    return;
  }
  if (!m.numbered) EndNow({});
}

// The game numbers its messages: the first deal has switched the link to
// its agreed level.
bool LeavingAtEveryMessage::GameNumbers() const {
  static const QRegularExpression numbered("~M8/[1-9]%");
  return numbered.match(QString::fromLatin1(fromGame)).hasMatch();
}

void LeavingAtEveryMessage::EndNow(const QByteArray& first) {
  endSent = true;
  // After an unnumbered message the partner's first numbered one carries 1.
  const bool numbered = endAfter.numbered || (endAfterMs >= 0 && GameNumbers());
  const int next = endAfter.numbered ? endAfter.digit % 9 + 1 : 1;
  QByteArray bytes = first;
  if (endAfter.numbered && levelFour && !confirmed)  // the receipt is confirmed first
    bytes += WireMessage(kMsgConfirm, endAfter.digit, QByteArray::number(endAfter.digit));
  if (ending == Ending::kLeaves)
    bytes += numbered ? WireMessage(kMsgLeaving, next, "OK") : QByteArray("~M8/EX=OK");
  else if (ending == Ending::kBreaks)
    bytes += numbered ? "~M8/" + QByteArray::number(next) + "%O1=x\r\n" : QByteArray("~M8/O1=x");
  if (!bytes.isEmpty()) toGame->write(bytes);
  toGame->flush();
  // A side that leaves closes the link after its "EX".
  if (ending != Ending::kBreaks) toGame->disconnectFromHost();
}

// A copy's verdict, once its session is over and nothing of it is under way.
void LeavingAtEveryMessage::FinishCopy() {
  QStringList wrong;
  CopyTimeLimit::AtStage(1);
  if (ended < 0 && SessionOver()) {
    const DrawnTable now = DrawnNow(*form);
    if (readAll(GameBackupPath(1)) != keptGame) wrong << "the saved game on disk (player.cbk) changed";
    if (readAll(ScoreboardPath(Records.PlayerName)) != keptScores) wrong << "the scoreboard on disk changed";
    for (const QString& part : Differences(keptTable, now)) wrong << "the table: " + part;
    WriteBackup(1);
    SaveScoreboard(1);
    if (readAll(GameBackupPath(1)) != keptGame) wrong << "the game saved again differs";
    if (readAll(ScoreboardPath(Records.PlayerName)) != keptScores) wrong << "the scoreboard saved again differs";
    // (A session that ends before its first deal has set nothing aside.)
    const int told = messages.filter("Your offline game has been restored.").size();
    if (told > 1 || (firstDealMade && told != 1)) wrong << QString("told of the restored game %1 times").arg(told);
    // Once the end is told, nothing of the online game shows.
    bool toldEnd = false;
    for (qsizetype i = boxesAtFork; i < messages.size(); ++i) {
      if (toldEnd && !BoxOfTheEnd(messages[i]))
        wrong << "a box of the ended game after its end was told: " + messages[i].section('|', 0, 0);
      toldEnd = toldEnd || TellsOfTheEnd(messages[i]);
    }
    // The player leaves the program: the end saves the game and the
    // preferences, and the verdict ends in AfterExit.
    gamePath = GameBackupPath(1);
    scoresPath = ScoreboardPath(Records.PlayerName);
    player = Records.PlayerName;
    verdictBeforeExit = wrong;
    form->show();
    exitChosen = true;
    CopyTimeLimit::AtStage(2);
    ChooseExit(*form);
    exitChosen = false;
    wrong << QString("Game > Exit did nothing%1").arg(Game.MustWait ? " (a step of the game is still under way)" : "");
  } else if (ended >= 0) {
    wrong << QString("the game ended the program (code %1)").arg(ended);
  } else if (!endSent) {
    wrong << "the game did not answer the message with its receipt";
  } else {
    wrong << "the session did not end";
  }
  GiveVerdict(wrong);
}

// The end of the program that Game > Exit began: what it saved.
void LeavingAtEveryMessage::AfterExit(int code) {
  QStringList wrong = verdictBeforeExit;
  if (code != 0) wrong << QString("Game > Exit ended the program with code %1").arg(code);
  if (readAll(gamePath) != keptGame) wrong << "the game saved by Game > Exit differs";
  if (readAll(scoresPath) != keptScores) wrong << "the scoreboard saved by Game > Exit differs";
  const QStringList changed = LinesThatDiffer(PreferencesBackup(player), keptPrefs);
  if (!changed.isEmpty()) wrong << "the player's preferences saved by Game > Exit differ: " + changed.join(", ");
  GiveVerdict(wrong);
}

void LeavingAtEveryMessage::GiveVerdict(QStringList wrong) {
  QString line = copyCase + ": " + (wrong.isEmpty() ? "exact" : wrong.join("; "));
  if (!wrong.isEmpty()) {
    line += " | " + messages.mid(std::max<qsizetype>(0, messages.size() - 6)).join(" / ").replace("\r\n", " ");
    if (!systemBoxes.isEmpty()) line += " | system boxes: " + systemBoxes.join(" / ").replace("\r\n", " ");
  }
  GiveVerdictLine(resultsPath, line);
}

// Only the copies are waited for: the other game is its QProcess's.
void LeavingAtEveryMessage::Reap(bool all) { ReapCopies(copies, all, faults, kCopyStopSeconds); }

void LeavingAtEveryMessage::Run(int role, bool autopilot, Span spanOfRun) {
  span = spanOfRun;
  Records.PlayerName = role == 1 ? "Hank" : "Gina";
  // The first deal as a player sees it: its cards fly, the pack slides and
  // the hands turn over.
  if (span == Span::kFirstDeal)
    Options.NoAnimation = Options.QuickDeal = Options.QuickDisplay = Options.QuickDisplayNow = 0;
  ASSERT_NO_FATAL_FAILURE(KeepAGameInPlay());
  resultsPath = root() + "/copies.txt";
  QFile(resultsPath).open(QIODevice::WriteOnly);
  // Two whole games: the cases end there, and so does the session. The
  // AutoPilot tells of each game's end; played by hand, the third game's
  // deal tells it.
  SetScenarioTrackObserver([this](int, int code, int) {
    if (copy || (code != 122 && code != 123)) return;
    if (++gamesOver == 2) {
      counting = false;
      Scoring.AutoPlayLoop = false;
      OnlineAutoLoop(false);
    }
  });

  // The raw peer listens for whichever side connects to it.
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  QProcess other;
  other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kTestSideVariable, "play");
  if (role == 1) {
    // This game hosts; the other game is the raw peer's guest.
    int port = 0;
    ASSERT_NO_FATAL_FAILURE(ListenAsHost(port));
    QObject::connect(&server, &QTcpServer::newConnection, [this, port] {
      Accepted(server.nextPendingConnection(), false);
      auto* s = new QTcpSocket;
      QObject::connect(s, &QTcpSocket::connected, [this, s] { Accepted(s, true); });
      s->connectToHost(QHostAddress::LocalHost, port);
    });
    env.insert(kGuestOfPortVariable, QString::number(server.serverPort()));
    other.setProcessEnvironment(env);
    other.start(OtherGameProgram(), {"--gtest_filter=OnlineGamePlay.Guest"});
  } else {
    int hostPort = 0;
    {
      QTcpServer probe;
      ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
      hostPort = probe.serverPort();
    }
    env.insert(kHostOnPortVariable, QString::number(hostPort));
    other.setProcessEnvironment(env);
    other.start(OtherGameProgram(), {"--gtest_filter=OnlineGamePlay.Host"});
    QByteArray said;
    ASSERT_TRUE(LoopbackPeer::PumpFor(
        [&] {
          said += other.readAllStandardOutput();
          return said.contains("LISTENING");
        },
        kMeetMs));
    QObject::connect(&server, &QTcpServer::newConnection, [this, hostPort] {
      Accepted(server.nextPendingConnection(), true);
      auto* s = new QTcpSocket;
      QObject::connect(s, &QTcpSocket::connected, [this, s] { Accepted(s, false); });
      s->connectToHost(QHostAddress::LocalHost, hostPort);
    });
    Online.OnlineRole = 2;
    IPConnect("127.0.0.1", server.serverPort());
  }
  ASSERT_TRUE(other.waitForStarted(10000));
  // The span of the run has been played: the cases end there, and so does
  // the session.
  const auto finished = [&] { return span == Span::kTwoGames ? gamesOver >= 2 : firstDealDone; };

  // Should the two games stall (the other game silent for long: at the
  // numbered levels it repeats an unanswered message within seconds), the
  // raw peer drops both links: the waits inside the game's steps then end,
  // and the loop below is reached again.
  bool stalled = false;
  QElapsedTimer sinceStalled;
  const auto stall = [&](const QString& how) {
    stalled = true;
    sinceStalled.start();
    counting = false;
    faults << QString("the games %1 after message %2 of the other game (%3)")
                  .arg(how)
                  .arg(count)
                  .arg(messages.mid(std::max<qsizetype>(0, messages.size() - 3)).join(" / ").replace("\r\n", " "));
    if (toOther) toOther->abort();
    if (toGame) toGame->abort();
  };
  silence.setSingleShot(true);
  QObject::connect(&silence, &QTimer::timeout, [&] {
    if (copy || finished()) return;
    stall("stalled");
  });
  silence.start(kSilentMs);
  QTimer runOut;
  runOut.setSingleShot(true);
  QObject::connect(&runOut, &QTimer::timeout, [&] {
    if (copy || stalled) return;
    stall(QString("were not over within %1 s").arg(kRunSeconds));
  });
  runOut.start(kRunSeconds * 1000);

  // The top of the program: the player's moves start here (the AutoPilot's
  // loop, or the hint's automatic move one at a time), and here each copy
  // looks at what its session left.
  QElapsedTimer clock;
  clock.start();
  bool left = false;
  while (!copy || copyClock.elapsed() < kCopySeconds * 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (copy) {
      if (endSent && SessionOver()) {
        // Whatever the end left for the main loop is done first.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        FinishCopy();
      }
      usleep(200);
      continue;
    }
    if (span == Span::kFirstDeal && !firstDealDone && Online.OnlineGame && Online.ProtocolLevel == 4 &&
        Game.PlayerHandCount > 0 && !Game.MustWait) {
      // The hands are dealt and the round waits for the players' throws.
      firstDealDone = true;
      counting = false;
    }
    if (finished() && !left) {
      left = true;
      if (Online.OnlineGame) IPLinkPrepareDrop(false);
    }
    if (left && !Online.OnlineGame && Online.OnlineRole == 0) break;
    // Dropped, the session is over at once; should it not be, the run ends
    // all the same.
    if (stalled && (SessionOver() || sinceStalled.hasExpired(kSilentMs))) break;
    if (finished() || !Online.OnlineGame || Online.ProtocolLevel < 4 || Game.PlayerHandCount == 0 || Game.MustWait) {
      usleep(200);
      continue;
    }
    if (autopilot) {
      OnlineAutoLoop(true);
    } else {
      ClickmenuHint();
    }
  }
  if (copy) FinishCopy();  // its time is up: the verdict says what stands
  silence.stop();
  runOut.stop();
  counting = false;
  if (toOther) toOther->disconnectFromHost();
  other.waitForFinished(20000);
  Reap(true);
  QFile results(resultsPath);
  ASSERT_TRUE(results.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(results.readAll()).split('\n', Qt::SkipEmptyParts);
  for (const QString& line : lines)
    if (!line.contains(": exact")) faults << line;
  std::cout << (role == 1 ? "host" : "guest") << (autopilot ? ", AutoPilot on: " : ", AutoPilot off: ") << count
            << " messages of the other game, " << lines.size() << " sessions checked, " << faults.size() << " faults, "
            << clock.elapsed() / 1000 << " s" << std::endl;
  if (span == Span::kTwoGames)
    EXPECT_EQ(gamesOver, 2) << "the two games were not played to their end: " << messages.join(" / ").toStdString();
  else
    EXPECT_TRUE(firstDealDone) << "the first deal was not made: " << messages.join(" / ").toStdString();
  EXPECT_EQ(lines.size(), count) << "every case gave its verdict";
  EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

TEST_F(LeavingAtEveryMessage, AsHostWithTheAutoPilot) { Run(1, true); }
TEST_F(LeavingAtEveryMessage, AsGuestWithTheAutoPilot) { Run(2, true); }
TEST_F(LeavingAtEveryMessage, AsHostPlayingByHand) { Run(1, false); }
TEST_F(LeavingAtEveryMessage, AsGuestPlayingByHand) { Run(2, false); }
TEST_F(LeavingAtEveryMessage, AsHostAtTheFirstDeal) { Run(1, false, Span::kFirstDeal); }
TEST_F(LeavingAtEveryMessage, AsGuestAtTheFirstDeal) { Run(2, false, Span::kFirstDeal); }
