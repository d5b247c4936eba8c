#pragma once
// The vocabulary of spoken game commands: the kind of each word, the suit,
// rank and card a word names, the entries a command's words make, and the
// check that every card a command names is where the command needs it.

#include <QString>
#include <cstdint>

// Word kinds.
enum SpokenWordKind : std::int16_t {
  kWordNone = 0,
  kWordCardVerb = 1,  // "Discard", "Play"
  kWordRank = 2,
  kWordSuit = 3,
  kWordSelect = 4,
  kWordDeclare = 5,
  kWordClaim = 6,
  kWordTakeBack = -1,  // "No"
  kWordForget = -999,
  kWordGame = 100,  // "Hint", "Go", ...
  kWordJunk = 900,
  kWordConfirm = 999,  // "OK"
};

std::int16_t WhatTypeIsIt(const QString& word);
// Suit number 1 clubs, 2 diamonds, 3 spades, 4 hearts; 0 for any other word.
std::int16_t WhatSuitSpoken(const QString& word);
// Rank number: "Ace" 1, "Jack" 11, "Queen" 12, "King" 13, a number word its
// value ("15" 15); 0 for any other word.
std::int16_t WhatRankSpoken(const QString& word);
// The card number (the card code without its tag digit) of a rank and a suit word.
std::int16_t ConvertSpokenCard(const QString& rank, const QString& suit);
bool IsActionKind(int kind);

// Groups the words heard into entries (Listener.SpokenCommands) and judges
// whether they are incomplete or make a whole command.
void ConstructCommands();
// True when an entry holds a claim word together with a suit word.
bool InvalidCommandSet();
// True when every card the entries name is where it must be.
bool CardExistOK();
