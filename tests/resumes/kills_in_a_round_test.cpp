// A kill at every step of a round, by SIGTERM and by SIGKILL, with the
// points pegged by the game and by the player, in two rule sets. After each
// kill the game is started again on the files the kill left: the round is
// played on to its end, and every round's scores must be what its cards hold,
// counted by the tests' own scorer, with the scoreboard row's skill and seed
// those of the game.
//
// The player is this test program started again as a child: it runs the
// game's own start (the same Main as the program) over a HOME of its own and
// plays as a player would, clicking the cards where they are drawn and
// answering the boxes with Return. In the first round it deals itself it
// sends itself the signal at the step the test names, so that each step of
// a round is met in turn; it notes each round's cards and scoreboard row in
// a log that the test reads.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <map>
#include <memory>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/settings/registry.h"
#include "platform/core/registry_store.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/pegging.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"
#include "table/display/display_state.h"
#include "table/display/status_pointer.h"
#include "tests/support/own_scorer.h"
#include "tests/support/table_player.h"
#include "tests/support/test_support.h"

namespace {

using namespace table_player;

constexpr const char* kPlayHome = "DURAVOZO_KILL_HOME";
constexpr const char* kPlayLog = "DURAVOZO_KILL_LOG";
// "<step> <signal>": the step of the child's first own round at which it is killed.
constexpr const char* kKillAt = "DURAVOZO_KILL_AT";

QString CardList(const CardCode* cards, int count) {
  QStringList list;
  for (int k = 1; k <= count; ++k)
    if (cards[k] > 0 && cards[k] != kEmptySlot) list << QString::number(cards[k]);
  return list.join(',');
}

// The player of the child. Boxes are answered; the deal is started, crib
// cards thrown, cards laid, Go said and a count declared done by clicks.
class KilledPlayer {
 public:
  KilledPlayer(QFile& log, int killAt, int signal) : log_(log), killAt_(killAt), signal_(signal) {}

  void Watch() {
    SetScenarioTrackObserver([this](int side, int code, int value) { Track(side, code, value); });
    SetPegStepObserver([this](int side, int, int) { PegStep(side); });
    Tick();
  }

 private:
  void Note(const QString& line) {
    log_.write((line + "\n").toUtf8());
    log_.flush();
  }
  static QString Where() {
    return QString("game %1 round %2 phase %3 turn %4")
        .arg(Game.GameNumber)
        .arg(Game.RoundNumber)
        .arg(Game.RoundPhase)
        .arg(TurnNumber());
  }

  // The steps: each throw, card, Go and end of a count, each count of the
  // show, each pegging while its pegs move, the round's result and its box.
  void Track(int side, int code, int value) {
    pegging_ = false;
    if ((code == 101 || code == 100) && Game.RoundNumber == 1 && seeded_ != Game.GameNumber) {
      seeded_ = Game.GameNumber;
      Note(QString("SEED %1 %2").arg(Game.GameNumber).arg(Game.SavedSeed, 0, 'f', 0));
    }
    if (code == 103 && value > 0) {
      // The player's card is noted as it leaves the hand, before it reaches the pile.
      QString pile = CardList(Game.PlayedPile, Game.PlayedCount);
      if (side == kPlayerSide) pile += (pile.isEmpty() ? "" : ",") + QString::number(TaggedCard(value, kPlayerTag));
      Note(QString("PILE %1 %2 %3").arg(Game.GameNumber).arg(Game.RoundNumber).arg(pile));
    }
    if (code == 101 && !ownRound_) {
      ownRound_ = true;
      return;
    }
    static const int kSteps[] = {102, 103, 104, 110, 111, 120, 121};
    if (std::find(std::begin(kSteps), std::end(kSteps), code) == std::end(kSteps)) return;
    Step(QString("entry %1 side %2 value %3").arg(code).arg(side).arg(value));
  }
  void PegStep(int side) {
    if (pegging_) return;
    pegging_ = true;
    Step(QString("pegging side %1").arg(side));
  }
  // The end-of-round box is the last step: a round with fewer steps than
  // the one named is killed there.
  void Step(const QString& what, bool last = false) {
    if (!ownRound_ || killing_) return;
    ++steps_;
    if (steps_ < killAt_ && !last) return;
    Note(QString("KILL %1 at step %2: %3, %4").arg(signal_).arg(steps_).arg(what, Where()));
    killing_ = true;
    ::kill(::getpid(), signal_);
  }

