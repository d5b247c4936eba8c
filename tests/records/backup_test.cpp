/*
 * Checks that a game written to disk comes back exactly, and that a file which cannot be used
 * leaves the live game alone. The tests fill the global game, scoring and records state, call
 * WriteBackup with a mode, wipe that state and call ReadBackup with the same mode; dumps of the
 * live state before and after are then compared as bytes. Mode 1 is the saved game, 2 the
 * diagnostic copy, 3 and 4 the work copies and 5 the turn files, which also move the markers in
 * TurnSaved and PreviousTurnSaved. Later tests follow the turn files through undo, clean-up and
 * the window for going back, and the last one sets a game aside for an online session.
 */
#include <sys/stat.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/settings/option_set.h"
#include "foundation/settings/rule_mask.h"
#include "online/online_state.h"
#include "records/backups.h"
#include "records/records_view.h"
#include "records/scoreboard.h"
#include "records/turn_files.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/layer_services.h"
#include "shell/app/offline_game.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/restart_form.h"
#include "table/display/display_state.h"
#include "tests/records/records_support.h"

namespace {

// A score entry of two cards. The entry numbers its cards from 1.
ScoreItem Item(int side, int turn, int kind, int points, CardCode a, CardCode b) {
  ScoreItem item;
  item.Side = static_cast<std::int16_t>(side);
  item.Turn = static_cast<std::int16_t>(turn);
  item.Kind = static_cast<std::int16_t>(kind);
  item.Points = static_cast<std::int16_t>(points);
  item.NumCards = 2;
  item.Card(1) = a;
  item.Card(2) = b;
  return item;
}

// Builds, dumps and wipes a game. The helpers work on the global state, so a test must wipe it
// before reading, or it would find its own values still in place.
class Backup : public RecordsTest {
 protected:
  static QString SavedGame() { return App.UserFilesFolder + "/bob.cbk"; }

  // A game in the middle of the play of its second round: three cards on the
  // pile, a score log, pegs, the recent scores and the markers of the turn files.
  static void MidPlayGame() {
    // With NewGamePending set the game would be written as phase 0, which does not read back as a
    // game in progress.
    Game.NewGamePending = false;
    Game.GameNumber = 3;
    Game.RoundNumber = 2;
    Game.GameStarter = kOpponentSide;
    Game.RoundStarter = kPlayerSide;
    // Since 11 and 52 have no common factor, the remainders run through 52 different values and
    // each card appears once: i = 1 gives 120, i = 52 gives 10. The result is a full pack in a
    // fixed, mixed order.
    for (int i = 1; i <= 52; ++i) Game.Stock[i] = static_cast<CardCode>(((i * 11) % 52 + 1) * 10);
    Game.StockSize = 52;
    Game.StockIndex = 13;
    const CardCode player[] = {MakeCard(1, 2), MakeCard(2, 5), MakeCard(3, 9), MakeCard(4, 13)};
    Game.PlayerHandCount = 4;
    for (int i = 0; i < 4; ++i) Game.PlayerHand[i + 1] = player[i];
    const CardCode opponent[] = {MakeCard(1, 1), MakeCard(2, 7), MakeCard(4, 10)};
    Game.OpponentHandCount = 3;
    for (int i = 0; i < 3; ++i) Game.OpponentHand[i + 1] = opponent[i];
    Game.PlayedCount = 3;
    // A laid card carries its side on top of the card code. The log below fits this: the player's
    // pair at turn 2 names a card with 2 added first, the opponent's score at turn 3 one with 1
    // added.
    Game.PlayedPile[1] = MakeCard(3, 4) + 1;
    Game.PlayedPile[2] = MakeCard(2, 4) + 2;
    Game.PlayedPile[3] = MakeCard(1, 6) + 1;
    Game.CountStart = 1;
    Game.PreviousCountStart = 0;
    Game.PlayerCribCount = Game.OpponentCribCount = 2;
    Game.PlayerCribCards[1] = MakeCard(4, 1);
    Game.PlayerCribCards[2] = MakeCard(4, 2);
    Game.OpponentCribCards[1] = MakeCard(3, 12);
    Game.OpponentCribCards[2] = MakeCard(3, 11);
    Game.RoundPhase = kPhasePlay;
    Game.PlayStatus = kStatusPlayerActs;
    Game.PlayerScore = 40;
    Game.OpponentScore = 35;
    Game.PlayerRoundPoints = 2;
    Game.OpponentRoundPoints = 5;
    Game.PlayerFrontPeg = 42;
    Game.PlayerBackPeg = 40;
    Game.OpponentFrontPeg = 40;
    Game.OpponentBackPeg = 38;
    Game.PlayerBackPegAtDeal = 39;
    Game.OpponentBackPegAtDeal = 33;
    Game.RoundsWon = 1;
    Game.PlayerSaidGo = true;
    Game.PlayerGoAt = 2;
    Game.PlayerHandSplit = 2;
    // A value below zero, so the round trip covers the sign as well.
    Game.OpponentHandSplit = -999;
    Game.TurnSaved = 3;
    Game.PreviousTurnSaved = 1;
    Records.RoundScoreLogCount = 2;
    // The log counts from 1 and has two entries here; the count must be set along with them,
    // because it decides how many are saved.
    Records.RoundScoreLog[1] = Item(kPlayerSide, 2, kScorePair, 2, MakeCard(2, 4) + 2, MakeCard(3, 4) + 1);
    Records.RoundScoreLog[2] = Item(kOpponentSide, 3, kScoreFifteen, 2, MakeCard(1, 6) + 1, MakeCard(2, 4) + 2);
    Records.SpokenLastSide = kOpponentSide;
    Records.SpokenLastTurn = 3;
    Records.SpokenFifteenCount = 0;
    Records.BackupSpareText = "kept";
    Scoring.PegScenarioCount = 1;
    Scoring.PegScenario[1] = Records.RoundScoreLog[2];
    Scoring.OpponentKeptScores[0].NumCards = 1;
    Scoring.OpponentKeptScores[1] = Records.RoundScoreLog[2];
    Scoring.PlayerRecentScore = "2:P2";
    Scoring.OpponentRecentScore = "3:F2";
    Scoring.PlayerRecentTurn = 2;
    Scoring.OpponentRecentTurn = 3;
    Scoring.PlayerRecentTypePoints[kScorePair] = 2;
    Scoring.OpponentRecentTypePoints[kScoreFifteen] = 2;
    Scoring.PlayerLastPegTotal = 2;
    Scoring.OpponentPegShownTurn = 3;
    Scoring.PegScores[0] = Scoring.PegScores[kScoreFifteen] = 2;
    Layout.GoShowing = kPlayerSide;
  }

  // The game's backed-up state as the diagnostic copy writes it.
  QByteArray LiveState() {
    // Each dump goes to a new file, so a test can take one before and one after a step and compare
    // them without the first being mixed into the second.
    App.DiagnosticFile = root() + "/diag" + QString::number(++dumps_) + ".txt";
    WriteBackup(2);
    return readAll(App.DiagnosticFile);
  }

  // Forgets the deal, keeping the game and round the file belongs to.
  static void ForgetTheDeal() {
    // Wipes the state but sets the game and round numbers again at the end: a backup whose numbers
    // differ from the live ones is answered with kBackupOtherGame, so without them no test could
    // read its file back.
    ResetGameState();
    ResetScoringState();
    Records.RoundScoreLogCount = 0;
    Records.BackupSpareText.clear();
    Layout.GoShowing = 0;
    Game.NewGamePending = false;
    Game.GameNumber = 3;
    Game.RoundNumber = 2;
  }

  // The inverse of Split: joins the lines with carriage return and line feed and ends the last one
  // the same way.
  static QByteArray Lines(QList<QByteArray> lines) { return lines.join("\r\n") + "\r\n"; }
  static QList<QByteArray> Split(const QByteArray& file) {
    QList<QByteArray> lines = file.split('\n');
    // The text ends in a line feed, so the split leaves an empty piece at the end. It is dropped,
    // and each other piece loses its carriage return: "5\r\n2160\r\n" becomes "5" and "2160".
    lines.removeLast();
    for (QByteArray& l : lines) l.chop(1);
    return lines;
  }

