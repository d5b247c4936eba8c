// A session met from the rest at the Deal between two rounds: the player of
// this game has finished a round against the computer and answered OK in its
// end-of-round box, and the status bar offers the Deal. He goes online, as
// host or as guest, against a fresh copy of the game over loopback; this
// test is the fresh copy and starts its own program again as the player who
// rests. What the meeting asks of him is asked there (the host's Guest
// Acceptance, the guest's agreement to the host's rules and his readiness for
// the first deal), the session is dealt, and a session that either side ends
// is torn down there too: he is back at his game's Deal, told that his game
// is back when the session set it aside, and his own next round, and nothing
// of the deal that waited before the session, is dealt by it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <iostream>

#include "foundation/app/app_state.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "online/peer_link.h"
#include "online/session_end.h"
#include "online/session_hooks.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "shell/app/entry.h"
#include "shell/app/layer_services.h"
#include "shell/window/main_form.h"
#include "table/display/display_state.h"
#include "table/display/status_pointer.h"
#include "tests/online/forum_fixtures.h"
#include "tests/online/kept_game_fixtures.h"
#include "tests/online/link_fixtures.h"
#include "tests/support/test_support.h"

namespace {

// What the resting copy is told by its test: its side ("host" or "guest"),
// the port it listens on or joins, its own online rules when they are not
// the default, and its answers to the boxes ("title=button|title=button").
constexpr const char* kRestSide = "DURAVOZO_TEST_REST_SIDE";
constexpr const char* kRestPort = "DURAVOZO_TEST_REST_PORT";
constexpr const char* kRestRules = "DURAVOZO_TEST_REST_RULES";
constexpr const char* kRestAnswers = "DURAVOZO_TEST_REST_ANSWERS";
// The bound of a step of the other copy: reached only when the step never
// comes, however busy the machine.
constexpr int kStepMs = 60000;

constexpr const char* kAcceptance = "Duravozo - Guest Acceptance";
constexpr const char* kReadiness = "Duravozo - Online";
constexpr const char* kRulesAgreement = "Duravozo - Guest Preference Agreement";
constexpr const char* kAwaiting = "Awaiting Confirmation";
constexpr const char* kResuming = "Duravozo - Resuming Offline Game";

QHash<QString, int> Answers(const QString& list) {
  QHash<QString, int> answers;
  for (const QString& pair : list.split('|', Qt::SkipEmptyParts))
    answers[pair.section('=', 0, 0)] = pair.section('=', 1).toInt();
  return answers;
}

QString AnswerList(const QHash<QString, int>& answers) {
  QStringList list;
  for (auto it = answers.begin(); it != answers.end(); ++it) list << it.key() + "=" + QString::number(it.value());
  return list.join('|');
}

int FreeLoopbackPort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

// An online round has been dealt on this copy.
bool DealtOnline() { return Online.OnlineGame && Online.ProtocolLevel == 4 && Game.PlayerHandCount > 0; }

// The session is over on this copy, and nothing of it is left to tear down.
bool Offline() {
  return Online.OnlineRole == 0 && !Online.OnlineGame && !Online.SessionEnding && !Online.HostWaiting;
}

// This copy's leaving, put off while its move was under way, is carried out
// as the end of that move carries it out.
void LeavingCarriedOut() {
  if (Online.DropPending != 0 && Game.MustWait) ClearMustWait();
}

class DealRestMeeting : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PlayOnlineWithoutPauses();
    Options.OnlineMinDialog = 0;
  }
  void TearDown() override {
    CloseOnlineWindow(form);
    GameTest::TearDown();
  }

  // Boxes are answered as the list says (0, no button, for the others) and
  // noted, here and on the copy's output.
  void AnswerBoxes(const QHash<QString, int>& answers, bool print) {
    SetMessageResponder([this, answers, print](const QString& text, const QString& title) {
      messages << title + "|" + text;
      if (print) std::cout << "BOX " << title.toStdString() << std::endl;
      if (print && title == kResuming) std::cout << "TOLD " << text.simplified().toStdString() << std::endl;
      return answers.value(title, 0);
    });
  }

  struct Case {
    const char* name;
    const char* restSide;
    int restRules;  // 0: the default
    QHash<QString, int> restAnswers, freshAnswers;
    QStringList asked;  // what the resting player is asked, in this order
    bool dealt;         // the session reaches its first deal
  };
  void Meet(const Case& c);

  std::unique_ptr<MainForm> form;
};

