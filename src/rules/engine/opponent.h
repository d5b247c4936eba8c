#pragma once
// The opponent's turn: the one entry through which the game hands the table
// to the computer or the online peer, and the computer's throw and play.

#include "rules/engine/game_types.h"

// Carries out OpponentTask; true when the table is handed on normally.
bool OpponentsTurn();
void OpponentTakeCard();
void ExchangeOpponentCards();
void PutOpponentExchanges();
void PlayOpponentTurn(int unused);
void RecoverOpponentScenario();
void ExecuteOpponentSequence();
void OpponentPlayCard();
// The first slot of OpponentHand holding the same card (any tag), 0 none.
int OppCardSeq(int card);
// The first slot of OpponentHand holding exactly this code, 0 none.
int OpponentSeq(int code);
