// Whole games of the computer against the computer, played by the rules alone:
// no window, no table, no sound, no records and no link, only the quiet
// built-in interfaces of the rules (and a record keeper that answers the
// auto-player's choice). Every point pegged is scored here again by a scorer
// of the test's own, and each game's final scores must be the sum of them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/rule_mask.h"
#include "platform/core/process_end.h"
#include "platform/core/registry_store.h"
#include "rules/engine/game_state.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_end.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/scoring_state.h"
#include "support/own_scorer.h"
#include "support/throwaway_home.h"

namespace {

using own_scorer::PlayPoints;
using own_scorer::Rank;
using own_scorer::ShowPoints;
using own_scorer::Value;

std::vector<int> Cards(const CardCode* cards, int count) {
  std::vector<int> list;
  for (int k = 1; k <= count; ++k)
    if (cards[k] > 0 && cards[k] != kEmptySlot) list.push_back(cards[k] / 10 * 10);
  return list;
}

// The scoring entries the rules record (the same ones the commentary speaks).
enum Track {
  kTrackStarter = 100,
  kTrackDeal = 101,
  kTrackPlay = 103,
  kTrackCountEnd = 104,
  kTrackHand = 110,
  kTrackCrib = 111,
  kTrackGameWon = 122,
  kTrackGameLost = 123,
  kTrackPoints = 200,
};
constexpr int kKindHeels = 2, kKindGo = 9, kKindLast = 11;

// Follows the entries of the games and checks every point against the test's own scorer.
class Referee {
 public:
  explicit Referee(int games, int goal) : games_(games), goal_(goal) {}

  void Note(int side, int code, int value) {
    if (done()) return;
    if (qEnvironmentVariableIsSet("RULES_GAMES_TRACE")) std::fprintf(stderr, "%d %d %d\n", side, code, value);
    const int s = side == kPlayerSide ? 0 : 1;
    if (code >= kTrackPoints) {
      Points(s, code - kTrackPoints, value);
      return;
    }
    Close();
    switch (code) {
      case kTrackDeal:
        if (Game.GameNumber != game_) StartGame();
        pile_.clear();
        break;
      case kTrackPlay:
        if (value >= 1) {
          pile_.push_back(value / 10 * 10);
          open_ = Open{s, PlayPoints(pile_), "the play", false};
          int count = 0;
          for (int c : pile_) count += Value(c);
          EXPECT_LE(count, 31) << "game " << game_;
          if (count == 31) pile_.clear();  // thirty-one ends the count
        }
        break;
      case kTrackCountEnd:
        pile_.clear();
        break;
      case kTrackHand:
      case kTrackCrib: {
        const int starter = Game.Stock[Game.StockIndex] / 10 * 10;
        std::vector<int> cards;
        if (code == kTrackCrib) {
          cards = Cards(Game.OpponentCribCards, Game.OpponentCribCount);
          for (int c : Cards(Game.PlayerCribCards, Game.PlayerCribCount)) cards.push_back(c);
        } else {
          cards =
              s == 0 ? Cards(Game.PlayerHand, Game.PlayerHandCount) : Cards(Game.OpponentHand, Game.OpponentHandCount);
        }
        EXPECT_EQ(cards.size(), 4u) << "game " << game_ << ": a count of other than four cards";
        open_ =
            Open{s, ShowPoints(cards, starter, code == kTrackCrib), code == kTrackCrib ? "the crib" : "a hand", true};
        break;
      }
      case kTrackGameWon:
      case kTrackGameLost:
        EndGame();
        break;
      default:
        break;
    }
  }

  bool done() const { return ended_ >= games_; }
  int ended() const { return ended_; }
  int counts() const { return counts_; }

 private:
  struct Open {
    int side = -1;
    int expected = 0;
    const char* what = "";
    bool count = false;  // a count of the show (not a card of the play)
    int pegged = 0;
  };

  void StartGame() {
    game_ = Game.GameNumber;
    sums_ = {0, 0};
  }

  void Points(int s, int kind, int value) {
    if (kind == kKindHeels) {
      EXPECT_EQ(Rank(Game.Stock[Game.StockIndex]), 11) << "game " << game_ << ": his heels without a jack";
      EXPECT_EQ(value, 2);
      Score(s, value);
    } else if (kind == kKindGo || kind == kKindLast) {
      EXPECT_EQ(value, 1) << "game " << game_ << ": a go or one for last of other than one point";
      EXPECT_FALSE(pile_.empty()) << "game " << game_ << ": a go at a count of thirty-one";
      Score(s, value);
      pile_.clear();
    } else if (open_.side == s) {
      open_.pegged += value;
      Score(s, value);
    } else {
      ADD_FAILURE() << "game " << game_ << ": " << value << " points claimed out of turn (muggins between masters)";
      Score(s, value);
    }
  }

