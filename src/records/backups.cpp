#include "records/backups.h"

#include <QDir>
#include <QLocale>
#include <algorithm>
#include <limits>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/save_trouble.h"
#include "foundation/settings/option_set.h"
#include "platform/core/secrets.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/records_view.h"
#include "records/turn_files.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/rules.h"
#include "rules/engine/saved_games.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/scoring_state.h"

namespace {

// A read that fails, with its result and, for a damaged file, where.
struct Refusal {
  std::int16_t result;
  QString why;  // said of the file ("ends at line 700, before its last value"); "" when the result says it all
};

// Why the last read refused its file.
QString& LastRefusal() {
  static QString why;
  return why;
}

// Writes each field as the list visits it; a field may be written as
// another value than it holds (a clamped count, the phase a saved deal
// resumes at). The checks are for reading only.
class BackupWriter {
 public:
  std::int16_t Num(std::int16_t& place) { return Num(place, place); }
  std::int16_t Num(std::int16_t&, std::int16_t stored) {
    out += QByteArray::number(stored) + kCrLf;
    return stored;
  }
  bool Flag(bool& place) {
    out += (place ? "-1" : "0") + QByteArray(kCrLf);
    return place;
  }
  void Text(QString& place) {
    // A double quote would end the text early on reading.
    QString plain = place;
    plain.replace('"', '\'');
    out += '"' + plain.toUtf8() + '"' + kCrLf;
  }
  void Require(bool, std::int16_t) {}
  QByteArray out;
};

// Reads each field as the list visits it and keeps the value beside the
// place it belongs to; the places take their values only at Commit, once
// the whole file is read and fits the game.
class BackupReader {
 public:
  explicit BackupReader(QByteArray bytes) {
    // The last line's end is not an empty line after it.
    cutShort_ = !bytes.endsWith('\n');
    if (!cutShort_) bytes.chop(1);
    if (!bytes.isEmpty()) {
      for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        lines_.push_back(line);
      }
    }
  }
  std::int16_t Num(std::int16_t& place, std::int16_t /*stored*/ = 0) {
    std::int64_t value = 0;
    if (!ParseWholeNumber(Next(), &value)) throw Damaged();
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
      throw Damaged();
    nums_.emplace_back(&place, static_cast<std::int16_t>(value));
    return static_cast<std::int16_t>(value);
  }
  bool Flag(bool& place) {
    std::int16_t scratch = 0;
    const bool value = Num(scratch) != 0;
    nums_.pop_back();  // kept as a flag, not a number
    flags_.emplace_back(&place, value);
    return value;
  }
  void Text(QString& place) {
    const QByteArray line = Next().trimmed();
    if (line.size() < 2 || !line.startsWith('"') || !line.endsWith('"')) throw Damaged();
    texts_.emplace_back(&place, QString::fromUtf8(line.mid(1, line.size() - 2)));
  }
  void Require(bool ok, std::int16_t result) {
    if (ok) return;
    if (result == kBackupUnreadable) throw Damaged();
    throw Refusal{result, {}};
  }
  bool AtEnd() const { return next_ >= lines_.size(); }
  // The file must end with its last value.
  void RequireEnd() {
    if (!AtEnd())
      throw Refusal{kBackupUnreadable,
                    "is damaged: more follows its last value, from line " + LineNumber(next_ + 1) + " on"};
  }
  // The value read for a place (its last one when stored twice).
  std::int16_t ValueFor(const std::int16_t& place) const {
    for (auto it = nums_.rbegin(); it != nums_.rend(); ++it)
      if (it->first == &place) return it->second;
    return place;
  }
  // Every value read goes to its place, in the order of the file (a field
  // stored twice ends with its later value).
  void Commit() {
    for (auto& [place, value] : nums_) *place = value;
    for (auto& [place, value] : flags_) *place = value;
    for (auto& [place, value] : texts_) *place = value;
  }

