// A kill at every step of a round, by SIGTERM and by SIGKILL, with the
// points pegged by the game and by the player, in two rule sets; and a kill
// at every moment the player is about to act and at every box, the
// computer's points and the hint's among them, with the player taking the
// hint's "Do It" for every move and claim. After each kill the game is
// started again on the files the kill left: it must show the moment the
// player was last about to act before the kill, never an earlier one; the
// round is played on to its end, and every round's scores must be what its
// cards hold, counted by the tests' own scorer, with the scoreboard row's
// skill and seed those of the game.
//
// The player is this test program started again as a child: it runs the
// game's own start (the same Main as the program) over a HOME of its own and
// plays as a player would, clicking the cards where they are drawn, asking
// for the hint with the keys of the Assist menu and answering the boxes with
// Return. In the first round it deals itself it sends itself the signal at
// the step (or the moment) the test names, so that each of a round's is met
// in turn; it notes each round's cards and scoreboard row, and the table as
// it stands each time the player is about to act, in a log that the test
// reads. The rounds that end a game on a stacked deal are played by the
// same child, killed at the end-of-game box.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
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
#include "rules/engine/round_flow.h"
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
// "moments": the child is killed at the moments the player is about to act
// and at the boxes, in place of the steps of the round's flow.
constexpr const char* kKillTable = "DURAVOZO_KILL_TABLE";
// "1": the player takes the hint's "Do It" for each move and claim.
constexpr const char* kByHint = "DURAVOZO_KILL_BY_HINT";
// "<player's cards>;<computer's cards>;<starter>", card codes split by
// commas: the stock is laid so that the child's first deal gives these
// hands and this starter.
constexpr const char* kStackedDeal = "DURAVOZO_KILL_DEAL";

// Lays the stock as a stacked deal names it: the hands' cards in pairs, the
// player's first, then the starter, then the rest of the pack in order; the
// deal takes it as it lies.
void LayTheStock(const QString& stacked) {
  const QStringList parts = stacked.split(';');
  const QStringList player = parts.value(0).split(','), opponent = parts.value(1).split(',');
  std::vector<CardCode> order;
  for (int k = 0; k < player.size(); ++k) {
    order.push_back(CardCode(player[k].toInt()));
    order.push_back(CardCode(opponent.value(k).toInt()));
  }
  order.push_back(CardCode(parts.value(2).toInt()));
  for (int c = 10; c <= 520; c += 10)
    if (std::find(order.begin(), order.end(), CardCode(c)) == order.end()) order.push_back(CardCode(c));
  for (size_t k = 0; k < order.size(); ++k) Game.Stock[k + 1] = order[k];
  Game.RedealFlag = true;
}

QString CardList(const CardCode* cards, int count) {
  QStringList list;
  for (int k = 1; k <= count; ++k)
    if (cards[k] > 0 && cards[k] != kEmptySlot) list << QString::number(cards[k]);
  return list.join(',');
}

// The table as the player finds it: the phase, the pile and its count, the
// cards each side holds and has thrown, the round's points, the Go marks and
// the show's progress. A game started again must show the one the player
// last found before the kill.
QString TableNow() {
  std::vector<int> hand;
  for (int k = 1; k <= Game.PlayerHandCount; ++k)
    if (Game.PlayerHand[k] > 0 && Game.PlayerHand[k] != kEmptySlot) hand.push_back(Game.PlayerHand[k]);
  std::sort(hand.begin(), hand.end());
  QStringList held;
  for (int c : hand) held << QString::number(c);
  int opponent = 0;
  for (int k = 1; k <= Game.OpponentHandCount; ++k)
    if (Game.OpponentHand[k] > 0 && Game.OpponentHand[k] != kEmptySlot) ++opponent;
  const QString format =
      "phase %1 pile %2 from %3 count %4 hand %5 opponent %6 cribs %7/%8 points %9/%10 go %11/%12 show %13/%14 "
      "done %15/%16/%17";
  return format.arg(Game.RoundPhase)
      .arg(CardList(Game.PlayedPile, Game.PlayedCount))
      .arg(Game.CountStart)
      .arg(DiscardPoints())
      .arg(held.join(','))
      .arg(opponent)
      .arg(Game.PlayerCribCount)
      .arg(Game.OpponentCribCount)
      .arg(Game.PlayerRoundPoints)
      .arg(Game.OpponentRoundPoints)
      .arg(Game.PlayerSaidGo ? 1 : 0)
      .arg(Game.OpponentSaidGo ? 1 : 0)
      .arg(Game.ShowHandOwner)
      .arg(Game.ShowingCrib)
      .arg(Game.PlayerShowDone ? 1 : 0)
      .arg(Game.OpponentShowDone ? 1 : 0)
      .arg(Game.CribCounted ? 1 : 0);
}