  void Tick() {
    QTimer::singleShot(20, [this] { Tick(); });
    if (killing_) return;
    MainForm* form = TheMainForm();
    if (!started_ && form && form->isVisible() && !App.PlayerFilesPending) {
      started_ = true;
      Note(QString("START resumed %1, %2").arg(Game.ResumedAtStart ? 1 : 0).arg(Where()));
    }
    if (AnswerBox()) return;
    if (!form || !form->isVisible() || Game.MustWait || Game.CardActionBusy || Game.PointerEventBusy) return;
    Act(*form);
  }

  // A box that is up is answered as by Return; the end-of-round box (the
  // end-of-game box after a game's last round) is noted first, and is the
  // last step of the round.
  bool AnswerBox() {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return false;
    const QString title = box->windowTitle();
    const bool endOfRound = title.startsWith("End Of Round") || title.startsWith("END OF GAME");
    if (box != lastSeen_) {
      lastSeen_ = box;
      Note("SEEN " + title);
      if (endOfRound) NoteRound();
      if (endOfRound) Step("the end-of-round box", true);
      if (killing_) return true;
    }
    QTest::keyClick(box, Qt::Key_Return);
    return true;
  }

  // The round as it ended: who dealt, its cards, the play in order and the
  // row the scoreboard took for it.
  void NoteRound() {
    const auto& row = Records.RoundTable[Game.RoundCount];
    Note(
        QString("ROUND %1 %2 nondealer %3 starter %4 player %5 opponent %6 crib %7 pile %8 row %9 %10 %11 %12 over %13")
            .arg(Game.GameNumber)
            .arg(Game.RoundNumber)
            .arg(Game.RoundStarter)
            .arg(Game.Stock[Game.StockIndex])
            .arg(CardList(Game.PlayerHand, Game.PlayerHandCount))
            .arg(CardList(Game.OpponentHand, Game.OpponentHandCount))
            .arg(CardList(Game.PlayerCribCards, Game.PlayerCribCount) + "," +
                 CardList(Game.OpponentCribCards, Game.OpponentCribCount))
            .arg(CardList(Game.PlayedPile, Game.PlayedCount))
            .arg(row[1])
            .arg(Game.SavedSeed, 0, 'f', 0)
            .arg(row[3])
            .arg(row[4])
            .arg(Game.GameOverFlag ? 1 : 0));
  }

  void Act(MainForm& form) {
    if (Layout.AwaitingStart) {
      ClickStatus(form, kBarStartLabel);
      return;
    }
    const bool throwing = Game.PlayStatus == kStatusPlayerThrows && Game.RoundPhase == kPhaseThrow;
    const bool playing = Game.PlayStatus == kStatusPlayerActs && Game.RoundPhase == kPhasePlay;
    const bool declaring =
        Game.RoundPhase == kPhaseShow && (Game.ShowHandOwner == kPlayerSide || Game.ShowingCrib == kPlayerSide);
    if (declaring) {
      // The game waits for the player's count: he declares it done.
      if (!declared_) Note(QString("DECLARE asked, %1").arg(Where()));
      declared_ = true;
      SayGo(form);
      return;
    }
    declared_ = false;
    if (throwing || playing) PlayFirstCard(form, playing);
  }

