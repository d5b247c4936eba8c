#pragma once

// What the rules show on the table: the cards' flights, the hands, the pack, the pile, the
// status bar and the claim buttons, and the table's layout values the rules read.
// The game installs its implementation at start-up; until then (and in programs that
// run the rules alone) the built-in one does nothing and returns neutral values.

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <cstdint>

#include "rules/engine/game_types.h"
#include "rules/engine/status_codes.h"

// The main window's areas the rules show, hide and move.
enum class TableArea { kDeckBox, kUpcard, kPlayerArea, kOpponentArea, kFloatCard, kDiscardArea, kStatusBar };

// Where the pack with the starter on it slides for each count of the show, and back for the play.
enum PackPlace : int { kPackToOpponent, kPackToPlayer, kPackToCrib, kPackToPlay };

// The plain copy of a picture, for ShowDeckBack.
inline constexpr std::int32_t kTableCopy = 0xCC0020;

// How far ClearDisplay goes.
enum ClearMode : int {
  kClearWholeWindow = 1,  // also the window's background, the table and the status bar
  kClearTableAreas = 44,  // the table's areas only
};

// Whether AdjustOpponentDisplay also wipes the opponent's area after laying out the spread.
enum OpponentSpreadMode : int {
  kSpreadAndClear = 1,
  kSpreadOnly = 44,
};

// What SuperSlideApply copies back to the player's area: the whole width, or
// only the stretch between the slide's last and new places.
enum SlideArea : short {
  kSlideWholeArea = 1,
  kSlideStretch = 44,
};

class TableView {
 public:
  virtual ~TableView() = default;

  virtual void FlipDeckTop(bool, bool) {}
  virtual void FlipOpponent() {}
  virtual void ReturnCardsToStock() {}
  // The next return of the cards to the stock is left out, once.
  virtual void SkipNextCardReturn() {}
  virtual void SlideDeckBox(double, double) {}
  virtual void GetFloatCorners(float, float, int, int) {}
  virtual void SetFloatCorners(bool) {}
  virtual void FloatCardToDeck(bool) {}
  virtual void FloatCardToOppEx(int, int) {}
  virtual void FloatCardToOpponent(int, int, bool, bool) {}
  virtual void FloatCardToPlayer(int, double, bool) {}
  virtual double PileCardX(int) { return {}; }
  virtual double PileCardY(int) { return {}; }
  virtual void SetFlipInfo(int, int, int) {}
  virtual bool FloatCardVisible() { return {}; }
  virtual double FloatCardX() { return {}; }
  virtual double FloatCardY() { return {}; }
  virtual void HideFloatCard() {}
  virtual void MoveFloatCard(double, bool, double, double) {}
  virtual std::int16_t NormalFightTime() { return {}; }
  virtual void DrawPegBoard(int, int, int, int) {}
  virtual void SuperSlideApply(SlideArea, bool) {}
  virtual void SuperSlideInit(double, short, short, bool) {}
  virtual void SuperSlidePrepare(short, double, double) {}
  virtual void ClearDeckBox() {}
  virtual void ClearDiscard(bool) {}
  virtual void ClearDisplay(ClearMode) {}
  virtual void ClearScoresheet() {}
  virtual void ClearUpcard() {}
  virtual void SetHorizontalOffset(short, short, short&, short&) {}
  virtual void SetImageCoords(short) {}
  virtual void SetPlayerStagger(double) {}
  virtual void RefreshPegButtons() {}
  virtual void SetScoreButtons(bool) {}
  virtual void HideGo() {}
  virtual void ShowGo(int) {}
  virtual void AddToDiscardDisplay(int) {}
  virtual void AdjustOpponentDisplay(OpponentSpreadMode) {}
  virtual void AdjustPlayerDisplay() {}
  virtual int BackCellX() { return {}; }
  virtual int BackCellY() { return {}; }
  virtual void ClearCrib(int) {}
  virtual void ClearDiscardHilites() {}
  virtual void ClearOpponent() {}
  virtual void ClearOpponentHilites() {}
  virtual void ClearPlayer(bool) {}
  virtual void ClearPlayerHilites() {}
  virtual int GetDiscardX(int) { return {}; }
  virtual double GetDiscardY(int) { return {}; }
  virtual void RefreshPlayer() {}
  virtual void RedrawDisplay() {}
  virtual void ShowStarter(int) {}
  virtual void ClearButtonHilite() {}
  virtual void ClearCounters() {}
  virtual void ClearStatusBar() {}
  virtual void DrawButtonDown(int) {}
  virtual void DrawButtonUp(int) {}
  virtual void RedrawStatusBar(bool) {}
  virtual void ShowButtons(int) {}
  // Wipes the status bar's row of picture buttons.
  virtual void BlankButtonRow() {}
  virtual void ShowStartButton(bool) {}
  virtual void SetButtonPositions() {}
  virtual void ShowStatusDisplay(int) {}
  virtual void ButtonHilite(int, int) {}
  virtual void ShowCrib(bool) {}
  virtual void ShowDeck() {}
  virtual void ShowDeckBack(int) {}
  virtual void ShowDeckFace() {}
  virtual void ShowDeckNone() {}
  virtual void ShowDiscard() {}
  virtual void ShowOpponent(bool) {}
  virtual void ShowPlayer(bool) {}
  virtual void ShowTrump(int, bool) {}
  virtual void UpdatePlayer(int, bool) {}
  virtual void AdjustTableLayout() {}
  // Draws the rules panel with the rule options in force.
  virtual void ShowRulesPanel() {}

