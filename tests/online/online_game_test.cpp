// A whole online game between two game processes over loopback: this test
// is one side and starts its own program again as the other (the guest
// entry joins an outside host, the host entry waits for an outside guest).
// Each side's moves are chosen by the computer player (the online AutoPilot)
// and go to the other side through the link as actions and score claims;
// the first deal comes from the host's seed. Both sides must hold the same
// stock and agree on the score of every round and on the result. Where a
// side had a game of its own in progress, the session gives it back exactly,
// on the table and on disk, whoever leaves first and however quickly.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <functional>
#include <iostream>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "online/addresses.h"
#include "online/first_deal.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/round_end.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/app/layer_services.h"
#include "shell/window/main_form.h"
#include "tests/online/forum_fixtures.h"
#include "tests/online/kept_game_fixtures.h"
#include "tests/online/link_fixtures.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kPortVariable = kGuestOfPortVariable;
constexpr const char* kHostPortVariable = kHostOnPortVariable;
constexpr const char* kSideVariable = kTestSideVariable;
// For measuring: the loss rate and the seed of the lossy whole sessions
// (the tests' own rate keeps their run short on a loaded machine).
constexpr const char* kLossRateVariable = "DURAVOZO_TEST_LOSS_RATE";
constexpr const char* kLossSeedVariable = "DURAVOZO_TEST_LOSS_SEED";
constexpr int kMeetMs = 20000;
constexpr int kGameMs = 50000;

class OnlineGamePlay : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PlayOnlineWithoutPauses();
  }
  void TearDown() override {
    SetScenarioTrackObserver({});
    CloseOnlineWindow(form);
    GameTest::TearDown();
  }

  // The first deal has been made on this side.
  static bool Dealt() { return Online.OnlineGame && Online.ProtocolLevel == 4 && Game.PlayerHandCount > 0; }

  // Plays this side with the computer player until the first game ends:
  // the scores at the start of every round ("round:this side-other side")
  // and the result are noted. The stock of round 1 is noted as it is dealt.
  // How this side ends the game: it stops after the next game's cards are
  // dealt, it leaves the session the moment the game has ended, or it plays
  // on until the other side leaves.
  enum class Ending { kStopAfterDeal, kLeaveAtOnce, kPlayOn };
  void PlayTheGame(Ending ending = Ending::kStopAfterDeal) {
    stock = StockText();
    SetScenarioTrackObserver([this, ending](int, int code, int) {
      if (code == 101 && !over)
        rounds << QString("%1:%2-%3").arg(Game.RoundNumber).arg(Game.PlayerScore).arg(Game.OpponentScore);
      if ((code == 122 || code == 123) && !over) {
        over = true;
        result = QString("%1-%2").arg(Game.PlayerScore).arg(Game.OpponentScore);
        if (ending == Ending::kStopAfterDeal) {
          Scoring.AutoPlayLoop = false;
          OnlineAutoLoop(false);
        } else if (ending == Ending::kLeaveAtOnce) {
          // As a player who leaves while the game's end is still being told.
          IPLinkPrepareDrop(true);
        }
      }
    });
    OnlineAutoLoop(true);
  }

  // A game of the player's own in the middle of its play, saved, on a real
  // table with the game's windows: the session puts it aside.
  void KeepAGameInPlay() {
    InstallOnlineWindowServices();
    form = std::make_unique<MainForm>();
    SetTheMainForm(form.get());
    LayStandardTable(*form, 800, 600);
    Options.AutoRestore = -1;
    LayAGameInPlay();
    WriteBackup(1);
    SaveScoreboard(1);
    keptGame = readAll(GameBackupPath(1));
    keptScores = readAll(ScoreboardPath(Records.PlayerName));
    keptDeal = DealBytes();
    ASSERT_FALSE(keptGame.isEmpty());
    ASSERT_FALSE(keptScores.isEmpty());
  }

  // After the session: "exact" when the kept game is back as it was, on the
  // table and on disk, saved again to the same bytes, with nothing of the
  // online game's end acting on it; else what differs.
  QString KeptGameCheck() {
    QStringList faults;
    if (DealBytes() != keptDeal) faults << "the deal on the table";
    if (readAll(GameBackupPath(1)) != keptGame) faults << "the saved game on disk";
    if (readAll(ScoreboardPath(Records.PlayerName)) != keptScores) faults << "the scoreboard on disk";
    WriteBackup(1);
    SaveScoreboard(1);
    if (readAll(GameBackupPath(1)) != keptGame) faults << "the game saved again";
    if (readAll(ScoreboardPath(Records.PlayerName)) != keptScores) faults << "the scoreboard saved again";
    if (!messages.filter("END OF GAME").isEmpty()) faults << "an end-of-game question";
    const int told = messages.filter("Your offline game has been restored.").size();
    if (told != 1) faults << QString("told of the restored game %1 times").arg(told);
    if (!systemBoxes.isEmpty()) faults << "system boxes: " + systemBoxes.join(" / ");
    return faults.isEmpty() ? QString("exact")
                            : faults.join("; ") + " | " + messages.join(" / ").replace("\r\n", " ").replace('\n', ' ');
  }

  // One side of a whole session: meets the other side (as host on port, or
  // as guest connecting to it), plays the game to its end and ends as
  // asked. What it noted goes to notes, one "NAME=value" each.
  void PlaySide(int role, int port, const QString& options, QStringList& notes,
                const std::function<void()>& ready = {});
  // A whole session between this process in role (1 host, 2 guest) with
  // the side options mine, and the other process with theirs; through the
  // lossy proxy losing every kind of message when rate is given.
  void PlayWholeSession(int role, const QString& mine, const QString& theirs, const QString& rate = {});

  static QString StockText() {
    QStringList cards;
    for (int i = 1; i <= 52; ++i) cards << QString::number(Game.Stock[i] / 10);
    return cards.join(",");
  }

  // The other side's notes seen from this side: its scores swapped.
  static QString Mirrored(const QString& scores) {
    const int colon = scores.indexOf(':');
    const QString head = colon >= 0 ? scores.left(colon + 1) : QString();
    const QStringList pair = scores.mid(colon + 1).split('-');
    return pair.size() == 2 ? head + pair[1] + "-" + pair[0] : scores;
  }

  // How the guest's link reaches the host.
  enum class Link { kDirect, kBursts, kLossy };
  void PlayAsHost(Link link);

  QStringList rounds;
  QString result, stock;
  bool over = false;
  std::unique_ptr<MainForm> form;
  QByteArray keptGame, keptScores, keptDeal;
};