// The player asks for the hint as from the keyboard: Alt+A drops the Assist
// menu down, S chooses "Suggest Hint". Its box is answered with Return,
// which is "Do It". False when the menu did not drop down.
bool AskForTheHint(MainForm& form) {
  if (!form.isActiveWindow()) {
    // A box that closed a moment ago hands the keyboard back to the window.
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form, 2000)) return false;
  }
  QTest::keyClick(&form, Qt::Key_A, Qt::AltModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return false;
  QTest::keyClick(menu, Qt::Key_S);
  return true;
}

// The player of the child. Boxes are answered; the deal is started, crib
// cards thrown, cards laid, Go said and a count declared done by clicks, or
// each of them done by the hint. Each time the player is about to act the
// table is noted ("TURN").
class KilledPlayer {
 public:
  KilledPlayer(QFile& log, int killAt, int signal, bool atMoments, bool byHint, const QString& stacked = {})
      : log_(log), killAt_(killAt), signal_(signal), atMoments_(atMoments), byHint_(byHint), stacked_(stacked) {}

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
  // A step of the round's flow: the steps table kills at these.
  void Step(const QString& what) {
    if (!atMoments_) Count("step", what);
  }
  // A moment the player meets: the moments table kills at these.
  void Moment(const char* kind, const QString& what) {
    if (atMoments_) Count(kind, what);
  }
  // The end-of-round box is the last of either: a round with fewer than the
  // one named is killed there.
  void Count(const char* kind, const QString& what, bool last = false) {
    if (!ownRound_ || killing_) return;
    ++steps_;
    if (steps_ < killAt_ && !last) return;
    Note(QString("KILL %1 %2 at %3: %4, %5").arg(signal_).arg(kind).arg(steps_).arg(what, Where()));
    killing_ = true;
    ::kill(::getpid(), signal_);
  }

