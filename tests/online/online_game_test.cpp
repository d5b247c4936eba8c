// A whole online game between two game processes over loopback: this test
// is the host and starts its own program again as the guest. Each side's
// moves are chosen by the computer player (the online AutoPilot) and go to
// the other side through the link as actions and score claims; the first
// deal comes from the host's seed. Both sides must hold the same stock and
// agree on the score of every round and on the result.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <iostream>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "online/addresses.h"
#include "online/first_deal.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/scoring_state.h"
#include "tests/online/forum_fixtures.h"
#include "tests/online/link_fixtures.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kPortVariable = "DURAVOZO_TEST_GAME_PORT";
constexpr int kMeetMs = 20000;
constexpr int kGameMs = 50000;

class OnlineGamePlay : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetLanProbe([] { return false; });
    SetEndRoundResponder([](const QString&, const QString&) { return kEndRoundOk; });
    Options.NoAnimation = Options.QuickDeal = Options.QuietDeal = -1;
    Options.QuickDisplay = Options.QuickDisplayNow = -1;
    Options.AutoPlaySpeed = 0;
  }
  void TearDown() override {
    SetScenarioTrackObserver({});
    SetEndRoundResponder({});
    SetLanProbe({});
    GameTest::TearDown();
  }

  // The first deal has been made on this side.
  static bool Dealt() { return Online.OnlineGame && Online.ProtocolLevel == 4 && Game.PlayerHandCount > 0; }

  // Plays this side with the computer player until the first game ends:
  // the scores at the start of every round ("round:this side-other side")
  // and the result are noted. The stock of round 1 is noted as it is dealt.
  void PlayTheGame() {
    stock = StockText();
    SetScenarioTrackObserver([this](int, int code, int) {
      if (code == 101 && !over)
        rounds << QString("%1:%2-%3").arg(Game.RoundNumber).arg(Game.PlayerScore).arg(Game.OpponentScore);
      if ((code == 122 || code == 123) && !over) {
        over = true;
        result = QString("%1-%2").arg(Game.PlayerScore).arg(Game.OpponentScore);
        // Both sides stop after the next game's cards are dealt.
        Scoring.AutoPlayLoop = false;
        OnlineAutoLoop(false);
      }
    });
    OnlineAutoLoop(true);
  }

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
};

// The guest: runs only when the host test starts it.
TEST_F(OnlineGamePlay, Guest) {
  const int port = qEnvironmentVariableIntValue(kPortVariable);
  if (port == 0) GTEST_SKIP() << "started by the host test only";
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
    ASSERT_TRUE(proxy.waitForStarted(10000));
    ASSERT_TRUE(PumpUntil([&] { return proxy.canReadLine(); }, 10000));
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
  ASSERT_TRUE(guest.waitForFinished(30000));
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
  ASSERT_EQ(final.size(), 2);
  EXPECT_GE(std::max(final[0].toInt(), final[1].toInt()), 121);
  if (link != Link::kDirect) {
    ASSERT_TRUE(proxy.waitForFinished(10000));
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
