// The partner leaves while the two sides meet: a raw peer, written to the
// link's rules (its own framing, receipts and confirmations, nothing of the
// game's link code), meets this game as its guest or as its host, and ends
// the link, by a close or by a reset, right after each message of the
// meeting and of the first deal, its own or the game's. Each case runs in a
// copy of the test process of its own (forked): the game shows its real
// boxes, and a player answers them where they are drawn, taking his time
// over every question, so that the partner's end lands while it is up. The
// copy then looks, with nothing clicked, whether the game found the end by
// itself and told it once; whether a question about the partner opened once
// the game knew it gone, or stayed open after the partner had gone; whether
// the player's own game, set aside, came back on disk; and whether Game >
// Exit, chosen on the menu bar, ends the program and writes the saved game,
// the scoreboard and the settings file as a plain exit writes them.

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/safe_mode.h"
#include "online/connect.h"
#include "online/online_state.h"
#include "online/session_hooks.h"
#include "platform/core/process_end.h"
#include "platform/core/registry_store.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_messages.h"
#include "shell/app/entry.h"
#include "shell/app/layer_services.h"
#include "shell/window/main_form.h"
#include "table/display/icons_form.h"
#include "tests/online/kept_game_fixtures.h"
#include "tests/online/link_fixtures.h"
#include "tests/session_ends/session_end_checks.h"
#include "tests/support/clickable_buttons.h"
#include "tests/support/test_support.h"

namespace {

// Copies of the test process running at once: the machine has two cores.
constexpr int kParallel = 2;
// A copy that has not given its verdict by then has hung; a case takes
// about a second alone, the margin is for a machine running many programs.
constexpr int kCopySeconds = 60;
// A copy still there this long after it was made has hung past its own
// time limit: it is stopped, and named as hung.
constexpr int kCopyStopSeconds = kCopySeconds + 30;
// How long the raw peer waits for a message of the game, and how long the
// copy waits, with nothing clicked, for the game to find and tell the end.
constexpr int kAwaitMs = 20000;
// A question about the partner that is still open this long after the
// partner has gone has been left open.
constexpr int kQuestionOpenMs = 5000;

enum class Ending { kClose, kReset };
const char* Name(Ending e) { return e == Ending::kClose ? "a close" : "a reset"; }

// One step of the raw peer's part: it sends a message, or it waits for one
// of the game's, whose data begins as given. After the step marked so, the
// first deal has switched both sides to level 4.
struct PeerStep {
  bool sends;
  const PeerCode* code;
  QByteArray data;
  bool levelFourAfter = false;
};

// The raw peer as a guest: it offers its level and rules on connecting,
// accepts the host's, acknowledges the acceptance and is ready for the deal.
std::vector<PeerStep> GuestPart() {
  return {
      {true, &kMsgLevelOffer, "4%Gina%"},                      // its level and player, on connecting
      {true, &kMsgRulePrefs, "Y130"},                          // its rules
      {false, &kMsgRulePrefs, "Y"},                            // the host's level and rules
      {true, &kMsgGuestAccepts, "raw (127.0.0.1:54002)Gina"},  // the guest accepts them
      {true, &kMsgLevelOffer, "4%Gina%"},                      // and its level again
      {false, &kMsgAcknowledge, "OK"},                         // the host has its answer
      {false, &kMsgHostAccepts, ""},                           // and accepts the guest
      {true, &kMsgAcknowledge, "OK"},                          // acknowledged
      {false, &kMsgFirstDeal, ""},                             // the first deal's seed
      {true, &kMsgAcknowledge, "DEAL", true},                  // ready: both sides at level 4
      {false, &kMsgAwaitingMove, "TRUE"},                      // dealt, the host waits for the throw
  };
}

// The raw peer as a host: it answers the guest's rules with other rules of
// its own, acknowledges and accepts the guest, and sends the first deal's seed.
std::vector<PeerStep> HostPart() {
  return {
      {false, &kMsgRulePrefs, "Y"},                     // the guest's level and rules
      {true, &kMsgLevelOffer, "4%Hank%"},               // its level and player
      {true, &kMsgRulePrefs, "Y66"},                    // other rules than the guest's
      {false, &kMsgGuestAccepts, ""},                   // the guest's player accepts them
      {false, &kMsgLevelOffer, ""},                     // and its level again
      {true, &kMsgAcknowledge, "OK"},                   // acknowledged
      {true, &kMsgHostAccepts, "raw (127.0.0.1)Hank"},  // the host accepts the guest
      {false, &kMsgAcknowledge, "OK"},                  // acknowledged
      {true, &kMsgFirstDeal, "4102030405"},             // the first deal's seed
      {false, &kMsgAcknowledge, "DEAL", true},          // the guest's player is ready: level 4
      {false, &kMsgAwaitingMove, "TRUE"},               // dealt, the guest waits for the throw
  };
}

// The other side of the link, on a thread of its own with a plain socket:
// it plays its part up to the step after which it ends the link.
class RawPeer {
 public:
  RawPeer(std::vector<PeerStep> part, int endAfter, Ending ending)
      : part_(std::move(part)), endAfter_(endAfter), ending_(ending) {}
  ~RawPeer() {
    if (thread_.joinable()) thread_.join();
  }