 private:
  QByteArray Next() {
    if (AtEnd()) throw EndsEarly();
    return lines_[next_++];
  }
  Refusal EndsEarly() const {
    if (lines_.empty()) return {kBackupUnreadable, "is empty"};
    return {kBackupUnreadable, "is damaged: it ends at line " + LineNumber(lines_.size()) + ", before its last value"};
  }
  // The line read last holds what no saved game holds there; in the last
  // line of a file cut short, the file ended before its value did.
  Refusal Damaged() const {
    if (next_ == lines_.size() && cutShort_) return EndsEarly();
    return {kBackupUnreadable,
            "is damaged: line " + LineNumber(next_) + " does not hold what a saved game holds there"};
  }
  static QString LineNumber(std::size_t line) { return QLocale(QLocale::English).toString(qulonglong(line)); }
  std::vector<QByteArray> lines_;
  bool cutShort_ = false;  // the last line has no end
  std::size_t next_ = 0;
  std::vector<std::pair<std::int16_t*, std::int16_t>> nums_;
  std::vector<std::pair<bool*, bool>> flags_;
  std::vector<std::pair<QString*, QString>> texts_;
};

// A card of the deal: one of the 52 with its tag, or an empty slot. Before
// the first shuffle the pack holds zeros.
bool DealCard(int code, bool zeroAllowed) {
  if (code == kEmptySlot) return true;
  if (code == 0) return zeroAllowed;
  return code >= 10 && code / 10 <= 52;
}

bool Side(int side) { return side == kNobody || side == kPlayerSide || side == kOpponentSide; }

// More than any one hand, crib or play can score, even in the 7-card game:
// a score may pass the goal by at most this much in the round that wins.
constexpr int kLargestCount = 200;

// A game score or a round's points: never below 0 nor far beyond the goal.
bool Points(int points) { return points >= 0 && points <= GetPointsGoal() + kLargestCount; }
// A peg's place on the board, which stops at the goal.
bool Peg(int place) { return place >= 0 && place <= GetPointsGoal(); }
// The points of one scored item or kind: -1 marks one the computer overlooked.
bool ItemPoints(int points) { return points >= -1 && points <= kLargestCount; }
// A turn number: the discard, the cards of the play, the show's hands and
// crib (with the one past them that the turn files keep), the leads of the
// counts, or "none" (-1, 999, or the no-turn-saved mark).
bool Turn(int turn) {
  return turn == kNoTurnSaved || turn == 999 || IsLeadTurn(turn) || (turn >= -1 && turn <= kTurnCrib + 1);
}
bool Status(int status) {
  switch (status) {
    case kStatusIdle:
    case kStatusDealing:
    case kStatusShowStep:
    case kStatusPlayerThrows:
    case kStatusPlayerActs:
    case kStatusOpponentActs:
    case kStatusRestoredOpponentTurn:
    case kStatusDealComplete:
      return true;
    default:
      return false;
  }
}

// A list's count, within its bounds; `stored` is what the file keeps.
template <class IO>
std::int16_t Count(IO& io, std::int16_t& n, int max, std::int16_t stored) {
  const std::int16_t count = io.Num(n, stored);
  io.Require(count >= 0 && count <= max, kBackupUnreadable);
  return count;
}
template <class IO>
std::int16_t Count(IO& io, std::int16_t& n, int max) {
  return Count(io, n, max, n);
}

template <class IO>
void Cards(IO& io, CardCode* held, int count, bool zeroAllowed) {
  for (int i = 1; i <= count; ++i) io.Require(DealCard(io.Num(held[i]), zeroAllowed), kBackupUnreadable);
}

// A side's hand: its count and cards, where it is split (-999 not) and how
// many of its cards are used.
template <class IO>
void Hand(IO& io, std::int16_t& count, CardCode* cards, std::int16_t& split, std::int16_t& used) {
  const std::int16_t held = Count(io, count, kHandSlots);
  Cards(io, cards, held, false);
  const std::int16_t splitAt = io.Num(split);
  io.Require(splitAt == -999 || (splitAt >= 0 && splitAt <= kHandSlots), kBackupUnreadable);
  const std::int16_t usedCards = io.Num(used);
  io.Require(usedCards >= 0 && usedCards <= held, kBackupUnreadable);
}

