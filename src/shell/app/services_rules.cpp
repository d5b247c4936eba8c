// The game's implementations of the interfaces through which the rules reach the table, the
// sound, the records, the online link and the window.

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QWidget>

#include "foundation/app/programs.h"
#include "foundation/settings/option_set.h"
#include "online/main_loop_steps.h"
#include "online/online_state.h"
#include "online/payloads.h"
#include "online/peer_events.h"
#include "online/peer_link.h"
#include "online/peer_moves.h"
#include "online/session_end.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/system_box.h"
#include "records/accounting.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/saved_game.h"
#include "records/score_log.h"
#include "records/scoreboard.h"
#include "records/turn_files.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_end.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "shell/app/colours.h"
#include "shell/app/end_round_box.h"
#include "shell/app/entry.h"
#include "shell/app/grey_out.h"
#include "shell/app/layer_services.h"
#include "shell/app/offline_game.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/game_commands.h"
#include "shell/commands/help.h"
#include "shell/commands/player_commands.h"
#include "shell/commands/tips.h"
#include "shell/record_windows/restart_form.h"
#include "shell/record_windows/round_details.h"
#include "shell/record_windows/scoreboard_form.h"
#include "shell/record_windows/switch_form.h"
#include "shell/record_windows/switch_players.h"
#include "shell/window/hand_actions.h"
#include "shell/window/main_form.h"
#include "shell/window/pointer_moves.h"
#include "table/audio/audio_state.h"
#include "table/cards/deck_moves.h"
#include "table/cards/float_corners.h"
#include "table/cards/float_lifts.h"
#include "table/cards/float_turn.h"
#include "table/cards/flying_card.h"
#include "table/cards/peg_board.h"
#include "table/cards/super_slide.h"
#include "table/display/backgrounds.h"
#include "table/display/card_blit.h"
#include "table/display/card_geometry.h"
#include "table/display/card_places.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/go_marker.h"
#include "table/display/hands.h"
#include "table/display/redraw.h"
#include "table/display/round_notice.h"
#include "table/display/rules_panel.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"
#include "table/display/status_tips.h"
#include "table/display/table_cards.h"
#include "table/display/table_layout.h"
#include "table/display/table_moves.h"
#include "table/display/tutorial_panel.h"
#include "table/scoresheet/banners.h"
#include "table/scoresheet/scoresheet.h"