  // As a guest: connects to the game listening on port.
  void JoinGameOn(int port) {
    thread_ = std::thread([this, port] {
      fd_ = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      addr.sin_port = htons(static_cast<quint16>(port));
      if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        Note("could not connect");
        ended_ = true;
        return;
      }
      Play();
    });
  }

  // As a host: listens on a free port, which it returns, for the game to join.
  int ListenForGame() {
    sockaddr_in addr{};
    const int server = ListeningLoopbackSocket(addr);
    if (server < 0) return 0;
    thread_ = std::thread([this, server] {
      pollfd p{server, POLLIN, 0};
      if (poll(&p, 1, kAwaitMs) == 1) fd_ = accept(server, nullptr, nullptr);
      close(server);
      if (fd_ < 0) {
        Note("the game never connected");
        ended_ = true;
        return;
      }
      Play();
    });
    return ntohs(addr.sin_port);
  }

  bool Ended() const { return ended_; }
  QString Log() {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
  }

 private:
  void Note(const QString& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    log_ += line + " / ";
  }

  void Play() {
    for (int i = 0; i < static_cast<int>(part_.size()); ++i) {
      const PeerStep& step = part_[std::size_t(i)];
      if (step.sends) {
        Send(step.code->code, step.data);
      } else if (!Await(step.code->code, step.data)) {
        Note(QString("never came: %1=%2").arg(step.code->code, QString(step.data)));
        break;
      }
      if (step.levelFourAfter) level_ = 4;
      if (i == endAfter_) break;
    }
    End();
  }

  // A message as the link frames it: below level 2 "~M8/" code "=" data;
  // at level 4 with the sender's next digit and "%", ended by CR LF.
  void Send(const char* code, const QByteArray& data, int digit = -1) {
    QByteArray bytes = "~M8/";
    if (level_ == 4) {
      if (digit < 0) digit = sent_ = sent_ % 9 + 1;
      bytes += QByteArray::number(digit) + "%";
    }
    bytes += QByteArray(code) + "=" + data;
    if (level_ == 4) bytes += "\r\n";
    (void)!write(fd_, bytes.constData(), bytes.size());
    Note("sent " + QString::fromLatin1(bytes.trimmed()));
  }