 private:
  // Numbers the dumps within one test, which gives each its file name.
  int dumps_ = 0;
};

// The codes are the goal's last two digits, the cards dealt, and 1 or 0 for the dealt crib. Goal
// 121 with six cards gives 21, 6, 0, so 2160; goal 181 with seven cards and the crib dealt gives
// 81, 7, 1, so 8171. Options are on at -1, and each step clears the old goal and deal before
// setting new ones.
TEST_F(Backup, TheRulesCodeNamesGoalDealAndDealtCrib) {
  EXPECT_EQ(BackupIntegCode(), 2160);
  Options.Game121 = 0;
  Options.Game61 = -1;
  Options.Deal6 = 0;
  Options.Deal5 = -1;
  EXPECT_EQ(BackupIntegCode(), 6150);
  Options.Game61 = 0;
  Options.Game31 = -1;
  Options.Deal5 = 0;
  Options.Deal3 = -1;
  EXPECT_EQ(BackupIntegCode(), 3130);
  Options.Game31 = 0;
  Options.Game181 = -1;
  Options.Deal3 = 0;
  Options.Deal7 = -1;
  Options.DealCrib = -1;
  EXPECT_EQ(BackupIntegCode(), 8171);
}

TEST_F(Backup, AGameInThePlayRoundTrips) {
  MidPlayGame();
  WriteBackup(1);
  const QByteArray file = readAll(SavedGame());
  ASSERT_FALSE(file.isEmpty());
  const QList<QByteArray> lines = Split(file);
  // The file's length follows the game: 1,286 fixed lines, 14 for the cards of the two hands, the
  // pile and the two cribs, and 36 for two logged items, 1,336 together. A field added to the
  // backup changes the fixed part.
  EXPECT_EQ(lines.size(), 1286 + 4 + 3 + 3 + 2 + 2 + 2 * 18) << "1,286 lines, one per card and 18 per logged item";
  // The first line is the file's version, the second the rules code. A read compares both with the
  // running program before it accepts the game.
  EXPECT_EQ(lines[0], "5");
  EXPECT_EQ(lines[1], "2160");
  EXPECT_TRUE(file.contains("\r\n\"kept\"\r\n"));
  // Taken while the game is still whole; the dump after the read must equal it.
  const QByteArray before = LiveState();

  ForgetTheDeal();
  Game.GoalReached = true;  // a per-round flag: a read starts the round's flags afresh
  ASSERT_EQ(ReadBackup(1), kBackupRestored);
  EXPECT_EQ(LiveState(), before);
  EXPECT_FALSE(Game.GoalReached);
  EXPECT_EQ(Game.WhoseTurn, kPlayerSide) << "three cards on the pile: the player acts";
  // The live counts are the hand counts less the used cards, here 4 and 3 with none used.
  EXPECT_EQ(Game.PlayerLiveCards, 4);
  EXPECT_EQ(Game.OpponentLiveCards, 3);
  EXPECT_FALSE(Game.DealOnTable);
  EXPECT_EQ(Game.TurnSaved, 3);
  EXPECT_EQ(Game.PreviousTurnSaved, 1);
  EXPECT_EQ(Records.BackupSpareText, "kept");
  EXPECT_EQ(Scoring.OpponentRecentScore, "3:F2");
  EXPECT_EQ(Records.RoundScoreLog[1].Kind, kScorePair);
  EXPECT_EQ(Layout.GoShowing, kPlayerSide);
  EXPECT_EQ(Game.PlayStatus, kStatusPlayerActs);

  // Written again, the file is the same.
  WriteBackup(1);
  EXPECT_EQ(readAll(SavedGame()), file);
}

// Compares the fields one by one where the round trip above compares dumps. A dump goes through
// the writer too, so a field the writer forgot would be missing from both dumps and go unnoticed.
TEST_F(Backup, EverySavedFieldOfTheDealReadsBackIntoAFreshGame) {
  MidPlayGame();
  // Values unlike their fresh ones in the fields the mid-play game leaves alone.
  Game.PlayerCardsUsed = 1;
  Game.OpponentCardsUsed = 2;
  Game.OpponentHandSplit = 1;
  Game.PlayerShowDone = Game.CribCounted = Game.OpponentSaidGo = true;
  Game.ShowHandOwner = kOpponentSide;
  Game.ShowingCrib = kPlayerSide;
  Game.OpponentGoAt = 4;
  Game.RoundsLost = 1;
  Game.OpponentDiscardsFromPeer = true;
  WriteBackup(1);
  const QByteArray file = readAll(SavedGame());
  // A copy of the whole game, needed because the wipe below clears the global one the values are
  // compared with.
  const auto saved = std::make_unique<GameState>(Game);
  // The log's first entry has index 1, the vector's has 0, so log[i] is compared with
  // RoundScoreLog[i + 1] further down.
  const std::vector<ScoreItem> log(Records.RoundScoreLog + 1, Records.RoundScoreLog + 1 + Records.RoundScoreLogCount);

  ForgetTheDeal();
  ASSERT_EQ(ReadBackup(1), kBackupRestored);
  const GameState& read = Game;
  using Num = std::int16_t GameState::*;
  // Pointers to members let one loop compare all the numbers named here. A number newly added to
  // the backup is not checked by this test until it is added to the list, and a flag likewise to
  // the one below.
  for (Num field : std::initializer_list<Num>{&GameState::GameNumber,           &GameState::GameStarter,
                                              &GameState::RoundNumber,          &GameState::TurnSaved,
                                              &GameState::PreviousTurnSaved,    &GameState::RoundStarter,
                                              &GameState::OpponentRoundPoints,  &GameState::RoundsLost,
                                              &GameState::OpponentScore,        &GameState::OpponentHandCount,
                                              &GameState::OpponentHandSplit,    &GameState::OpponentCardsUsed,
                                              &GameState::PlayerRoundPoints,    &GameState::RoundsWon,
                                              &GameState::PlayerScore,          &GameState::PlayerHandCount,
                                              &GameState::PlayerHandSplit,      &GameState::PlayerCardsUsed,
                                              &GameState::StockIndex,           &GameState::StockSize,
                                              &GameState::CountStart,           &GameState::PreviousCountStart,
                                              &GameState::PlayedCount,          &GameState::PlayStatus,
                                              &GameState::PlayerCribCount,      &GameState::OpponentCribCount,
                                              &GameState::RoundPhase,           &GameState::PlayerFrontPeg,
                                              &GameState::PlayerBackPeg,        &GameState::OpponentFrontPeg,
                                              &GameState::OpponentBackPeg,      &GameState::ShowHandOwner,
                                              &GameState::ShowingCrib,          &GameState::PlayerGoAt,
                                              &GameState::OpponentGoAt,         &GameState::PlayerBackPegAtDeal,
                                              &GameState::OpponentBackPegAtDeal})
    EXPECT_EQ(read.*field, saved.get()->*field);
  using Flag = bool GameState::*;
  for (Flag field : std::initializer_list<Flag>{&GameState::PlayerShowDone, &GameState::OpponentShowDone,
                                                &GameState::CribCounted, &GameState::PlayerSaidGo,
                                                &GameState::OpponentSaidGo, &GameState::OpponentDiscardsFromPeer})
    EXPECT_EQ(read.*field, saved.get()->*field);
  // The arrays are compared up to their counts, from index 1; what lies past a count is not part
  // of the game.
  for (int i = 1; i <= saved->StockSize; ++i) EXPECT_EQ(read.Stock[i], saved->Stock[i]) << "stock " << i;
  for (int i = 1; i <= saved->PlayerHandCount; ++i) EXPECT_EQ(read.PlayerHand[i], saved->PlayerHand[i]);
  for (int i = 1; i <= saved->OpponentHandCount; ++i) EXPECT_EQ(read.OpponentHand[i], saved->OpponentHand[i]);
  for (int i = 1; i <= saved->PlayedCount; ++i) EXPECT_EQ(read.PlayedPile[i], saved->PlayedPile[i]);
  for (int i = 1; i <= saved->PlayerCribCount; ++i) EXPECT_EQ(read.PlayerCribCards[i], saved->PlayerCribCards[i]);
  for (int i = 1; i <= saved->OpponentCribCount; ++i) EXPECT_EQ(read.OpponentCribCards[i], saved->OpponentCribCards[i]);
  ASSERT_EQ(Records.RoundScoreLogCount, std::int16_t(log.size()));
  // Eighteen fields an item, the same 18 lines that each logged item takes in the file.
  for (std::size_t i = 0; i < log.size(); ++i)
    for (int f = 0; f < 18; ++f) EXPECT_EQ(Records.RoundScoreLog[i + 1].Field(f), log[i].Field(f)) << i << ":" << f;
  EXPECT_EQ(Records.RoundScoreLog[2].Card(2), MakeCard(2, 4) + 2);
  EXPECT_EQ(Scoring.OpponentKeptScores[1].Points, 2);
  EXPECT_EQ(Scoring.PegScores[kScoreFifteen], 2);
  // Written again from the fresh game, the file is the same, byte for byte.
  WriteBackup(1);
  EXPECT_EQ(readAll(SavedGame()), file);
}

// The file holds the markers 3 and 1, but the option in force at the read decides: with NoTurnSave
// set they come back as none.
TEST_F(Backup, WithTurnSavingOffTheMarkersReadAsNone) {
  MidPlayGame();
  WriteBackup(1);
  ForgetTheDeal();
  Options.NoTurnSave = -1;
  ASSERT_EQ(ReadBackup(1), kBackupRestored);
  EXPECT_EQ(Game.TurnSaved, kNoTurnSaved);
  EXPECT_EQ(Game.PreviousTurnSaved, kNoTurnSaved);
}

// The deal phase itself is not restored: the game comes back in the throw, with the status that
// waits for the player's discard in place of the saved one.
TEST_F(Backup, AGameSavedDuringItsDealResumesAtTheDiscard) {
  MidPlayGame();
  Game.RoundPhase = kPhaseDeal;
  Game.PlayedCount = 0;
  WriteBackup(1);
  const QList<QByteArray> lines = Split(readAll(SavedGame()));
  ForgetTheDeal();
  ASSERT_EQ(ReadBackup(1), kBackupRestored);
  EXPECT_EQ(Game.RoundPhase, kPhaseThrow);
  EXPECT_EQ(Game.PlayStatus, kStatusPlayerThrows);
}

TEST_F(Backup, HandsAreSavedWithoutTheirUsedSlotsButThePlayersInThePlay) {
  // In the play the player's hand keeps the slot of the card it laid, as
  // the play draws it; in the throw the same hand is saved closed up. The
  // computer's hand is saved closed up in both.
  for (const RoundPhaseCode phase : {kPhasePlay, kPhaseThrow}) {
    SCOPED_TRACE(phase == kPhasePlay ? "the play" : "the throw");
    // Built anew on each pass, since the read at the end of the pass before left a changed hand.
    MidPlayGame();
    Game.RoundPhase = phase;
    Game.PlayerHand[2] = kEmptySlot;
    Game.PlayerCardsUsed = 1;
    Game.OpponentHand[1] = kEmptySlot;
    Game.OpponentCardsUsed = 1;
    // The second card of four is gone. In the play its slot stays empty between the others and the
    // count stays 4; in the throw three cards follow each other and the count is 3.
    const std::vector<CardCode> kept =
        phase == kPhasePlay ? std::vector<CardCode>{MakeCard(1, 2), kEmptySlot, MakeCard(3, 9), MakeCard(4, 13)}
                            : std::vector<CardCode>{MakeCard(1, 2), MakeCard(3, 9), MakeCard(4, 13)};
    auto held = [] { return std::vector<CardCode>(Game.PlayerHand + 1, Game.PlayerHand + 1 + Game.PlayerHandCount); };
    WriteBackup(1);
    // Checked before the wipe: in the throw the save closes up the live hand as well, from four
    // slots to three, so the game on the table and the file agree.
    EXPECT_EQ(held(), kept) << "the live game is saved as it stands";
    ForgetTheDeal();
    ASSERT_EQ(ReadBackup(1), kBackupRestored);
    EXPECT_EQ(held(), kept);
    // Three live cards either way: four slots less one used in the play, three slots with none
    // used in the throw.
    EXPECT_EQ(Game.PlayerLiveCards, 3);
    EXPECT_EQ(Game.OpponentHandCount, 2);
    EXPECT_EQ(Game.OpponentLiveCards, 2);
  }
}

// One way to spoil a saved game and the answer the read must give.
struct Damage {
  // Also the name of the generated test, so letters, digits and underscores alone may stand in it.
  const char* what;
  std::int16_t result;
  // Changes the file's lines, or the game it is read into.
  std::function<void(QList<QByteArray>&)> edit;
};

class DamagedBackups : public Backup, public ::testing::WithParamInterface<Damage> {};

// Whatever the damage, the read must finish its checks before it touches the live game. The live
// game is changed after the file is written, so a read that copied even a few fields before
// refusing would bring old values back and show in the dump.
TEST_P(DamagedBackups, GiveTheirResultAndChangeNothing) {
  MidPlayGame();
  WriteBackup(1);
  QList<QByteArray> lines = Split(readAll(SavedGame()));
  GetParam().edit(lines);
  // An empty list is written as no bytes at all, because Lines would turn it into one blank line.
  // For "missing" the file is first written like the others and then removed.
  touch(SavedGame(), lines.isEmpty() ? QByteArray() : Lines(lines));
  if (GetParam().what == std::string("missing")) QFile::remove(SavedGame());

  // The live game is another moment of the same game.
  Game.PlayedCount = 2;
  Game.PlayerScore = 50;
  Game.GoalReached = true;
  Game.TurnSaved = 7;
  const QByteArray before = LiveState();
  EXPECT_EQ(ReadBackup(1), GetParam().result);
  EXPECT_EQ(LiveState(), before);
  EXPECT_TRUE(Game.GoalReached) << "the round's flags stay";
  EXPECT_EQ(Game.TurnSaved, 7);
}

// Replaces one line, counted from 0, of the backup MidPlayGame gives. The position is fixed for
// that game alone, as lines after the hands move with the number of cards.
QList<QByteArray>& Set(QList<QByteArray>& lines, int index, const char* value) {
  lines[index] = value;
  return lines;
}

// Where the edited lines lie: 0 version, 1 rules code, 2 game, 4 round, 5 turn, 13 opponent's
// score, 14 opponent's hand count with its cards from 15. After three cards and two more fields
// come the player's round points at 20, rounds won at 21 and score at 22. With the player's hand
// count at 23, four cards and two fields, the stock index is 30 and the stock size 31. 40000 fails
// because a number must fit 16 signed bits.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedBackups,
    ::testing::Values(Damage{"truncated", kBackupUnreadable, [](QList<QByteArray>& l) { l.resize(l.size() - 10); }},
                      Damage{"extra_line", kBackupUnreadable, [](QList<QByteArray>& l) { l.append(""); }},
                      Damage{"missing", kBackupUnreadable, [](QList<QByteArray>&) {}},
                      Damage{"empty", kBackupUnreadable, [](QList<QByteArray>& l) { l.clear(); }},
                      Damage{"wrong_version", kBackupWrongVersion, [](QList<QByteArray>& l) { Set(l, 0, "4"); }},
                      Damage{"changed_rules", kBackupOtherRules, [](QList<QByteArray>& l) { Set(l, 1, "6150"); }},
                      Damage{"other_game", kBackupOtherGame, [](QList<QByteArray>& l) { Set(l, 2, "2"); }},
                      Damage{"other_round", kBackupOtherGame, [](QList<QByteArray>& l) { Set(l, 4, "1"); }},
                      Damage{"hand_count_25", kBackupUnreadable, [](QList<QByteArray>& l) { Set(l, 14, "25"); }},
                      Damage{"negative_hand_count", kBackupUnreadable, [](QList<QByteArray>& l) { Set(l, 14, "-1"); }},
                      Damage{"zero_card_in_hand", kBackupUnreadable, [](QList<QByteArray>& l) { Set(l, 15, "0"); }},
                      Damage{"not_a_card", kBackupUnreadable, [](QList<QByteArray>& l) { Set(l, 15, "777"); }},
                      Damage{"not_a_number", kBackupUnreadable, [](QList<QByteArray>& l) { Set(l, 12, "x"); }},
                      Damage{"past_16_bits", kBackupUnreadable, [](QList<QByteArray>& l) { Set(l, 12, "40000"); }},
                      Damage{"text_unquoted", kBackupUnreadable,
                             [](QList<QByteArray>& l) {
                               // The text is found by its value, since its line number depends on
                               // how many cards and logged items come before it.
                               for (QByteArray& line : l)
                                 if (line == "\"kept\"") line = "kept";
                             }},
                      // Values the rules never give: scores and points far past the goal or below
                      // nothing, a turn or a play status outside its set.
                      Damage{"turn_32767", kBackupUnreadable, [](QList<QByteArray>& l) { Set(l, 5, "32767"); }},
                      Damage{"score_32767", kBackupUnreadable, [](QList<QByteArray>& l) { Set(l, 13, "32767"); }},
                      Damage{"score_minus_32768", kBackupUnreadable,
                             [](QList<QByteArray>& l) { Set(l, 22, "-32768"); }},
                      Damage{"round_points_400", kBackupUnreadable, [](QList<QByteArray>& l) { Set(l, 20, "400"); }},
                      Damage{"rounds_won_past_the_round", kBackupUnreadable,
                             [](QList<QByteArray>& l) { Set(l, 21, "9"); }},
                      Damage{"status_7", kBackupUnreadable, [](QList<QByteArray>& l) { Set(l, 90, "7"); }},
                      Damage{"status_32767", kBackupUnreadable, [](QList<QByteArray>& l) { Set(l, 90, "32767"); }},
                      // The last fields of the file are checked as closely as the first.
                      Damage{"last_peg_score_500", kBackupUnreadable,
                             [](QList<QByteArray>& l) { Set(l, l.size() - 1, "500"); }},
                      Damage{"go_side_7", kBackupUnreadable,
                             [](QList<QByteArray>& l) { Set(l, l.size() - kScoreKinds - 1 - 20 - 1, "7"); }},
                      Damage{"stock_of_51", kBackupOtherGame,
                             [](QList<QByteArray>& l) {
                               // Items 15..27: the hands of 3 and 4 cards, then the stock index and size.
                               Set(l, 14 + 1 + 3 + 2 + 3 + 1 + 4 + 2 + 1, "51");
                             }}),
    [](const auto& info) { return std::string(info.param.what); });