namespace {

// Gives the rules their view of the table. Most methods pass straight on to the global function of
// the same name; the leading :: is needed, as the bare name would call the method itself. Others
// read or write fields of Layout directly. The rest reach widgets, either through Area for the
// fixed table areas or through FindSurface for widgets known by name. The widget methods accept a
// table without a main window, so the rules can call them before it is built or after it is gone.
class GameTableView final : public TableView {
 public:
  void FlipDeckTop(bool faceUp, bool full) override { ::FlipDeckTop(faceUp, full); }
  void FlipOpponent() override { ::FlipOpponent(); }
  void ReturnCardsToStock() override { ::ReturnCardsToStock(); }
  void SkipNextCardReturn() override { ::SkipNextCardReturn(); }
  void SlideDeckBox(double left, double top) override { ::SlideDeckBox(left, top); }
  void GetFloatCorners(float x, float y, int w, int h) override { ::GetFloatCorners(x, y, w, h); }
  void SetFloatCorners(bool force) override { ::SetFloatCorners(force); }
  void FloatCardToDeck(bool faceUp) override { ::FloatCardToDeck(faceUp); }
  void FloatCardToOppEx(int count, int shown) override { ::FloatCardToOppEx(count, shown); }
  void FloatCardToOpponent(int card, int slot, bool oneMore, bool face) override {
    ::FloatCardToOpponent(card, slot, oneMore, face);
  }
  // The flag is handed on in spite of its name, as the table function still has the parameter.
  void FloatCardToPlayer(int card, double x, bool unused) override { ::FloatCardToPlayer(card, x, unused); }
  double PileCardX(int n) override { return ::PileCardX(n); }
  double PileCardY(int side) override { return ::PileCardY(side); }
  void SetFlipInfo(int count, int mode, int card) override { ::SetFlipInfo(count, mode, card); }
  bool FloatCardVisible() override { return ::FloatCardVisible(); }
  double FloatCardX() override { return ::FloatCardX(); }
  double FloatCardY() override { return ::FloatCardY(); }
  void HideFloatCard() override { ::HideFloatCard(); }
  void MoveFloatCard(double speed, bool flip, double x, double y) override { ::MoveFloatCard(speed, flip, x, y); }
  std::int16_t NormalFightTime() override { return ::NormalFightTime(); }
  void DrawPegBoard(int playerBack, int playerFront, int opponentBack, int opponentFront) override {
    ::DrawPegBoard(playerBack, playerFront, opponentBack, opponentFront);
  }
  void SuperSlideApply(SlideArea area, bool moveFloat) override { ::SuperSlideApply(area, moveFloat); }
  void SuperSlideInit(double x, short cardSlot, short layerSlot, bool clear) override {
    ::SuperSlideInit(x, cardSlot, layerSlot, clear);
  }
  void SuperSlidePrepare(short slot, double x, double y) override { ::SuperSlidePrepare(slot, x, y); }
  void ClearDeckBox() override { ::ClearDeckBox(); }
  void ClearDiscard(bool refresh) override { ::ClearDiscard(refresh); }
  void ClearDisplay(ClearMode mode) override { ::ClearDisplay(mode); }
  void ClearScoresheet() override { ::ClearScoresheet(); }
  void ClearUpcard() override { ::ClearUpcard(); }
  // Step and slices are references, so what the table function writes into them arrives with the
  // caller.
  void SetHorizontalOffset(short side, short count, short& step, short& slices) override {
    ::SetHorizontalOffset(side, count, step, slices);
  }
  void SetImageCoords(short card) override { ::SetImageCoords(card); }
  void SetPlayerStagger(double percent) override { ::SetPlayerStagger(percent); }
  void RefreshPegButtons() override { ::RefreshPegButtons(); }
  void SetScoreButtons(bool force) override { ::SetScoreButtons(force); }
  void HideGo() override { ::HideGo(); }
  void ShowGo(int side) override { ::ShowGo(side); }
  void AddToDiscardDisplay(int side) override { ::AddToDiscardDisplay(side); }
  void AdjustOpponentDisplay(OpponentSpreadMode mode) override { ::AdjustOpponentDisplay(mode); }
  void AdjustPlayerDisplay() override { ::AdjustPlayerDisplay(); }
  int BackCellX() override { return ::BackCellX(); }
  int BackCellY() override { return ::BackCellY(); }
  void ClearCrib(int side) override { ::ClearCrib(side); }
  void ClearDiscardHilites() override { ::ClearDiscardHilites(); }
  void ClearOpponent() override { ::ClearOpponent(); }
  void ClearOpponentHilites() override { ::ClearOpponentHilites(); }
  void ClearPlayer(bool refresh) override { ::ClearPlayer(refresh); }
  void ClearPlayerHilites() override { ::ClearPlayerHilites(); }
  int GetDiscardX(int n) override { return ::GetDiscardX(n); }
  double GetDiscardY(int side) override { return ::GetDiscardY(side); }
  void RefreshPlayer() override { ::RefreshPlayer(); }
  void RedrawDisplay() override { ::RedrawDisplay(); }
  void ShowStarter(int starter) override { ::ShowStarter(starter); }
  void ClearButtonHilite() override { ::ClearButtonHilite(); }
  void ClearCounters() override { ::ClearCounters(); }
  void ClearStatusBar() override { ::ClearStatusBar(); }
  void DrawButtonDown(int element) override { ::DrawButtonDown(element); }
  void DrawButtonUp(int element) override { ::DrawButtonUp(element); }
  void RedrawStatusBar(bool clearFirst) override { ::RedrawStatusBar(clearFirst); }
  void ShowButtons(int which) override { ::ShowButtons(which); }
  void BlankButtonRow() override { ::BlankButtonRow(); }
  void ShowStartButton(bool greet) override { ::ShowStartButton(greet); }
  void SetButtonPositions() override { ::SetButtonPositions(); }
  void ShowStatusDisplay(int code) override { ::ShowStatusDisplay(code); }
  void ButtonHilite(int delay, int n) override { ::ButtonHilite(delay, n); }
  void ShowCrib(bool faceUp) override { ::ShowCrib(faceUp); }
  void ShowDeck() override { ::ShowDeck(); }
  void ShowDeckBack(int rop) override { ::ShowDeckBack(rop); }
  void ShowDeckFace() override { ::ShowDeckFace(); }
  void ShowDeckNone() override { ::ShowDeckNone(); }
  void ShowDiscard() override { ::ShowDiscard(); }
  void ShowOpponent(bool unused) override { ::ShowOpponent(unused); }
  void ShowPlayer(bool makeVisible) override { ::ShowPlayer(makeVisible); }
  void ShowTrump(int card, bool makeVisible) override { ::ShowTrump(card, makeVisible); }
  void UpdatePlayer(int position, bool clearFirst) override { ::UpdatePlayer(position, clearFirst); }
  void AdjustTableLayout() override { ::AdjustTableLayout(); }
  // The names differ here: the rules' ShowRulesPanel is the table's ShowRules.
  void ShowRulesPanel() override { ::ShowRules(); }
  // These getters read Layout at the moment of the call. A value kept by the caller goes stale as
  // soon as the table is laid out again.
  bool AwaitingStart() const override { return Layout.AwaitingStart; }
  short ButtonRowLeft() const override { return Layout.ButtonRowLeft; }
  QPoint LabelMiddle() const override { return ::LabelMiddle(); }
  bool ButtonRowRedraw() const override { return Layout.ButtonRowRedraw; }
  short ButtonSize() const override { return Layout.ButtonSize; }
  // The index is not checked, so n must be a valid place in the array; ResetButtonStates uses 0 to
  // 6.
  short ButtonState(int n) const override { return Layout.ButtonState[n]; }
  short CardHeight() const override { return Layout.CardHeight; }
  bool ForceButtonRedraw() const override { return Layout.ForceButtonRedraw; }
  bool NewGameStartWait() const override { return Layout.NewGameStartWait; }
  short OpponentCardStep() const override { return Layout.OpponentCardStep; }
  short OpponentSlices() const override { return Layout.OpponentSlices; }
  short OpponentSpreadLeft() const override { return Layout.OpponentSpreadLeft; }
  short OpponentSpreadWidth() const override { return Layout.OpponentSpreadWidth; }
  short PlayerCardStep() const override { return Layout.PlayerCardStep; }
  short PlayerSpreadLeft() const override { return Layout.PlayerSpreadLeft; }
  bool StatusBarHeld() const override { return Layout.StatusBarHeld; }
  int StatusCode() const override { return Layout.StatusCode; }
  QString StatusOverride() const override { return Layout.StatusOverride; }
  QString StatusText() const override { return Layout.StatusText; }
  bool SuperSlideActive() const override { return SuperSlide.SuperSlideActive; }
  // The setters change the field and nothing else. Nothing is painted here, so a caller who wants
  // the change on the screen must ask for a redraw as well.
  void SetAwaitingStart(bool waiting) override { Layout.AwaitingStart = waiting; }
  void SetNewGameStartWait(bool held) override { Layout.NewGameStartWait = held; }
  void SetButtonRowRedraw(bool redraw) override { Layout.ButtonRowRedraw = redraw; }
  void SetForceButtonRedraw(bool force) override { Layout.ForceButtonRedraw = force; }
  void SetStatusBarHeld(bool held) override { Layout.StatusBarHeld = held; }
  void SetStatusText(const QString& text) override { Layout.StatusText = text; }
  void ResetButtonStates() override {
    // Elements 0 to 6 are cleared, both ends included, without repainting the buttons.
    for (int e = 0; e <= 6; ++e) Layout.ButtonState[e] = 0;
  }
  void LiftPileRow(int side, int n) override { ::LiftPileRow(side, n); }
  void LiftDealtHand() override { ::LiftDealtHand(); }
  void PaintDealtBacks() override { ::PaintDealtBacks(); }
  void LayOutDealtHands(int n) override { ::LayOutDealtHands(n); }
  void FlyCutCard(int side, CardCode card) override { ::FlyCutCard(side, card); }
  void FlyCutBack(int side, int card) override { ::FlyCutBack(side, card); }
  void ShowCutArea(int side) override { ::ShowCutArea(side); }
  void RestoreHandAreas() override { ::RestoreHandAreas(); }
  void SlidePack(int place) override { ::SlidePack(place); }
  QPointF StockCentrePlace() override { return ::StockCentrePlace(); }
  QPointF StockDealingPlace() override { return ::StockDealingPlace(); }
  bool StockAtDealingPlace() override { return ::StockAtDealingPlace(); }
  QPointF StockRestingPlace() override { return ::StockRestingPlace(); }
  QPointF HandSlotPlace(int side, int slot) override { return ::HandSlotPlace(side, slot); }
  QPointF CribPlace(int side, int nth) override { return ::CribPlace(side, nth); }
  QPointF CutCardPlace(int side) override { return ::CutCardPlace(side); }
  QPointF StarterLiftPlace() override { return ::StarterLiftPlace(); }
  // The main window stands for the table: once this is true, Area can find its picture boxes.
  bool HasTable() override { return TheMainForm() != nullptr; }
  bool CardsOnTable() override { return Layout.CardsOnTable; }
  void ShowArea(TableArea a, bool on) override {
    if (platform::PictureBox* w = Area(a)) w->setVisible(on);
  }
  // Widgets sit on whole pixels, so the place is rounded to the nearest: 10.6 becomes 11, and
  // AreaPlace then answers 11. Code that adds small steps must keep its own exact position and not
  // read it back from here.
  void MoveArea(TableArea a, QPointF to) override {
    if (platform::PictureBox* w = Area(a)) w->move(to.toPoint());
  }
  // Without a window or area the answer is 0, 0, which looks the same as an area in the top left
  // corner. HasTable tells the two apart.
  QPointF AreaPlace(TableArea a) override {
    platform::PictureBox* w = Area(a);
    return w ? QPointF(w->x(), w->y()) : QPointF();
  }
  // An area that is not there has width 0, so a caller must not divide by the answer unchecked.
  double AreaWidth(TableArea a) override {
    platform::PictureBox* w = Area(a);
    return w ? w->width() : 0;
  }
  void RefreshArea(TableArea a) override {
    if (platform::PictureBox* w = Area(a)) w->Refresh();
  }
  void EnableArea(TableArea a, bool on) override {
    if (platform::PictureBox* w = Area(a)) w->setEnabled(on);
  }
  // Freezes the claim buttons 0 to 5 and notes in each one's Tag whether it was enabled. Hold and
  // release go in pairs: a second hold without a release would note the buttons, by then disabled,
  // as "False", and the next release would leave them all disabled.
  void HoldClaimButtons() override {
    for (int k = 0; k <= 5; ++k)
      if (QAbstractButton* button = ClaimButton(k)) {
        // The state has to be noted before the next line disables the button, or the note would
        // read "False" for each of them.
        button->setProperty("Tag", button->isEnabled() ? "True" : "False");
        button->setEnabled(false);
      }
  }
  // Brings back what HoldClaimButtons noted. A button that was disabled before the hold stays
  // disabled, and so does one without a note, since a missing property reads as empty text.
  void ReleaseClaimButtons() override {
    for (int k = 0; k <= 5; ++k)
      if (QAbstractButton* button = ClaimButton(k)) button->setEnabled(button->property("Tag").toString() == "True");
  }
  // Surfaces are found by name, and a name that finds nothing is passed over quietly. Qt's update
  // only marks the widget for painting, so the new picture appears when events are next processed
  // and not during this call.
  void UpdateSurface(const QString& name) override {
    if (QWidget* w = FindSurface(name)) w->update();
  }
  void EnableSurface(const QString& name, bool on) override {
    if (QWidget* w = FindSurface(name)) w->setEnabled(on);
  }
  void ShowSurface(const QString& name, bool on) override {
    if (QWidget* w = FindSurface(name)) w->setVisible(on);
  }
  void FocusSurface(const QString& name) override {
    if (QWidget* w = FindSurface(name)) w->setFocus();
  }
  bool SurfaceExists(const QString& name) override { return FindSurface(name) != nullptr; }
  // A surface that does not exist counts as enabled. A caller who needs to know that it is there
  // must ask SurfaceExists too.
  bool SurfaceEnabled(const QString& name) override {
    QWidget* w = FindSurface(name);
    return !w || w->isEnabled();
  }
  // A missing surface counts as not hidden. Qt's isHidden is about the widget's own state: a child
  // that was not hidden itself answers false even while its window is hidden.
  bool SurfaceHidden(const QString& name) override {
    QWidget* w = FindSurface(name);
    return w && w->isHidden();
  }