  // Reads the game's messages until one of code whose data begins with
  // data; at level 4 each data message is receipted and each receipt of
  // this side's message confirmed, as the link's rules say.
  bool Await(const char* code, const QByteArray& data) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      QByteArray m;
      while (TakeMessage(m)) {
        Note("got " + QString::fromLatin1(m));
        const bool numbered = m.size() > 5 && m[5] == '%';
        const int at = numbered ? 6 : 4;
        const QByteArray got = m.mid(at, 2), gotData = m.mid(at + 3);
        if (level_ == 4 && numbered) {
          const int digit = m[4] - '0';
          if (got == kMsgReceipt.code) {
            if (digit == sent_) Send(kMsgConfirm.code, QByteArray::number(sent_), sent_);
            continue;
          }
          if (got == kMsgConfirm.code) continue;
          Send(kMsgReceipt.code, QByteArray::number(digit), digit);
        }
        if (got == code && gotData.startsWith(data)) return true;
      }
      const int left = kAwaitMs - static_cast<int>(clock.elapsed());
      if (left <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, std::min(left, 50)) == 1) {
        char buffer[4096];
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) {
          Note("the game closed the link");
          return false;
        }
        input_.append(buffer, n);
        quiet_ = false;
      } else {
        quiet_ = true;  // what has come is all there is for now
      }
    }
  }

  // One whole message from the input: up to its CR LF or the next marker;
  // the last message without a line end once nothing more comes.
  bool TakeMessage(QByteArray& m) {
    const int start = input_.indexOf("~M8/");
    if (start < 0) return false;
    input_.remove(0, start);
    const int next = input_.indexOf("~M8", 3);
    const int crlf = input_.indexOf("\r\n");
    int end = -1, used = -1;
    if (crlf >= 0 && (next < 0 || crlf < next)) {
      end = crlf;
      used = crlf + 2;
    } else if (next >= 0) {
      end = used = next;
    } else if (quiet_ && input_.size() > 7) {
      end = used = int(input_.size());
    } else {
      return false;
    }
    m = input_.left(end);
    input_.remove(0, used);
    return true;
  }

  void End() {
    if (ending_ == Ending::kReset) {
      // No orderly close: the game's side gets a reset.
      linger off{1, 0};
      setsockopt(fd_, SOL_SOCKET, SO_LINGER, &off, sizeof off);
      close(fd_);
      Note("reset");
      ended_ = true;
      return;
    }
    shutdown(fd_, SHUT_WR);
    Note("closed");
    ended_ = true;
    // What the game still says is read, so that the close stays a close.
    char buffer[4096];
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, kAwaitMs) == 1 && read(fd_, buffer, sizeof buffer) > 0) {
    }
    close(fd_);
  }

  std::vector<PeerStep> part_;
  int endAfter_;
  Ending ending_;
  int fd_ = -1;
  int level_ = 0, sent_ = 0;
  QByteArray input_;
  bool quiet_ = false;
  std::atomic<bool> ended_{false};
  std::mutex mutex_;
  QString log_;
  std::thread thread_;
};

// The questions about the partner, which must not outlive it.
bool AsksAboutThePartner(const QString& box) {
  for (const char* title :
       {"Duravozo - Guest Acceptance|", "Awaiting Confirmation|", "Duravozo - Guest Preference Agreement|",
        "Duravozo - Preference Agreement|", "Duravozo - Online|Connection confirmed."})
    if (box.startsWith(title)) return true;
  return false;
}

// Where a copy stands, for the line it gives when its time runs out.
const char* const kStages[] = {" before the end was found and told\n", " while its end was looked at\n",
                               " in the end of the program that Game > Exit began\n"};

// The box's default button, clicked where it is drawn.
void ClickDefaultWhereDrawn(QWidget* box) {
  for (QPushButton* button : box->findChildren<QPushButton*>())
    if (button->isVisible() && button->isDefault()) {
      ClickWhereDrawn(button);
      return;
    }
  ClickCaptionWhereDrawn(box, "OK");
}

class LeavingInTheMeeting : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PlayOnlineWithoutPauses();
    Options.AutoRestore = -1;
  }
  void TearDown() override {
    SetEndRoundResponder({});
    SetLanProbe({});
    SetOnlineSessionHooks(nullptr);
    SetTheMainForm(nullptr);
    form.reset();
    GameTest::TearDown();
  }

  void Run(int role);
  // In a copy: the case, from its start to its verdict.
  [[noreturn]] void PlayCase(int role, int endAfter, Ending ending);
  [[noreturn]] void PlainExit();
  void Answer(QWidget* box);
  void AnswerWhenClosedOrLate(QPointer<QWidget> box, const QString& what, const QString& caption);
  [[noreturn]] void LookAtTheEnd();
  // The line a copy gives should its time run out, with the boxes seen.
  void NoteWhereItStands();
  [[noreturn]] void Exit(bool plain);
  [[noreturn]] void AfterExit(int code);
  [[noreturn]] void GiveVerdict(QStringList wrong);
  // A copy begins: its case, its time, its files and its end.
  void StartCopy(const QString& name);

  std::unique_ptr<MainForm> form;
  QByteArray keptGame, keptScores;
  QString resultsPath, referenceFolder;

  // In a copy.
  QString copyCase;
  int copyRole = 0;
  std::unique_ptr<RawPeer> peer;
  std::unique_ptr<MessageBoxAnswerer> player;
  QStringList shown, faults;
  bool gameBegan = false, dealt = false, asked = false, exitChosen = false, plain = false;
  QString gamePath, scoresPath;
};