// ShowFirst has no place in the rules code, so the file still matches. DealCrib turns the expected
// 2160 into 2161, and the same file is then refused.
TEST_F(Backup, ChangedRulesRefuseOlderBackupsButOtherRulesDoNot) {
  MidPlayGame();
  WriteBackup(1);
  Options.ShowFirst = -1;
  EXPECT_EQ(ReadBackup(1), kBackupRestored);
  MidPlayGame();
  Options.DealCrib = -1;
  EXPECT_EQ(ReadBackup(1), kBackupOtherRules);
}

// A file is written even with nothing dealt, but reading it gives the answer for other rules, so a
// caller cannot take it for a game to resume.
TEST_F(Backup, ATableWithNothingDealtIsNoGame) {
  Game.NewGamePending = true;
  Game.StockIndex = 0;
  WriteBackup(1);
  ASSERT_TRUE(QFileInfo::exists(SavedGame()));
  EXPECT_EQ(ReadBackup(1), kBackupOtherRules);
}

// The file is written with the game pending and read with it in progress. The resulting phase 0
// together with a round under way is a mixture the read refuses, leaving the live game alone.
TEST_F(Backup, ADealPhaseWithAGameInProgressIsRefused) {
  MidPlayGame();
  Game.NewGamePending = true;  // written as phase 0
  Game.RoundPhase = kPhaseDeal;
  WriteBackup(1);
  Game.NewGamePending = false;
  const QByteArray before = LiveState();
  EXPECT_EQ(ReadBackup(1), kBackupUnreadable);
  EXPECT_EQ(LiveState(), before);
}