// The resting player: runs only when a meeting test starts it.
TEST_F(DealRestMeeting, RestingSide) {
  const QString side = qEnvironmentVariable(kRestSide);
  if (side.isEmpty()) GTEST_SKIP() << "started by the meeting tests only";
  const int port = qEnvironmentVariableIntValue(kRestPort);
  InstallOnlineWindowServices();
  form = std::make_unique<MainForm>();
  SetTheMainForm(form.get());
  LayStandardTable(*form, 800, 600);
  Records.PlayerName = "Rhea";
  Options.AutoStart = 0;  // the player deals his rounds himself
  Options.NewGameDealCut = 0;
  if (const int rules = qEnvironmentVariableIntValue(kRestRules)) Options.OnlinePrefs = static_cast<std::int16_t>(rules);
  AnswerBoxes(Answers(qEnvironmentVariable(kRestAnswers)), true);

  // Round 1 of his game against the computer, counted to its end.
  LayAGameInPlay();
  Game.RoundNumber = 1;
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = Game.ShowingCrib = kNobody;
  Game.PlayerShowDone = Game.OpponentShowDone = Game.CribCounted = true;
  Game.PlayerRoundPoints = 7;
  Game.OpponentRoundPoints = 5;

  bool online = false, dealt = false, back = false, done = false;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (App.MessageBoxOpen) return;
    if (!online) {
      // The Deal is offered for round 2: he goes online from there.
      if (!Layout.AwaitingStart || Game.RoundNumber != 2) return;
      online = true;
      std::cout << "RESTING round " << Game.RoundNumber << (Layout.NewGameStartWait ? " deal held" : "") << std::endl;
      if (side == "host") {
        if (!IPListen(port)) std::cout << "NO LISTEN" << std::endl;
        Online.OnlineRole = 1;
        Online.HostWaiting = true;
        Online.ListenPort = port;
        std::cout << "LISTENING" << std::endl;
      } else {
        Online.OnlineRole = 2;
        IPConnect("127.0.0.1", port);
      }
      return;
    }
    if (!dealt && DealtOnline()) {
      dealt = true;
      std::cout << "DEALT" << std::endl;
    }
    // Back from the session, he deals once the game rests, never inside one
    // of its own steps.
    if (!back && Offline() && platform::AtMainEventLoop()) {
      back = true;
      std::cout << "BACK game " << Game.GameNumber << " round " << Game.RoundNumber
                << (Layout.AwaitingStart ? " at the Deal" : " without the Deal") << std::endl;
      // He deals his own round, with a click on the Deal where it is drawn.
      const int y = form->picStatusBar->height() / 2;
      for (int x = 0; x < form->picStatusBar->width() && Layout.AwaitingStart; ++x)
        if (WhereMouseOnStatus(x, y) == kBarStartLabel) {
          QTest::mouseClick(form->picStatusBar, Qt::LeftButton, {}, QPoint(x + 4, y));
          break;
        }
      return;
    }
    if (back && !done && !Game.NewGamePending && Game.PlayerHandCount > 0 && !Online.OnlineGame) {
      done = true;
      std::cout << "OWN DEAL game " << Game.GameNumber << " round " << Game.RoundNumber << std::endl;
    }
  });
  tick.start(20);
  // The round ends from the event loop, as the player's last move ends it.
  QTimer::singleShot(0, [] { EndRound(false); });
  PumpUntil([&] { return done; }, 5 * kStepMs);
  tick.stop();
  std::cout << "END" << std::endl;
}