 private:
  // Turns the rules' name for an area into the window's picture box. The pointer is looked up at
  // each call and not kept, so it cannot outlast a window that has been closed. Callers must test
  // for null.
  static platform::PictureBox* Area(TableArea a) {
    MainForm* f = TheMainForm();
    if (!f) return nullptr;
    switch (a) {
      case TableArea::kDeckBox:
        return f->DeckBox;
      case TableArea::kUpcard:
        return f->Upcard;
      case TableArea::kPlayerArea:
        return f->PlayerArea;
      case TableArea::kOpponentArea:
        return f->OpponentArea;
      case TableArea::kFloatCard:
        return f->picFloatCard;
      case TableArea::kDiscardArea:
        return f->DiscardArea;
      case TableArea::kStatusBar:
        return f->picStatusBar;
    }
    // Reached for a value that none of the cases names. With no default in the switch, compilers
    // can warn when an area is added to the enum but not here.
    return nullptr;
  }
  // The index is built into the widget's name, so 3 looks for "cmdScore3". The cast gives null
  // both for a missing widget and for one that is not a button, so callers need a single test.
  static QAbstractButton* ClaimButton(int index) {
    return qobject_cast<QAbstractButton*>(FindSurface("cmdScore" + QString::number(index)));
  }
  // Being private here does not keep the rules from calling these two: C++ checks access against
  // the interface through which the call is made, and the virtual call still arrives here.
  bool HoldDealAtStartButton() override { return ::HoldDealAtStartButton(); }
  void PrepareTableForRound() override { ::PrepareTableForRound(); }
};

// Carries the rules' music, effects and speech to the audio code. It keeps no state of its own.
class GameSoundOut final : public SoundOut {
 public:
  void StopMusic() override { ::StopMusic(); }
  QString GetRandomText(int phrase) override { return ::GetRandomText(phrase); }
  void PlaySoundEffect(const QString& file, bool bell, bool wait) override { ::PlaySoundEffect(file, bell, wait); }
  void SpeakOut(int voice, const QString& text) override { ::SpeakOut(voice, text); }
};

// Gives the rules the scoreboard, the saved games, the score sheet and the turn backups. Larger
// jobs go to the global functions, while simple values are read from and written to Records
// directly. The one thing it stores itself is the copy of Records made by KeepRecordsCopy.
class GameRecordKeeper final : public RecordKeeper {
 public:
  void AddGameToScoreboard(int gameNumber, int playerScore, int opponentScore) override {
    ::AddGameToScoreboard(gameNumber, playerScore, opponentScore);
  }
  void AddRoundToScoreboard(int playerPoints, int opponentPoints) override {
    ::AddRoundToScoreboard(playerPoints, opponentPoints);
  }
  void ResetGameTotals() override { ::ResetGameTotals(); }
  void SubtractRoundFromScoreboard(int playerPoints, int opponentPoints) override {
    ::SubtractRoundFromScoreboard(playerPoints, opponentPoints);
  }
  std::int16_t ReadBackup(int mode) override { return ::ReadBackup(mode); }
  void WriteBackup(int mode) override { ::WriteBackup(mode); }
  void CheckScoremasts(ScoremastsMode redraw) override { ::CheckScoremasts(redraw); }
  QString GameBackupPath(int mode) override { return ::GameBackupPath(mode); }
  void ShowRoundDetails() override { ::ShowRoundDetails(); }
  void AddScoreEntry(int side, int entry) override { ::AddScoreEntry(side, entry); }
  void ReadScoreboard(int mode) override { ::ReadScoreboard(mode); }
  void ResetRoundScores() override { ::ResetRoundScores(); }
  void KeepScoreboardWithThePlay() override { ::KeepScoreboardWithThePlay(); }
  void SaveGameForNextSession() override { ::SaveGameForNextSession(); }
  void ResetScoreboard(ScoreboardResetMode mode) override { ::ResetScoreboard(mode); }
  void SaveScoreboard(int mode) override { ::SaveScoreboard(mode); }
  bool ScoreSaveOutDated() override { return ::ScoreSaveOutDated(); }
  void ShowScoreboard() override { ::ShowScoreboard(); }
  void RedrawScoresheet() override { ::RedrawScoresheet(); }
  void WriteToScoreSheet(int code, std::int32_t playerValue, std::int32_t opponentValue) override {
    ::WriteToScoreSheet(code, playerValue, opponentValue);
  }
  void ShowAutoPlayerSelector() override { ::ShowAutoPlayerSelector(); }
  void ChangePlayers(int mode) override { ::ChangePlayers(mode); }
  void SwitchPlayers(int mode) override { ::SwitchPlayers(mode); }
  void NoteTurnStart() override { ::NoteTurnStart(); }
  void ForgetTurnStart() override { ::ForgetTurnStart(); }
  void CleanupTurnBackups() override { ::CleanupTurnBackups(); }
  // Asked once a turn is back on the table: a turn 0 that holds the play is
  // the first lead an earlier version kept in the discard's place.
  QString DescribeTurnNumber(int turn) override { return ::DescribeTurnOfGame(turn); }
  bool SavingTurns() override { return ::SavingTurns(); }
  TurnNumberCode UndoTurn() override { return ::UndoTurn(); }
  void ShowReturnToTurn(int mode) override {
    // The window function takes no argument, so the mode travels in Records and must be written
    // before the call.
    Records.RestartMode = mode;
    ::ShowReturnToTurn();
  }
  QString PlayerName() const override { return Records.PlayerName; }
  std::int16_t ReturnTurn() const override { return Records.ReturnTurn; }
  // This points into the live log and is not a copy: later scoring or trimming shows through it.
  // Read it together with RoundScoreLogCount, and take neither as lasting beyond the next change.
  const ScoreItem* RoundScoreLog() const override { return Records.RoundScoreLog; }
  std::int16_t RoundScoreLogCount() const override { return Records.RoundScoreLogCount; }
  std::int16_t RoundSkill() const override { return Records.RoundSkill; }
  // The result is a pointer to rows of seven numbers, used as RoundTable()[row][column] with
  // columns 0 to 6. The rows are live data in Records, which the caller can read but not change.
  // The trailing form keeps this type readable.
  auto RoundTable() const -> const std::int32_t (*)[7] override { return Records.RoundTable; }
  QString SpokenCountText() const override { return Records.SpokenCountText; }
  void SetPlayerName(const QString& name) override { Records.PlayerName = name; }
  void SetReturnTurn(std::int16_t turn) override { Records.ReturnTurn = turn; }
  void TrimRoundScoreLog(std::int16_t count) override { ::TrimRoundScoreLog(count); }
  void SetRoundSkill(std::int16_t skill) override { Records.RoundSkill = skill; }
  // The mark is only raised here, so noting several changes is the same as noting one.
  void NoteScoreboardChanged() override { Records.ScoreboardChanged = true; }
  void SetScoreboardMode(int mode) override { Records.ScoreboardMode = mode; }
  void SetSpokenCountText(const QString& text) override { Records.SpokenCountText = text; }
  // Games, skunks and double skunks are set to zero together, for both sides. Leaving one out
  // would set counts from different runs side by side.
  void ClearGameTally() override {
    Records.GamesWon = Records.GamesLost = 0;
    Records.SkunksWon = Records.SkunksLost = 0;
    Records.DoubleSkunksWon = Records.DoubleSkunksLost = 0;
  }
  // The choice yields the counter itself and not its value, so the increment lands in Records:
  // with 4 games won, CountGame(true) makes it 5.
  void CountGame(bool won) override { ++(won ? Records.GamesWon : Records.GamesLost); }
  // A double skunk raises the double counter alone and not the single one as well. Neither case
  // touches the games won or lost, which CountGame counts separately.
  void CountSkunk(bool won, bool doubled) override {
    ++(doubled ? (won ? Records.DoubleSkunksWon : Records.DoubleSkunksLost)
               : (won ? Records.SkunksWon : Records.SkunksLost));
  }
  // There is room for one copy, so a second keep replaces the first. The whole of Records is
  // copied, the player's name, modes and marks as well as the scores.
  void KeepRecordsCopy() override { kept_ = Records; }
  // Anything written to Records since the copy is lost, not just the scores. A keep must have come
  // first, or the records would be replaced by an empty state. The copy remains, so it can be
  // restored again.
  void RestoreRecordsCopy() override { Records = kept_; }