void OnlineGamePlay::PlaySide(int role, int port, const QString& options, QStringList& notes,
                              const std::function<void()>& ready) {
  const bool keep = options.contains("keep"), leave = options.contains("leave");
  Records.PlayerName = role == 1 ? "Hank" : "Gina";
  if (keep) {
    ASSERT_NO_FATAL_FAILURE(KeepAGameInPlay());
  }
  if (role == 1) {
    ASSERT_TRUE(IPListen(port));
    Online.OnlineRole = 1;
    Online.HostWaiting = true;
    Online.ListenPort = port;
    std::cout << "LISTENING" << std::endl;
    if (ready) ready();
  } else {
    if (ready) ready();
    Online.OnlineRole = 2;
    IPConnect("127.0.0.1", port);
  }
  ASSERT_TRUE(PumpUntil(Dealt, kMeetMs)) << messages.join(" / ").toStdString();
  notes << "SEED=" + QString::number(Game.SavedSeed, 'f', 0);
  PlayTheGame(leave ? Ending::kLeaveAtOnce : Ending::kPlayOn);
  notes << "STOCK=" + stock << "ROUNDS=" + rounds.join(" ") << "RESULT=" + result;
  const bool ended = PumpUntil([] { return Online.OnlineRole == 0 && !Online.OnlineGame; }, kMeetMs);
  notes << QString("ENDED=") + (ended ? "yes" : "no");
  if (keep) notes << "KEPT=" + KeptGameCheck();
  // What the side was told, for a failure's report: why a session ended early.
  notes << "TOLD=" + messages.join(" / ").replace("\r\n", " ").replace('\n', ' ');
}

// The guest: runs only when the host test starts it.
TEST_F(OnlineGamePlay, Guest) {
  const int port = qEnvironmentVariableIntValue(kPortVariable);
  if (port == 0) GTEST_SKIP() << "started by the host test only";
  if (const QString side = qEnvironmentVariable(kSideVariable); !side.isEmpty()) {
    QStringList notes;
    ASSERT_NO_FATAL_FAILURE(PlaySide(2, port, side, notes));
    for (const QString& n : notes) std::cout << n.toStdString() << std::endl;
    return;
  }
  Records.PlayerName = "Gina";
  Online.OnlineRole = 2;
  IPConnect("127.0.0.1", port);
  ASSERT_TRUE(PumpUntil(Dealt, kMeetMs)) << messages.join(" / ").toStdString();
  std::cout << "SEED=" << QString::number(Game.SavedSeed, 'f', 0).toStdString() << std::endl;
  PlayTheGame();
  std::cout << "STOCK=" << stock.toStdString() << std::endl;
  std::cout << "ROUNDS=" << rounds.join(" ").toStdString() << std::endl;
  std::cout << "RESULT=" << result.toStdString() << std::endl;
  ASSERT_TRUE(PumpUntil([] { return Online.OnlineRole == 0 && !Online.OnlineGame; }, kMeetMs));
  std::cout << "ENDED" << std::endl;
}

