#pragma once
// The round's bookkeeping: the rules read as deal size, points goal and pack
// size; the play status and its prompt; the moment of the round as a turn
// code; which side starts a game and a round.

#include "rules/engine/game_types.h"

// Cards dealt to each hand: 7, 6 or 3 by the rule set, else 5.
int GetDealSize();
// The points that win: 31, 61, 121 or 181; 0 when no game length is set.
int GetPointsGoal();
// Cards in the pack: 52.
int GetStockSize();

// Sets PlayStatus and prompts the player for it.
void SetPlayStatus(int code);
// The moment of the round: the cards laid in the play, 98/99/100 in the
// show, else 0.
TurnNumberCode TurnNumber();

// The non-dealer of the first round of game number `game`.
SideCode WhoStartsGame(int game);
// The non-dealer of round number `round` of the present game.
SideCode WhoStartsRound(int round);
// The present game's starter: the non-dealer of its first round.
void ChooseGameStarter();
// An online session keeps its own record of games: it starts at game 1,
// round 1, with no turn to go back to and no points, and the game menu, the
// totals and the scoresheet follow.
void StartOnlineRecordOfGames();

// Clears every per-round flag of the play, the show and the muggins claims.
void ClearInGameVariables();
// While the start button waits, nobody is to act and no card of the pack is dealt.
void ClearTurnForStartButton();

// The claim buttons' lock around the opponent's turn: the first lock keeps
// each button's state in its Tag and disables it; the last release puts the
// states kept (and any the display asked for meanwhile) back.
void DisableScoreButs();
void EnableScoreButs();

// Whether a game is in progress: false once a game is resumed or dealt.
void NoteNewGamePending(bool pending);
// The hands of a deal are no longer out on the table.
void NoteDealGathered();
// No game is in progress: the round waits for the deal of a new game.
void AwaitNewGame();
// The points goal of the rules in force becomes the game's.
void ApplyPointsGoal();
// A side's hand has left the table: none of its cards is live.
void ForgetLiveCards(SideCode side);
// A game or a round is being restarted (the table set-up reads it).
void BeginRestart();
void EndRestart();
// No turn file is kept: there is no turn to go back to.
void ForgetSavedTurns();
// The throw is complete: the round goes on to the play.
void EnterPlayPhase();