// A score item as 18 lines; the sent-to-peer mark is not kept. A list's
// header item may keep a clamped base and count (`spare`, `numCards`).
template <class IO>
void Item(IO& io, ScoreItem& item, std::int16_t spare, std::int16_t numCards) {
  io.Num(item.Spare, spare);
  for (int k = 1; k <= kItemCards; ++k) io.Require(DealCard(io.Num(item.Card(k)), true), kBackupUnreadable);
  const std::int16_t cards = io.Num(item.NumCards, numCards);
  io.Require(cards >= 0 && cards <= kItemCards, kBackupUnreadable);
  io.Require(ItemPoints(io.Num(item.Points)), kBackupUnreadable);
  const std::int16_t kind = io.Num(item.Kind);
  io.Require(kind >= 0 && kind < kScoreKinds, kBackupUnreadable);
  io.Require(Turn(io.Num(item.Turn)), kBackupUnreadable);
  io.Require(Side(io.Num(item.Side)), kBackupUnreadable);
  io.Num(item.Muggins);
  io.Num(item.Reduced);
}
template <class IO>
void Item(IO& io, ScoreItem& item) {
  Item(io, item, item.Spare, item.NumCards);
}

// A list longer than the stored one keeps its first items in the file.
std::int16_t StoredCount(std::int16_t n) { return std::min<std::int16_t>(n, kStoredScenarioItems); }

// The places the saved values belong to: a copy of the deal and of what the
// scoring keeps beside it (the rules take a copy read from a file over whole),
// the records, and the values that are the file's own (version, rules code)
// or the table's (the go's side).
struct SavedPlaces {
  GameState game;
  RecordsState& records;
  ScoringState scoring;
  std::int16_t& version;
  std::int16_t& integCode;
  SideCode& goShowing;
};