  void Tick() {
    QTimer::singleShot(20, [this] { Tick(); });
    if (killing_) return;
    MainForm* form = TheMainForm();
    if (!started_ && form && form->isVisible() && !App.PlayerFilesPending) {
      started_ = true;
      Note(QString("START resumed %1, %2 | %3 | %4")
               .arg(Game.ResumedAtStart ? 1 : 0)
               .arg(Where(), TableNow(), Game.ResumeNote));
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
    // A box is new when it is another window or says another title: the
    // next box may be made where the last one was freed.
    if (box != lastSeen_ || title != lastTitle_) {
      lastSeen_ = box;
      lastTitle_ = title;
      Note("SEEN " + title);
      if (endOfRound) NoteRound();
      if (endOfRound)
        Count("end", "the end-of-round box", true);
      else
        Moment("box", "the box " + title);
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
    // The next deal waits for its start also inside the hint's move that
    // ended the round.
    if (Layout.AwaitingStart) {
      // A stacked deal is dealt as the pointer tests deal one: the stock
      // laid, then the deal, whose own wait for the start label the next
      // tick answers (the start label's round shuffles afresh).
      if (!stacked_.isEmpty()) {
        LayTheStock(stacked_);
        stacked_.clear();
        NewDeal();
        return;
      }
      ClickStatus(form, kBarStartLabel);
      return;
    }
    if (asking_) return;
    const bool throwing = Game.PlayStatus == kStatusPlayerThrows && Game.RoundPhase == kPhaseThrow;
    const bool playing = Game.PlayStatus == kStatusPlayerActs && Game.RoundPhase == kPhasePlay;
    const bool declaring =
        Game.RoundPhase == kPhaseShow && (Game.ShowHandOwner == kPlayerSide || Game.ShowingCrib == kPlayerSide);
    if (!declaring && !throwing && !playing) return;
    // The player is about to act: the table as he finds it. A share of the
    // crib thrown a card at a time is one move: its second card is no turn
    // of its own.
    const QString table = TableNow();
    const bool midThrow = throwing && Game.PlayerCribCount > 0;
    if (table != lastTurn_) {
      lastTurn_ = table;
      if (!midThrow) Note(QString("TURN %1 | %2").arg(Where(), table));
      Moment(midThrow ? "throw" : "turn", midThrow ? "the player's throw" : "the player's turn");
      if (killing_) return;
    }
    if (byHint_) {
      // The hint's move runs inside the press, with its box and its waits:
      // the player does nothing more meanwhile but answer its boxes.
      asking_ = true;
      if (!AskForTheHint(form) && menuMissed_ != table) {
        menuMissed_ = table;
        Note(QString("NO MENU, %1").arg(Where()));
      }
      asking_ = false;
      return;
    }
    if (declaring) {
      // The game waits for the player's count: he declares it done.
      if (!declared_) Note(QString("DECLARE asked, %1").arg(Where()));
      declared_ = true;
      SayGo(form);
      return;
    }
    declared_ = false;
    PlayFirstCard(form, playing);
  }

  QFile& log_;
  int killAt_;
  int signal_;
  bool atMoments_;
  bool byHint_;
  QString stacked_;
  QString lastTurn_;
  QString menuMissed_;
  bool asking_ = false;
  bool ownRound_ = false;
  bool killing_ = false;
  bool pegging_ = false;
  bool started_ = false;
  bool declared_ = false;
  int steps_ = 0;
  int seeded_ = 0;
  QPointer<QWidget> lastSeen_;
  QString lastTitle_;
};

TEST(KillsChild, PlaysUntilItsStep) {
  const QString home = qEnvironmentVariable(kPlayHome);
  if (home.isEmpty()) GTEST_SKIP() << "started by the kill table";
  UseChildHome(home);
  QFile log(qEnvironmentVariable(kPlayLog));
  ASSERT_TRUE(log.open(QIODevice::Append));
  const QStringList kill = qEnvironmentVariable(kKillAt).split(' ');
  ASSERT_EQ(kill.size(), 2);
  KilledPlayer player(log, kill[0].toInt(), kill[1].toInt(), qEnvironmentVariable(kKillTable) == "moments",
                      qEnvironmentVariable(kByHint) == "1", qEnvironmentVariable(kStackedDeal));
  player.Watch();
  ASSERT_TRUE(Main());
  // Bounded: the signal ends the player long before this.
  QTimer::singleShot(330000, [] { QCoreApplication::exit(3); });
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
  // Killed at the moments the player meets (his turns and the boxes) in
  // place of the steps of the round's flow; the computer's points are
  // shown in their boxes.
  bool atMoments = false;
  // The player takes the hint's "Do It" for every move and claim.
  bool byHint = false;
  QString Name() const {
    const char* pegger = autoPeg ? "the game" : byHint ? "the player through the hint" : "the player";
    return QString("%1, points pegged by %2, signal %3, killed at %4")
        .arg(fiveCards ? "five cards to 61" : "six cards to 121", pegger)
        .arg(signal)
        .arg(atMoments ? "the player's turns and the boxes" : "the steps");
  }
  // The player is given only what the game pegs for him in any case.
  bool PlayerDeclaresNothing() const { return !autoPeg && !byHint; }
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
    if (c.atMoments) env_.insert(kKillTable, "moments");
    if (c.byHint) env_.insert(kByHint, "1");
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
                                                            {"OppPlayDetail", c.atMoments ? -1 : 0},
                                                            {"OppShowDetail", c.atMoments ? -1 : 0},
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
  // the round was recorded, went on with the next round; a round killed
  // before the player was first about to act is dealt again. A round resumed
  // shows the table the player last found before that kill: exactly so
  // after SIGKILL, after a kill while he was about to act and after one with
  // a box up; after SIGTERM in the middle of a step it may show the next
  // moment he acts, never an earlier one. False when the table stops here.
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
      const bool sameRound = start.game == killedAt_.game && start.round == killedAt_.round;
      bool next = start.game == killedAt_.game ? start.round == killedAt_.round + 1 : start.round == 1;
      // A round that had not yet come to the player is dealt again.
      if (turnsBeforeKill_.isEmpty()) next = next || sameRound;
      if (!(resumed ? sameRound : next)) {
        Fail(QString("killed in game %1 round %2, started at").arg(killedAt_.game).arg(killedAt_.round));
        return false;
      }
      if (resumed && !turnsBeforeKill_.isEmpty() && !ShowsTheLastTurn(TableOf(lines.first()))) return false;
      if (resumed && !NamesItsTurn(lines.first())) return false;
    }
    killedAt_ = StandingOf(kills.first());
    // The tables the player found in the round of the kill, oldest first.
    turnsBeforeKill_.clear();
    for (const QString& line : lines) {
      if (line.startsWith("KILL ")) break;
      if (!line.startsWith("TURN ")) continue;
      const Standing at = StandingOf(line);
      if (at.game == killedAt_.game && at.round == killedAt_.round) turnsBeforeKill_ << TableOf(line);
    }
    const QStringList kill = kills.first().split(' ');
    exactResume_ = kill.value(1).toInt() == SIGKILL || (kill.value(2) != "step" && kill.value(2) != "throw");
    return true;
  }
  static QString TableOf(const QString& line) { return line.section(" | ", 1, 1); }
  // A game resumed from a turn file says which: the name must be that of
  // the table it shows.
  bool NamesItsTurn(const QString& start) {
    const QString said = start.section(" | ", 2, 2);
    if (!said.startsWith("Resumed at ")) return true;
    static const QRegularExpression fields("^phase (\\d+) pile (\\S*) from (\\d+) .* show (\\d+)/(\\d+) ");
    const QRegularExpressionMatch m = fields.match(TableOf(start));
    QString turn;
    if (m.captured(1) == "1") turn = "Crib Discard";
    if (m.captured(1) == "2") {
      // A count not yet begun is the player's lead of it, apart from the
      // turn at which the count before it closed.
      const int laid = m.captured(2).isEmpty() ? 0 : int(m.captured(2).split(',').size());
      if (laid == 0)
        turn = "First Lead";
      else if (m.captured(3).toInt() == laid + 1)
        turn = "Lead After Card Play " + QString::number(laid);
      else
        turn = "Card Play " + QString::number(laid);
    }
    if (m.captured(1) == "3") turn = m.captured(5) != "0" ? "Show Crib" : "Show Hand";
    if (said.startsWith("Resumed at " + turn + " of round ")) return true;
    Fail("the start named another turn than the table's (" + turn + ")");
    return false;
  }
  bool ShowsTheLastTurn(const QString& table) {
    const QString& last = turnsBeforeKill_.last();
    if (table == last) return true;
    // After SIGTERM in the middle of a step the game may have come to the
    // player's next turn before the end was taken; an earlier turn is never right.
    const bool earlier = turnsBeforeKill_.mid(0, turnsBeforeKill_.size() - 1).contains(table);
    if (exactResume_ || earlier) {
      Fail(QString("the start showed %1 the table the player last found (%2) but %3")
               .arg(earlier ? "an earlier turn, not" : "not", last, table));
      return false;
    }
    return true;
  }