// The host: runs only when a test starts it, and waits on the given port
// for an outside guest (another copy of the game, or a peer of the test's).
TEST_F(OnlineGamePlay, Host) {
  const int port = qEnvironmentVariableIntValue(kHostPortVariable);
  if (port == 0) GTEST_SKIP() << "started by a guest test only";
  QStringList notes;
  ASSERT_NO_FATAL_FAILURE(PlaySide(1, port, qEnvironmentVariable(kSideVariable), notes));
  for (const QString& n : notes) std::cout << n.toStdString() << std::endl;
}

// The host's side of a whole game. The guest reaches the host directly, or
// through the proxy that delivers the messages of each side in bursts cut
// anywhere and without pauses, or through the proxy that drops, repeats and
// splits messages.
void OnlineGamePlay::PlayAsHost(Link link) {
  const bool lossy = link == Link::kLossy;
  Records.PlayerName = "Hank";
  App.DeveloperMode = true;  // the packet trace of the meeting
  int port = 0;
  ASSERT_NO_FATAL_FAILURE(ListenAsHost(port));
  QProcess proxy;
  if (link != Link::kDirect) {
    // Lossy: about one message in seventy lost, as every loss costs a resend's wait.
    proxy.start("python3", {QString(DURAVOZO_SOURCE_DIR) + "/tests/online/lossy_proxy.py", QString::number(port), "11",
                            lossy ? "0.015" : "burst"});
    ASSERT_TRUE(proxy.waitForStarted(kMeetMs));
    // Its port, once its interpreter has started (slow on a busy machine).
    ASSERT_TRUE(PumpUntil([&] { return proxy.canReadLine(); }, kMeetMs))
        << "the proxy gave no port: " << proxy.readAllStandardError().toStdString();
    port = QString::fromUtf8(proxy.readLine()).trimmed().toInt();
    ASSERT_GT(port, 0);
  }
  QProcess guest;
  guest.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  ASSERT_NO_FATAL_FAILURE(StartGuest(guest, kPortVariable, port, "OnlineGamePlay.Guest"));

  ASSERT_TRUE(PumpUntil(Dealt, kMeetMs)) << messages.join(" / ").toStdString()
                                         << QString::fromUtf8(guest.readAllStandardOutput()).toStdString();
  QString seen;
  EXPECT_TRUE(TraceShowsTheMeeting(seen)) << seen.toStdString();
  EXPECT_TRUE(messages.contains(QString("Awaiting Confirmation|") + kAwaitingConfirmationText))
      << messages.join(" / ").toStdString();
  // The developer's loss test would only slow the game down from here on.
  App.DeveloperMode = false;
  const double seed = Game.SavedSeed;

  QElapsedTimer played;
  played.start();
  PlayTheGame();
  EXPECT_TRUE(over) << "the game did not end: " << rounds.join(" ").toStdString() << " / "
                    << messages.join(" / ").toStdString();
  if (link == Link::kDirect) {
    EXPECT_LT(played.elapsed(), kGameMs);
  }
  std::cout << "host rounds: " << rounds.join(" ").toStdString() << " result " << result.toStdString() << std::endl;

  IPLinkPrepareDrop(false);
  ASSERT_TRUE(ProcessEnds(guest));
  const QString out = QString::fromUtf8(guest.readAllStandardOutput());
  EXPECT_EQ(guest.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("SEED=" + QString::number(seed, 'f', 0) + "\n")) << out.toStdString();
  EXPECT_TRUE(out.contains("STOCK=" + stock + "\n")) << out.toStdString();
  QStringList mirrored;
  for (const QString& r : rounds) mirrored << Mirrored(r);
  EXPECT_TRUE(out.contains("ROUNDS=" + mirrored.join(" ") + "\n")) << out.toStdString();
  EXPECT_TRUE(out.contains("RESULT=" + Mirrored(result) + "\n")) << out.toStdString();
  EXPECT_TRUE(out.contains("ENDED")) << out.toStdString();
  // A whole game to 121 points takes several rounds and ends at the goal.
  EXPECT_GE(rounds.size(), 4);
  const QStringList final = result.split('-');
  ASSERT_EQ(final.size(), 2) << out.toStdString();
  EXPECT_GE(std::max(final[0].toInt(), final[1].toInt()), 121);
  if (link != Link::kDirect) {
    ASSERT_TRUE(ProcessEnds(proxy));
    const QString stats = QString::fromUtf8(proxy.readAllStandardOutput()).trimmed();
    std::cout << "proxy: " << stats.toStdString() << std::endl;
    if (lossy) {
      EXPECT_FALSE(stats.contains("dropped=0 ")) << stats.toStdString();
      EXPECT_FALSE(stats.contains("repeated=0 ")) << stats.toStdString();
    } else {
      EXPECT_FALSE(stats.contains("bursts=0")) << stats.toStdString();
      EXPECT_FALSE(stats.contains("split=0 ")) << stats.toStdString();
    }
  }
}

