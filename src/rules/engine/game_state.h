#pragma once
// The game state of the engine: the deal as one value (the pack, the hands,
// the crib, the pile, who acts, the counters and the scores of the game) and,
// beside it in the one instance `Game`, the flags of the table, the window and
// the session. The game backup and the turn files save and restore the deal.
//
// Arrays are indexed from 1 as the saved games number them; slot 0 is unused.

#include "rules/engine/game_types.h"
#include "rules/engine/rules.h"
#include "rules/scoring/score_item.h"

#include <QString>
#include <cstdint>

inline constexpr int kScenarioSteps = 25;

// The deal as one value: the pack, the hands, the crib, the pile and the count, the show, who
// acts and in which phase, and the game's scores and pegs. The rules own it; the game backup and
// the turn files save and restore it.
struct DealState {
  // The pack.
  CardCode Stock[kStockSlots + 1] = {};
  std::int16_t StockSize = 52;
  std::int16_t StockIndex = 1;  // next card to deal; the starter once the deal is done
  double DealSeed = 0;          // the seed of the game's deals
  double SavedSeed = -1;        // the seed of round 1, kept for a replay (-1 none)
  double OnlineSeed = 0;        // the seed exchanged with the peer (0 not yet known)

  // The hands.
  CardCode PlayerHand[kHandSlots + 1] = {};
  CardCode OpponentHand[kHandSlots + 1] = {};
  std::int16_t PlayerHandCount = 0;
  std::int16_t OpponentHandCount = 0;
  std::int16_t PlayerCardsUsed = 0;
  std::int16_t OpponentCardsUsed = 0;
  std::int16_t PlayerLiveCards = 0;
  std::int16_t OpponentLiveCards = 0;

  // The crib: each side's share.
  CardCode PlayerCribCards[kCribSlots + 1] = {};
  CardCode OpponentCribCards[kCribSlots + 1] = {};
  std::int16_t PlayerCribCount = 0;
  std::int16_t OpponentCribCount = 0;

  // The play and its count.
  CardCode PlayedPile[kPileSlots + 1] = {};  // tagged +1 the opponent's, +2 the player's
  std::int16_t PlayedCount = 0;
  std::int16_t CountStart = 1;
  std::int16_t PreviousCountStart = 0;
  bool PlayerSaidGo = false;
  bool OpponentSaidGo = false;
  std::int16_t PlayerGoAt = 0;
  std::int16_t OpponentGoAt = 0;
  bool CountEnding = false;  // a count is being closed: the last card pegs as a go
  bool CountRestartPending = false;
  bool GoalReached = false;

  // The show.
  bool PlayerShowDone = false;
  bool OpponentShowDone = false;
  bool CribCounted = false;
  SideCode ShowHandOwner = kNobody;
  SideCode ShowingCrib = kNobody;  // the crib's owner while the crib is counted

  // Who acts, and the round's phase.
  SideCode RoundStarter = kNobody;  // the non-dealer of the round
  SideCode WhoseTurn = kNobody;
  SideCode GameStarter = kNobody;
  RoundPhaseCode RoundPhase = kPhaseDeal;
  PlayStatusCode PlayStatus = kStatusIdle;
  TurnNumberCode TurnSaved = kNoTurnSaved;
  TurnNumberCode PreviousTurnSaved = kNoTurnSaved;

  // Counters, scores and pegs.
  std::int16_t GameNumber = 1;
  std::int16_t RoundNumber = 1;
  std::int16_t RoundCount = 0;  // finished rounds of the game in the round table
  std::int16_t PlayerScore = 0;
  std::int16_t OpponentScore = 0;
  std::int16_t PlayerRoundPoints = 0;
  std::int16_t OpponentRoundPoints = 0;
  // The round's points are in the scores already: from the end of the round
  // until the round's points are cleared.
  bool RoundPointsInScore = false;
  std::int16_t PlayerFrontPeg = 0;
  std::int16_t PlayerBackPeg = 0;
  std::int16_t OpponentFrontPeg = 0;
  std::int16_t OpponentBackPeg = 0;
  std::int16_t PlayerBackPegAtDeal = 0;
  std::int16_t OpponentBackPegAtDeal = 0;
  std::int16_t RoundsWon = 0;
  std::int16_t RoundsLost = 0;
  std::int16_t PointsGoal = 121;
};

// The deal and what the table, the window and the session keep beside it: the busy, pointer and
// animation flags, the selection and the moving card, the session's answers. `Game` is the one
// instance.
struct GameState : DealState {
  bool MustWait = false;      // a move, a deal or a show step is under way
  bool AutoCardBusy = false;  // a card is played or thrown from the keyboard, speech or a double click

