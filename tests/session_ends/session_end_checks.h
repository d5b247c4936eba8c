#pragma once
// What the tests of a partner who leaves share: the player's own game laid
// on a real table, the copies of the test process that each end a session
// (their files, their time, their verdicts), loopback sockets of their own,
// the boxes that tell of a session's end, the session being over, the
// player's preferences as the program's end leaves them, and Game > Exit
// chosen as the player does.

#include <execinfo.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QRect>
#include <QStringList>
#include <QTcpServer>
#include <QTest>
#include <QThreadPool>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "foundation/app/app_state.h"
#include "online/online_state.h"
#include "platform/core/registry_store.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "shell/app/entry.h"
#include "shell/app/layer_services.h"
#include "shell/window/main_form.h"
#include "tests/online/kept_game_fixtures.h"
#include "tests/support/test_support.h"

// A game of the player's in the middle of its play, saved, on a real table
// with the game's windows: a session sets it aside. What it saved, the game
// and the scoreboard, is read into the two.
inline std::unique_ptr<MainForm> LayTheKeptGame(QByteArray& game, QByteArray& scores) {
  InstallOnlineWindowServices();
  auto form = std::make_unique<MainForm>();
  SetTheMainForm(form.get());
  LayStandardTable(*form, 800, 600);
  LayAGameInPlay();
  WriteBackup(1);
  SaveScoreboard(1);
  auto read = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  game = read(GameBackupPath(1));
  scores = read(ScoreboardPath(Records.PlayerName));
  return form;
}

// A copy of the test process takes files of its own, a copy of those in
// root: what its session writes is no other copy's.
inline void TakeOwnFiles(const QString& root, const QString& own) {
  for (const char* folder : {"/appdata", "/userfiles", "/config"}) {
    QDir().mkpath(own + folder);
    CopyTree(root + folder, own + folder);
  }
  App.AppDataFolder = own + "/appdata";
  App.UserFilesFolder = own + "/userfiles";
  platform::RegistryStore::instance().setFile(own + "/config/registry.txt");
}

// The boxes that tell of a session's end, and the one that gives the
// player's own game back.
inline bool TellsOfTheEnd(const QString& box) {
  return box.contains("You are no longer online") || box.contains("You are not online") ||
         box.startsWith("Waiting As Host|");
}
inline bool BoxOfTheEnd(const QString& box) {
  for (const char* title :
       {"Duravozo - Offline|", "Duravozo - Game Mismatch|", "Waiting As Host|", "Duravozo - Resuming Offline Game|"})
    if (box.startsWith(title)) return true;
  return false;
}

// The session is over: no online game, and this side offline, or a host
// whose guest has gone before the game and that waits for the next one.
inline bool SessionOver() {
  return !Online.OnlineGame &&
         (Online.OnlineRole == 0 || (Online.HostWaiting && PeerSocketStateNow() == kSocketListening));
}

// A plain socket listening on a loopback port of its own, whose address
// goes into addr; -1 when none could be had.
inline int ListeningLoopbackSocket(sockaddr_in& addr) {
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (server >= 0 && bind(server, reinterpret_cast<sockaddr*>(&addr), len) == 0 && listen(server, 1) == 0 &&
      getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    return server;
  if (server >= 0) close(server);
  return -1;
}

// A fresh loopback connection: its two ends, each non-blocking as Qt's own
// sockets are (see ConnectionUnder).
inline bool LoopbackPair(int& a, int& b) {
  sockaddr_in addr{};
  const int server = ListeningLoopbackSocket(addr);
  if (server < 0) return false;
  a = socket(AF_INET, SOCK_STREAM, 0);
  if (a < 0 || ::connect(a, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
  b = accept4(server, nullptr, nullptr, SOCK_NONBLOCK);
  close(server);
  return b >= 0 && fcntl(a, F_SETFL, fcntl(a, F_GETFL) | O_NONBLOCK) == 0;
}

// Puts a fresh loopback connection in place of the descriptor fd, which a
// copy of the test process shares with the original: one end goes under fd,
// the other is returned (-1 when none could be had). A copy is made where
// the original stood, often in a socket's notice inside a wait of the game's:
// the pass of the event pump under way may already have found fd readable,
// with bytes that were the original's, and Qt's read in that notice then
// meets the new connection with nothing on it yet. Its ends are non-blocking,
// as the one they replace was, so that read finds nothing and the copy goes
// on; a blocking one would wait in it for ever.
inline int ConnectionUnder(int fd) {
  int a = -1, b = -1;
  if (!LoopbackPair(a, b)) return -1;
  dup2(a, fd);
  close(a);
  return b;
}

// Puts in place of fd a connection on which nothing ever comes, nor its end:
// its other end stays open, unused. Non-blocking, as ConnectionUnder's.
inline bool SilenceUnder(int fd) {
  int ends[2] = {-1, -1};
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends) != 0) return false;
  dup2(ends[0], fd);
  close(ends[0]);
  return true;
}

// The descriptor of a connected socket of this process whose own and far
// ports fit: the game's own end of its link, found from outside.
inline int ConnectedSocketWhere(const std::function<bool(quint16 own, quint16 far)>& fits) {
  for (int fd = 3; fd < 4096; ++fd) {
    sockaddr_in local{}, remote{};
    socklen_t n1 = sizeof local, n2 = sizeof remote;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &n1) != 0 || local.sin_family != AF_INET) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &n2) != 0) continue;
    if (fits(ntohs(local.sin_port), ntohs(remote.sin_port))) return fd;
  }
  return -1;
}