 private:
  // Lives as long as the keeper, which InstallRulesServices makes static, so the copy survives
  // between calls from the rules.
  RecordsState kept_;
};

// Lets the rules talk to the other player without knowing the link. Sending and waiting go to the
// online functions; the getters, setters and clearing methods work on the fields of Online, which
// the online code uses too. A value read before a wait can therefore have changed after it and
// should be read again.
class GamePeerOutbox final : public PeerOutbox {
 public:
  QList<int> ParseOLCardStr(const QString& text) override { return ::ParseOLCardStr(text); }
  void TransmitMugginsData() override { ::TransmitMugginsData(); }
  void TransmitPlayerActions() override { ::TransmitPlayerActions(); }
  bool DoIPActionsAndDropPending() override { return ::DoIPActionsAndDropPending(); }
  bool IPSend(const QString& code, const QString& data) override { return ::IPSend(code, data); }
  void IPWaitAMoment(int mode, int ms) override { ::IPWaitAMoment(mode, ms); }
  int PeerSocketStateNow() override { return ::PeerSocketStateNow(); }
  bool CheckPeerAction() override { return ::CheckPeerAction(); }
  void LeaveSessionForExit() override { ::LeaveSessionForExit(); }
  bool AwaitingReply() const override { return Online.AwaitingReply; }
  int DropPending() const override { return Online.DropPending; }
  int FirstOnlineDeal() const override { return Online.FirstOnlineDeal; }
  bool LinkLost() const override { return Online.LinkLost; }
  bool OnlineGame() const override { return Online.OnlineGame; }
  int OnlineRole() const override { return Online.OnlineRole; }
  QString PeerAction() const override { return Online.PeerAction; }
  bool PeerDealPending() const override { return Online.PeerDealPending; }
  bool PeerDealReady() const override { return Online.PeerDealReady; }
  bool PeerWaiting() const override { return Online.PeerWaiting; }
  int ProtocolLevel() const override { return Online.ProtocolLevel; }
  // Entry 0 of the list is no pegging: its NumCards holds the count.
  int OnlineOppPeggingCount() const override { return Online.OnlineOppPeggings[0].NumCards; }
  // The entry is returned as a copy. The index is not checked, and 0 would give the entry that
  // holds the count.
  ScoreItem OnlineOppPegging(int i) const override { return Online.OnlineOppPeggings[i]; }
  // An action is set up in parts: its code, each card by its index, and the number of cards.
  // Nothing here ties the count to the cards written, so the caller must keep them in step: cards
  // at two indexes need a count that covers both.
  void SetOnlineAction(const QString& code) override { Online.OnlineAction = code; }
  void SetOnlineActionCard(int k, CardCode card) override { Online.OnlineActionCards[k] = card; }
  void SetOnlineActionCount(int count) override { Online.OnlineActionCount = count; }
  void SetOnlineReceiving(bool receiving) override { Online.OnlineReceiving = receiving; }
  void SetOnlineTransmitting(bool transmitting) override { Online.OnlineTransmitting = transmitting; }
  void OpenChatIfAsked() override {
    // A session that has ended leaves its chat to the waiting points.
    if (Online.ChatPending && Online.OnlineGame && !Online.LinkLost && Online.DropPending == 0) ::ClickOnlineChat();
  }
  void ClearPeerAction() override { Online.PeerAction.clear(); }
  void ClearAwaitingReply() override { Online.AwaitingReply = false; }
  void ClearFirstOnlineDeal() override { Online.FirstOnlineDeal = 0; }
  void ClearPeerDealReady() override { Online.PeerDealReady = false; }
  void ClearPeerDealPending() override { Online.PeerDealPending = false; }
  // Setting the count to 0 is enough to empty the list. The old entries stay behind it and mean
  // nothing until the count covers them again.
  void ClearOnlineOppPeggings() override { Online.OnlineOppPeggings[0].NumCards = 0; }
  void ReleaseInput() override { Online.InputBusy = false; }
  // Turns can nest, so this is a depth and not a flag: two begins make it 2, and the first end
  // leaves 1, still inside a turn. Each begin needs its end on every way out, early returns
  // included.
  void BeginNestedPeerTurn() override { ++Online.PeerTurnDepth; }
  void EndNestedPeerTurn() override { --Online.PeerTurnDepth; }
  // The link is not closed here. The request is only noted, together with whether to tell of it,
  // and is carried out later where pending drops are handled. From now on OpenChatIfAsked opens no
  // chat, because DropPending is no longer 0.
  void AskForDrop(bool tell) override {
    Online.DropPending = 1;
    Online.DropMessage = tell;
  }
};

// Gives the rules the menus, the pointer, the tutorial panel, the end-of-round box and the
// commands a player could give by hand. Some names differ from the functions behind them, as with
// GreyOut and GoGray; those calls need no leading ::. Several methods answer false when there is
// no window to act on.
class GameShellControl final : public ShellControl {
 public:
  bool MenuItemVisible(const QString& name) override { return ::MenuItemVisible(name); }
  void DisableMenus() override { ::DisableMenus(); }
  void EnableMenus() override { ::EnableMenus(); }
  void StartMenusEnabled(bool enabled) override { ::StartMenusEnabled(enabled); }
  void CheckGameMenu() override { ::CheckGameMenu(); }
  void DisplayTip() override { ::DisplayTip(); }
  int ToolBarLeftOffset() override { return ::ToolBarLeftOffset(); }
  int ToolBarTopOffset() override { return ::ToolBarTopOffset(); }
  void AutoMouseToDiscards() override { ::AutoMouseToDiscards(); }
  void AutoMouseToPlayer() override { ::AutoMouseToPlayer(); }
  void AutoMouseToStart() override { ::AutoMouseToStart(); }
  void AutoMouseToStartCard() override { ::AutoMouseToStartCard(); }
  void MouseInhibit(bool inhibit) override { ::MouseInhibit(inhibit); }
  void PlayerUndo() override { ::ClickmenuPlayerUndo(); }
  // Lays the card by the same route as the player's mouse on the hand. True says that the window
  // was there and the handler ran, not that a card was in fact laid.
  bool LayChosenCard() override {
    if (!TheMainForm()) return false;
    ::MouseOnPlayer(3, 0, 0);
    return true;
  }
  bool MenuBusy() override { return Commands.MenuBusy; }
  void ClearMenuBusy() override { Commands.MenuBusy = false; }
  // The request for another game stays in Commands until DropSwitchGame sets it to 0; reading it
  // does not use it up.
  int SwitchGame() override { return Commands.SwitchGame; }
  void DropSwitchGame() override { Commands.SwitchGame = 0; }
  // Runs the same exit as the command in the window. False means that there was no main window and
  // nothing was done, so the caller has to end the program another way.
  bool RunExitCommand() override {
    if (!TheMainForm()) return false;
    CarryOutExit();
    return true;
  }
  // Menu items are found by their object name. Without a window, or with a name that no item has,
  // nothing happens.
  void EnableMenuItem(const QString& name, bool enabled) override {
    if (MainForm* f = TheMainForm())
      if (auto* item = f->findChild<QAction*>(name)) item->setEnabled(enabled);
  }
  // The position counts from the status bar's own top left corner. With the bar at 200, 700 on the
  // screen, 15, 8 puts the pointer at 215, 708. A hidden window is skipped, as the pointer would
  // jump to a place where no bar is seen.
  void PointerToBar(int x, int y) override {
    MainForm* f = TheMainForm();
    if (!f || !f->picStatusBar || !f->isVisible()) return;
    QCursor::setPos(f->picStatusBar->mapToGlobal(QPoint(x, y)));
  }
  // Brings the linked program's window to the front and answers whether there was one. Because
  // events are processed on the way, other handlers of the game can run before this returns.
  bool RaiseLinkedProgram() override {
    QWidget* linked = LinkedProgActive();
    if (!linked) return false;
    linked->showNormal();
    // The window system has to carry out the showing first; raising a window that is still
    // minimised may have no effect.
    platform::ProcessPendingEvents();
    linked->raise();
    linked->activateWindow();
    // Lets the raising and activating take hold before the caller goes on.
    platform::ProcessPendingEvents();
    return true;
  }
  void GreyOut(bool on) override { GoGray(on); }
  void OpenTutorialPanel() override { TryTutorialUnderbar(); }
  void CloseTutorialPanel(const std::function<void()>& readOptions) override { TakeDownTutorialPanel(readOptions); }
  void ShowTutorialCommentary(const QString& commentary, const QString& notes, bool blue) override {
    ShowUnderbarCommentary(commentary, notes, blue);
  }
  void EnableTutorialButtons(bool enabled) override { EnableUnderbarButtons(enabled); }
  bool AwaitTutorialButton() override { return AwaitUnderbarEvent(); }
  // The help takes its topic as text, so 12 is passed as "12".
  void ShowHelpTopic(int topic) override { ShowHelp(QString::number(topic)); }
  void StopSelfPlay() override { ProcessAPButton(3, 1); }
  // The step is moved along, not copied, and is run later from the main loop. Whatever it refers
  // to must still exist by then, so it should not hold references to the caller's local variables.
  void RunAtMainLoop(std::function<void()> step) override { ::RunAtMainLoop(std::move(step)); }
  void RunStepsHandedOver() override { ::RunStepsHandedOver(); }
  // A new game starts by the menu's deal command, so the rules and the player take the same path.
  void StartNewGame() override { ClickmenuDeal(); }
  void WarningBox(const QString& text, const QString& title) override {
    platform::SystemBox(text, title, platform::BoxIcon::Warning);
  }
  int ShowEndRoundBox(const QString& caption, const QString& standing, bool undoOffered, const QString& replayCaption,
                      const std::function<bool(int)>& choose) override {
    return ::ShowEndRoundBox(caption, standing, undoOffered, replayCaption, choose);
  }
  void ShowDiscardsReview() override { ShowDiscardsReviewBox(); }
};

// The rules have constants of their own for values that cross these interfaces as plain numbers.
// They pass through without conversion, so each pair must stay equal; if one side is changed
// alone, the build stops here.
static_assert(kTableCopy == kSrcCopy);
// ReadBackup hands its result on as a bare number, which the rules compare with their own two
// names.
static_assert(kKeptBackupRestored == kBackupRestored && kKeptBackupUnreadable == kBackupUnreadable);
// The same holds for the number from PeerSocketStateNow: were the two to differ, the rules would
// misjudge whether the peer is connected.
static_assert(kPeerSocketConnected == kSocketConnected);

}  // namespace

// Installs one object per interface and must run before the rules use any of them. The objects are
// static because only their addresses are handed over; they stay valid until the program ends, and
// a repeated call installs the same ones, with the keeper's copy of the records intact.
void InstallRulesServices() {
  static GameTableView table;
  InstallTableView(&table);
  static GameSoundOut sound;
  InstallSoundOut(&sound);
  static GameRecordKeeper keeper;
  InstallRecordKeeper(&keeper);
  static GamePeerOutbox peer;
  InstallPeerOutbox(&peer);
  static GameShellControl shell;
  InstallShellControl(&shell);
}