// The player's name doubles as the signal that the program is ending. Under it modes 1, 3, 4 and 5
// leave the three folders empty, while mode 2 still writes.
TEST_F(Backup, NothingIsWrittenWhileTheProgramShutsDownExceptTheDiagnosticCopy) {
  MidPlayGame();
  Records.PlayerName = "!!!Finishing!!!";
  for (int mode : {1, 3, 4, 5}) WriteBackup(mode);
  EXPECT_TRUE(QDir(App.UserFilesFolder).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(QDir(App.AppDataFolder).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(QDir(App.AppDataFolder + "/Turn Data").entryList(QDir::Files).isEmpty());
  EXPECT_EQ(Game.TurnSaved, 3) << "no marker moved";
  App.DiagnosticFile = root() + "/diag.txt";
  WriteBackup(2);
  // The dump opens with a quoted heading made from the lower-case name, followed by the backup
  // itself from its version and rules code on.
  EXPECT_TRUE(readAll(App.DiagnosticFile).startsWith("\"========== !!!finishing!!!.cbk ==========\"\r\n5\r\n2160\r\n"));
}

// Mode 3 writes the file ending in cbktmp and mode 4 the one ending in cbkoff, both in the
// program's data folder and apart from the saved game. The read with 4 must find the second.
TEST_F(Backup, TheWorkCopiesHaveTheirOwnFiles) {
  MidPlayGame();
  WriteBackup(3);
  WriteBackup(4);
  EXPECT_TRUE(QFileInfo::exists(App.AppDataFolder + "/bob.cbktmp"));
  EXPECT_TRUE(QFileInfo::exists(App.AppDataFolder + "/bob.cbkoff"));
  ForgetTheDeal();
  EXPECT_EQ(ReadBackup(4), kBackupRestored);
  EXPECT_EQ(Game.PlayerScore, 40);
}

// The read sets up more than the file's values: in the show it turns the opponent's cards face up
// and chooses the prompt from what is being counted, here the player's crib.
TEST_F(Backup, TheShowPutsThePackAndThePromptWhereTheCountIs) {
  MidPlayGame();
  Game.RoundPhase = kPhaseShow;
  Game.ShowingCrib = kPlayerSide;
  WriteBackup(1);
  ForgetTheDeal();
  Options.OpponentFaceUp = 0;
  ASSERT_EQ(ReadBackup(1), kBackupRestored);
  EXPECT_EQ(Options.OpponentFaceUp, -1);
  EXPECT_EQ(Layout.StatusCode, 54) << "declare the crib points";
}

// ---- Turn files ----

class TurnFiles : public Backup {
 protected:
  // The turn file of the discard, the first of the round.
  static void SaveTheDiscard() {
    // The throw with no card laid and no turn marked is saved as turn 0. The marker has to be
    // cleared, because the discard is not written again once it is marked.
    MidPlayGame();
    Game.TurnSaved = kNoTurnSaved;
    Game.RoundPhase = kPhaseThrow;
    Game.PlayedCount = 0;
    WriteBackup(5);
  }
  // Turn files of the discard and then of the player's first lead; the
  // discard's file as it was written.
  QByteArray SaveTheDiscardAndTheLead() {
    SaveTheDiscard();
    const QByteArray discard = readAll(TurnFile("bob~g3r2t0.cbt"));
    // The starter cut, no card laid yet.
    Game.RoundPhase = kPhasePlay;
    // The pile is still empty, so the phase alone separates this save from the discard. It goes to
    // turn 101, not over turn 0.
    WriteBackup(5);
    return discard;
  }
  static QString TurnFile(const QString& name) { return App.AppDataFolder + "/Turn Data/" + name; }
  static QStringList TurnFilesLeft() {
    QStringList names = QDir(App.AppDataFolder + "/Turn Data").entryList(QDir::Files);
    // The sort goes by character code, in which "~" comes after the letters; that is why bobby's
    // files stand before bob's in the expected lists.
    names.sort();
    return names;
  }
};

// The file is numbered by the cards laid, 3, while the marker is set one past it, to 4, and the
// old marker 1 becomes the turn before. A second save of the same turn writes the file again but
// must not push 4 into PreviousTurnSaved, or undo would lose the turn before.
TEST_F(TurnFiles, APlaySaveWritesItsTurnAndMarksTheNext) {
  MidPlayGame();
  Game.PlayedCount = 3;
  Game.TurnSaved = 1;
  WriteBackup(5);
  EXPECT_TRUE(QFileInfo::exists(TurnFile("bob~g3r2t3.cbt")));
  EXPECT_EQ(Game.TurnSaved, 4);
  EXPECT_EQ(Game.PreviousTurnSaved, 1);
  QFile::remove(TurnFile("bob~g3r2t3.cbt"));
  WriteBackup(5);
  EXPECT_TRUE(QFileInfo::exists(TurnFile("bob~g3r2t3.cbt"))) << "in the play every save writes";
  EXPECT_EQ(Game.TurnSaved, 4);
  EXPECT_EQ(Game.PreviousTurnSaved, 1) << "the turn before stays marked, to be undone";
}

TEST_F(TurnFiles, ATurnThatCannotBeSavedIsNotOfferedAndIsTriedAgain) {
  const QString folder = App.AppDataFolder + "/Turn Data";
  QString why;
  // Where no small disk can be mounted the test is skipped, since it could not make the save run
  // out of room.
  if (!SmallDisk::Mount(folder, 64, &why)) GTEST_SKIP() << why.toStdString();
  // Unmounts when the test leaves its scope by any return. A failed ASSERT returns at once, and a
  // plain call at the end would then be passed over.
  struct Unmount {
    QString folder;
    ~Unmount() { SmallDisk::Unmount(folder); }
  } unmount{folder};
  MidPlayGame();
  Game.PlayedCount = 3;
  Game.TurnSaved = 1;
  Game.PreviousTurnSaved = 0;
  SmallDisk::Fill(folder);
  // With the disk full the save reports false, leaves no partial file, keeps both markers and
  // shows one message. Had the markers moved, undo would offer a turn that has no file.
  EXPECT_FALSE(WriteBackup(5));
  EXPECT_EQ(Game.TurnSaved, 1) << "undo still goes to the turn on disk";
  EXPECT_EQ(Game.PreviousTurnSaved, 0);
  EXPECT_FALSE(QFileInfo::exists(TurnFile("bob~g3r2t3.cbt")));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(
      messages[0].startsWith("Duravozo Cannot Save|Duravozo could not save your game (no space left on device)"))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(folder));
  // Room again: the next save writes the turn.
  SmallDisk::Free(folder);
  EXPECT_TRUE(WriteBackup(5));
  EXPECT_TRUE(QFileInfo::exists(TurnFile("bob~g3r2t3.cbt")));
  EXPECT_EQ(Game.TurnSaved, 4);
  EXPECT_EQ(Game.PreviousTurnSaved, 1);
}

// Something that is no file under the name of the turn about to be saved:
// it goes aside whole and is named, and the turn is saved.
TEST_F(TurnFiles, WhatStandsInTheTurnFilesPlaceIsMovedAsideAndTheTurnIsSaved) {
  struct Case {
    const char* kind;
    std::function<bool(const QString&)> make;
  };
  const Case cases[] = {
      {"a folder", [](const QString& path) { return QDir().mkpath(path + "/inside"); }},
      {"a named pipe", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
      {"a link to nothing", [](const QString& path) { return QFile::link(path + "-gone", path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Messages, game and markers are set anew for each kind, so the expected counts and numbers
    // hold on every pass.
    messages.clear();
    MidPlayGame();
    Game.PlayedCount = 3;
    Game.TurnSaved = 1;
    const QString turn = TurnFile("bob~g3r2t3.cbt");
    ASSERT_TRUE(c.make(turn));
    EXPECT_TRUE(WriteBackup(5));
    // isFile follows a link, so the link is ruled out separately: the new file must stand in the
    // name itself.
    EXPECT_TRUE(QFileInfo(turn).isFile() && !QFileInfo(turn).isSymLink()) << "the turn is saved";
    EXPECT_EQ(Game.TurnSaved, 4);
    // The moved entry keeps its name with an ending added. QDir::System is needed to list a pipe
    // or a link whose target is gone; without it two of the three kinds would seem to have
    // vanished.
    const QStringList aside =
        QDir(App.AppDataFolder + "/Turn Data")
            .entryList({"bob~g3r2t3.cbt.*"}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    ASSERT_EQ(aside.size(), 1) << "kept whole under a name of its own";
    ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
    // The message begins with the kind from the table, its first letter raised: "a folder" becomes
    // "A folder".
    EXPECT_TRUE(messages[0].startsWith(QString("Turn File Set Aside|") + QChar(c.kind[0]).toUpper() + (c.kind + 1) +
                                       " stood where Duravozo keeps the turn file of this turn"))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(aside[0]));
    EXPECT_FALSE(messages[0].contains("permission")) << messages[0].toStdString();
    const QString kept = App.AppDataFolder + "/Turn Data/" + aside[0];
    // Clears the folder for the next pass. A directory with contents needs the recursive removal;
    // the pipe and the link are taken by the plain one below.
    if (QFileInfo(kept).isDir() && !QFileInfo(kept).isSymLink()) QDir(kept).removeRecursively();
    QFile::remove(kept);
    QFile::remove(turn);
  }
}

// Unlike a turn of the play, the discard is skipped when it is already marked. The file is removed
// before the second save, so its absence afterwards shows that nothing was written.
TEST_F(TurnFiles, TheDiscardIsSavedOnce) {
  MidPlayGame();
  Game.RoundPhase = kPhaseThrow;
  Game.PlayedCount = 0;
  Game.TurnSaved = kNoTurnSaved;
  WriteBackup(5);
  EXPECT_EQ(Game.TurnSaved, 0);
  EXPECT_EQ(Game.PreviousTurnSaved, kNoTurnSaved);
  QFile::remove(TurnFile("bob~g3r2t0.cbt"));
  WriteBackup(5);
  EXPECT_FALSE(QFileInfo::exists(TurnFile("bob~g3r2t0.cbt"))) << "a turn just restored is not written over";
  EXPECT_EQ(Game.PreviousTurnSaved, kNoTurnSaved);
}

// With ShowFirst on, turn 0 is the show of the player's hand, otherwise the discard. The same
// number therefore has two names, and the option decides which.
TEST_F(TurnFiles, UnderShowFirstThePlayersHandIsTurnZero) {
  Options.ShowFirst = -1;
  MidPlayGame();
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  Game.TurnSaved = kNoTurnSaved;
  WriteBackup(5);
  EXPECT_TRUE(QFileInfo::exists(TurnFile("bob~g3r2t0.cbt")));
  EXPECT_EQ(DescribeTurnNumber(0), "Show Hand");
  Options.ShowFirst = 0;
  EXPECT_EQ(DescribeTurnNumber(0), "Crib Discard");
  EXPECT_EQ(DescribeTurnNumber(99), "Show Hand");
  EXPECT_EQ(DescribeTurnNumber(100), "Show Crib");
  EXPECT_EQ(DescribeTurnNumber(98), "Card Play 98");
  EXPECT_EQ(DescribeTurnNumber(5), "Card Play 5");
}

TEST_F(TurnFiles, ThePlayersFirstLeadIsATurnOfItsOwnBesideTheDiscard) {
  // The lead has its own number and file.
  const QByteArray discard = SaveTheDiscardAndTheLead();
  EXPECT_EQ(readAll(TurnFile("bob~g3r2t0.cbt")), discard) << "the discard's file stays as it was";
  EXPECT_TRUE(QFileInfo::exists(TurnFile("bob~g3r2t101.cbt")));
  // The lead's marker is its own number, 101, not one past it as for the cards of the play. Undo
  // therefore gives back the same number.
  EXPECT_EQ(Game.TurnSaved, kTurnFirstLead);
  EXPECT_EQ(Game.PreviousTurnSaved, kTurnThrow);
  EXPECT_EQ(UndoTurn(), kTurnFirstLead);
  // A second save of the lead writes it again and keeps the discard as the turn before.
  WriteBackup(5);
  EXPECT_EQ(Game.PreviousTurnSaved, kTurnThrow);
  EXPECT_EQ(DescribeTurnNumber(kTurnFirstLead), "First Lead");
  EXPECT_EQ(DescribeTurnNumber(0), "Crib Discard");
  EXPECT_EQ(DescribeTurnOfGame(kTurnFirstLead), "First Lead");
  // A turn 0 of the play, as an earlier version kept the lead, is named for what it holds.
  EXPECT_EQ(DescribeTurnOfGame(0), "First Lead");
  EXPECT_EQ(DescribeTurnOfGame(4), "Card Play 4");
  Game.RoundPhase = kPhaseShow;
  EXPECT_EQ(DescribeTurnOfGame(99), "Show Hand");
  // The lead comes after the discard and before the play's first card.
  EXPECT_LT(TurnPlace(kTurnThrow), TurnPlace(kTurnFirstLead));
  // The numbers do not follow the order of play: the lead is 101, yet it comes between 0 and 1.
  // Code that asks which turn is later must compare TurnPlace, not the numbers.
  EXPECT_LT(TurnPlace(kTurnFirstLead), TurnPlace(1));
  // MarkedTurn goes from a marker back to the turn: 3 means turn 2, while the lead's 101 stands
  // for itself.
  EXPECT_EQ(MarkedTurn(kTurnFirstLead), kTurnFirstLead);
  EXPECT_EQ(MarkedTurn(3), 2) << "the play marks one past its turn";
}

// Going back to the discard drops the lead's file, a later turn; going back
// to the lead keeps the discard's. A saved game of an earlier version, whose
// lead lies in the discard's file, is still read and named.
TEST_F(TurnFiles, TheLeadAndTheDiscardGoBackEachToItsOwnTable) {
  SaveTheDiscardAndTheLead();
  Game.PlayedCount = 2;
  WriteBackup(5);
  // ReturnTurn chooses the file that a read in mode 5 takes, and must be set before the call.
  Records.ReturnTurn = kTurnFirstLead;
  ASSERT_EQ(ReadBackup(5), kBackupRestored);
  EXPECT_EQ(Game.RoundPhase, kPhasePlay);
  EXPECT_EQ(Game.PlayedCount, 0);
  // The file of turn 2, later than the lead, is gone. The discard stays, although going by number
  // alone 0 and 2 would both lie below 101.
  EXPECT_EQ(TurnFilesLeft(), QStringList({"bob~g3r2t0.cbt", "bob~g3r2t101.cbt"}));
  Records.ReturnTurn = kTurnThrow;
  ASSERT_EQ(ReadBackup(5), kBackupRestored);
  EXPECT_EQ(Game.RoundPhase, kPhaseThrow);
  EXPECT_EQ(TurnFilesLeft(), QStringList({"bob~g3r2t0.cbt"}));
  // An earlier version's lead: turn 0 of the play, marked one past it.
  Game.RoundPhase = kPhasePlay;
  Game.TurnSaved = 1;
  Game.PreviousTurnSaved = kNoTurnSaved;
  // The text is taken from the live table, in the play with no card laid, so the file named turn 0
  // holds a lead. The next line moves the game on, so that this turn lies in the past and can be
  // offered.
  touch(TurnFile("bob~g3r2t0.cbt"), GameBackupText());
  Game.PlayedCount = 2;
  EXPECT_EQ(SavedTurnEntries(), QStringList({"First Lead"}));
  Records.ReturnTurn = kTurnThrow;
  ASSERT_EQ(ReadBackup(5), kBackupRestored);
  EXPECT_EQ(Game.RoundPhase, kPhasePlay);
  EXPECT_EQ(Game.PlayedCount, 0);
  // The name and undo go by the restored table: number 0 in the play is called the first lead, and
  // undo returns 0 again.
  EXPECT_EQ(DescribeTurnOfGame(kTurnThrow), "First Lead");
  EXPECT_EQ(UndoTurn(), kTurnThrow);
}

// The count closed by a Go at three cards laid and the player's lead of the
// next one have as many cards laid: each is a turn of its own, by its own
// name, in the order the player met them. A lead an earlier version kept
// under the cards laid is named for what it holds.
TEST_F(TurnFiles, TheLeadOfALaterCountIsATurnOfItsOwnBesideTheGoBeforeIt) {
  MidPlayGame();
  Game.TurnSaved = Game.PreviousTurnSaved = kNoTurnSaved;
  Game.PlayedCount = 3;
  WriteBackup(5);  // his Go at three cards laid
  const QByteArray go = readAll(TurnFile("bob~g3r2t3.cbt"));
  // The next count starts at card 4 while three are laid, so none of its cards is down yet. That
  // makes the save a lead, with its own number 104: 101 plus the three cards laid.
  Game.CountStart = 4;
  WriteBackup(5);  // his lead of the next count
  EXPECT_EQ(readAll(TurnFile("bob~g3r2t3.cbt")), go) << "the Go's file stays as it was";
  EXPECT_TRUE(QFileInfo::exists(TurnFile("bob~g3r2t104.cbt")));
  EXPECT_EQ(Game.TurnSaved, LeadTurnAfter(3));
  EXPECT_EQ(Game.PreviousTurnSaved, 4) << "the Go's turn, one past it, is the turn before";
  EXPECT_EQ(UndoTurn(), LeadTurnAfter(3));
  EXPECT_EQ(DescribeTurnOfGame(LeadTurnAfter(3)), "Lead After Card Play 3");
  EXPECT_LT(TurnPlace(3), TurnPlace(LeadTurnAfter(3)));
  EXPECT_LT(TurnPlace(LeadTurnAfter(3)), TurnPlace(4));
  // With a fourth card down both earlier turns lie in the past and can be offered. The newest
  // comes first, so the lead stands before turn 3.
  Game.PlayedCount = 4;
  Game.CountStart = 4;
  EXPECT_EQ(SavedTurnEntries(), QStringList({"Lead After Card Play 3", "Card Play 3"}));
  EXPECT_EQ(TurnOfEntry("Lead After Card Play 3"), LeadTurnAfter(3));
  // Going back to the Go restores the count that began at card 1 and drops the lead's file, which
  // comes later in the order of play.
  Records.ReturnTurn = 3;
  ASSERT_EQ(ReadBackup(5), kBackupRestored);
  EXPECT_EQ(Game.CountStart, 1) << "the Go's table, not the lead's";
  EXPECT_EQ(DescribeTurnOfGame(3), "Card Play 3");
  EXPECT_EQ(TurnFilesLeft(), QStringList({"bob~g3r2t3.cbt"}));
  // An earlier version's lead in the Go's place.
  Game.CountStart = 4;
  // Written from a table with three cards laid and the count set to begin at card 4, so the file
  // numbered 3 holds a lead. The list must look into the file to name it; the number alone would
  // give "Card Play 3".
  touch(TurnFile("bob~g3r2t3.cbt"), GameBackupText());
  Game.PlayedCount = 4;
  EXPECT_EQ(SavedTurnEntries(), QStringList({"Lead After Card Play 3"}));
  // Back on the table, it is named for the lead it holds.
  Game.PlayedCount = 3;
  EXPECT_EQ(DescribeTurnOfGame(3), "Lead After Card Play 3");
}

// Going back to turn 1 removes turn 3 and this player's files from round 1 and game 2. Bobby's
// file stays, though his name begins with the same letters. The marker becomes 2, one past the
// restored turn.
TEST_F(TurnFiles, ReturningToATurnRestoresItAndDropsTheLaterOnes) {
  MidPlayGame();
  Game.TurnSaved = kNoTurnSaved;
  Game.PlayedCount = 1;
  WriteBackup(5);  // turn 1
  Game.PlayedCount = 3;
  WriteBackup(5);                                // turn 3
  touch(TurnFile("bob~g3r1t2.cbt"), "5\r\n");    // another round
  touch(TurnFile("bob~g2r2t2.cbt"), "5\r\n");    // another game
  touch(TurnFile("bobby~g3r2t9.cbt"), "5\r\n");  // another player
  // The scoreboard on disk holds the rounds before this one: the files of
  // other rounds are left over.
  Records.GamesOnFile = 2;
  Records.RoundsOnFile = 1;
  // With two games and one round on file and nothing unsaved, no finished round depends on its
  // turn files any more.
  Records.ScoreboardChanged = false;
  Records.ReturnTurn = 1;
  ASSERT_EQ(ReadBackup(5), kBackupRestored);
  EXPECT_EQ(Game.PlayedCount, 1);
  EXPECT_EQ(Game.TurnSaved, 2);
  EXPECT_EQ(TurnFilesLeft(), QStringList({"bobby~g3r2t9.cbt", "bob~g3r2t1.cbt"}));
}

// A finished round whose scoreboard could not be saved: the deals after it
// keep its turn files, the only way back to it, until a scoreboard that
// holds it is on disk.
TEST_F(TurnFiles, ARoundNotYetOnTheScoreboardOnDiskKeepsItsTurnFilesThroughTheDeal) {
  Options.AutoRestore = -1;
  MidPlayGame();
  Game.TurnSaved = kNoTurnSaved;
  WriteBackup(5);
  ASSERT_EQ(TurnFilesLeft(), QStringList({"bob~g3r2t3.cbt"}));
  // Round 2 is over and recorded in memory; its save failed.
  Records.GamesOnFile = 2;
  Records.RoundsOnFile = 1;
  Records.ScoreboardChanged = true;
  ++Game.RoundNumber;
  Game.TurnSaved = Game.PreviousTurnSaved = kNoTurnSaved;
  // No turn is marked, which alone would let the clean-up take the files. Round 2 is finished but
  // the disk holds round 1 only, and this has to outweigh it.
  CleanupTurnBackups();
  EXPECT_EQ(TurnFilesLeft(), QStringList({"bob~g3r2t3.cbt"})) << "kept while the scoreboard on disk lacks round 2";
  // The scoreboard with round 2 is on disk now: the next clean-up takes them.
  Records.RoundsOnFile = 2;
  Records.ScoreboardChanged = false;
  CleanupTurnBackups();
  EXPECT_TRUE(TurnFilesLeft().isEmpty());
}

// Turn 6 was never written. A failed read leaves both the table and the marker at 3, so the player
// can still undo to the right turn.
TEST_F(TurnFiles, AMissingTurnFileChangesNothing) {
  MidPlayGame();
  Records.ReturnTurn = 6;
  const QByteArray before = LiveState();
  EXPECT_EQ(ReadBackup(5), kBackupUnreadable);
  EXPECT_EQ(LiveState(), before);
  EXPECT_EQ(Game.TurnSaved, 3);
}

// The saved status says that the opponent is acting, but nothing is under way after a restore. The
// read puts a status of its own in its place, so the turn is started again.
TEST_F(TurnFiles, ARestoredOpponentsTurnIsMadeAgainNotAwaited) {
  // In the show the restored status stands (the discard and the play set their own).
  MidPlayGame();
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  Game.PlayStatus = kStatusOpponentActs;
  Game.TurnSaved = kNoTurnSaved;
  WriteBackup(5);
  Records.ReturnTurn = kTurnOpponentHand;
  ASSERT_EQ(ReadBackup(5), kBackupRestored);
  EXPECT_EQ(Game.PlayStatus, kStatusRestoredOpponentTurn);
}

// The files reach the table only through their view: what a saved turn
// asks of it, in order, and the table's "GO!" side kept and given back.
class ViewSpy : public RecordsView {
 public:
  // The calls with their arguments in the order they arrive, so a test can compare the sequence
  // and not just the set.
  QStringList calls;
  // The opposite of the side MidPlayGame puts in Layout. The side that comes back must be this
  // one, which shows that the files asked the view and did not look at the layout.
  short goSide = kOpponentSide;
  void DrawButtonUp(int element) override { calls << QString("DrawButtonUp %1").arg(element); }
  void RepaintStatusBar() override { calls << "RepaintStatusBar"; }
  void ClearPlayerHilites() override { calls << "ClearPlayerHilites"; }
  void AdjustPlayerDisplay() override { calls << "AdjustPlayerDisplay"; }
  void ShowPlayer(bool makeVisible) override { calls << QString("ShowPlayer %1").arg(makeVisible); }
  void SetTableForPhase() override { calls << "SetTableForPhase"; }
  short GoShowing() override { return goSide; }
  void SetGoShowing(short side) override { calls << QString("SetGoShowing %1").arg(side); }
};

TEST_F(TurnFiles, ASavedTurnReachesTheTableOnlyThroughTheView) {
  ViewSpy spy;
  InstallRecordsView(&spy);
  MidPlayGame();
  Game.TurnSaved = kNoTurnSaved;
  Game.PlayedCount = 1;
  WriteBackup(5);
  // A save asks for two things: one button drawn and the status bar painted again.
  EXPECT_EQ(spy.calls, QStringList({"DrawButtonUp 3", "RepaintStatusBar"}));
  spy.calls.clear();
  Records.ReturnTurn = 1;
  const bool restored = ReadBackup(5) == kBackupRestored;
  // The spy lives on this function's stack, so the real view goes back before the first check that
  // could return. Otherwise later tests would call an object that no longer exists.
  InstallRecordsAndOnlineServices();
  ASSERT_TRUE(restored);
  // The highlights are cleared first, the saved side is given back next, and the player is shown
  // last, once the table is set for its phase.
  EXPECT_EQ(spy.calls, QStringList({"ClearPlayerHilites", QString("SetGoShowing %1").arg(kOpponentSide),
                                    "SetTableForPhase", "AdjustPlayerDisplay", "ShowPlayer 1"}));
}

// Null means no view at all. The save and the read must do without it and still bring back the one
// card laid.
TEST_F(TurnFiles, WithNothingAboveTheFilesATurnStillRoundTrips) {
  InstallRecordsView(nullptr);
  MidPlayGame();
  Game.TurnSaved = kNoTurnSaved;
  Game.PlayedCount = 1;
  WriteBackup(5);
  Game.PlayedCount = 3;
  Records.ReturnTurn = 1;
  const bool restored = ReadBackup(5) == kBackupRestored;
  InstallRecordsAndOnlineServices();
  ASSERT_TRUE(restored);
  EXPECT_EQ(Game.PlayedCount, 1);
}

// Without a file undo answers that there is none. After turn 5 the marker is 6, and undo subtracts
// the one again; after the opponent's hand in the show it gives that turn's number, 98.
TEST_F(TurnFiles, UndoAtTheEndOfTheRoundFindsTheNewestFile) {
  MidPlayGame();
  Game.TurnSaved = kNoTurnSaved;
  EXPECT_EQ(UndoTurn(), kNoTurnSaved);
  Game.PlayedCount = 5;
  WriteBackup(5);
  ASSERT_EQ(Game.TurnSaved, 6) << "the play marks one past its file";
  EXPECT_EQ(UndoTurn(), 5);
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  WriteBackup(5);
  EXPECT_EQ(UndoTurn(), 98);
}

// With no turn marked, game and round do not matter: the player's files go whatever their numbers,
// and upper case in the name makes no difference. A name that does not follow the pattern is left,
// as with X for the game number.
TEST_F(TurnFiles, CleanUpWithNoTurnSavedTakesEveryFileOfThePlayerOnly) {
  for (const char* name :
       {"bob~g1r1t0.cbt", "BOB~g9r3t100.cbt", "bob~g3r2t1.cbt", "bobby~g3r2t1.cbt", "bob~gXr1t1.cbt", "notes.txt"})
    touch(TurnFile(name), "x");
  Game.TurnSaved = kNoTurnSaved;
  CleanupTurnBackups();
  EXPECT_EQ(TurnFilesLeft(), QStringList({"bobby~g3r2t1.cbt", "bob~gXr1t1.cbt", "notes.txt"}));
}

// The whole name must fit: player, game, round, turn and ending. A longer or shorter player name,
// an added ending, a missing turn, a path in front or a number out of range is refused.
TEST_F(TurnFiles, TurnFileNamesParseOnlyForThePlayer) {
  int g = 0, r = 0, t = 0;
  EXPECT_TRUE(ParseTurnFileName("bob~g3r2t5.cbt", &g, &r, &t));
  EXPECT_EQ(g, 3);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(t, 5);
  EXPECT_TRUE(ParseTurnFileName("Bob~G12R1T100.CBT", &g, &r, &t));
  EXPECT_EQ(t, 100);
  for (const char* other : {"bobby~g3r2t5.cbt", "bo~g3r2t5.cbt", "bob~g3r2t5.cbt.tmp", "bob~g3r2.cbt",
                            "bob~g99999r1t1.cbt", "../bob~g3r2t5.cbt"})
    EXPECT_FALSE(ParseTurnFileName(other, &g, &r, &t)) << other;
}

// Round 21 begins with the same digit as round 2, so the round number must be compared whole. The
// dump puts a quoted heading before each file's text.
TEST_F(TurnFiles, TheDiagnosticDumpTakesTheRoundsFilesOnly) {
  MidPlayGame();
  touch(TurnFile("bob~g3r2t0.cbt"), "5\r\n2160\r\n");
  touch(TurnFile("bob~g3r21t0.cbt"), "other round\r\n");
  touch(TurnFile("bobby~g3r2t0.cbt"), "other player\r\n");
  App.DiagnosticFile = root() + "/diag.txt";
  AddTurnFilesToDiag();
  EXPECT_EQ(readAll(App.DiagnosticFile), "\"========== bob~g3r2t0.cbt ==========\"\r\n5\r\n2160\r\n");
}

// Each of the three conditions is set alone and cleared before the next, which shows that one is
// enough to stop the saving.
TEST_F(TurnFiles, SavingTurnsStopsForSelfPlayOnlineAndThePreference) {
  EXPECT_TRUE(SavingTurns());
  Scoring.AutoPlayActive = true;
  EXPECT_FALSE(SavingTurns());
  Scoring.AutoPlayActive = false;
  Online.OnlineGame = true;
  EXPECT_FALSE(SavingTurns());
  Online.OnlineGame = false;
  Options.NoTurnSave = -1;
  EXPECT_FALSE(SavingTurns());
}

// ---- Return To Turn ----

class ReturnToTurnWindow : public TurnFiles {
 protected:
  // What going back must bring back exactly.
  struct Table {
    // The numbers of the table in a fixed order. The lists vary in length with the hands and the
    // pile, so tables with different counts differ in length as well.
    std::vector<int> values;
    bool operator==(const Table&) const = default;
  };
  static Table TableNow() {
    Table t;
    // All 52 cards of the pack are taken, not just those still to be dealt, because a restored
    // game must go on with the same cards.
    for (int i = 1; i <= 52; ++i) t.values.push_back(Game.Stock[i]);
    t.values.push_back(Game.StockIndex);
    for (int i = 1; i <= Game.PlayerHandCount; ++i) t.values.push_back(Game.PlayerHand[i]);
    for (int i = 1; i <= Game.OpponentHandCount; ++i) t.values.push_back(Game.OpponentHand[i]);
    for (int i = 1; i <= Game.PlayedCount; ++i) t.values.push_back(Game.PlayedPile[i]);
    for (int v : {int(Game.PlayedCount), int(Game.PlayerScore), int(Game.OpponentScore), int(Game.PlayerRoundPoints),
                  int(Game.OpponentRoundPoints), int(Game.PlayerFrontPeg), int(Game.PlayerBackPeg),
                  int(Game.OpponentFrontPeg), int(Game.OpponentBackPeg), int(Records.RoundScoreLogCount)})
      t.values.push_back(v);
    return t;
  }
  // Turn files at the discard and at cards 1 and 3 of the play; the table at
  // card 1 is kept; the game then goes on to card 5.
  Table SaveTurns() {
    SaveTheDiscard();
    Game.RoundPhase = kPhasePlay;
    Game.PlayedCount = 1;
    WriteBackup(5);
    // Taken right after the save, so it describes what turn 1's file holds. The changes below must
    // be gone when that turn is restored.
    const Table atOne = TableNow();
    Game.PlayedCount = 3;
    Game.PlayerFrontPeg = 44;
    Game.OpponentRoundPoints = 7;
    WriteBackup(5);
    Game.PlayedCount = 5;
    Game.PlayedPile[4] = MakeCard(4, 3) + 2;
    Game.PlayedPile[5] = MakeCard(1, 3) + 1;
    Game.PlayerScore = 50;
    return atOne;
  }
};

TEST_F(ReturnToTurnWindow, ListsTheSavedTurnsNewestFirstAndRestoresOneExactly) {
  const Table atOne = SaveTurns();
  touch(TurnFile("bob~g3r2t5.cbt"), "5\r\n");  // the present turn is never offered
  EXPECT_EQ(SavedTurnEntries(), QStringList({"Card Play 3", "Card Play 1", "Crib Discard"}));
  QStringList listed;
  // The driver acts in place of the user while the window is open. What it lists is checked after
  // the window has closed.
  SetRecordWindowDriver([&](QDialog& window) {
    auto& form = static_cast<RestartForm&>(window);
    EXPECT_EQ(form.windowTitle(), "Return Round 2 To...");
    for (int i = 0; i < form.Combo1->count(); ++i) listed << form.Combo1->itemText(i);
    EXPECT_EQ(form.Combo1->currentIndex(), 0);
    // Entry 1 of the three is "Card Play 1", so the click on the first button must go back to turn
    // 1 and not to the newest, which is chosen at the start.
    form.Combo1->setCurrentIndex(1);
    QTest::mouseClick(form.Command1, Qt::LeftButton);
  });
  Records.RestartMode = 1;
  ShowReturnToTurn();
  EXPECT_EQ(listed, QStringList({"Card Play 3", "Card Play 1", "Crib Discard"}));
  EXPECT_TRUE(TableNow() == atOne);
  EXPECT_EQ(Records.ReturnTurn, 1);
}

// "Score Hand" is turn 0 under ShowFirst and turn 99 without it, so the option has to be set
// before an entry is read back into its number.
TEST_F(ReturnToTurnWindow, TheEntriesNameTheirTurns) {
  struct Case {
    const char* entry;
    bool showFirst;
    int turn;
  } cases[] = {{"Crib Discard", false, 0}, {"Score Hand", true, 0},   {"Score Hand", false, 99},
               {"Score Crib", false, 100}, {"Card Play 7", false, 7}, {"Card Play 12", false, 12}};
  for (const Case& c : cases) {
    Options.ShowFirst = c.showFirst ? -1 : 0;
    EXPECT_EQ(TurnOfEntry(c.entry), c.turn) << c.entry;
  }
}

TEST_F(ReturnToTurnWindow, WithoutSavedTurnsOnlyCancelRemains) {
  MidPlayGame();
  // Starts as true, so the check for false below also fails if the driver did not run.
  bool okShown = true;
  QString note;
  SetRecordWindowDriver([&](QDialog& window) {
    auto& form = static_cast<RestartForm&>(window);
    okShown = form.Command1->isVisible();
    note = form.Label2->isVisible() ? form.Label2->text() : QString();
    QTest::mouseClick(form.Command2, Qt::LeftButton);
  });
  Records.RestartMode = 1;
  ShowReturnToTurn();
  EXPECT_FALSE(okShown);
  EXPECT_EQ(note, "Turn data not found!");
}

TEST_F(ReturnToTurnWindow, ATurnFileThatCannotBeReadLeavesTheGameAndSaysSo) {
  SaveTurns();
  const Table now = TableNow();
  // The first line is a proper version number, so the file fails further in, after the read has
  // begun.
  touch(TurnFile("bob~g3r2t1.cbt"), "5\r\nnot a backup\r\n");
  // The caller learns of the failure from the result, the player from the one message; the table
  // equals the one taken before.
  EXPECT_FALSE(ReturnToTurn(1));
  EXPECT_TRUE(TableNow() == now);
  EXPECT_EQ(messages, QStringList{"Return To Turn|The saved turn could not be restored; the game stands as it was."});
}

}  // namespace

// An online session keeps the game, its scoreboard and the player's own
// rules aside and puts them back: written again afterwards, the player's
// files are the bytes they were before, also under own rules whose goal
// differs from the standard game's.
TEST_F(Backup, AnOnlineSessionLeavesThePlayersFilesAsTheyWere) {
  // A goal other than 121 gives the player's file a different rules code, so the own rules must be
  // back in force before the game is written again.
  Options.Game121 = 0;
  Options.Game61 = -1;
  Options.PlayMuggins = -1;
  MidPlayGame();
  // The first round of the player's first game on file.
  Game.GameNumber = 1;
  Game.RoundNumber = 1;
  Records.GamesWon = 4;
  // Both files are written while the game is untouched; their bytes are the measure for the end of
  // the test.
  WriteBackup(1);
  SaveScoreboard(1);
  const QByteArray game = readAll(SavedGame());
  const QByteArray scores = readAll(ScoreboardFile());
  ASSERT_FALSE(game.isEmpty());
  ASSERT_FALSE(scores.isEmpty());

  OfflineGameState(kSetGameAside, kAsideForStandardGame);
  EXPECT_TRUE(OfflineGameKept());
  EXPECT_EQ(CountSetOptions(1), 0) << "the online game starts from the standard rules";
  // The online game changes everything on the table.
  ForgetTheDeal();
  // The wipe, the cleared win count and the scoreboard reset overwrite what was set aside, so the
  // values after the put-back can only come from the kept copy.
  Records.GamesWon = 0;
  ResetScoreboard(kResetWithCounters);
  OfflineGameState(kPutGameBack, kNoReason);
  EXPECT_FALSE(OfflineGameKept());
  EXPECT_EQ(Options.Game61, -1);
  EXPECT_EQ(Options.PlayMuggins, -1);
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages.last(),
            "Duravozo - Resuming Offline Game|Your offline game has been restored.\r\n(together with your "
            "preferences.)");
  WriteBackup(1);
  SaveScoreboard(1);
  // The files are written from the restored state, not left over from before, so equal bytes mean
  // that every saved value came back.
  EXPECT_EQ(readAll(SavedGame()), game);
  EXPECT_EQ(readAll(ScoreboardFile()), scores);

  // A second put-back without a keep-aside (a link that ended before the
  // first deal) lays nothing over the game.
  messages.clear();
  // A score unlike the kept game's 40. If the put-back used the old copy a second time, 40 would
  // return here.
  Game.PlayerScore = 77;
  OfflineGameState(kPutGameBack, kNoReason);
  EXPECT_EQ(Game.PlayerScore, 77);
  EXPECT_TRUE(messages.isEmpty());
}