  QFile& log_;
  int killAt_;
  int signal_;
  bool ownRound_ = false;
  bool killing_ = false;
  bool pegging_ = false;
  bool started_ = false;
  bool declared_ = false;
  int steps_ = 0;
  int seeded_ = 0;
  QWidget* lastSeen_ = nullptr;
};

TEST(KillsChild, PlaysUntilItsStep) {
  const QString home = qEnvironmentVariable(kPlayHome);
  if (home.isEmpty()) GTEST_SKIP() << "started by the kill table";
  UseChildHome(home);
  QFile log(qEnvironmentVariable(kPlayLog));
  ASSERT_TRUE(log.open(QIODevice::Append));
  const QStringList kill = qEnvironmentVariable(kKillAt).split(' ');
  ASSERT_EQ(kill.size(), 2);
  KilledPlayer player(log, kill[0].toInt(), kill[1].toInt());
  player.Watch();
  ASSERT_TRUE(Main());
  // Bounded: the signal ends the player long before this.
  QTimer::singleShot(90000, [] { QCoreApplication::exit(3); });
  QCoreApplication::exec();
  ADD_FAILURE() << "the player was not killed";
}

// How the round's points fall to the two sides, counted here again from its cards.
struct Expected {
  int player = 0, opponent = 0;
};

std::vector<int> Cards(const QString& list) {
  std::vector<int> cards;
  for (const QString& c : list.split(',', Qt::SkipEmptyParts)) cards.push_back(c.toInt());
  return cards;
}

// A noted round: its cards and its row.
struct Round {
  int game = 0, round = 0;
  int nondealer = 0;
  int starter = 0;
  std::vector<int> player, opponent, crib, pile;
  int skill = 0;
  double seed = 0;
  int playerPoints = 0, opponentPoints = 0;
  bool over = false;
  QString line;
};

Round ParseRound(const QString& line) {
  const QStringList f = line.split(' ');
  Round r;
  r.line = line;
  r.game = f.value(1).toInt();
  r.round = f.value(2).toInt();
  r.nondealer = f.value(4).toInt();
  r.starter = f.value(6).toInt();
  r.player = Cards(f.value(8));
  r.opponent = Cards(f.value(10));
  r.crib = Cards(f.value(12));
  r.pile = Cards(f.value(14));
  r.skill = f.value(16).toInt();
  r.seed = f.value(17).toDouble();
  r.playerPoints = f.value(18).toInt();
  r.opponentPoints = f.value(19).toInt();
  r.over = f.value(21) == "1";
  return r;
}

// The points the round's cards hold for each side. With the points pegged
// by the player himself (who declares nothing) he is given only what the
// game pegs for him in any case: a go, the last card, a count closed at 31,
// his heels and his nob.
Expected Count(const Round& r, bool playerDeclares) {
  using namespace own_scorer;
  Expected e;
  auto add = [&](bool player, int points) { (player ? e.player : e.opponent) += points; };
  const bool playerDeals = r.nondealer != kPlayerSide;
  if (Rank(r.starter) == 11) add(playerDeals, 2);
  std::vector<int> count;
  int total = 0;
  bool lastByPlayer = false;
  auto closeCount = [&] {
    if (!count.empty() && total < 31) add(lastByPlayer, 1);
    count.clear();
    total = 0;
  };
  for (int tagged : r.pile) {
    const bool byPlayer = tagged % 2 == 0;
    const int card = tagged / 10 * 10;
    if (total + Value(card) > 31) closeCount();
    count.push_back(card);
    total += Value(card);
    lastByPlayer = byPlayer;
    const int points = PlayPoints(count);
    if (byPlayer && playerDeclares)
      add(true, total == 31 ? 2 : 0);
    else
      add(byPlayer, points);
    if (total == 31) {
      count.clear();
      total = 0;
    }
  }
  closeCount();
  const int starter = r.starter / 10 * 10;
  auto nob = [&](const std::vector<int>& cards) {
    int n = 0;
    for (int c : cards)
      if (Rank(c) == 11 && Suit(c) == Suit(starter)) ++n;
    return n;
  };
  add(true, playerDeclares ? nob(r.player) : ShowPoints(r.player, starter, false));
  add(false, ShowPoints(r.opponent, starter, false));
  add(playerDeals, playerDeals && playerDeclares ? nob(r.crib) : ShowPoints(r.crib, starter, true));
  return e;
}

// The game and round a line of the log names ("game 2 round 5").
struct Standing {
  int game = 0, round = 0;
};
Standing StandingOf(const QString& line) {
  static const QRegularExpression where("game (\\d+) round (\\d+)");
  const QRegularExpressionMatch m = where.match(line);
  return {m.captured(1).toInt(), m.captured(2).toInt()};
}

// The rules of a table and the way its points are pegged, with the signal.
struct Case {
  bool fiveCards;  // five cards to 61, else six to 121
  bool autoPeg;
  int signal;
  QString Name() const {
    return QString("%1, points pegged by %2, signal %3")
        .arg(fiveCards ? "five cards to 61" : "six cards to 121", autoPeg ? "the game" : "the player")
        .arg(signal);
  }
};

QStringList LogLines(const QString& log) {
  QFile f(log);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
}

// One HOME of its own with the player's preferences and the rules of a case,
// and its children, one after the other: a kill at each step in turn, each
// in the first round the game deals after the restart before it; one more
// start plays the round of the last kill to its end.
class Chain {
 public:
  Chain(const Case& c, int steps) : case_(c), steps_(steps) {
    env_ = GameHomeEnvironment(home_.path(), "offscreen");
    env_.insert(kPlayHome, home_.path());
    env_.insert(kPlayLog, Log());
    Store();
    RegistryWrite("Duravozo", "FirstRun", 0);
    RegistryWrite("Duravozo", "LastPlayer", "Player");
    const int peg = c.autoPeg ? -1 : 0;
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, int>>{{"NoAnimation", -1},
                                                            {"QuickDeal", -1},
                                                            {"QuickDisplay", -1},
                                                            {"AutoPegPlay", peg},
                                                            {"AutoPegShow", peg},
                                                            {"SpeechModeType", 0},
                                                            {"SoundEnabled", 0},
                                                            {"ShowTipOfTheDay", 0},
                                                            {"MusicEnabled", 0},
                                                            {"OppPlayDetail", 0},
                                                            {"OppShowDetail", 0},
                                                            {"OpponentSkill", 5},
                                                            {"PlayMuggins", 0},
                                                            {"SuppressMakeDialogs", 0},
                                                            {"Deal5", c.fiveCards ? -1 : 0},
                                                            {"Deal6", c.fiveCards ? 0 : -1},
                                                            {"Game61", c.fiveCards ? -1 : 0},
                                                            {"Game121", c.fiveCards ? 0 : -1}})
      RegistryWrite("Duravozo\\Player", name, value);
  }
  ~Chain() {
    if (child_.state() != QProcess::NotRunning) {
      child_.kill();
      child_.waitForFinished(5000);
    }
  }
  bool Done() const { return done_; }
  QString Log() const { return home_.path() + "/play.log"; }

