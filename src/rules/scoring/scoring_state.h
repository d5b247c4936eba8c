#pragma once
// The state of scoring and computer play: the scoring request and its
// results, the claim and muggins flags, the highlights of cards marked for a
// claim, and the self-playing modes that the waits, the pointer, the prompts
// and the message box consult.

#include <QString>
#include <cstdint>

#include "rules/engine/game_types.h"
#include "rules/scoring/score_item.h"

inline constexpr int kPegTestSlots = 10;      // cards of one scoring set
// Items of one scoring action: room for every combination the largest set
// (a seven-card hand shown first with its starter, under twenty-five) makes,
// with the earlier items of the same turn.
inline constexpr int kPegScenarioItems = 128;
// The saved game keeps the first twenty items of each list, as it always has.
inline constexpr int kStoredScenarioItems = 20;
inline constexpr int kScenarioTrackEntries = 25;  // commentary entries pending at most

// A throw to the crib: the computer's (card codes of OpponentHand) or the one
// advised to the player (slots of PlayerHand).
struct DiscardChoice {
  std::int16_t Count = 0;       // cards thrown, 1 or 2
  std::int16_t First = 0;       // first card thrown
  std::int16_t Second = 0;      // second card thrown; left as it was when one card is thrown
  std::int16_t KeptPoints = 0;  // points of the cards kept, without a starter
  std::int16_t CribValue = 0;   // the throw's expected worth to the crib, whole points
};

struct ScoringState {
  bool AutoPlayActive = false;   // the computer makes the player's moves
  bool AutoPlayLoop = false;     // the self-playing loop goes on
  bool AutoPlayMode = false;     // AutoPlay (as against AutoStep and the tutorial)
  bool AutoPlayQuickly = false;  // automatic play skips its pauses
  bool TutorialMode = false;
  bool TutorialOverviewShown = false;  // the tutorial's opening overview has been shown
  bool StepRunAhead = false;
  int TutorialUnderbar = 0;

  // The scoring request: the card set, in slots 1..PegTestCount.
  CardCode PegTest[kPegTestSlots + 1] = {};
  std::int16_t PegTestCount = 0;
  // The items of the action being scored: 1..PegScenarioBase carried over
  // from earlier in the turn, the rest new.
  ScoreItem PegScenario[kPegScenarioItems + 1] = {};
  std::int16_t PegScenarioCount = 0;
  std::int16_t PegScenarioBase = 0;
  // Points of the new items by kind; index 0 their sum once retotalled.
  std::int16_t PegScores[kScoreKinds] = {};
  // A saved copy of PegScenario, so that a trial run can be undone; item 0's
  // card count holds the number of items saved.
  ScoreItem HeldPegScenario[kPegScenarioItems + 1] = {};

  // The verdict of the last engine run on a claim.
  bool ClaimAccepted = false;
  std::int16_t ClaimRepeats = 0;
  std::int16_t UnusedCardCount = 0;
  bool SequenceOverlap = false;  // a claimed run only overlaps a scored one

  std::int16_t SkillInForce = 5;  // the skill of the decisions now made, 0..5
  bool HintAnalysing = false;     // the hint runs its own analysis

  // The skill check's running state. Only NotStupid touches it; it runs on
  // across games and rounds for the life of the program.
  std::int32_t SkillCheckValue = 0;
  std::int16_t SkillCheckCounter = 0;

  DiscardChoice OpponentDiscards;  // the computer's throw
  DiscardChoice HintDiscards;      // the throw advised to the player

  // The score buttons the player set before playing a card, and what the
  // pair button declares (7 a pair, 10 a flush, -998 neither).
  bool PegTotalSet = false;
  bool PegPairSet = false;
  bool PegSeqSet = false;
  std::int16_t PairButtonType = -998;

  // Muggins and pegging flags of the round.
  bool ClaimingMuggins = false;
  bool PlayMugginsOpen = false;
  bool MugginsContinues = false;
  bool MugginsEndsRound = false;
  bool MugginsToSend = false;
  bool PlayerPeggedAhead = false;
  bool HintPegged = false;
  bool AnalyseFocusCard = false;

