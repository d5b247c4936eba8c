#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

#include "rules/engine/status_codes.h"

// The table geometry and the display's own flags: card size, the spreads of
// the two hands, the crib places, the status bar's layout and the state of
// its buttons, the backgrounds and the claim buttons. All places are pixels.

struct DisplayState {
  // Card size: the pitch is the card's width plus the one-pixel gap of the strip.
  short CardPitch = 72;
  short CardWidth = 71;
  short CardHeight = 96;
  short PreferredCardPitch = 0;  // the size the player chose, to come back to when the window grows again
  short FittedCardPitch = 72;    // the pitch the table's areas and fonts were last fitted to

  // Widths of the two hand areas, kept in step with the areas by the table layout.
  double PlayerAreaWidth = 0;
  double OpponentAreaWidth = 0;

  // Hand spreads.
  short CardSlices = 4;
  short CardSliceWidth = 18;
  short CardQuarterWidth = 0;
  short PlayerSlices = 4;
  short OpponentSlices = 4;
  short PlayerCardStep = 18;
  short OpponentCardStep = 18;
  short PlayerSpreadLeft = 0;
  short PlayerSpreadWidth = 0;
  short OpponentSpreadLeft = 0;
  short OpponentSpreadWidth = 0;

  // The cell of the card last passed to SetImageCoords.
  short ImageX = 0;
  short ImageY = 0;

  // The crib places on the Table (Table coordinates).
  short PlayerCribX = 2;
  short PlayerCribY = 0;
  short PlayerCribWidth = 0;
  short OpponentCribX = 2;
  short OpponentCribY = 0;
  short OpponentCribWidth = 0;

  // The master font of the window, the status bar, the scoresheet and the rules panel.
  double MasterFontSize = 8.25;
  double StatusBarHeightExact = 0;  // the status bar's height before rounding; 0 until first fitted

  bool ToolbarShown = false;  // the tool bar has just been shown; the next layout restores its layout

  // The status line.
  int StatusCode = 0;                 // the status line last shown
  QString StatusText;                 // what the status field shows
  QString StatusOverride;             // while not empty, the status line shows this instead
  int PressedElement = 0;             // the status-bar element drawn pressed last
  bool AwaitingStart = false;         // the status bar offers the start button
  bool StatusBarMoveRunning = false;  // the status bar's pointer-move handling holds the busy flag

  short GoShowing = 0;  // the side whose "GO!" marker shows, 0 none
  // The rules panel shows its scoring section: its right-click opens the
  // Scoring page of the preferences rather than the Rules page.
  bool RulesPanelShowsScoring = false;
  // While set, the table's clearing and redrawing return at once.
  bool HoldDisplay = false;
  bool StatusRefreshHeld = false;  // the status bar is refreshed once at the end of a multi-panel redraw

  // The window state (2 maximised) and the card pitch in force before the
  // tutorial panel switched the window to a smaller size (0: nothing to restore).
  short TutorialSavedWindowState = 0;
  short TutorialSavedCardPitch = 0;
  // Where the window's outer top-left stood before the tutorial made room for
  // its panel: it goes back there afterwards, not to the screen's middle.
  QPoint TutorialSavedPlace;
  bool TutorialPlaceSaved = false;

  // ---- The window size (window_size.cpp). Sizes are the window's outer size. ----
  // The chosen size by its height: 480, 600, 768, 1024, CustomHeight for the
  // custom size, -1 maximised.
  short CurrentRes = 0;
  // Which choice is ticked; at most one is set.
  bool ResIs640 = false, ResIs800 = false, ResIs1024 = false, ResIs1280 = false, ResIsCustom = false;
  bool CustomResOffered = false;               // a custom size exists and is offered in the lists
  QString CustomResCaption = "Custom Size";    // the custom entry's text
  short ScreenWidthPx = 0;                     // the usable screen width in pixels
  double ScreenScale = 1.0;                    // the chosen window width / ScreenWidthPx
  int TaskBarAdjustX = 0, TaskBarAdjustY = 0;  // twips taken by the task bar across and down
  bool ResizeBusy = false;                     // a resize or a size switch is at work
  bool SizeSwitchActive = false;               // a fixed size is being applied
  int ResizePrevState = 0;                     // ResizeWindow's state of its previous run
  // The remembered rectangle of the window, in twips.
  int KeptLeft = 0, KeptWidth = 0, KeptTop = 0, KeptHeight = 0;
  // The room the desktop's frame and caption last took round the shown
  // window, in pixels (none until the window has been shown once), and the
  // outer place and size given to the window before its frame was known, to
  // be made good once it is (invalid when none is due).
  QSize KnownFrame{0, 0};
  QRect PendingOuter;
  // The screen and its usable part in pixels, in place of the desktop's when
  // valid (a run without a real screen).
  QRect ScreenOverride, UsableScreenOverride;
  // The status bar's layout.
  short CounterCount = 0;  // set by the main window's load; the bar is laid out only after it
  short ButtonCount = 3;
  short OnlineButton = 4;
  short ButtonSize = 16;
  short ButtonRowLeft = 0;
  short ButtonRowRight = 0;
  short RoundFieldLeft = 3;
  short SideFieldWidth = 0;
  short StatusFieldLeft = 0;
  short StatusFieldWidth = 0;
  short CountFieldWidth = 0;
  short ScoreFieldWidth = 0;
  short PlayerScoreFieldLeft = 0;
  short OpponentScoreFieldLeft = 0;