  // Starts the next child once the last has ended and has been looked at.
  void Go() {
    if (done_) return;
    if (child_.state() != QProcess::NotRunning) {
      if (clock_.elapsed() < kChildLimitMs) return;
      child_.kill();
      child_.waitForFinished(5000);
      Fail("the game came to no end");
      return;
    }
    if (step_ > 0 && !Ended()) return;
    if (step_ > steps_) {
      done_ = true;
      return;
    }
    ++step_;
    Store();
    // A killed copy leaves its running state behind, and the next start
    // would offer safe mode: the game, not that offer, is under test.
    RegistryWrite("", "RunState", 1);
    RegistryWrite("Duravozo", "LastExitOK", -1);
    linesBefore_ = int(LogLines(Log()).size());
    QProcessEnvironment env = env_;
    env.insert(kKillAt, QString("%1 %2").arg(step_ > steps_ ? 1 : step_).arg(case_.signal));
    child_.setProcessEnvironment(env);
    child_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child_.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KillsChild.PlaysUntilItsStep"});
    clock_.start();
  }

 private:
  void Store() const {
    platform::RegistryStore::instance().setFile(home_.path() + "/.config/Larkmoor Games/registry.txt");
  }
  void Fail(const QString& why) {
    ADD_FAILURE() << case_.Name().toStdString() << ", step " << step_ << ": " << why.toStdString() << ": "
                  << LogLines(Log()).mid(linesBefore_).join(" | ").toStdString();
    done_ = true;
  }
  // The child that ran has ended: it was killed once, and its start
  // resumed the round of the kill before it, or, when that kill came after
  // the round was recorded, went on with the next round. False when the
  // table stops here.
  bool Ended() {
    const QStringList lines = LogLines(Log()).mid(linesBefore_);
    const QStringList kills = lines.filter(QRegularExpression("^KILL "));
    if (kills.size() != 1) {
      Fail("not killed once");
      return false;
    }
    if (step_ > 1) {
      const Standing start = StandingOf(lines.first());
      const bool resumed = lines.first().startsWith("START resumed 1");
      const bool next = start.game == killedAt_.game ? start.round == killedAt_.round + 1 : start.round == 1;
      if (!(resumed ? start.game == killedAt_.game && start.round == killedAt_.round : next)) {
        Fail(QString("killed in game %1 round %2, started at").arg(killedAt_.game).arg(killedAt_.round));
        return false;
      }
    }
    killedAt_ = StandingOf(kills.first());
    return true;
  }