void DealRestMeeting::Meet(const Case& c) {
  Records.PlayerName = "Fern";
  AnswerBoxes(c.freshAnswers, false);
  const bool restHosts = QString(c.restSide) == "host";
  int port = 0;
  if (restHosts) {
    port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
  } else {
    ASSERT_NO_FATAL_FAILURE(ListenAsHost(port));
  }
  QProcess rest;
  rest.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kRestSide, c.restSide);
  env.insert(kRestPort, QString::number(port));
  env.insert(kRestAnswers, AnswerList(c.restAnswers));
  if (c.restRules != 0) env.insert(kRestRules, QString::number(c.restRules));
  rest.setProcessEnvironment(env);
  rest.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DealRestMeeting.RestingSide"});
  ASSERT_TRUE(rest.waitForStarted(kStepMs));

  QStringList said;
  QElapsedTimer clock;
  qint64 restingAt = -1, askedAt = -1;
  // Reads what the resting copy said; true once it said the line.
  const auto saidLine = [&](const QString& start) {
    while (rest.canReadLine()) {
      const QString line = QString::fromUtf8(rest.readLine()).trimmed();
      said << line;
      if (line.startsWith("RESTING")) restingAt = clock.elapsed();
      if (!c.asked.isEmpty() && line == "BOX " + c.asked.first() && askedAt < 0) askedAt = clock.elapsed();
    }
    return !said.filter(QRegularExpression("^" + QRegularExpression::escape(start))).isEmpty();
  };
  const auto gone = [&] { return rest.state() == QProcess::NotRunning; };
  clock.start();
  ASSERT_TRUE(PumpUntil([&] { return saidLine(restHosts ? "LISTENING" : "RESTING") || gone(); }, kStepMs))
      << "the Deal was never offered: " << said.join(" / ").toStdString();
  if (restHosts) {
    Online.OnlineRole = 2;
    IPConnect("127.0.0.1", port);
  }
  // Once both copies have dealt the session's first round, this one leaves,
  // from whatever wait of that round it is in; the resting copy is then
  // back at its Deal and deals its own round.
  bool left = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    saidLine("DEALT");
    LeavingCarriedOut();
    if (c.dealt && !left && DealtOnline() && said.contains("DEALT")) {
      left = true;
      IPLinkPrepareDrop(true);
    }
  });
  watch.start(20);
  EXPECT_TRUE(PumpUntil([&] { return saidLine("OWN DEAL") || gone(); }, 2 * kStepMs))
      << said.join(" / ").toStdString() << " | " << messages.join(" / ").toStdString();
  watch.stop();
  EXPECT_EQ(left, c.dealt) << "the session was dealt on both copies: " << said.join(" / ").toStdString();
  if (!gone()) rest.waitForFinished(kStepMs);
  if (!gone()) {
    rest.kill();
    rest.waitForFinished(kStepMs);
  }
  saidLine("END");
  const QString all = said.join(" / ");

  // Every question of the meeting was asked at the rest, in its order.
  const QStringList boxes = said.filter(QRegularExpression("^BOX ")).replaceInStrings(QRegularExpression("^BOX "), "");
  QStringList askedThere;
  for (const QString& title : boxes)
    if (c.asked.contains(title) && !askedThere.contains(title)) askedThere << title;
  EXPECT_EQ(askedThere, c.asked) << all.toStdString();
  EXPECT_EQ(said.contains("DEALT"), c.dealt) << all.toStdString();
  // Back at the Deal of his own game, whose next round the Deal deals; the
  // deal that waited before the session deals nothing of its own.
  EXPECT_TRUE(said.contains("BACK game 1 round 2 at the Deal")) << all.toStdString();
  EXPECT_TRUE(said.contains("OWN DEAL game 1 round 2")) << all.toStdString();
  const qsizetype backAt = said.indexOf("BACK game 1 round 2 at the Deal");
  EXPECT_EQ(said.mid(0, backAt).filter("BOX Game 1 - Round 2").size(), 0) << all.toStdString();
  EXPECT_EQ(said.filter("BOX Game 1 - Round 2").size(), 1) << all.toStdString();
  // His game, resting between its rounds, is set aside when he accepts his
  // guest as host, or at the session's first deal as guest: he is told that
  // it is back, as from the middle of a round.
  const bool setAside = restHosts || c.dealt;
  EXPECT_EQ(said.filter("TOLD Your offline game has been restored.").size(), setAside ? 1 : 0) << all.toStdString();
  EXPECT_EQ(rest.exitStatus(), QProcess::NormalExit) << all.toStdString();
  EXPECT_EQ(rest.exitCode(), 0) << all.toStdString();
  EXPECT_TRUE(PumpUntil(
      [] {
        LeavingCarriedOut();
        return Offline();
      },
      kStepMs))
      << "this copy is still online";
  if (restingAt >= 0 && askedAt >= 0)
    std::cout << c.name << ": asked " << (askedAt - restingAt) << " ms after the rest began" << std::endl;
}

TEST_F(DealRestMeeting, TheHostRestingAtTheDealIsAskedToAcceptItsGuest) {
  Meet({"the host's acceptance", "host", 0, {{kAcceptance, 3}}, {{kReadiness, 2}}, {kAcceptance}, true});
}

TEST_F(DealRestMeeting, TheGuestRestingAtTheDealIsAskedWhetherItIsReadyToDeal) {
  Meet({"the guest's readiness", "guest", 0, {{kReadiness, 2}}, {{kAcceptance, 3}}, {kReadiness}, true});
}

// The guest's own rules are not the host's: he is asked to agree to them first.
TEST_F(DealRestMeeting, TheGuestRestingAtTheDealIsAskedToAgreeToTheHostsRules) {
  Meet({"the rules' agreement", "guest", 66, {{kRulesAgreement, 4}, {kReadiness, 2}}, {{kAcceptance, 3}},
        {kRulesAgreement, kReadiness}, true});
}

// The host leaves while its first deal waits for the guest who rests at the
// Deal: the guest's session is torn down there, and he is told.
TEST_F(DealRestMeeting, ASessionTheHostEndsIsTornDownWhereTheGuestRests) {
  Meet({"ended by the host", "guest", 0, {{kReadiness, 2}}, {{kAcceptance, 3}, {kAwaiting, 1}}, {}, false});
}

// The guest leaves rather than deal, while the host that accepted it from
// its rest waits for it.
TEST_F(DealRestMeeting, ASessionTheGuestEndsIsTornDownWhereTheHostRests) {
  Meet({"ended by the guest", "host", 0, {{kAcceptance, 3}}, {{kReadiness, 1}}, {kAcceptance}, false});
}

}  // namespace