  // The status bar's buttons and redraw flags.
  short ButtonState[9] = {};  // 0: the picture set shown; 1..8: -1 once the button is drawn
  bool ButtonRowRedraw = false;
  bool ForceButtonRedraw = false;
  bool StatusBarHeld = false;
  bool CountersBlank = false;
  bool DealLabelShown = false;
  short HiliteButton = 0;
  bool ButtonsFrozen = false;      // automatic play keeps the buttons still
  bool PlainButtonRedraw = false;  // a button is drawn in its ordinary face whatever the AutoStep set says
  bool PairButtonAsFlush = false;  // the pair button is drawn as the flush button whatever it declares
  bool CardsOnTable = false;       // the cards-on-table view is open
  // The pile's visibility and the Table's enabled state when the view
  // opened, given back when it closes.
  bool SavedDiscardVisible = false;
  bool SavedTableEnabled = false;
  short StatusPressedElement = 0;
  // The words of a spoken command recognised so far, for the speech field.
  QString SpeechWordsText;
  double SpeechWordsWidth = 0;
  short SpeechWordsState = 0;
  // While words are held (waiting for more, or for "OK") the status line's
  // redraw draws them again as they were last drawn (their state, 1 or 3,
  // and whether underlined): what waits for "OK" stays in sight when the
  // game changes the status line under it.
  bool SpeechWordsHeld = false;
  short SpeechWordsHeldState = 0;
  bool SpeechWordsUnderlined = false;

  // The background pictures: read into their tile pictures once switched on.
  bool TableEffectLoaded = false;
  bool MatEffectLoaded = false;
  bool PegBoardEffectLoaded = false;

  // The claim buttons' last placement.
  short LastClaimButtonCount = 0;
  short LastClaimButtonPhase = 0;

  bool NewGameStartWait = false;   // a deal is held at the start button
  bool StartGreeted = false;       // the start button has greeted the current player
  bool DeckFaceUp = false;         // the stock box shows the starter face up
  bool PackAtCrib = false;         // the pack was slid beside the crib for its count, and lies there still
  bool ForceFloatCorners = false;  // cards drawn on the flying card get rounded corners too
  // Drawing overrides for one stretch of drawing (card_blit.h scopes): the
  // preferences themselves are never changed for them.
  std::int32_t HiliteTintOverride = -1;  // -1: the player's highlight colour
  bool HiliteTintMarksClaim = false;     // the override colour marks claimed cards: framed as a selection
  short SquareCornersHeld = 0;           // above 0: cards are drawn square

  // Whose crib discards lie face up over their pile: 10 the player's, 5 the
  // opponent's, 0 none.
  short ExCardsShown = 0;
  bool OpponentHandTurning = false;  // the opponent's hand is being turned face up as a whole
  bool FloatCardDragging = false;    // the player is dragging the flying card
  bool SuperSlideActive = false;     // the player's hand is composed off screen while a card slides through it
  // The round's spoken heading ("Game  3 ", "Round  2 ", with the speech
  // engine's emphasis), which some wordings of the round-start remark use.
  QString RoundHeading;
};

extern DisplayState Layout;
void ResetDisplayState();

// The status line (status_texts.cpp). Prints the line for a code and
// forgets any error prompt put in its place.
void ShowStatusDisplay(int code);
// The status text of a code as the status line shows it.
QString StatusTextFor(int code);
// Brings the minimised main window back: woken as from the tray where the
// player minimises to it, else to the state it had before.
void RaiseMain();
// The caption of a claim button (4 is the go button).
QString ClaimButtonCaption(int index);