  static constexpr int kChildLimitMs = 60000;
  Case case_;
  int steps_;
  QTemporaryDir home_;
  QProcessEnvironment env_;
  QProcess child_;
  QElapsedTimer clock_;
  int step_ = 0;
  int linesBefore_ = 0;
  Standing killedAt_;
  bool done_ = false;
};

// The rounds noted in a log, each against what its cards hold.
void CheckRounds(const Case& c, const QStringList& lines) {
  SCOPED_TRACE(c.Name().toStdString());
  std::map<int, double> seeds;
  for (const QString& line : lines) {
    if (!line.startsWith("SEED ")) continue;
    const QStringList f = line.split(' ');
    seeds.emplace(f.value(1).toInt(), f.value(2).toDouble());
  }
  int rounds = 0;
  // The play of each round as its last card left it (the show gives the
  // cards back to the hands).
  std::map<std::pair<int, int>, std::vector<int>> piles;
  for (const QString& line : lines) {
    const QStringList f = line.split(' ');
    if (f.first() == "PILE") piles[{f.value(1).toInt(), f.value(2).toInt()}] = Cards(f.value(3));
    if (f.first() != "ROUND") continue;
    Round r = ParseRound(line);
    r.pile = piles[{r.game, r.round}];
    SCOPED_TRACE(line.toStdString());
    ++rounds;
    EXPECT_EQ(r.skill, 5) << "the round's skill";
    ASSERT_TRUE(seeds.count(r.game));
    EXPECT_NE(seeds[r.game], -1);
    EXPECT_EQ(r.seed, seeds[r.game]) << "the game's seed";
    // The pegging that reaches the goal ends the round where it stands.
    if (r.over) continue;
    const Expected e = Count(r, !c.autoPeg);
    EXPECT_EQ(r.playerPoints, e.player) << "the player's points";
    EXPECT_EQ(r.opponentPoints, e.opponent) << "the opponent's points";
  }
  EXPECT_GT(rounds, 1);
  if (c.autoPeg) {
    EXPECT_TRUE(lines.filter(QRegularExpression("^DECLARE ")).isEmpty())
        << "the player is never asked to declare a count the game pegs: "
        << lines.filter(QRegularExpression("^DECLARE |^START |^KILL ")).join(" | ").toStdString();
  }
}

// The four chains of a rule set run side by side, each a child at a time.
void RunTable(bool fiveCards, int steps) {
  std::vector<std::unique_ptr<Chain>> chains;
  std::vector<Case> cases;
  for (const bool autoPeg : {true, false})
    for (const int signal : {SIGTERM, SIGKILL}) {
      cases.push_back({fiveCards, autoPeg, signal});
      chains.push_back(std::make_unique<Chain>(cases.back(), steps));
    }
  for (bool running = true; running;) {
    running = false;
    for (auto& chain : chains) {
      chain->Go();
      running = running || !chain->Done();
    }
    // The children's ends reach their QProcess as events.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
  }
  for (size_t k = 0; k < chains.size(); ++k) CheckRounds(cases[k], LogLines(chains[k]->Log()));
}

int Steps(int standard) {
  const int asked = qEnvironmentVariableIntValue("DURAVOZO_KILL_STEPS");
  return asked > 0 ? asked : standard;
}

// Every step of the longest rounds: the six-card game's have up to two dozen.
TEST(KillTable, SixCardsTo121) { RunTable(false, Steps(24)); }

TEST(KillTable, FiveCardsTo61) { RunTable(true, Steps(18)); }

}  // namespace