void LeavingInTheMeeting::NoteWhereItStands() {
  CopyTimeLimit::Note(copyCase + ": the copy hung | boxes: " + shown.join(" / ").replace("\r\n", " "));
}

// The player reads each box before answering it: for as long as the game's
// watch of a waiting host takes to look at its link again, where it runs.
// The box that tells of the end, and every other box but the questions
// about the partner, is then closed by its default button; a question is
// answered while the partner is there, and after it has gone is left to
// close by itself.
void LeavingInTheMeeting::Answer(QWidget* box) {
  auto* label = box->findChild<QLabel*>("Label1_0");
  const QString seen = box->windowTitle() + "|" + (label ? label->text() : QString());
  shown << seen;
  NoteWhereItStands();
  const bool question = AsksAboutThePartner(seen);
  if (question) {
    asked = true;
    // The game has found the partner gone: it asks about it no more.
    if (Online.LinkLost || PeerSocketStateNow() != kSocketConnected)
      faults << "asked about a partner it knew gone: " + seen.section('|', 0, 0);
  }
  QString answer = "OK";
  if (seen.startsWith("Duravozo - Guest Acceptance|") || seen.contains("Agreement|")) answer = "Accept";
  // The host waits for the guest's readiness: the box is the guest's to close.
  if (seen.startsWith("Awaiting Confirmation|")) answer.clear();
  QPointer<QWidget> shownBox = box;
  auto read = [this, shownBox, seen, question, answer] {
    if (!shownBox || !shownBox->isVisible()) return;
    if (question)
      AnswerWhenClosedOrLate(shownBox, seen.section('|', 0, 0), answer);
    else
      ClickDefaultWhereDrawn(shownBox);
  };
  IconsForm* icons = TheIcons();
  if (!icons || !icons->HostWaitingTimer->isActive()) {
    read();
    return;
  }
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = QObject::connect(icons->HostWaitingTimer, &QTimer::timeout, box, [once, read] {
    QObject::disconnect(*once);
    QTimer::singleShot(0, read);
  });
}

void LeavingInTheMeeting::AnswerWhenClosedOrLate(QPointer<QWidget> box, const QString& what, const QString& caption) {
  auto endedAt = std::make_shared<QElapsedTimer>();
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [this, box, what, caption, endedAt, poll] {
    if (!box || !box->isVisible()) return;  // closed by the game
    if (!peer || !peer->Ended()) {
      if (!caption.isEmpty()) {
        ClickCaptionWhereDrawn(box, caption);
        return;
      }
    } else if (!endedAt->isValid()) {
      endedAt->start();
    } else if (endedAt->elapsed() > kQuestionOpenMs) {
      faults << "\"" + what + "\" stayed open after the partner had gone";
      ClickCaptionWhereDrawn(box, caption.isEmpty() ? "Disconnect" : caption);
      return;
    }
    QTimer::singleShot(10, box, *poll);
  };
  (*poll)();
}

// The session is over, the end told and nothing of it left for the main
// loop: what the player was shown is judged, and the player leaves.
void LeavingInTheMeeting::LookAtTheEnd() {
  CopyTimeLimit::AtStage(1);
  int told = 0;
  for (const QString& box : shown) {
    // Once the end is told, nothing of the session shows.
    if (told > 0 && !BoxOfTheEnd(box)) faults << "a box of the ended session after its end: " + box.section('|', 0, 0);
    told += TellsOfTheEnd(box) ? 1 : 0;
  }
  // A guest always knows it has joined; a host knows of its guest once asked.
  const bool known = copyRole == 2 || asked || gameBegan;
  if (told > 1 || (known && told != 1)) faults << QString("told of the end %1 times").arg(told);
  // Set aside at the first deal, the player's own game is given back.
  if (shown.filter("Your offline game has been restored.").size() != (dealt ? 1 : 0))
    faults << "the player's own game was not given back once";
  if (readAll(GameBackupPath(1)) != keptGame) faults << "the saved game on disk changed";
  if (readAll(ScoreboardPath(Records.PlayerName)) != keptScores) faults << "the scoreboard on disk changed";
  Exit(false);
}