  // The points of one card laid or one count, checked once its entries are all in.
  void Close() {
    if (open_.side < 0) return;
    const int s = open_.side;
    const bool reached = sums_[s] >= goal_ && sums_[s] - open_.pegged < goal_;
    if (reached) {
      // The pegging stops at the goal: it may peg less than the whole, never more.
      EXPECT_LE(open_.pegged, open_.expected) << "game " << game_ << ": " << open_.what;
      EXPECT_GE(open_.pegged, goal_ - (sums_[s] - open_.pegged)) << "game " << game_ << ": " << open_.what;
    } else {
      EXPECT_EQ(open_.pegged, open_.expected) << "game " << game_ << ": " << open_.what << " for side " << s;
    }
    if (open_.count) ++counts_;
    open_ = Open{};
  }

  void Score(int s, int value) { sums_[s] += value; }

  void EndGame() {
    // The score stops at the goal.
    EXPECT_EQ(Game.PlayerScore, std::min(sums_[0], goal_)) << "game " << game_ << ": the player's score is not the sum";
    EXPECT_EQ(Game.OpponentScore, std::min(sums_[1], goal_))
        << "game " << game_ << ": the opponent's score is not the sum";
    EXPECT_EQ(Game.PlayerFrontPeg, Game.PlayerScore) << "game " << game_ << ": the pegs disagree with the score";
    EXPECT_EQ(Game.OpponentFrontPeg, Game.OpponentScore) << "game " << game_;
    EXPECT_NE(Game.PlayerScore >= goal_, Game.OpponentScore >= goal_) << "game " << game_ << ": not one winner";
    if (++ended_ >= games_) EnactAutoPlay(false);
  }

  int games_, goal_;
  int ended_ = 0;
  int counts_ = 0;
  int game_ = -1;
  std::array<int, 2> sums_{};
  std::vector<int> pile_;
  Open open_;
};

// Answers the auto-player's choice (the player's side plays at the given
// skill, quickly and quietly) and has the game before the run back at its end
// (nothing of it was ever kept on file).
class ChoosingKeeper : public RecordKeeper {
 public:
  explicit ChoosingKeeper(int skill) : skill_(skill) {}
  std::int16_t ReadBackup(int) override { return kKeptBackupRestored; }
  void ShowAutoPlayerSelector() override {
    Scoring.AutoPlayerSkill = static_cast<std::int16_t>(skill_);
    Scoring.AutoPlayQuickly = true;
    Scoring.AutoPlayQuietly = true;
  }

 private:
  int skill_;
};

class RulesGames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    platform::RegistryStore::instance().setFile(home_.path() + "/registry.txt");
    App.AppDataFolder = home_.path() + "/appdata";
    App.UserFilesFolder = home_.path() + "/userfiles";
    QDir().mkpath(App.AppDataFolder);
    QDir().mkpath(App.UserFilesFolder);
    SetMessageResponder([](const QString&, const QString&) { return 0; });
    SetEndRoundResponder([](const QString&, const QString&) { return kEndRoundOk; });
    platform::SetProcessEnder([](int) { throw std::runtime_error("the game ended the program"); });
  }
  void TearDown() override {
    SetScenarioTrackObserver({});
    InstallRecordKeeper(nullptr);
  }

  // Plays the games and returns how many ended.
  int Play(int skill, int autoSkill, int firstGame, Referee& referee) {
    ChoosingKeeper keeper(autoSkill);
    InstallRecordKeeper(&keeper);
    Options.OpponentSkill = static_cast<std::int16_t>(skill);
    SetScenarioTrackObserver([&](int side, int code, int value) { referee.Note(side, code, value); });
    // A run that stops making progress is cut off rather than left hanging.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { EnactAutoPlay(false); });
    limit.start(50'000);
    Scoring.AutoPlayFirstGame = static_cast<std::int16_t>(firstGame);
    Scoring.AutoPlayMode = true;
    Scoring.TutorialMode = false;
    EnactAutoPlay(true);
    InstallRecordKeeper(nullptr);
    return referee.ended();
  }

  QTemporaryDir home_;
};

TEST_F(RulesGames, TheTableAndTheWindowAreNotThere) {
  // The test runs on the built-in interfaces: nothing of the window answers.
  EXPECT_FALSE(Table().HasTable());
  EXPECT_EQ(Table().NormalFightTime(), 0);
}

TEST_F(RulesGames, MastersOnBothSidesScoreEveryPointRight) {
  ASSERT_TRUE(OnlinePrefsDecode(130));  // six cards, to 121
  Referee referee(12, 121);
  EXPECT_EQ(Play(5, 5, 1, referee), 12);
  EXPECT_GT(referee.counts(), 12 * 3 * 6) << "every round shows its three counts";
}

TEST_F(RulesGames, AShortGameOfOtherSeedsEndsAtItsGoal) {
  ASSERT_TRUE(OnlinePrefsDecode(66));  // six cards, to 61
  Referee referee(8, 61);
  EXPECT_EQ(Play(5, 5, 40, referee), 8);
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  UseThrowAwayHome(home);
  // Qt Core only: no display, no widgets and no start-up installs of the game's interfaces.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
