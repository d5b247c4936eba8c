#pragma once
// The player's moves: the selection on the hand, the throw to the crib, a
// card laid in the play and the player's go, with what follows each of them
// until the player is to act again.

#include "rules/engine/game_types.h"

void PlayerHilite(int position);
bool IsHilited(int card);
int PlayerSeq(int card);
int GetPlayerSeq(int card);
int GetPlayerX(int card);
int FirstPlayerLiveCard();
void RemovePlayer(int position);
void ClearPlayerFreeze(bool all);
void PutPlayerExchanges();
void ExchangePlayerCards();
// Who chose the card that AutoCard acts on.
enum class CardChooser {
  kPlayer,       // a double click or a spoken command: the hand's checks of the claims apply
  kPlannedMove,  // the hint's or the self-play's planned move, whose points are prepared with it
};
// The card at PlayerFocusCard by phase: selected and thrown, or laid.
void AutoCard(CardChooser chooser = CardChooser::kPlayer);
// Lays the card at PlayerFocusCard on the pile.
void PlayerDiscard();
void CompletePlayerPlay(int game, int round, int turn);
// The player's go; refused with its prompt while a card can be laid.
void PlayerPassing();
// A card of the player's hand can be laid on the running count.
bool PlayerCardFits();
bool TrappingOpportunities();

// The "Doctor Player Hand" command: enabled by an offline deal, disabled
// once the player throws or plays a card.
void EnableDoctorHand(bool enabled);

// The pointer's choices on the player's hand (slots 1..; 0 none): the card
// chosen, the card being lifted, dragged or played, a card added to the
// selection, and the card last moved within the hand.
void FocusPlayerCard(int slot);
void NotePlayerMovingCard(int slot);
void SelectPlayerCard(int slot);
void NotePlayerLastTouched(int slot);

// The player's action has gone to the peer: nothing waits to follow the
// move's score records.
void NoteOnlineActionSent();