void LeavingInTheMeeting::Exit(bool plainRun) {
  plain = plainRun;
  gamePath = GameBackupPath(1);
  scoresPath = ScoreboardPath(Records.PlayerName);
  CopyTimeLimit::AtStage(2);
  exitChosen = true;
  ChooseExit(*form);
  // The program's end gives the verdict (AfterExit); should it never come,
  // the copy's time runs out and says where it stood.
  for (;;) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The end of the program that Game > Exit began: what it wrote.
void LeavingInTheMeeting::AfterExit(int code) {
  if (code != 0) faults << QString("Game > Exit ended the program with code %1").arg(code);
  const QString settings = platform::RegistryStore::instance().file();
  if (plain) {
    QDir().mkpath(referenceFolder);
    QFile::copy(gamePath, referenceFolder + "/game");
    QFile::copy(scoresPath, referenceFolder + "/scores");
    QFile::copy(settings, referenceFolder + "/settings");
    GiveVerdict(faults);
  }
  if (readAll(gamePath) != readAll(referenceFolder + "/game")) faults << "the saved game written at the exit differs";
  if (readAll(scoresPath) != readAll(referenceFolder + "/scores"))
    faults << "the scoreboard written at the exit differs";
  const QStringList changed = LinesThatDiffer(QString::fromUtf8(readAll(settings)).split('\n'),
                                              QString::fromUtf8(readAll(referenceFolder + "/settings")).split('\n'));
  if (!changed.isEmpty()) faults << "the settings file written at the exit differs: " + changed.join(", ");
  GiveVerdict(faults);
}

void LeavingInTheMeeting::GiveVerdict(QStringList wrong) {
  QString line = copyCase + ": " + (wrong.isEmpty() ? "exact" : wrong.join("; "));
  if (!wrong.isEmpty() || qEnvironmentVariableIsSet("DURAVOZO_TEST_MEETING_CASE")) {
    line += " | boxes: " + shown.join(" / ");
    if (peer) line += " | peer: " + peer->Log();
  }
  GiveVerdictLine(resultsPath, line);
}

void LeavingInTheMeeting::StartCopy(const QString& name) {
  copyCase = name;
  NoteWhereItStands();
  CopyTimeLimit::Start(resultsPath, kCopySeconds, kStages);
  TakeOwnFiles(root(), root() + "/copy" + QString::number(getpid()));
  // The copy never gets back to the test's frame: should the game end the
  // program, that is its verdict (after Game > Exit, the rest of it).
  platform::SetProcessEnder([this](int code) {
    if (exitChosen) AfterExit(code);
    faults << QString("the game ended the program (code %1)").arg(code);
    GiveVerdict(faults);
  });
  // The game's own boxes, answered by the player where they are drawn.
  form->show();
  SetMessageResponder({});
  player = std::make_unique<MessageBoxAnswerer>([this](QWidget* box) { Answer(box); });
}

void LeavingInTheMeeting::PlainExit() {
  StartCopy("the plain exit");
  Exit(true);
}

void LeavingInTheMeeting::PlayCase(int role, int endAfter, Ending ending) {
  copyRole = role;
  const std::vector<PeerStep> part = role == 1 ? GuestPart() : HostPart();
  const PeerStep& at = part[std::size_t(endAfter)];
  StartCopy(QString("as %1, ended by %2 after %3 %4=%5")
                .arg(role == 1 ? "host" : "guest", Name(ending), at.sends ? "its own" : "the game's", at.code->code,
                     QString(at.data)));
  peer = std::make_unique<RawPeer>(part, endAfter, ending);
  if (role == 1) {
    // A direct host, as the player makes one: its instructions are answered
    // "OK", and its waiting shows on the status bar.
    // The port is this copy's own; the player's setting stays as it was.
    Online.HostingMode = 1;
    const int ownSetting = std::exchange(Options.OnlineIPPort, FreeLoopbackPort());
    ConnectAsHost();
    const int port = std::exchange(Options.OnlineIPPort, ownSetting);
    if (!Online.HostWaiting || !TheIcons() || !TheIcons()->HostWaitingTimer->isActive())
      faults << "the game does not wait as a host";
    peer->JoinGameOn(port);
  } else {
    const int port = peer->ListenForGame();
    Online.OnlineRole = 2;
    IPConnect("127.0.0.1", port);
  }
  // The top of the program: the player clicks nothing but the boxes, and
  // the game finds the end and tells it by itself.
  QElapsedTimer clock;
  clock.start();
  int settled = 0;
  while (clock.elapsed() < kAwaitMs + kQuestionOpenMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    gameBegan = gameBegan || Online.OnlineGame;
    dealt = dealt || Online.FirstDealMade;
    const bool over = peer->Ended() && SessionOver() && !App.MessageBoxOpen && !QApplication::activeModalWidget();
    settled = over ? settled + 1 : 0;
    // Whatever the end left for the main loop runs first.
    if (settled > 50) LookAtTheEnd();
    usleep(200);
  }
  faults << (peer->Ended() ? "the end was not found without a click" : "the partner never ended the link");
  GiveVerdict(faults);
}

void LeavingInTheMeeting::Run(int role) {
  Records.PlayerName = role == 1 ? "Hank" : "Gina";
  form = LayTheKeptGame(keptGame, keptScores);
  resultsPath = root() + "/verdicts.txt";
  referenceFolder = root() + "/reference";
  QFile(resultsPath).open(QIODevice::WriteOnly);

  CopiesUnderWay copies;
  QStringList wrong;
  auto reap = [&](bool all) { ReapCopies(copies, all, wrong, kCopyStopSeconds); };
  auto fork = [&](const QString& name, const std::function<void()>& copy) {
    AwaitRoomForACopy(copies, kParallel, wrong, kCopyStopSeconds);
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = ForkAlone();
    if (pid == 0) copy();
    if (pid < 0) {
      wrong << name + ": no fork";
      return;
    }
    copies[pid] = name;
  };

  QElapsedTimer clock;
  clock.start();
  // What a plain exit writes, first, to compare each case's exit with.
  fork("the plain exit", [this] { PlainExit(); });
  reap(true);
  const int steps = static_cast<int>((role == 1 ? GuestPart() : HostPart()).size());
  int cases = 1;
  // One case alone, for a closer look: "step,close" or "step,reset".
  const QStringList only = qEnvironmentVariable("DURAVOZO_TEST_MEETING_CASE").split(',');
  for (int endAfter = 0; endAfter < steps; ++endAfter)
    for (const Ending ending : {Ending::kClose, Ending::kReset}) {
      if (only.size() == 2 &&
          (only[0].toInt() != endAfter || only[1] != (ending == Ending::kClose ? "close" : "reset")))
        continue;
      ++cases;
      fork(QString("step %1, %2").arg(endAfter).arg(Name(ending)),
           [this, role, endAfter, ending] { PlayCase(role, endAfter, ending); });
    }
  reap(true);

  QFile results(resultsPath);
  ASSERT_TRUE(results.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(results.readAll()).split('\n', Qt::SkipEmptyParts);
  for (const QString& line : lines) {
    if (!line.contains(": exact")) wrong << line;
    if (!only.isEmpty() && only[0] != "") std::cout << line.toStdString() << std::endl;
  }
  std::cout << (role == 1 ? "host: " : "guest: ") << lines.size() << " cases checked, " << wrong.size() << " faults, "
            << clock.elapsed() / 1000 << " s" << std::endl;
  EXPECT_EQ(lines.size(), cases) << "every case gave its verdict";
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
}

TEST_F(LeavingInTheMeeting, AsHost) { Run(1); }
TEST_F(LeavingInTheMeeting, AsGuest) { Run(2); }

}  // namespace