TEST_F(OnlineGamePlay, HostAndGuestPlayAWholeGameAndAgreeOnEveryScore) { PlayAsHost(Link::kDirect); }

// Each side's messages come in bursts, cut anywhere, without a pause: every
// one is still acted on in the order of its number (a "MA" "FALSE" taken
// after the "TRUE" behind it left both sides waiting for ever).
TEST_F(OnlineGamePlay, AWholeGameSurvivesBurstsAndSplits) { PlayAsHost(Link::kBursts); }

// Through the lossy proxy the resends still carry every move and claim across
// exactly once: both sides end the game with the same scores.
TEST_F(OnlineGamePlay, AWholeGameSurvivesALossyLink) { PlayAsHost(Link::kLossy); }

}  // namespace

namespace {

int FreeLoopbackPort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

// The value of one "NAME=value" line of a side's notes.
QString Note(const QString& out, const QString& name) {
  for (const QString& line : out.split('\n'))
    if (line.startsWith(name + "=")) return line.mid(name.size() + 1);
  return "(none)";
}

}  // namespace

void OnlineGamePlay::PlayWholeSession(int role, const QString& mine, const QString& theirs, const QString& rate) {
  const int hostPort = FreeLoopbackPort();
  ASSERT_GT(hostPort, 0);
  int guestPort = hostPort;
  QProcess proxy, other;
  other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QString out;  // the other side's notes
  bool started = false;
  // The proxy stands between the guest and the host's port.
  auto startProxy = [&] {
    if (rate.isEmpty()) return;
    const QString loss = qEnvironmentVariableIsSet(kLossRateVariable) ? qEnvironmentVariable(kLossRateVariable) : rate;
    const QString seed = qEnvironmentVariableIsSet(kLossSeedVariable) ? qEnvironmentVariable(kLossSeedVariable) : "13";
    proxy.start("python3", {QString(DURAVOZO_SOURCE_DIR) + "/tests/online/lossy_proxy.py", QString::number(hostPort),
                            seed, loss, "all"});
    if (!proxy.waitForStarted(kMeetMs) || !PumpUntil([&] { return proxy.canReadLine(); }, kMeetMs)) return;
    guestPort = QString::fromUtf8(proxy.readLine()).trimmed().toInt();
  };
  auto startOther = [&](int otherRole) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kSideVariable, theirs);
    env.insert(otherRole == 1 ? kHostPortVariable : kPortVariable,
               QString::number(otherRole == 1 ? hostPort : guestPort));
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=OnlineGamePlay.") + (otherRole == 1 ? "Host" : "Guest")});
    started = other.waitForStarted(10000);
  };
  QStringList notes;
  if (role == 1) {
    ASSERT_NO_FATAL_FAILURE(PlaySide(1, hostPort, mine, notes, [&] {
      startProxy();
      startOther(2);
    }));
  } else {
    startOther(1);
    ASSERT_TRUE(started);
    // The host listens before the guest connects.
    ASSERT_TRUE(PumpUntil(
        [&] {
          while (other.canReadLine()) out += QString::fromUtf8(other.readLine());
          return out.contains("LISTENING");
        },
        kMeetMs));
    startProxy();
    ASSERT_NO_FATAL_FAILURE(PlaySide(2, guestPort, mine, notes));
  }
  ASSERT_TRUE(started);
  // A side that left first may have ended while this one still played.
  ASSERT_TRUE(ProcessEnds(other));
  out += QString::fromUtf8(other.readAllStandardOutput());
  const QString here = notes.join("\n") + "\n";
  EXPECT_EQ(other.exitStatus(), QProcess::NormalExit) << out.toStdString();
  EXPECT_EQ(other.exitCode(), 0) << out.toStdString();
  EXPECT_EQ(Note(here, "ENDED"), "yes") << here.toStdString();
  EXPECT_EQ(Note(out, "ENDED"), "yes") << out.toStdString();
  if (mine.contains("keep")) {
    EXPECT_EQ(Note(here, "KEPT").toStdString(), "exact") << "this side";
  }
  if (theirs.contains("keep")) {
    EXPECT_EQ(Note(out, "KEPT").toStdString(), "exact") << "the other side";
  }
  // Both played the same whole game.
  EXPECT_EQ(Note(out, "SEED"), Note(here, "SEED"));
  EXPECT_EQ(Note(out, "STOCK"), Note(here, "STOCK"));
  QStringList mirrored;
  for (const QString& r : rounds) mirrored << Mirrored(r);
  EXPECT_EQ(Note(out, "ROUNDS"), mirrored.join(" ")) << out.toStdString();
  // A side that stays may not have reached its own game's end when the
  // other one left the moment its end came: it then notes no result.
  const bool otherLeft = theirs.contains("leave"), thisLeft = mine.contains("leave");
  if (otherLeft && result.isEmpty()) {
    result = Mirrored(Note(out, "RESULT"));
  } else if (!(thisLeft && Note(out, "RESULT").isEmpty())) {
    EXPECT_EQ(Note(out, "RESULT"), Mirrored(result)) << out.toStdString();
  }
  EXPECT_GE(rounds.size(), 4);
  const QStringList final = result.split('-');
  ASSERT_EQ(final.size(), 2) << "this side:\n" << here.toStdString() << "the other side:\n" << out.toStdString();
  EXPECT_GE(std::max(final[0].toInt(), final[1].toInt()), 121);
  std::cout << (role == 1 ? "host" : "guest") << " rounds: " << rounds.join(" ").toStdString() << " result "
            << result.toStdString() << std::endl;
  if (!rate.isEmpty()) {
    // Both sides are gone: a proxy still draining its pieces is ended; its
    // last figures stand.
    if (!proxy.waitForFinished(10000)) {
      proxy.kill();
      proxy.waitForFinished(10000);
    }
    const QStringList lines = QString::fromUtf8(proxy.readAllStandardOutput()).trimmed().split('\n');
    const QString stats = lines.filter("dropped=").value(lines.filter("dropped=").size() - 1);
    ASSERT_FALSE(stats.isEmpty()) << lines.join(" / ").toStdString();
    std::cout << "proxy: " << stats.toStdString() << std::endl;
    EXPECT_TRUE(stats.contains("mismatched=0")) << "a receipt named two numbers: " << stats.toStdString();
    // Every kind of message the game carried was lost at least once: the
    // moves, the claims, the deal's hand-shakes, receipts and confirmations.
    const QString kinds = stats.mid(stats.indexOf("kinds=") + 6).section(' ', 0, 0);
    const QString seen = stats.mid(stats.indexOf("seen=") + 5).section(' ', 0, 0);
    EXPECT_EQ(kinds, seen);
    for (const char* kind : {kMsgDealSeed.code, kMsgDealPending.code, kMsgDealReady.code, kMsgAwaitingMove.code,
                             kMsgMove.code, kMsgScoreClaim.code, kMsgReceipt.code, kMsgConfirm.code})
      EXPECT_TRUE(kinds.split(',').contains(kind)) << kind << " never lost: " << stats.toStdString();
  }
}

// The guest leaves the moment the game has ended, while the host is still
// ending the online round: both get their own games back exactly.
TEST_F(OnlineGamePlay, AsHostTheOfflineGameComesBackExactlyWhenTheGuestLeavesAtOnce) {
  PlayWholeSession(1, "keep", "keep,leave");
}

// The same the other way round: this side is the guest of an outside host
// (the game's host entry) that leaves at once.
TEST_F(OnlineGamePlay, AsGuestTheOfflineGameComesBackExactlyWhenTheHostLeavesAtOnce) {
  PlayWholeSession(2, "keep", "keep,leave");
}

// This side leaves first, at once, as host and as guest; through the proxy
// that loses messages of every kind, so that the whole game also runs on
// resends and on confirmations made good by the next message.
TEST_F(OnlineGamePlay, AsHostLeavingAtOnceThroughALossyLinkGivesTheGameBackExactly) {
  PlayWholeSession(1, "keep,leave", "keep", "0.03");
}

TEST_F(OnlineGamePlay, AsGuestLeavingAtOnceThroughALossyLinkGivesTheGameBackExactly) {
  PlayWholeSession(2, "keep,leave", "keep", "0.03");
}