  // A bound for a game that hangs, not a time the child must keep: four
  // children of a table share two cores, beside other work at times, and a
  // restart with a round played out then takes well over a minute.
  static constexpr int kChildLimitMs = 300000;
  Case case_;
  int steps_;
  QTemporaryDir home_;
  QProcessEnvironment env_;
  QProcess child_;
  QElapsedTimer clock_;
  int step_ = 0;
  int linesBefore_ = 0;
  Standing killedAt_;
  QStringList turnsBeforeKill_;
  bool exactResume_ = false;
  bool done_ = false;
};

// The rounds noted in a log, each against what its cards hold.
void CheckRounds(const Case& c, const QStringList& lines) {
  SCOPED_TRACE(c.Name().toStdString());
  // The seed of each game as its first round was dealt; a first round
  // dealt again after a kill before the player's first turn deals from a new one.
  std::map<int, double> seeds;
  int rounds = 0;
  // The play of each round as its last card left it (the show gives the
  // cards back to the hands).
  std::map<std::pair<int, int>, std::vector<int>> piles;
  for (const QString& line : lines) {
    const QStringList f = line.split(' ');
    if (f.first() == "SEED") seeds[f.value(1).toInt()] = f.value(2).toDouble();
    if (f.first() == "PILE") piles[{f.value(1).toInt(), f.value(2).toInt()}] = Cards(f.value(3));
    if (f.first() != "ROUND") continue;
    Round r = ParseRound(line);
    r.pile = piles[{r.game, r.round}];
    SCOPED_TRACE(line.toStdString());
    ++rounds;
    // Every round, the one the dealer's heels end at the cut among them.
    EXPECT_EQ(r.skill, 5) << "the round's skill; how the game got there: "
                          << lines.filter(QRegularExpression("^(START|KILL|SEEN|ROUND) ")).join(" | ").toStdString();
    ASSERT_TRUE(seeds.count(r.game));
    EXPECT_NE(seeds[r.game], -1);
    EXPECT_EQ(r.seed, seeds[r.game]) << "the game's seed";
    // The pegging that reaches the goal ends the round where it stands.
    if (r.over) continue;
    const Expected e = Count(r, c.PlayerDeclaresNothing());
    EXPECT_EQ(r.playerPoints, e.player) << "the player's points";
    EXPECT_EQ(r.opponentPoints, e.opponent) << "the opponent's points";
  }
  EXPECT_GT(rounds, 1);
  if (c.autoPeg || c.byHint) {
    EXPECT_TRUE(lines.filter(QRegularExpression("^DECLARE ")).isEmpty())
        << "the player is never asked to declare a count the game or the hint pegs: "
        << lines.filter(QRegularExpression("^DECLARE |^START |^KILL ")).join(" | ").toStdString();
  }
}

