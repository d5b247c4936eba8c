/*
 * Writes the running game to a text file, one value a line, and reads it back. CaptureBackup
 * gathers the state from Game, Records, Scoring and the records view into a BackupImage, and Walk
 * passes that image through a writer or a reader, so both directions share one order. On reading,
 * Walk checks values as they come, and a bad one throws a Refusal that ends as the result of
 * ReadBackup. ApplyBackup runs after the last check, so a refused file leaves the live game as it
 * was. The checks use the current rules and the current game and round numbers, which must be set
 * before a read.
 */
#include "records/backups.h"

#include <QDir>
#include <algorithm>
#include <limits>

#include "app/app_state.h"
#include "app/errors.h"
#include "engine/game_state.h"
#include "engine/gamectrl.h"
#include "engine/shuffle.h"
#include "platform/secrets.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/records_view.h"
#include "records/turn_files.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"

namespace {

// A backup is about 1,300 lines; anything much larger is not one.
constexpr qint64 kBackupSizeLimit = 1024 * 1024;

// Everything a backup holds, in the order of the file. A read fills one of
// these first and the game takes it over only when all of it is good.
struct BackupImage {
  // CaptureBackup does not set the version, so this default is what gets written. A change to the
  // order or number of lines in Walk needs a new kBackupVersion, or old files would be read into
  // the wrong fields.
  std::int16_t Version = kBackupVersion;
  std::int16_t IntegCode = 0;
  std::int16_t GameNumber = 0;
  SideCode GameStarter = 0;
  std::int16_t RoundNumber = 0;
  TurnNumberCode TurnSaved = kNoTurnSaved;
  TurnNumberCode PreviousTurnSaved = kNoTurnSaved;
  std::int16_t SpokenLastSide = 0, SpokenLastTurn = 0, SpokenFifteenCount = 0;
  SideCode RoundStarter = 0;
  std::int16_t OpponentRoundPoints = 0, RoundsLost = 0, OpponentScore = 0;
  std::int16_t OpponentHandCount = 0;
  // Card lists count from 1, hence the extra element; slot 0 is not written.
  CardCode OpponentHand[kHandSlots + 1] = {};
  std::int16_t OpponentHandSplit = 0, OpponentCardsUsed = 0;
  std::int16_t PlayerRoundPoints = 0, RoundsWon = 0, PlayerScore = 0;
  std::int16_t PlayerHandCount = 0;
  CardCode PlayerHand[kHandSlots + 1] = {};
  std::int16_t PlayerHandSplit = 0, PlayerCardsUsed = 0;
  std::int16_t StockIndex = 0, StockSize = 0;
  CardCode Stock[kStockSlots + 1] = {};
  std::int16_t CountStart = 0, PreviousCountStart = 0, PlayedCount = 0;
  CardCode PlayedPile[kPileSlots + 1] = {};
  PlayStatusCode PlayStatus = 0;
  QString SpareText;
  std::int16_t PlayerCribCount = 0;
  CardCode PlayerCribCards[kCribSlots + 1] = {};
  std::int16_t OpponentCribCount = 0;
  CardCode OpponentCribCards[kCribSlots + 1] = {};
  RoundPhaseCode RoundPhase = 0;
  std::int16_t LogCount = 0;
  // The file holds the first LogCount items and no more, so its length varies with the log.
  ScoreItem Log[kRoundScoreLogItems + 1] = {};
  std::int16_t PlayerFrontPeg = 0, PlayerBackPeg = 0, OpponentFrontPeg = 0, OpponentBackPeg = 0;
  bool PlayerShowDone = false, OpponentShowDone = false, CribCounted = false;
  SideCode ShowHandOwner = 0, ShowingCrib = 0;
  bool PlayerSaidGo = false, OpponentSaidGo = false;
  TurnNumberCode PlayerRecentTurn = 0, OpponentRecentTurn = 0;
  bool PlayerRecentMuggins = false, OpponentRecentMuggins = false;
  std::int16_t PlayerLastPegTotal = 0, PlayerGoAt = 0, OpponentGoAt = 0, PegScenarioCount = 0;
  QString PlayerRecentScore, OpponentRecentScore;
  // Unlike the log, these three lists are stored whole, slot 0 included, whatever their counts
  // say.
  ScoreItem PegScenario[kStoredScenarioItems + 1] = {};
  ScoreItem PlayerKept[kStoredScenarioItems + 1] = {};
  ScoreItem OpponentKept[kStoredScenarioItems + 1] = {};
  bool OpponentDiscardsFromPeer = false, ClaimingMuggins = false;
  std::int16_t PlayerBackPegAtDeal = 0, OpponentBackPegAtDeal = 0, PegScenarioBase = 0, OpponentMugginsCheckAt = 0;
  bool MugginsContinues = false, MugginsEndsRound = false, PlayerAheadPegDone = false, PlayerPeggedAhead = false;
  SideCode GoShowing = 0;
  std::int16_t PlayerRecentTypePoints[kScoreKinds] = {};
  std::int16_t OpponentRecentTypePoints[kScoreKinds] = {};
  TurnNumberCode OpponentPegShownTurn = 0;
  std::int16_t PegScores[kScoreKinds] = {};
};

// A read that fails, with its result.
struct Refusal {
  // One of the kBackup... result codes, handed on unchanged by ReadBackup.
  std::int16_t result;
};

// Offers the same calls as BackupReader, so that Walk compiles for either. It takes its values by
// const reference and gathers the bytes in memory; the caller decides where they go.
class BackupWriter {
 public:
  void Num(const std::int16_t& v) { out += QByteArray::number(v) + kCrLf; }
  // True is written as -1 and false as 0; the reader takes any number but 0 as true.
  void Flag(const bool& b) { out += (b ? "-1" : "0") + QByteArray(kCrLf); }
  void Text(const QString& t) {
    // A double quote would end the text early on reading.
    QString plain = t;
    // A text such as say "go" is therefore stored, and later restored, as say 'go'.
    plain.replace('"', '\'');
    out += '"' + plain.toUtf8() + '"' + kCrLf;
  }
  // The checks in Walk are meant for reading, so they have no effect while writing.
  void Require(bool, std::int16_t) {}
  QByteArray out;
};

// Hands out the file line by line in the order Walk asks for. A line that does not fit the wanted
// type throws a Refusal, which leaves Walk at once.
class BackupReader {
 public:
  explicit BackupReader(QByteArray bytes) {
    // The last line's end is not an empty line after it.
    if (bytes.endsWith('\n')) bytes.chop(1);
    // Splitting an empty array would give one empty line, so an empty file is kept as no lines at
    // all.
    if (!bytes.isEmpty()) {
      for (QByteArray line : bytes.split('\n')) {
        // Files with CR LF and with plain LF line ends both read the same.
        if (line.endsWith('\r')) line.chop(1);
        lines_.push_back(line);
      }
    }
  }
  void Num(std::int16_t& v) {
    // Read into 64 bits first, so that a number too large for the field is seen before it is
    // narrowed.
    std::int64_t value = 0;
    if (!ParseWholeNumber(Next(), &value)) throw Refusal{kBackupUnreadable};
    // Without this test 40000 would wrap to -25536 in the cast and could pass as a real value.
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
      throw Refusal{kBackupUnreadable};
    v = static_cast<std::int16_t>(value);
  }
  void Flag(bool& b) {
    std::int16_t v = 0;
    Num(v);
    b = v != 0;
  }
  void Text(QString& t) {
    // Spaces outside the quotes are dropped, those inside are kept.
    const QByteArray line = Next().trimmed();
    // The size test catches a line of one lone quote, which both starts and ends with a quote. An
    // empty text is the two quotes together.
    if (line.size() < 2 || !line.startsWith('"') || !line.endsWith('"')) throw Refusal{kBackupUnreadable};
    t = QString::fromUtf8(line.mid(1, line.size() - 2));
  }
  // The caller picks the result, so a file of another version, other rules or another game can be
  // told from a damaged one.
  void Require(bool ok, std::int16_t result) {
    if (!ok) throw Refusal{result};
  }
  bool AtEnd() const { return next_ >= lines_.size(); }