// The one list of the saved fields, in the order of the file, run by the
// writer and the reader alike. The checks say what a value read must be for
// the read to go on, and the result when not; a comparison with a place is
// with its live value, as a read changes no place before it is committed.
template <class IO>
void ForEachSavedField(IO& io, SavedPlaces& p) {
  constexpr std::int16_t kBad = kBackupUnreadable;
  auto& g = p.game;
  RecordsState& r = p.records;
  auto& sc = p.scoring;
  io.Require(io.Num(p.version) == kBackupVersion, kBackupWrongVersion);
  io.Require(io.Num(p.integCode) == BackupIntegCode(), kBackupOtherRules);
  io.Require(io.Num(g.GameNumber) == g.GameNumber, kBackupOtherGame);
  io.Require(Side(io.Num(g.GameStarter)), kBad);
  io.Require(io.Num(g.RoundNumber) == g.RoundNumber, kBackupOtherGame);
  const std::int16_t round = g.RoundNumber;
  io.Require(Turn(io.Num(g.TurnSaved)), kBad);
  io.Require(Turn(io.Num(g.PreviousTurnSaved)), kBad);

  io.Num(r.SpokenLastSide);
  io.Require(Turn(io.Num(r.SpokenLastTurn)), kBad);
  io.Num(r.SpokenFifteenCount);
  io.Require(Side(io.Num(g.RoundStarter)), kBad);
  io.Require(Points(io.Num(g.OpponentRoundPoints)), kBad);
  const std::int16_t lost = io.Num(g.RoundsLost);
  io.Require(lost >= 0 && lost <= round, kBad);
  io.Require(Points(io.Num(g.OpponentScore)), kBad);
  Hand(io, g.OpponentHandCount, g.OpponentHand, g.OpponentHandSplit, g.OpponentCardsUsed);
  io.Require(Points(io.Num(g.PlayerRoundPoints)), kBad);
  const std::int16_t won = io.Num(g.RoundsWon);
  io.Require(won >= 0 && won + lost <= round, kBad);
  io.Require(Points(io.Num(g.PlayerScore)), kBad);
  Hand(io, g.PlayerHandCount, g.PlayerHand, g.PlayerHandSplit, g.PlayerCardsUsed);
  const std::int16_t stockIndex = io.Num(g.StockIndex);
  io.Require(stockIndex >= 0 && stockIndex <= kStockSlots, kBad);
  const std::int16_t stockSize = io.Num(g.StockSize);
  io.Require(stockSize == GetStockSize(), kBackupOtherGame);

  Cards(io, g.Stock, stockSize, true);
  const std::int16_t countStart = io.Num(g.CountStart);
  io.Require(countStart >= 0 && countStart <= kPileSlots + 1, kBad);
  const std::int16_t previousCountStart = io.Num(g.PreviousCountStart);
  io.Require(previousCountStart >= 0 && previousCountStart <= kPileSlots + 1, kBad);
  Cards(io, g.PlayedPile, Count(io, g.PlayedCount, kPileSlots), false);
  io.Require(Status(io.Num(g.PlayStatus)), kBad);
  io.Text(r.BackupSpareText);
  Cards(io, g.PlayerCribCards, Count(io, g.PlayerCribCount, kCribSlots), false);
  Cards(io, g.OpponentCribCards, Count(io, g.OpponentCribCount, kCribSlots), false);
  // A game saved during its deal resumes at the discard.
  const std::int16_t phase =
      io.Num(g.RoundPhase, g.RoundPhase == kPhaseDeal && !g.NewGamePending ? kPhaseThrow : g.RoundPhase);
  io.Require(phase >= kPhaseDeal && phase <= kPhaseShow, kBad);
  io.Require(Side(io.Num(g.RoundStarter)), kBad);
  const std::int16_t logged = Count(io, r.RoundScoreLogCount, kRoundScoreLogItems);
  for (int i = 1; i <= logged; ++i) Item(io, r.RoundScoreLog[i]);
  for (std::int16_t* peg : {&g.PlayerFrontPeg, &g.PlayerBackPeg, &g.OpponentFrontPeg, &g.OpponentBackPeg})
    io.Require(Peg(io.Num(*peg)), kBad);
  io.Flag(g.PlayerShowDone);
  io.Flag(g.OpponentShowDone);
  io.Flag(g.CribCounted);
  io.Require(Side(io.Num(g.ShowHandOwner)), kBad);
  io.Require(Side(io.Num(g.ShowingCrib)), kBad);
  io.Flag(g.PlayerSaidGo);
  io.Flag(g.OpponentSaidGo);
  io.Require(Turn(io.Num(sc.PlayerRecentTurn)), kBad);
  io.Require(Turn(io.Num(sc.OpponentRecentTurn)), kBad);
  io.Flag(sc.PlayerRecentMuggins);
  io.Flag(sc.OpponentRecentMuggins);
  io.Num(sc.PlayerLastPegTotal);
  io.Num(g.PlayerGoAt);
  io.Num(g.OpponentGoAt);
  Count(io, sc.PegScenarioCount, kStoredScenarioItems, StoredCount(sc.PegScenarioCount));
  io.Text(sc.PlayerRecentScore);
  io.Text(sc.OpponentRecentScore);
  // The first items of each list; the header item (0) keeps the stored count.
  Item(io, sc.PegScenario[0], sc.PegScenario[0].Spare, StoredCount(sc.PegScenario[0].NumCards));
  for (int i = 1; i <= kStoredScenarioItems; ++i) Item(io, sc.PegScenario[i]);
  for (ScoreItem* kept : {sc.PlayerKeptScores, sc.OpponentKeptScores}) {
    Item(io, kept[0], StoredCount(kept[0].Spare), StoredCount(kept[0].NumCards));
    for (int i = 1; i <= kStoredScenarioItems; ++i) Item(io, kept[i]);
  }
  io.Flag(g.OpponentDiscardsFromPeer);
  io.Flag(sc.ClaimingMuggins);
  io.Require(Peg(io.Num(g.PlayerBackPegAtDeal)), kBad);
  io.Require(Peg(io.Num(g.OpponentBackPegAtDeal)), kBad);
  Count(io, sc.PegScenarioBase, kStoredScenarioItems, StoredCount(sc.PegScenarioBase));
  io.Num(sc.OpponentMugginsCheckAt);
  io.Flag(sc.MugginsContinues);
  io.Flag(sc.MugginsEndsRound);
  io.Flag(sc.PlayerAheadPegDone);
  io.Flag(sc.PlayerPeggedAhead);
  io.Require(Side(io.Num(p.goShowing)), kBad);
  // Kinds 1..10 alternate player, opponent; the last-card kind is not kept.
  for (int t = 1; t <= 10; ++t) {
    io.Require(ItemPoints(io.Num(sc.PlayerRecentTypePoints[t])), kBad);
    io.Require(ItemPoints(io.Num(sc.OpponentRecentTypePoints[t])), kBad);
  }
  io.Require(Turn(io.Num(sc.OpponentPegShownTurn)), kBad);
  for (std::int16_t& points : sc.PegScores) io.Require(ItemPoints(io.Num(points)), kBad);
}