  // The pixel work of the round's moves and the places the cards fly to.
  virtual void LiftPileRow(int, int) {}
  virtual void LiftDealtHand() {}
  virtual void PaintDealtBacks() {}
  virtual void LayOutDealtHands(int) {}
  virtual void FlyCutCard(int, CardCode) {}
  virtual void FlyCutBack(int, int) {}
  virtual void ShowCutArea(int) {}
  virtual void RestoreHandAreas() {}
  virtual void SlidePack(int) {}
  virtual QPointF StockCentrePlace() { return {}; }
  virtual QPointF StockDealingPlace() { return {}; }
  virtual bool StockAtDealingPlace() { return false; }
  virtual QPointF StockRestingPlace() { return {}; }
  virtual QPointF HandSlotPlace(int, int) { return {}; }
  virtual QPointF CribPlace(int, int = 1) { return {}; }
  virtual QPointF CutCardPlace(int) { return {}; }
  virtual QPointF StarterLiftPlace() { return {}; }

  // The main window's areas: HasTable is false while there is no main window (and then the rest do nothing).
  virtual bool HasTable() { return false; }
  // The whole pack lies open on the table for the player to doctor the hand.
  virtual bool CardsOnTable() { return false; }
  virtual void ShowArea(TableArea, bool) {}
  virtual void MoveArea(TableArea, QPointF) {}
  virtual QPointF AreaPlace(TableArea) { return {}; }
  virtual double AreaWidth(TableArea) { return 0; }
  virtual void RefreshArea(TableArea) {}
  virtual void EnableArea(TableArea, bool) {}
  // The claim buttons, kept as they were while the opponent moves, then given back.
  virtual void HoldClaimButtons() {}
  virtual void ReleaseClaimButtons() {}
  // A surface of the window by name: redrawn, enabled, shown or given the focus.
  virtual void UpdateSurface(const QString&) {}
  virtual void EnableSurface(const QString&, bool) {}
  virtual void ShowSurface(const QString&, bool) {}
  virtual void FocusSurface(const QString&) {}
  virtual bool SurfaceExists(const QString&) { return false; }
  virtual bool SurfaceHidden(const QString&) { return false; }  // false when there is no such surface
  virtual bool SurfaceEnabled(const QString&) { return true; }  // true when there is no such surface
  // The start of a round's table: the start button put up for a deal that the
  // player starts (true: the deal is held for his press; the built-in one
  // never holds it) and the pile's area fitted and cleared.
  virtual bool HoldDealAtStartButton() { return false; }
  virtual void PrepareTableForRound() {}