 private:
  QByteArray Next() {
    // A file cut short ends here, when Walk asks for a line past the last one.
    if (AtEnd()) throw Refusal{kBackupUnreadable};
    return lines_[next_++];
  }
  std::vector<QByteArray> lines_;
  // Index of the line to hand out next; AtEnd compares it with the number of lines.
  std::size_t next_ = 0;
};

// A card of the deal: one of the 52 with its tag, or an empty slot. Before
// the first shuffle the pack holds zeros.
bool DealCard(int code, bool zeroAllowed) {
  // The empty mark is tested first because it is accepted wherever a card may stand, whatever
  // zeroAllowed says.
  if (code == kEmptySlot) return true;
  if (code == 0) return zeroAllowed;
  // The tag is the last digit and the card number the rest: 523 is card 52 with tag 3. Codes 10 to
  // 529 pass, while 5 has no card number and 530 would be card 53.
  return code >= 10 && code / 10 <= 52;
}

// Nobody counts as a valid side, since several of the stored sides may be unset.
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
// crib (with the one past them that the turn files keep), or "none" (-1, 999,
// or the no-turn-saved mark).
bool Turn(int turn) { return turn == kNoTurnSaved || turn == 999 || (turn >= -1 && turn <= kTurnCrib + 1); }
bool Status(int status) {
  // A status missing from this list makes the whole backup unreadable, so a new status that can be
  // saved must be added here.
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

template <class IO>
void Count(IO& io, std::int16_t& n, int max) {
  // The count is checked before it is used, because the loops that follow index fixed arrays with
  // it.
  io.Num(n);
  io.Require(n >= 0 && n <= max, kBackupUnreadable);
}

template <class IO>
void Cards(IO& io, CardCode* held, int count, bool zeroAllowed) {
  // The count must already be bounded by the caller. On reading, slots past it keep what
  // CaptureBackup put there.
  for (int i = 1; i <= count; ++i) {
    io.Num(held[i]);
    io.Require(DealCard(held[i], zeroAllowed), kBackupUnreadable);
  }
}

// A score item as 18 lines; the sent-to-peer mark is not kept.
template <class IO>
void Item(IO& io, ScoreItem& item) {
  // Spare may hold any 16-bit number, as may Muggins and Reduced at the end.
  io.Num(item.Spare);
  for (int k = 1; k <= kItemCards; ++k) {
    io.Num(item.Card(k));
    // Zero is allowed since an item with fewer cards may leave its other slots at 0, and all
    // kItemCards slots are stored.
    io.Require(DealCard(item.Card(k), true), kBackupUnreadable);
  }
  io.Num(item.NumCards);
  io.Require(item.NumCards >= 0 && item.NumCards <= kItemCards, kBackupUnreadable);
  io.Num(item.Points);
  io.Require(ItemPoints(item.Points), kBackupUnreadable);
  io.Num(item.Kind);
  // The same range as the per-kind point arrays, which have kScoreKinds elements.
  io.Require(item.Kind >= 0 && item.Kind < kScoreKinds, kBackupUnreadable);
  io.Num(item.Turn);
  io.Require(Turn(item.Turn), kBackupUnreadable);
  io.Num(item.Side);
  io.Require(Side(item.Side), kBackupUnreadable);
  io.Num(item.Muggins);
  io.Num(item.Reduced);
}

// The order of the file, once for writing and reading alike. The checks
// say what a value must be for the read to go on, and the result when not.
template <class IO>
void Walk(IO& io, BackupImage& b) {
  // The version comes first, so that a file in another layout is refused before its lines are
  // taken for something else. A new field needs a place here, in BackupImage, in CaptureBackup and
  // in ApplyBackup.
  io.Num(b.Version);
  io.Require(b.Version == kBackupVersion, kBackupWrongVersion);
  io.Num(b.IntegCode);
  // Checked ahead of scores and pegs, whose limits come from the points goal now in force.
  io.Require(b.IntegCode == BackupIntegCode(), kBackupOtherRules);
  io.Num(b.GameNumber);
  // Game and round number must equal the live ones, which is why ApplyBackup does not copy them.
  io.Require(b.GameNumber == Game.GameNumber, kBackupOtherGame);
  io.Num(b.GameStarter);
  io.Require(Side(b.GameStarter), kBackupUnreadable);
  io.Num(b.RoundNumber);
  io.Require(b.RoundNumber == Game.RoundNumber, kBackupOtherGame);
  io.Num(b.TurnSaved);
  io.Require(Turn(b.TurnSaved), kBackupUnreadable);
  io.Num(b.PreviousTurnSaved);
  io.Require(Turn(b.PreviousTurnSaved), kBackupUnreadable);

  io.Num(b.SpokenLastSide);
  io.Num(b.SpokenLastTurn);
  io.Require(Turn(b.SpokenLastTurn), kBackupUnreadable);
  io.Num(b.SpokenFifteenCount);
  // The round starter is in the file twice, here and after the round phase. Both lines must be
  // read to keep the place in the file, and the later value is the one that stays.
  io.Num(b.RoundStarter);
  io.Require(Side(b.RoundStarter), kBackupUnreadable);
  io.Num(b.OpponentRoundPoints);
  io.Require(Points(b.OpponentRoundPoints), kBackupUnreadable);
  io.Num(b.RoundsLost);
  // Rounds lost are bounded here and the sum with rounds won below: in round 5 with 3 lost, 2 won
  // passes but 3 won is refused, as 6 is more than 5.
  io.Require(b.RoundsLost >= 0 && b.RoundsLost <= b.RoundNumber, kBackupUnreadable);
  io.Num(b.OpponentScore);
  io.Require(Points(b.OpponentScore), kBackupUnreadable);
  Count(io, b.OpponentHandCount, kHandSlots);
  Cards(io, b.OpponentHand, b.OpponentHandCount, false);
  io.Num(b.OpponentHandSplit);
  // -999 is accepted beside the slot numbers, so it must not be treated as damage.
  io.Require(b.OpponentHandSplit == -999 || (b.OpponentHandSplit >= 0 && b.OpponentHandSplit <= kHandSlots),
             kBackupUnreadable);
  io.Num(b.OpponentCardsUsed);
  // Used cards may not exceed the hand, so the live card counts that ReadBackup works out cannot
  // fall below 0.
  io.Require(b.OpponentCardsUsed >= 0 && b.OpponentCardsUsed <= b.OpponentHandCount, kBackupUnreadable);
  io.Num(b.PlayerRoundPoints);
  io.Require(Points(b.PlayerRoundPoints), kBackupUnreadable);
  io.Num(b.RoundsWon);
  io.Require(b.RoundsWon >= 0 && b.RoundsWon + b.RoundsLost <= b.RoundNumber, kBackupUnreadable);
  io.Num(b.PlayerScore);
  io.Require(Points(b.PlayerScore), kBackupUnreadable);
  Count(io, b.PlayerHandCount, kHandSlots);
  Cards(io, b.PlayerHand, b.PlayerHandCount, false);
  io.Num(b.PlayerHandSplit);
  io.Require(b.PlayerHandSplit == -999 || (b.PlayerHandSplit >= 0 && b.PlayerHandSplit <= kHandSlots),
             kBackupUnreadable);
  io.Num(b.PlayerCardsUsed);
  io.Require(b.PlayerCardsUsed >= 0 && b.PlayerCardsUsed <= b.PlayerHandCount, kBackupUnreadable);
  io.Num(b.StockIndex);
  io.Require(b.StockIndex >= 0 && b.StockIndex <= kStockSlots, kBackupUnreadable);
  io.Num(b.StockSize);
  // The size must match the current rules exactly, and it then serves as the number of stock lines
  // to read.
  io.Require(b.StockSize == GetStockSize(), kBackupOtherGame);

  // Zeros are allowed here, unlike in the hands, the pile and the cribs, because an unshuffled
  // pack may be stored.
  Cards(io, b.Stock, b.StockSize, true);
  io.Num(b.CountStart);
  // One past the last slot is valid, as the position that follows a full pile.
  io.Require(b.CountStart >= 0 && b.CountStart <= kPileSlots + 1, kBackupUnreadable);
  io.Num(b.PreviousCountStart);
  io.Require(b.PreviousCountStart >= 0 && b.PreviousCountStart <= kPileSlots + 1, kBackupUnreadable);
  Count(io, b.PlayedCount, kPileSlots);
  Cards(io, b.PlayedPile, b.PlayedCount, false);
  io.Num(b.PlayStatus);
  io.Require(Status(b.PlayStatus), kBackupUnreadable);
  io.Text(b.SpareText);
  Count(io, b.PlayerCribCount, kCribSlots);
  Cards(io, b.PlayerCribCards, b.PlayerCribCount, false);
  Count(io, b.OpponentCribCount, kCribSlots);
  Cards(io, b.OpponentCribCards, b.OpponentCribCount, false);
  io.Num(b.RoundPhase);
  io.Require(b.RoundPhase >= kPhaseDeal && b.RoundPhase <= kPhaseShow, kBackupUnreadable);
  // Second copy of the round starter; on reading it replaces the first.
  io.Num(b.RoundStarter);
  io.Require(Side(b.RoundStarter), kBackupUnreadable);
  Count(io, b.LogCount, kRoundScoreLogItems);
  // LogCount was bounded just above, so the index stays inside Log.
  for (int i = 1; i <= b.LogCount; ++i) Item(io, b.Log[i]);
  // The order of this list is the order of the four lines in the file.
  for (std::int16_t* peg : {&b.PlayerFrontPeg, &b.PlayerBackPeg, &b.OpponentFrontPeg, &b.OpponentBackPeg}) {
    io.Num(*peg);
    io.Require(Peg(*peg), kBackupUnreadable);
  }
  io.Flag(b.PlayerShowDone);
  io.Flag(b.OpponentShowDone);
  io.Flag(b.CribCounted);
  io.Num(b.ShowHandOwner);
  io.Require(Side(b.ShowHandOwner), kBackupUnreadable);
  io.Num(b.ShowingCrib);
  io.Require(Side(b.ShowingCrib), kBackupUnreadable);
  io.Flag(b.PlayerSaidGo);
  io.Flag(b.OpponentSaidGo);
  io.Num(b.PlayerRecentTurn);
  io.Require(Turn(b.PlayerRecentTurn), kBackupUnreadable);
  io.Num(b.OpponentRecentTurn);
  io.Require(Turn(b.OpponentRecentTurn), kBackupUnreadable);
  io.Flag(b.PlayerRecentMuggins);
  io.Flag(b.OpponentRecentMuggins);
  io.Num(b.PlayerLastPegTotal);
  io.Num(b.PlayerGoAt);
  io.Num(b.OpponentGoAt);
  // This count does not set how many scenario items follow; the full lists are read in any case.
  Count(io, b.PegScenarioCount, kStoredScenarioItems);
  io.Text(b.PlayerRecentScore);
  io.Text(b.OpponentRecentScore);
  // The three lists run from slot 0, which carries list counts in its number fields.
  for (ScoreItem& item : b.PegScenario) Item(io, item);
  for (ScoreItem& item : b.PlayerKept) Item(io, item);
  for (ScoreItem& item : b.OpponentKept) Item(io, item);
  io.Flag(b.OpponentDiscardsFromPeer);
  io.Flag(b.ClaimingMuggins);
  io.Num(b.PlayerBackPegAtDeal);
  io.Require(Peg(b.PlayerBackPegAtDeal), kBackupUnreadable);
  io.Num(b.OpponentBackPegAtDeal);
  io.Require(Peg(b.OpponentBackPegAtDeal), kBackupUnreadable);
  Count(io, b.PegScenarioBase, kStoredScenarioItems);
  io.Num(b.OpponentMugginsCheckAt);
  io.Flag(b.MugginsContinues);
  io.Flag(b.MugginsEndsRound);
  io.Flag(b.PlayerAheadPegDone);
  io.Flag(b.PlayerPeggedAhead);
  io.Num(b.GoShowing);
  io.Require(Side(b.GoShowing), kBackupUnreadable);
  // Kinds 1..10 alternate player, opponent; the last-card kind is not kept.
  for (int t = 1; t <= 10; ++t) {
    // Player and opponent lines take turns kind by kind. Slot 0 is not in the file either and
    // keeps its captured value on a read.
    io.Num(b.PlayerRecentTypePoints[t]);
    io.Require(ItemPoints(b.PlayerRecentTypePoints[t]), kBackupUnreadable);
    io.Num(b.OpponentRecentTypePoints[t]);
    io.Require(ItemPoints(b.OpponentRecentTypePoints[t]), kBackupUnreadable);
  }
  io.Num(b.OpponentPegShownTurn);
  io.Require(Turn(b.OpponentPegShownTurn), kBackupUnreadable);
  // All kScoreKinds elements are stored here, slot 0 and the last-card kind included.
  for (std::int16_t& points : b.PegScores) {
    io.Num(points);
    io.Require(ItemPoints(points), kBackupUnreadable);
  }
}

// The target sets how many elements are copied, so a longer live list gives its first items.
// PegScores is copied in both directions, so its live and stored arrays must have the same length
// to compile.
template <class T, std::size_t N, std::size_t M>
void CopySlots(T (&to)[N], const T (&from)[M]) {
  static_assert(N <= M, "a stored list is never longer than the list it keeps");
  std::copy(std::begin(from), std::begin(from) + N, std::begin(to));
}

// A list longer than the stored one keeps its first items in the file.
void ClampStoredCount(std::int16_t& n) { n = std::min<std::int16_t>(n, kStoredScenarioItems); }

// The sent-to-peer mark is not in the file: it stays as it was.
void TakeItem(ScoreItem& live, const ScoreItem& read) {
  // The mark has to be saved first, since the assignment below overwrites the whole item.
  const std::int16_t sent = live.Sent;
  live = read;
  live.Sent = sent;
}

// Serves writing and reading alike. A read starts from this image too, so whatever the file does
// not carry keeps a live value instead of a blank one.
BackupImage CaptureBackup() {
  BackupImage b;
  b.IntegCode = BackupIntegCode();
  b.GameNumber = Game.GameNumber;
  b.GameStarter = Game.GameStarter;
  b.RoundNumber = Game.RoundNumber;
  b.TurnSaved = Game.TurnSaved;
  b.PreviousTurnSaved = Game.PreviousTurnSaved;
  b.SpokenLastSide = Records.SpokenLastSide;
  b.SpokenLastTurn = Records.SpokenLastTurn;
  b.SpokenFifteenCount = Records.SpokenFifteenCount;
  b.RoundStarter = Game.RoundStarter;
  b.OpponentRoundPoints = Game.OpponentRoundPoints;
  b.RoundsLost = Game.RoundsLost;
  b.OpponentScore = Game.OpponentScore;
  b.OpponentHandCount = Game.OpponentHandCount;
  CopySlots(b.OpponentHand, Game.OpponentHand);
  b.OpponentHandSplit = Game.OpponentHandSplit;
  b.OpponentCardsUsed = Game.OpponentCardsUsed;
  b.PlayerRoundPoints = Game.PlayerRoundPoints;
  b.RoundsWon = Game.RoundsWon;
  b.PlayerScore = Game.PlayerScore;
  b.PlayerHandCount = Game.PlayerHandCount;
  CopySlots(b.PlayerHand, Game.PlayerHand);
  b.PlayerHandSplit = Game.PlayerHandSplit;
  b.PlayerCardsUsed = Game.PlayerCardsUsed;
  b.StockIndex = Game.StockIndex;
  b.StockSize = Game.StockSize;
  CopySlots(b.Stock, Game.Stock);
  b.CountStart = Game.CountStart;
  b.PreviousCountStart = Game.PreviousCountStart;
  b.PlayedCount = Game.PlayedCount;
  CopySlots(b.PlayedPile, Game.PlayedPile);
  b.PlayStatus = Game.PlayStatus;
  b.SpareText = Records.BackupSpareText;
  b.PlayerCribCount = Game.PlayerCribCount;
  CopySlots(b.PlayerCribCards, Game.PlayerCribCards);
  b.OpponentCribCount = Game.OpponentCribCount;
  CopySlots(b.OpponentCribCards, Game.OpponentCribCards);
  // A game saved during its deal resumes at the discard.
  b.RoundPhase = Game.RoundPhase == kPhaseDeal && !Game.NewGamePending ? kPhaseThrow : Game.RoundPhase;
  b.LogCount = Records.RoundScoreLogCount;
  CopySlots(b.Log, Records.RoundScoreLog);
  b.PlayerFrontPeg = Game.PlayerFrontPeg;
  b.PlayerBackPeg = Game.PlayerBackPeg;
  b.OpponentFrontPeg = Game.OpponentFrontPeg;
  b.OpponentBackPeg = Game.OpponentBackPeg;
  b.PlayerShowDone = Game.PlayerShowDone;
  b.OpponentShowDone = Game.OpponentShowDone;
  b.CribCounted = Game.CribCounted;
  b.ShowHandOwner = Game.ShowHandOwner;
  b.ShowingCrib = Game.ShowingCrib;
  b.PlayerSaidGo = Game.PlayerSaidGo;
  b.OpponentSaidGo = Game.OpponentSaidGo;
  b.PlayerRecentTurn = Scoring.PlayerRecentTurn;
  b.OpponentRecentTurn = Scoring.OpponentRecentTurn;
  b.PlayerRecentMuggins = Scoring.PlayerRecentMuggins;
  b.OpponentRecentMuggins = Scoring.OpponentRecentMuggins;
  b.PlayerLastPegTotal = Scoring.PlayerLastPegTotal;
  b.PlayerGoAt = Game.PlayerGoAt;
  b.OpponentGoAt = Game.OpponentGoAt;
  b.PegScenarioCount = Scoring.PegScenarioCount;
  // The live list may be longer than the stored one, and a count above kStoredScenarioItems would
  // be refused when the file is read.
  ClampStoredCount(b.PegScenarioCount);
  b.PlayerRecentScore = Scoring.PlayerRecentScore;
  b.OpponentRecentScore = Scoring.OpponentRecentScore;
  CopySlots(b.PegScenario, Scoring.PegScenario);
  CopySlots(b.PlayerKept, Scoring.PlayerKeptScores);
  CopySlots(b.OpponentKept, Scoring.OpponentKeptScores);
  // Slot 0 keeps counts in NumCards, and in the kept lists in Spare as well. They are cut to the
  // stored length so that they do not reach past the items in the file.
  ClampStoredCount(b.PegScenario[0].NumCards);
  ClampStoredCount(b.PlayerKept[0].NumCards);
  ClampStoredCount(b.OpponentKept[0].NumCards);
  ClampStoredCount(b.PlayerKept[0].Spare);
  ClampStoredCount(b.OpponentKept[0].Spare);
  b.OpponentDiscardsFromPeer = Game.OpponentDiscardsFromPeer;
  b.ClaimingMuggins = Scoring.ClaimingMuggins;
  b.PlayerBackPegAtDeal = Game.PlayerBackPegAtDeal;
  b.OpponentBackPegAtDeal = Game.OpponentBackPegAtDeal;
  b.PegScenarioBase = Scoring.PegScenarioBase;
  ClampStoredCount(b.PegScenarioBase);
  b.OpponentMugginsCheckAt = Scoring.OpponentMugginsCheckAt;
  b.MugginsContinues = Scoring.MugginsContinues;
  b.MugginsEndsRound = Scoring.MugginsEndsRound;
  b.PlayerAheadPegDone = Scoring.PlayerAheadPegDone;
  b.PlayerPeggedAhead = Scoring.PlayerPeggedAhead;
  // This value lives in the view and not in the game state, so it is fetched here and given back
  // by SetGoShowing.
  b.GoShowing = TheRecordsView().GoShowing();
  CopySlots(b.PlayerRecentTypePoints, Scoring.PlayerRecentTypePoints);
  CopySlots(b.OpponentRecentTypePoints, Scoring.OpponentRecentTypePoints);
  b.OpponentPegShownTurn = Scoring.OpponentPegShownTurn;
  CopySlots(b.PegScores, Scoring.PegScores);
  return b;
}

// The values read become the game's. Slots past a count keep what they held.
void ApplyBackup(const BackupImage& b) {
  // Expects an image that passed every check in Walk, as the counts are used as loop bounds
  // without another test.
  Game.GameStarter = b.GameStarter;
  Game.TurnSaved = b.TurnSaved;
  Game.PreviousTurnSaved = b.PreviousTurnSaved;
  // With turn saving off, the turn marks from the file are dropped in favour of the no-turn-saved
  // mark.
  if (!SavingTurns()) Game.TurnSaved = Game.PreviousTurnSaved = kNoTurnSaved;
  Records.SpokenLastSide = b.SpokenLastSide;
  Records.SpokenLastTurn = b.SpokenLastTurn;
  Records.SpokenFifteenCount = b.SpokenFifteenCount;
  Game.OpponentRoundPoints = b.OpponentRoundPoints;
  Game.RoundsLost = b.RoundsLost;
  Game.OpponentScore = b.OpponentScore;
  Game.OpponentHandCount = b.OpponentHandCount;
  // Copying stops at the count, so what lies behind it in the live hand is not touched.
  for (int i = 1; i <= b.OpponentHandCount; ++i) Game.OpponentHand[i] = b.OpponentHand[i];
  Game.OpponentHandSplit = b.OpponentHandSplit;
  Game.OpponentCardsUsed = b.OpponentCardsUsed;
  Game.PlayerRoundPoints = b.PlayerRoundPoints;
  Game.RoundsWon = b.RoundsWon;
  Game.PlayerScore = b.PlayerScore;
  Game.PlayerHandCount = b.PlayerHandCount;
  for (int i = 1; i <= b.PlayerHandCount; ++i) Game.PlayerHand[i] = b.PlayerHand[i];
  Game.PlayerHandSplit = b.PlayerHandSplit;
  Game.PlayerCardsUsed = b.PlayerCardsUsed;
  Game.StockIndex = b.StockIndex;
  Game.StockSize = b.StockSize;
  for (int i = 1; i <= b.StockSize; ++i) Game.Stock[i] = b.Stock[i];
  Game.CountStart = b.CountStart;
  Game.PreviousCountStart = b.PreviousCountStart;
  // The side to move is not stored but follows in part from this count: with 3 cards played the
  // player acts, with 4 WhoseTurn stays as it stands.
  Game.PlayedCount = b.PlayedCount;
  for (int i = 1; i <= b.PlayedCount; ++i) Game.PlayedPile[i] = b.PlayedPile[i];
  // An odd count of cards on the pile leaves the player to act.
  if (b.PlayedCount % 2 == 1) Game.WhoseTurn = kPlayerSide;
  Game.PlayStatus = b.PlayStatus;
  Records.BackupSpareText = b.SpareText;
  Game.PlayerCribCount = b.PlayerCribCount;
  for (int i = 1; i <= b.PlayerCribCount; ++i) Game.PlayerCribCards[i] = b.PlayerCribCards[i];
  Game.OpponentCribCount = b.OpponentCribCount;
  for (int i = 1; i <= b.OpponentCribCount; ++i) Game.OpponentCribCards[i] = b.OpponentCribCards[i];
  Game.RoundPhase = b.RoundPhase;
  Game.RoundStarter = b.RoundStarter;
  Records.RoundScoreLogCount = b.LogCount;
  // TakeItem is used instead of plain assignment so that the live sent-to-peer marks survive.
  for (int i = 1; i <= b.LogCount; ++i) TakeItem(Records.RoundScoreLog[i], b.Log[i]);
  Game.PlayerFrontPeg = b.PlayerFrontPeg;
  Game.PlayerBackPeg = b.PlayerBackPeg;
  Game.OpponentFrontPeg = b.OpponentFrontPeg;
  Game.OpponentBackPeg = b.OpponentBackPeg;
  Game.PlayerShowDone = b.PlayerShowDone;
  Game.OpponentShowDone = b.OpponentShowDone;
  Game.CribCounted = b.CribCounted;
  Game.ShowHandOwner = b.ShowHandOwner;
  Game.ShowingCrib = b.ShowingCrib;
  Game.PlayerSaidGo = b.PlayerSaidGo;
  Game.OpponentSaidGo = b.OpponentSaidGo;
  Scoring.PlayerRecentTurn = b.PlayerRecentTurn;
  Scoring.OpponentRecentTurn = b.OpponentRecentTurn;
  Scoring.PlayerRecentMuggins = b.PlayerRecentMuggins;
  Scoring.OpponentRecentMuggins = b.OpponentRecentMuggins;
  Scoring.PlayerLastPegTotal = b.PlayerLastPegTotal;
  Game.PlayerGoAt = b.PlayerGoAt;
  Game.OpponentGoAt = b.OpponentGoAt;
  Scoring.PegScenarioCount = b.PegScenarioCount;
  Scoring.PlayerRecentScore = b.PlayerRecentScore;
  Scoring.OpponentRecentScore = b.OpponentRecentScore;
  // Starts at 0, unlike the card loops, because slot 0 of these lists is in the file.
  for (int i = 0; i <= kStoredScenarioItems; ++i) {
    TakeItem(Scoring.PegScenario[i], b.PegScenario[i]);
    TakeItem(Scoring.PlayerKeptScores[i], b.PlayerKept[i]);
    TakeItem(Scoring.OpponentKeptScores[i], b.OpponentKept[i]);
  }
  Game.OpponentDiscardsFromPeer = b.OpponentDiscardsFromPeer;
  Scoring.ClaimingMuggins = b.ClaimingMuggins;
  Game.PlayerBackPegAtDeal = b.PlayerBackPegAtDeal;
  Game.OpponentBackPegAtDeal = b.OpponentBackPegAtDeal;
  Scoring.PegScenarioBase = b.PegScenarioBase;
  Scoring.OpponentMugginsCheckAt = b.OpponentMugginsCheckAt;
  Scoring.MugginsContinues = b.MugginsContinues;
  Scoring.MugginsEndsRound = b.MugginsEndsRound;
  Scoring.PlayerAheadPegDone = b.PlayerAheadPegDone;
  Scoring.PlayerPeggedAhead = b.PlayerPeggedAhead;
  TheRecordsView().SetGoShowing(b.GoShowing);
  // The same ten kinds that Walk reads; the other slots of the live arrays are left alone.
  for (int t = 1; t <= 10; ++t) {
    Scoring.PlayerRecentTypePoints[t] = b.PlayerRecentTypePoints[t];
    Scoring.OpponentRecentTypePoints[t] = b.OpponentRecentTypePoints[t];
  }
  Scoring.OpponentPegShownTurn = b.OpponentPegShownTurn;
  CopySlots(Scoring.PegScores, b.PegScores);
}

}  // namespace

std::int16_t BackupIntegCode() {
  // Two digits of the goal keep its part at 9900 or less, which leaves room for the rest in 16
  // bits. For a goal of 121, six cards and a dealt crib the code is 21 * 100 + 6 * 10 + 1 = 2161.
  const int goal = GetPointsGoal() % 100;
  return static_cast<std::int16_t>(goal * 100 + GetDealSize() * 10 + (Rules().DealCrib ? 1 : 0));
}

// Mode 2 appends the backup to the diagnostic file, mode 5 writes the file of the current turn,
// and modes 1, 3 and 4 write the path GameBackupPath gives. Other modes are an error.
void WriteBackup(int mode) {
  TrapVoid(Loc("Backups:WriteBackup", mode), [&] {
    if (mode < 1 || mode > 5) throw ProgramError(5, "Invalid procedure call or argument");
    // A turn save leaves the hands and the table as they are, while the other modes sort both
    // hands before they are captured.
    if (mode != 5) {
      // The hands are saved without their used slots; the table keeps them so.
      TheRecordsView().ClearPlayerHilites();
      SortPlayer(1);
      SortOpponent();
    }
    const TurnNumberCode turn = SavedTurnNow();
    if (mode == 2) {
      BackupWriter out;
      // The heading names the backup inside the diagnostic file; it is not part of the backup
      // format.
      out.out = "\"========== " + Records.PlayerName.toLower().toUtf8() + ".cbk ==========\"" + kCrLf;
      BackupImage image = CaptureBackup();
      Walk(out, image);
      // Registered secrets are replaced by *** before the text reaches the diagnostic file. The
      // masking works on QString, hence the change from UTF-8 and back.
      AppendToFile(App.DiagnosticFile, platform::MaskSecrets(QString::fromUtf8(out.out)).toUtf8());
      return;
    }
    // Comes after the diagnostic branch, which needs no file named after the player.
    if (PlayerNameRefused()) return;
    QString path;
    if (mode == 5) {
      PlayerFileStem();  // a name that cannot be a file name moves no marker
      // No file is written when this declines. It runs ahead of CaptureBackup, so the image takes
      // TurnSaved and PreviousTurnSaved as they stand after it.
      if (!TakeTurnSave(turn)) return;
      // Creates missing parent folders too, and does no harm when the folder is already there.
      QDir().mkpath(TurnDataFolder());
      path = TurnFilePath(Game.GameNumber, Game.RoundNumber, turn);
    } else {
      path = GameBackupPath(mode);
    }
    BackupWriter out;
    BackupImage image = CaptureBackup();
    Walk(out, image);
    // The whole text is built in memory first, so an error while capturing or walking leaves the
    // file unwritten.
    SavePlayerFile(path, out.out);
    // The undo button is redrawn after the save, once there is a turn file to go back to.
    if (mode == 5) {
      TheRecordsView().DrawButtonUp(kBarUndoButton);
      TheRecordsView().RepaintStatusBar();
    }
  });
}

std::int16_t ReadBackup(int mode) {
  // The path and the read are inside the try, so a failure there also ends as a result code
  // instead of an exception to the caller.
  try {
    const QString path =
        mode == 5 ? TurnFilePath(Game.GameNumber, Game.RoundNumber, Records.ReturnTurn) : GameBackupPath(mode);
    BackupReader in(ReadWholeFile(path, kBackupSizeLimit));
    // Filled from the live game first, then overwritten by Walk; fields and slots the file lacks
    // thus keep their present values.
    BackupImage image = CaptureBackup();
    Walk(in, image);
    // Lines left over mean the file is not the one Walk describes, even if all the values before
    // them were good.
    in.Require(in.AtEnd(), kBackupUnreadable);
    // CaptureBackup stores the deal phase just for a pending new game and turns it into the throw
    // phase otherwise, so the deal phase without a pending game is not a valid save.
    in.Require(!(image.RoundPhase == kPhaseDeal && !Game.NewGamePending), kBackupUnreadable);
    // At most one card in both hands and the pile together, with the stock untouched, means there
    // is no deal to resume. Such a file gets the other-rules result.
    const bool nothingDealt =
        image.PlayerHandCount + image.OpponentHandCount + image.PlayedCount <= 1 && image.StockIndex < 1;
    in.Require(!nothingDealt, kBackupOtherRules);

    // The whole file is good: the game takes it over.
    TheRecordsView().ClearPlayerHilites();
    // Has to come before ApplyBackup, which would otherwise have its restored values cleared.
    ClearInGameVariables();
    ApplyBackup(image);
    CleanupTurnBackups();
    Game.DealOnTable = false;
    TheRecordsView().SetTableForPhase();
    // Live cards are not in the file but are worked out: a hand of 6 with 2 used leaves 4.
    Game.OpponentLiveCards = static_cast<std::int16_t>(Game.OpponentHandCount - Game.OpponentCardsUsed);
    Game.PlayerLiveCards = static_cast<std::int16_t>(Game.PlayerHandCount - Game.PlayerCardsUsed);
    if (mode == 5) {
      // The opponent's move is made again by the engine, not awaited.
      if (Game.PlayStatus == kStatusOpponentActs) Game.PlayStatus = kStatusRestoredOpponentTurn;
      // Sorting and showing the hand again is done for two cards or more.
      if (Game.PlayerHandCount > 1) {
        SortPlayer(1);
        TheRecordsView().AdjustPlayerDisplay();
        TheRecordsView().ShowPlayer(true);
      }
    }
    return kBackupRestored;
  } catch (const Refusal& refusal) {
    // The first check that failed decides the result, so the order of the checks in Walk matters
    // to the caller.
    return refusal.result;
  } catch (...) {
    // Whatever else is thrown, such as an error from reading the file, is reported as unreadable.
    return kBackupUnreadable;
  }
}