// The game's backup as the file holds it.
QByteArray BackupText() {
  std::int16_t version = kBackupVersion;
  std::int16_t integCode = BackupIntegCode();
  SideCode goShowing = TheRecordsView().GoShowing();
  BackupWriter out;
  SavedPlaces places{Game, Records, Scoring, version, integCode, goShowing};
  ForEachSavedField(out, places);
  return out.out;
}

}  // namespace

std::int16_t BackupIntegCode() {
  const int goal = GetPointsGoal() % 100;
  return static_cast<std::int16_t>(goal * 100 + GetDealSize() * 10 + (RulesInForce().oneToCrib ? 1 : 0));
}

bool WriteBackup(int mode) {
  // False only when a failure was reported: a save with nothing to write went well.
  return Trap<bool>(Loc("Backups:WriteBackup", mode), false, [&] {
    if (mode < 1 || mode > 5) throw ProgramError(5, "Invalid procedure call or argument");
    if (mode != 5) {
      // The hands are saved without their used slots; the table keeps them
      // so. In the play the player's hand keeps the slots of the cards it
      // has laid, as the play draws it, so that the game taken up again
      // draws it where it stood.
      TheRecordsView().ClearPlayerHilites();
      if (Game.RoundPhase != kPhasePlay) SortPlayer(kSortByRank);
      SortOpponent();
    }
    const TurnNumberCode turn = SavedTurnNow();
    if (mode == 2) {
      const QByteArray text =
          "\"========== " + Records.PlayerName.toLower().toUtf8() + ".cbk ==========\"" + kCrLf + BackupText();
      AppendToFile(App.DiagnosticFile, platform::MaskSecrets(QString::fromUtf8(text)).toUtf8());
      return true;
    }
    if (PlayerNameRefused()) return true;
    QString path;
    const TurnNumberCode turnSavedBefore = Game.TurnSaved, previousBefore = Game.PreviousTurnSaved;
    if (mode == 5) {
      PlayerFileStem();  // a name that cannot be a file name moves no marker
      if (!TakeTurnSave(turn)) return true;
      QDir().mkpath(TurnDataFolder());
      path = TurnFilePath(Game.GameNumber, Game.RoundNumber, turn);
      ClearTurnFileWay(path);
    } else {
      path = GameBackupPath(mode);
    }
    if (!SavePlayerFile(path, BackupText(), Loc("Backups:WriteBackup", mode))) {
      // A turn that was not saved is not offered for undo, and is tried again.
      PutBackTurnMarkers(turnSavedBefore, previousBefore);
      return false;
    }
    if (mode == 1 || mode == 5) {
      // Where the next start picks the game up, should a later save fail.
      QString where = RoundOfGameText();
      if (mode == 5) where = DescribeTurnOfGame(turn) + ", " + where;
      NoteResumePoint(where);
    }
    if (mode == 5) {
      TheRecordsView().DrawButtonUp(kBarUndoButton);
      TheRecordsView().RepaintStatusBar();
    }
    return true;
  });
}