  // Values of the layers above that the rules read.
  virtual bool AwaitingStart() const { return quiet_.AwaitingStart; }
  virtual short ButtonRowLeft() const { return quiet_.ButtonRowLeft; }
  virtual bool ButtonRowRedraw() const { return quiet_.ButtonRowRedraw; }
  virtual short ButtonSize() const { return quiet_.ButtonSize; }
  // The middle of the wide labels over the button row (Deal, Cut, Stop), in the bar's pixels.
  virtual QPoint LabelMiddle() const {
    return QPoint(quiet_.ButtonRowLeft + (6 * quiet_.ButtonSize + 10) / 2, quiet_.ButtonSize / 2);
  }
  virtual short ButtonState(int n) const { return quiet_.ButtonState[n]; }
  virtual short CardHeight() const { return quiet_.CardHeight; }
  virtual bool ForceButtonRedraw() const { return quiet_.ForceButtonRedraw; }
  virtual bool NewGameStartWait() const { return quiet_.NewGameStartWait; }
  virtual short OpponentCardStep() const { return quiet_.OpponentCardStep; }
  virtual short OpponentSlices() const { return quiet_.OpponentSlices; }
  virtual short OpponentSpreadLeft() const { return quiet_.OpponentSpreadLeft; }
  virtual short OpponentSpreadWidth() const { return quiet_.OpponentSpreadWidth; }
  virtual short PlayerCardStep() const { return quiet_.PlayerCardStep; }
  virtual short PlayerSpreadLeft() const { return quiet_.PlayerSpreadLeft; }
  virtual bool StatusBarHeld() const { return quiet_.StatusBarHeld; }
  virtual int StatusCode() const { return quiet_.StatusCode; }
  virtual QString StatusOverride() const { return quiet_.StatusOverride; }
  virtual QString StatusText() const { return quiet_.StatusText; }
  virtual bool SuperSlideActive() const { return quiet_.SuperSlideActive; }

  // What the rules change of them.
  // Waiting for the start button (the status bar shows it).
  virtual void SetAwaitingStart(bool waiting) { quiet_.AwaitingStart = waiting; }
  // A deal is held at the start button, or no longer.
  virtual void SetNewGameStartWait(bool held) { quiet_.NewGameStartWait = held; }
  // The claim buttons are redrawn whole at their next update, or not.
  virtual void SetButtonRowRedraw(bool redraw) { quiet_.ButtonRowRedraw = redraw; }
  virtual void SetForceButtonRedraw(bool force) { quiet_.ForceButtonRedraw = force; }
  // The status bar keeps its text while held.
  virtual void SetStatusBarHeld(bool held) { quiet_.StatusBarHeld = held; }
  virtual void SetStatusText(const QString& text) { quiet_.StatusText = text; }
  // No picture set shown on the button row and the claim buttons to be drawn afresh.
  virtual void ResetButtonStates() {
    for (int e = 0; e <= 6; ++e) quiet_.ButtonState[e] = 0;
  }

 private:
  struct Quiet {
    bool AwaitingStart = false;
    short ButtonRowLeft = 0;
    bool ButtonRowRedraw = false;
    short ButtonSize = 16;
    short ButtonState[9] = {};
    short CardHeight = 96;
    bool ForceButtonRedraw = false;
    bool NewGameStartWait = false;
    short OpponentCardStep = 18;
    short OpponentSlices = 4;
    short OpponentSpreadLeft = 0;
    short OpponentSpreadWidth = 0;
    short PlayerCardStep = 18;
    short PlayerSpreadLeft = 0;
    bool StatusBarHeld = false;
    int StatusCode = 0;
    QString StatusOverride;
    QString StatusText;
    bool SuperSlideActive = false;
  } quiet_;
};

// The installed implementation, or the quiet built-in one.
TableView& Table();
// Installs an implementation (nullptr: the built-in one again); the caller keeps it alive.
void InstallTableView(TableView* implementation);