  // The table's selection, the card being moved and the hand's grouping.
  bool PlayerSelected[kHandSlots + 1] = {};
  std::int16_t PlayerSelectedCount = 0;
  bool OpponentSelected[kHandSlots + 1] = {};
  std::int16_t OpponentSelectedCount = 0;
  std::int16_t PlayerMovingCard = 0;    // slot being lifted, dragged or played; 0 none
  CardCode PlayerMovingCode = 0;  // the code of the card being moved
  std::int16_t PlayerLastTouched = 0;   // slot of the card the player last moved in the hand
  std::int16_t PlayerFocusCard = 0;     // slot last chosen by the pointer, the keyboard, speech or the hint; 0 none
  std::int16_t PlayerHandSplit = -999;  // the hand shows two groups split after this many cards

  // The play's flags.
  bool PileByOwner = false;
  bool ThrowPreset = false;
  bool OnlineActionPending = false;  // the player's action goes after the score records

  // The show's flags.
  bool LastPegOffered = false;
  bool LastCardPegging = false;
  bool PeerCountAwaited = false;
  bool PeerMugginsWait = false;

  // The opponent's task.
  std::int16_t OpponentTask = 0;

  bool ResultsWindowOpen = false;  // an end-of-round or end-of-game window is up

  // The end of a round and of a game.
  bool EndRoundReplay = false;  // the end-of-round box's choices
  bool EndRoundUndo = false;
  bool EndRoundDisconnect = false;
  QString RoundStandingText;     // the standing shown in the end-of-round box
  bool PlayAnotherOpen = false;  // the play-another question is up
  bool GameEndExit = false;      // the session is ending at a game's end
  bool ExitAfterDeal = false;    // leave the program after the next deal
  QString GameMarginText;        // the game's margin for the game-end wording

  // The session's start and end.
  bool ResumedAtStart = false;           // a saved game was resumed at start-up
  std::int16_t BackupRestoreResult = 0;  // why a saved game could not be resumed (1..5)
  QString SavedGameNotice;               // what start-up did with a saved game it did not resume
  QString ResumeNote;                    // the status line after a resume from a turn file
  QString CommandLineFile;               // "newfilecreated" when the command line made a scoreboard
  QString NextPlayerName;                // the player named on the command line
  int WelcomeChoice = 0;                 // the answer to the first-run welcome (2 the tutorial)
  bool RenameRequested = false;          // the first-run offer to rename was taken
  QString SwitchPlayerName;              // the player handed to a linked program

  // Kept by the game backup and read by the records.
  bool NewGamePending = true;             // no game is in progress
  bool GameOverFlag = false;              // a side reached the points goal at this round's end
  bool DealOnTable = false;               // the hands of a deal are out on the table
  std::int16_t OpponentHandSplit = -999;  // the opponent's counterpart of PlayerHandSplit
  bool OpponentDiscardsFromPeer = false;  // the opponent's crib cards came from the peer
  // The round flow's flags that the table display reads.
  std::int16_t CutForDealState = 0;     // 0 none, 1 the player is to cut, 2 the player asked to cut, 3 cut again
  bool PlayerFaceDown = false;          // the player's hand is drawn as backs while it is dealt
  bool CountRestarting = false;         // a count is being ended after a go or a thirty-one
  bool RestartInProgress = false;       // a game or round is being restarted
  std::int16_t ScoreButtonsLocked = 0;  // nesting depth of the claim buttons' lock in the opponent's turn
  bool PlayerFreeze[kHandSlots + 1] = {};
  bool PlayerFreezeActive = false;
  bool CardActionBusy = false;    // a card action of the pointer is under way
  bool PointerEventBusy = false;  // a pointer event is being handled

  // The deal.
  bool HandsBeingDealt = false;          // the hands are drawn in their plain dealt form
  bool DealAnimating = false;            // the cards of the deal are flying
  bool RedealFlag = false;               // deal the present stock again, unshuffled and uncut
  std::int16_t LastTournamentCode = -1;  // the tournament code at the previous deal
  bool StartedFromButton = false;        // the deal began at the start button: no gathering flight
  bool AutoStepStarting = false;         // automatic play presses the start button itself

  // The opponent's moves.
  std::int16_t OppPlayIndex = 0;        // slot of OpponentHand being laid
  CardCode PeerCard = 0;                // the peer's card for this play, 0 for go
  std::int16_t OpponentThrowCount = 0;  // cards the opponent throws now
  // Plans of moves: step s has the layout of a score item (Kind 2 lays a card).
  ScoreItem OpponentScenario[kScenarioSteps + 1] = {};
  ScoreItem ScenarioSteps[kScenarioSteps + 1] = {};
  std::int16_t ScenarioStepCount = 0;
  bool DealInProgress = false;    // the cards are being dealt
};

extern GameState Game;
void ResetGameState();
// The table of a new game in the same session: no round played, no peg
// moved, no turn saved; the games completed stay counted.
void ShowFreshGameState();
// No points in the round yet (and none of them in the scores).
void ClearRoundPoints();
// The deal kept before an online session goes back on the table, whole.
void PutBackDeal(const DealState& deal);