namespace {

// How a backup is read: the game scores read must be the live ones, which
// the scoreboard gave; the game takes the file over, or it is only checked.
struct ReadHow {
  bool sameScores = false;
  bool takeOver = true;
  // The game comes back to be played on (a start, a change of player, the
  // end of self-play or of a session), not to an earlier turn of the round.
  bool resumes = true;
};

std::int16_t ReadBackupChecked(int mode, ReadHow how) {
  LastRefusal().clear();
  try {
    const QString path =
        mode == 5 ? TurnFilePath(Game.GameNumber, Game.RoundNumber, Records.ReturnTurn) : GameBackupPath(mode);
    const QByteArray bytes = ReadWholeFile(path, kBackupSizeLimit);
    BackupReader in(bytes);
    std::int16_t version = 0, integCode = 0;
    SideCode goShowing = 0;
    SavedPlaces read{Game, Records, Scoring, version, integCode, goShowing};
    ForEachSavedField(in, read);
    in.RequireEnd();
    const auto& g = read.game;
    in.Require(!how.sameScores || (in.ValueFor(g.PlayerScore) == Game.PlayerScore &&
                                   in.ValueFor(g.OpponentScore) == Game.OpponentScore),
               kBackupOtherGame);
    if (in.ValueFor(g.RoundPhase) == kPhaseDeal && !Game.NewGamePending)
      throw Refusal{kBackupUnreadable, "is damaged: it holds a game in progress with no round under way"};
    const bool nothingDealt =
        in.ValueFor(g.PlayerHandCount) + in.ValueFor(g.OpponentHandCount) + in.ValueFor(g.PlayedCount) <= 1 &&
        in.ValueFor(g.StockIndex) < 1;
    in.Require(!nothingDealt, kBackupOtherRules);
    if (!how.takeOver) return kBackupRestored;

    // The whole file is good: the game takes it over. Slots past a count keep what they held.
    TheRecordsView().ClearPlayerHilites();
    ClearInGameVariables();
    // The file is laid once more over the game as it now stands, and the
    // rules take the result over whole.
    BackupReader again(bytes);
    SavedPlaces taken{Game, Records, Scoring, version, integCode, goShowing};
    ForEachSavedField(again, taken);
    again.Commit();
    TakeOverSavedGame(taken.game, taken.scoring, SavingTurns());
    TheRecordsView().SetGoShowing(goShowing);
    CleanupTurnBackups();
    TheRecordsView().SetTableForPhase();
    CountLiveCardsOfSavedGame(mode == 5);
    if (mode == 5 && Game.PlayerHandCount > 1) {
      // In the play the hand keeps the slots of the cards it has laid and
      // the order the player gave it, as the play drew it: the turn comes
      // back where it stood. No card is being moved any more.
      if (Game.RoundPhase == kPhasePlay)
        NotePlayerMovingCard(0);
      else
        SortPlayer(kSortByRank);
      TheRecordsView().AdjustPlayerDisplay();
      TheRecordsView().ShowPlayer(true);
    }
    // The scoreboard read before left the skill of its last round: the round
    // resumed is played on at the skill in force, as its first card sets it.
    if (how.resumes) Records.RoundSkill = Options.OpponentSkill;
    KeepTurnStart();
    return kBackupRestored;
  } catch (const Refusal& refusal) {
    LastRefusal() = refusal.why;
    return refusal.result;
  } catch (...) {
    return kBackupUnreadable;
  }
}

}  // namespace

std::int16_t ReadBackup(int mode) { return ReadBackupChecked(mode, {.resumes = mode != 5}); }

std::int16_t ReadTurnFileOfThisGame(TurnNumberCode turn) {
  Records.ReturnTurn = turn;
  return ReadBackupChecked(5, {.sameScores = true});
}

QString RoundOfGameText() {
  return "round " + QString::number(Game.RoundNumber) + " of game " + QString::number(Game.GameNumber);
}

TurnNumberCode TurnHeldByTurnFile(TurnNumberCode turn) {
  try {
    BackupReader in(ReadWholeFile(TurnFilePath(Game.GameNumber, Game.RoundNumber, turn), kBackupSizeLimit));
    std::int16_t version = 0, integCode = 0;
    SideCode goShowing = 0;
    SavedPlaces read{Game, Records, Scoring, version, integCode, goShowing};
    ForEachSavedField(in, read);
    const std::int16_t laid = in.ValueFor(read.game.PlayedCount);
    if (in.ValueFor(read.game.RoundPhase) == kPhasePlay && in.ValueFor(read.game.CountStart) == laid + 1)
      return LeadTurnAfter(laid);
    return turn;
  } catch (...) {
    return turn;
  }
}

std::int16_t CheckSavedGame() { return ReadBackupChecked(1, {.takeOver = false}); }

QString LastBackupRefusal() { return LastRefusal(); }

QByteArray GameBackupText() { return BackupText(); }