// How often a kill met the player's first lead and his turn after the
// computer's Go, whose starts were checked against the table he found. The
// deals are the game's own, so the tally differs from run to run and is
// told, not required: the turn-kept tests of the window hold both moments
// on stacked cards.
void TellTheMomentsMet(const std::vector<std::unique_ptr<Chain>>& chains) {
  static const QRegularExpression firstLead("^phase 2 pile  from ");
  static const QRegularExpression afterGo(" go 0/1 ");
  int leads = 0, afterGos = 0;
  for (const auto& chain : chains) {
    QString table;
    for (const QString& line : LogLines(chain->Log())) {
      if (line.startsWith("TURN ")) table = line.section(" | ", 1, 1);
      if (!line.startsWith("KILL ") || line.split(' ').value(2) != "turn") continue;
      leads += firstLead.match(table).hasMatch() ? 1 : 0;
      afterGos += afterGo.match(table).hasMatch() ? 1 : 0;
    }
  }
  std::printf("kills at the player's first lead: %d, at his turn after the computer's Go: %d\n", leads, afterGos);
}

// The four chains of a rule set run side by side, each a child at a time:
// at the steps, the points pegged by the game and by the player who declares
// nothing; at the moments, the points pegged by the game and by the player
// through the hint.
void RunTable(bool fiveCards, int steps, bool atMoments) {
  std::vector<std::unique_ptr<Chain>> chains;
  std::vector<Case> cases;
  for (const bool autoPeg : {true, false})
    for (const int signal : {SIGTERM, SIGKILL}) {
      cases.push_back({fiveCards, autoPeg, signal, atMoments, atMoments && !autoPeg});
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
  if (atMoments) TellTheMomentsMet(chains);
}

int Steps(int standard) {
  const int asked = qEnvironmentVariableIntValue("DURAVOZO_KILL_STEPS");
  return asked > 0 ? asked : standard;
}

// Every step of the longest rounds: the six-card game's have up to two dozen.
TEST(KillTable, SixCardsTo121) { RunTable(false, Steps(24), false); }

TEST(KillTable, FiveCardsTo61) { RunTable(true, Steps(18), false); }

// Every moment of a round the player meets: each of his turns (the first
// lead, the turn after the computer's Go among them), the hint's box at each,
// each box of the computer's points and the end-of-round box.
TEST(KillTable, AtEveryMomentSixCardsTo121) { RunTable(false, Steps(22), true); }

TEST(KillTable, AtEveryMomentFiveCardsTo61) { RunTable(true, Steps(18), true); }

// A round that ends the game, dealt from a stacked stock on a game read from
// its scoreboard: the scoreboard's row for it holds the skill the round was
// played at, as the game wrote it and as the next start writes it again
// after a SIGKILL at the end-of-game box. The rounds on file were played at
// another skill, so that a row left with theirs shows as plainly as one left
// with none.
struct GameEndCase {
  const char* name;
  // The player takes the hint's "Do It" for each move, its points declared
  // as the card is laid; else he clicks and the game pegs for him.
  bool byHint;
  bool computerDeals;
  // Each side's score before the round, seven rounds of it on file.
  int player, opponent;
  std::vector<CardCode> playerCards, opponentCards;
  CardCode starter;
  // The round's points and the cards of the play as the game ended.
  int playerPoints, opponentPoints;
  int pileCards;
};

// A card code of suit (1 clubs, 2 diamonds, 3 spades, 4 hearts) and rank.
constexpr CardCode CardOf(int suit, int rank) { return CardCode(10 * (13 * (suit - 1) + rank)); }

QByteArray ScoreboardOnFile(const GameEndCase& c, int skill) {
  // The game in progress: who began it on the separator, then its rounds.
  QByteArray out = c.computerDeals ? "-1,-1,-1,-1,-1,-2,0,0\r\n" : "-1,-1,-1,-1,-1,-1,0,0\r\n";
  int player = 0, opponent = 0;
  for (int r = 1; r <= 7; ++r) {
    const int p = r < 7 ? c.player / 7 : c.player - 6 * (c.player / 7);
    const int o = r < 7 ? c.opponent / 7 : c.opponent - 6 * (c.opponent / 7);
    out += QString("52,4242,%1,11600,%2,%3,%4,%5\r\n").arg(skill).arg(p).arg(o).arg(player).arg(opponent).toUtf8();
    player += p;
    opponent += o;
  }
  return out;
}

QString CodeList(const std::vector<CardCode>& cards) {
  QStringList list;
  for (CardCode c : cards) list << QString::number(c);
  return list.join(',');
}

TEST(KillTable, TheRoundThatEndsTheGameHoldsItsSkill) {
  constexpr int kSkillOnFile = 4, kSkillPlayed = 2;
  const GameEndCase cases[] = {
      // The player deals: the computer leads a card worth ten and the
      // player's first card, a five, makes fifteen for the game.
      {"the player's first card of the play, by the hint",
       true,
       false,
       59,
       50,
       {CardOf(1, 1), CardOf(1, 5), CardOf(2, 5), CardOf(3, 5), CardOf(4, 5)},
       {CardOf(4, 10), CardOf(1, 11), CardOf(2, 12), CardOf(3, 13), CardOf(4, 13)},
       CardOf(2, 2),
       2,
       0,
       2},
      {"the player's first card of the play, pegged by the game",
       false,
       false,
       59,
       50,
       {CardOf(1, 1), CardOf(1, 5), CardOf(2, 5), CardOf(3, 5), CardOf(4, 5)},
       {CardOf(4, 10), CardOf(1, 11), CardOf(2, 12), CardOf(3, 13), CardOf(4, 13)},
       CardOf(2, 2),
       2,
       0,
       2},
      // The computer deals and turns a jack: his heels make the game at
      // the cut, before any card of the play.
      {"the dealer's heels at the cut",
       false,
       true,
       50,
       59,
       {CardOf(1, 1), CardOf(1, 2), CardOf(1, 3), CardOf(1, 4), CardOf(1, 6)},
       {CardOf(2, 2), CardOf(2, 3), CardOf(2, 4), CardOf(2, 6), CardOf(2, 7)},
       CardOf(3, 11),
       0,
       2,
       0},
  };
  for (const GameEndCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir home;
    QProcessEnvironment env = GameHomeEnvironment(home.path(), "offscreen");
    const QString log = home.path() + "/play.log";
    env.insert(kPlayHome, home.path());
    env.insert(kPlayLog, log);
    if (c.byHint) env.insert(kByHint, "1");
    platform::RegistryStore::instance().setFile(home.path() + "/.config/Larkmoor Games/registry.txt");
    RegistryWrite("Duravozo", "FirstRun", 0);
    RegistryWrite("Duravozo", "LastPlayer", "Player");
    const int peg = c.byHint ? 0 : -1;
    const std::pair<const char*, int> settings[] = {{"NoAnimation", -1},  {"QuickDeal", -1},
                                                    {"QuickDisplay", -1}, {"AutoPegPlay", peg},
                                                    {"AutoPegShow", peg}, {"SpeechModeType", 0},
                                                    {"SoundEnabled", 0},  {"ShowTipOfTheDay", 0},
                                                    {"MusicEnabled", 0},  {"OppPlayDetail", 0},
                                                    {"OppShowDetail", 0}, {"OpponentSkill", kSkillPlayed},
                                                    {"PlayMuggins", 0},   {"SuppressMakeDialogs", 0},
                                                    {"RestrictHeels", 0}, {"LoserStarts", 0},
                                                    {"Deal5", -1},        {"Deal6", 0},
                                                    {"Game61", -1},       {"Game121", 0},
                                                    {"DealCrib", 0},      {"AutoStart", 0}};
    for (const auto& [name, value] : settings) RegistryWrite("Duravozo\\Player", name, value);
    const QString files = home.path() + "/Documents/Larkmoor Games/Duravozo";
    ASSERT_TRUE(QDir().mkpath(files));
    QFile board(files + "/player.cbs");
    ASSERT_TRUE(board.open(QIODevice::WriteOnly));
    board.write(ScoreboardOnFile(c, kSkillOnFile));
    board.close();

    // Nothing is dealt by itself: the stock is laid as the start label waits.
    // The first start deals the stacked round and is killed at the
    // end-of-game box; the next takes the game up there and is killed in
    // the first round it deals itself.
    for (const bool first : {true, false}) {
      if (!first) {
        RegistryWrite("", "RunState", 1);
        RegistryWrite("Duravozo", "LastExitOK", -1);
      }
      QProcessEnvironment run = env;
      run.insert(kKillAt, QString("%1 %2").arg(first ? 99 : 1).arg(SIGKILL));
      if (first)
        run.insert(kStackedDeal,
                   CodeList(c.playerCards) + ";" + CodeList(c.opponentCards) + ";" + QString::number(c.starter));
      QProcess child;
      child.setProcessEnvironment(run);
      child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KillsChild.PlaysUntilItsStep"});
      // A bound for a game that hangs, not a time the child must keep.
      if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished(5000);
        FAIL() << "the game came to no end: " << LogLines(log).join(" | ").toStdString();
      }
    }

    const QStringList lines = LogLines(log);
    const QString story = lines.join(" | ");
    const QStringList kills = lines.filter(QRegularExpression("^KILL "));
    ASSERT_EQ(kills.size(), 2) << story.toStdString();
    EXPECT_TRUE(kills[0].contains(" end at ")) << "killed at the end-of-game box: " << kills[0].toStdString();
    // The row as the game wrote it, and as the start after the kill wrote it again.
    const QStringList rounds = lines.filter(QRegularExpression("^ROUND 1 8 "));
    ASSERT_EQ(rounds.size(), 2) << story.toStdString();
    const int killedAt = int(lines.indexOf(kills[0]));
    EXPECT_LT(int(lines.indexOf(rounds[0])), killedAt) << story.toStdString();
    EXPECT_GT(int(lines.lastIndexOf(rounds[1])), killedAt) << story.toStdString();
    for (const QString& line : rounds) {
      SCOPED_TRACE(line.toStdString());
      const Round r = ParseRound(line);
      EXPECT_TRUE(r.over) << "the round ended the game";
      EXPECT_EQ(r.starter, c.starter) << "the stacked deal";
      ASSERT_EQ(int(r.pile.size()), c.pileCards);
      if (c.pileCards > 0) {
        EXPECT_EQ(r.pile.back() % 2, 0) << "the last card the player's";
      }
      EXPECT_EQ(r.playerPoints, c.playerPoints);
      EXPECT_EQ(r.opponentPoints, c.opponentPoints);
      EXPECT_EQ(r.skill, kSkillPlayed) << "the round's skill";
    }
  }
}

}  // namespace