// The surfaces of the table, by name, as drawn.
inline QStringList TableParts() {
  return {"Table",    "DiscardArea",   "PlayerArea", "OpponentArea", "DeckBox",      "Upcard",
          "Pegboard", "picScoresheet", "picRules",   "picStatusBar", "picScoreButts"};
}

// The table as the player sees it: the deal, and each surface's picture and
// place.
struct DrawnTable {
  QByteArray deal;
  std::map<QString, QImage> pictures;
  std::map<QString, QRect> places;
  std::map<QString, bool> shown;
};

inline DrawnTable DrawnNow(QWidget& form) {
  QCoreApplication::processEvents();
  DrawnTable t;
  t.deal = DealBytes();
  for (const QString& name : TableParts()) {
    auto* w = form.findChild<QWidget*>(name);
    if (!w) continue;
    t.places[name] = w->geometry();
    t.shown[name] = w->isVisible();
    t.pictures[name] = w->grab().toImage();
  }
  return t;
}

// What differs between two drawn tables, part by part. A surface the player
// does not see may lie anywhere.
inline QStringList Differences(const DrawnTable& before, const DrawnTable& after) {
  const auto place = [](const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  };
  QStringList out;
  if (before.deal != after.deal) out << "the deal (hands, pile, stock, scores)";
  for (const auto& [name, picture] : before.pictures) {
    if (before.shown.at(name) != after.shown.at(name))
      out << name + (after.shown.at(name) ? " shown" : " hidden");
    else if (!before.shown.at(name))
      continue;
    else if (before.places.at(name) != after.places.at(name))
      out << name + " moved from " + place(before.places.at(name)) + " to " + place(after.places.at(name));
    else if (picture != after.pictures.at(name))
      out << name + " drawn differently";
  }
  return out;
}

// A loopback port that nothing listens on.
inline int FreeLoopbackPort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

// The player's preferences as the settings file holds the backup of them
// that every orderly end of the program writes: its lines, in order.
inline QStringList PreferencesBackup(const QString& player) {
  QFile file(platform::RegistryStore::instance().file());
  if (!file.open(QIODevice::ReadOnly)) return {"(no settings file)"};
  const QString header = "\\" + player + "-PreSafe]";
  QStringList lines;
  bool inside = false;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
    if (line.startsWith('['))
      inside = line.endsWith(header, Qt::CaseInsensitive);
    else if (inside && !line.trimmed().isEmpty())
      lines << line.trimmed();
  }
  return lines;
}