  // Each side's items of its latest pegging (item 0 a header whose NumCards
  // holds the count and Spare the base), and the summaries of each side's
  // most recent pegging that the status bar shows.
  ScoreItem PlayerKeptScores[kPegScenarioItems + 1] = {};
  ScoreItem OpponentKeptScores[kPegScenarioItems + 1] = {};
  QString PlayerRecentScore;
  QString OpponentRecentScore;
  TurnNumberCode PlayerRecentTurn = 0;
  TurnNumberCode OpponentRecentTurn = 0;
  bool PlayerRecentMuggins = false;
  bool OpponentRecentMuggins = false;
  std::int16_t PlayerRecentTypePoints[kScoreKinds] = {};
  std::int16_t OpponentRecentTypePoints[kScoreKinds] = {};
  std::int16_t PlayerLastPegTotal = 0;
  std::int16_t OpponentMugginsCheckAt = 0;   // PlayedCount at the computer's last check of the player's claims
  TurnNumberCode OpponentPegShownTurn = -1;  // the turn whose opponent pegging was shown last
  bool PlayerAheadPegDone = false;           // the player's next card has been pegged already

  // Cards marked for a claim outside the player's hand.
  std::int16_t DiscardHiliteCount = 0;
  std::int16_t CribHiliteCount = 0;
  bool StarterHilited = false;
  bool DiscardHilites[12] = {};  // pile positions 1..11 marked for a claim
  bool CribHilites[5] = {};      // 1 and 2 the opponent's crib cards, 3 and 4 the player's

  bool MugsButtonUndo = false;  // the muggins button serves as undo

  // Pegging and its confirmations.
  bool DescribingNewPegging = false;   // the confirmation describes the items just pegged
  std::int16_t NewPeggingLogFrom = 1;  // the score log's first item of the pegging just made
  bool ConfirmingScore = false;        // the player's points are confirmed after his count
  bool ScoreReviewClick = false;       // the player asked to see a side's latest score
  bool PlayerScoreConfirmed = false;   // the player's points of the present action have been confirmed
  bool EndOfPlayMuggins = false;       // a claim on the opponent's final play is offered
  std::int16_t MugginsCheckedAt = -1;  // PlayedCount at the hint's last look for a muggins chance

  // The hint's planned move of the player's side: record 1 of PlannedMoves
  // (kind 1 throw, the cards being hand slots; 2 lay a card; 3 select a card).
  ScoreItem PlannedMoves[26] = {};
  ScoreItem MoveSteps[26] = {};
  ScoreItem FinalMoves[26] = {};
  std::int16_t MoveCount = 0;
  bool HintContinued = false;        // the hint runs again after a muggins reminder
  std::int16_t AutoPlayerSkill = 5;  // the skill at which the computer plays the player's side

  // The AutoStep controls.
  bool AutoPlayPaused = false;     // halts before each of the player's moves (step by step)
  bool AutoStepBusy = false;       // a step is under way
  bool AutoStepRequested = false;  // Next was pressed while halted

  // The rest of the self-playing state.
  bool AutoPlayQuietly = false;  // no sound effects or speech while a run is active
  bool AutopilotOn = false;      // the online Autopilot's loop runs
  QString SavedPlayerName;       // the player's own name while AutoPlay runs under a skill's name
  std::int16_t AutoPlayFirstGame = 1;  // the game an AutoPlay run starts at; its deals follow the game number

  // The tutorial's commentary track: the entries pending description, 1..25.
  ScoreItem ScenarioTrack[kScenarioTrackEntries + 1] = {};
  std::int16_t ScenarioTrackCount = 0;
};

extern ScoringState Scoring;
void ResetScoringState();

// The player's go: passes in the play, ends the count in the show.
void ProcessGoButton();
// The name of a skill level 0..5 ("Carefree" .. "Master"); empty for any other.
QString SkillName(int skill);
// Clears the marks of the crib cards.
void ClearCribHilites();
// Clears the marks of the pile's cards.
void ClearPileHilites();
// A click on claim button index: 0 muggins, 1 fifteen, 2 pair, 3 sequence, 4 go, 5 flush.
void ClickcmdScore(int index);