// Game > Exit as the player chooses it: a click on the menu bar's Game, then
// on its Exit.
inline void ChooseExit(MainForm& form) {
  auto* game = form.findChild<QMenu*>("menuGame");
  auto* exit = form.findChild<QAction*>("MenuQuit");
  if (!game || !exit) return;
  QMenuBar* bar = form.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(game->menuAction()).center());
  for (int i = 0; i < 500 && !game->isVisible(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QTest::mouseClick(game, Qt::LeftButton, {}, game->actionGeometry(exit).center());
}

// Online > Disconnect as the player chooses it: a click on the menu bar's
// Online, then on its Disconnect. False when the item was not there to choose.
inline bool ChooseDisconnect(MainForm& form) {
  auto* online = form.findChild<QMenu*>("menuOnline");
  auto* disconnect = form.findChild<QAction*>("menuonlinedisconnect");
  if (!online || !disconnect) return false;
  QMenuBar* bar = form.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(online->menuAction()).center());
  for (int i = 0; i < 500 && !online->isVisible(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (!online->isVisible() || !disconnect->isVisible() || !disconnect->isEnabled()) {
    online->close();
    return false;
  }
  QTest::mouseClick(online, Qt::LeftButton, {}, online->actionGeometry(disconnect).center());
  return true;
}

// The lines of one text that the other has not, and, marked "(was) ", those
// of the other that it has not.
inline QStringList LinesThatDiffer(const QStringList& now, const QStringList& then) {
  QStringList changed;
  for (const QString& line : now)
    if (!then.contains(line)) changed << line;
  for (const QString& line : then)
    if (!now.contains(line)) changed << "(was) " + line;
  return changed;
}

// The threads of the test process now.
inline int ThreadsOfTheProcess() {
  return static_cast<int>(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Forks the test process once it has no thread but its own: Qt draws large
// pictures with a pool of threads, and a copy made while one of them is
// still about (even on its way out, with a lock of its own held) would wait
// for it for ever. The pool is emptied, and its threads' ends awaited: on a
// busy machine (the sanitizers' build beside other tests) a thread's way out
// took more than the two seconds once allowed, and the copy made beside it
// hung. The minute is a bound for a thread that never ends, not a time a
// thread is expected to take.
inline int threadsAtLastFork = 0;
inline pid_t ForkAlone() {
  QThreadPool::globalInstance()->waitForDone(60000);
  for (int i = 0; i < 120000 && ThreadsOfTheProcess() > 1; ++i) usleep(500);
  threadsAtLastFork = ThreadsOfTheProcess();
  return fork();
}

// A copy of the test process gives its verdict, one line added to the file
// of verdicts, and ends there.
[[noreturn]] inline void GiveVerdictLine(const QString& path, const QString& verdict) {
  const QByteArray bytes = (QString(verdict).replace("\r\n", " ").replace('\n', ' ') + "\n").toUtf8();
  const int fd = open(path.toLocal8Bit().constData(), O_WRONLY | O_APPEND);
  if (fd >= 0) {
    (void)!write(fd, bytes.constData(), bytes.size());
    close(fd);
  }
  _exit(0);
}

// A copy of the test process under way: its case, and its age.
struct CopyUnderWay {
  CopyUnderWay() { age.start(); }
  CopyUnderWay(const QString& name) : name(name) { age.start(); }
  QString name;
  QElapsedTimer age;
};
using CopiesUnderWay = std::map<pid_t, CopyUnderWay>;

// Waits for the copies that have ended (all: for every one); a copy that
// did not end with 0 by itself crashed or hung. A copy still there
// limitSeconds after it was made is past its own time limit (a copy that
// hung before it could set it, or in its very end): it is stopped and named,
// so that no wait for a copy lasts for ever.
inline void ReapCopies(CopiesUnderWay& copies, bool all, QStringList& faults, int limitSeconds) {
  for (;;) {
    for (auto it = copies.begin(); it != copies.end();) {
      int status = 0;
      pid_t pid = waitpid(it->first, &status, WNOHANG);
      if (pid == 0 && it->second.age.hasExpired(limitSeconds * 1000LL)) {
        kill(it->first, SIGKILL);
        waitpid(it->first, &status, 0);
        faults << it->second.name + QString(": the copy was still there after %1 s and was stopped").arg(limitSeconds);
        it = copies.erase(it);
        continue;
      }
      if (pid == 0) {
        ++it;
        continue;
      }
      if (pid > 0 && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
        faults << it->second.name + ": the copy hung or crashed (status " + QString::number(status) + ")";
      it = copies.erase(it);
    }
    if (!all || copies.empty()) return;
    usleep(5000);
  }
}

// Waits until fewer than room copies are under way.
inline void AwaitRoomForACopy(CopiesUnderWay& copies, int room, QStringList& faults, int limitSeconds) {
  while (static_cast<int>(copies.size()) >= room) {
    ReapCopies(copies, false, faults, limitSeconds);
    usleep(2000);
  }
}

// A copy's time: should it run out, the copy adds the line made ready for
// it (its case, and where it stood: one of stages) to the file of verdicts,
// writes the calls it stood in to the test's error output (the addresses
// within the test program, for addr2line) and ends. The line is made ready
// beforehand, as the alarm's handler may only write; the unwinder is loaded
// beforehand too.
class CopyTimeLimit {
 public:
  static void Start(const QString& path, int seconds, const char* const* stages) {
    void* frame[1];
    (void)backtrace(frame, 1);
    stages_ = stages;
    fd_ = open(path.toLocal8Bit().constData(), O_WRONLY | O_APPEND);
    signal(SIGALRM, OnAlarm);
    alarm(static_cast<unsigned>(seconds));
  }
  static void Note(const QString& line) {
    const QByteArray bytes = line.toUtf8().left(sizeof line_ - 1);
    std::fill(std::begin(line_), std::end(line_), '\0');
    std::copy(bytes.begin(), bytes.end(), line_);
  }
  static void AtStage(int stage) { stage_ = stage; }

 private:
  static void OnAlarm(int) {
    if (fd_ >= 0) {
      (void)!write(fd_, line_, strlen(line_));
      (void)!write(fd_, stages_[stage_], strlen(stages_[stage_]));
      static const char kCalls[] = "\nthe calls the copy stood in when its time ran out:\n";
      (void)!write(2, line_, strlen(line_));
      (void)!write(2, kCalls, sizeof kCalls - 1);
      void* frames[64];
      backtrace_symbols_fd(frames, backtrace(frames, 64), 2);
    }
    _exit(0);
  }
  static inline char line_[600] = {};
  static inline int fd_ = -1;
  static inline const char* const* stages_ = nullptr;
  static inline volatile sig_atomic_t stage_ = 0;
};
