#pragma once
// Card codes decoded and named. The decoders take any integer and ignore the
// tag in the units digit; integer division truncates towards zero, so code 0
// decodes to suit 1, rank 0 and counting value 0.

#include "rules/engine/game_types.h"

#include <QString>

// 1 clubs, 2 diamonds, 3 spades, 4 hearts.
constexpr int Suitof(int card) { return ((card / 10) - 1) / 13 + 1; }
// 1 ace .. 13 king.
constexpr int Valueof(int card) { return (card / 10) - 13 * (((card / 10) - 1) / 13); }
// The counting value: the rank, but 10 for ten, jack, queen and king.
constexpr int PointsOf(int card) { return Valueof(card) > 9 ? 10 : Valueof(card); }
// Two codes name the same card when their identities agree, whatever their tags.
constexpr bool SameCard(int a, int b) { return a / 10 == b / 10; }
// The code of a card without its tag.
constexpr CardCode PlainCard(int card) { return static_cast<CardCode>(card / 10 * 10); }
// The plain code of suit s and rank r.
constexpr CardCode MakeCard(int suit, int rank) { return static_cast<CardCode>(10 * (13 * (suit - 1) + rank)); }

// The tag a card carries on the pile: odd for the opponent's cards, even for the player's.
inline constexpr int kOpponentTag = 1;
inline constexpr int kPlayerTag = 2;
// The code of a card with the tag that marks its role.
constexpr CardCode TaggedCard(int card, int tag) { return static_cast<CardCode>(card / 10 * 10 + tag); }

// A card code taken apart: the card itself and the tag that its stored code
// carries in the units digit.
struct Card {
  CardCode plain = 0;
  int tag = 0;

  static constexpr Card Of(int code) { return {PlainCard(code), code % 10}; }
  constexpr int Rank() const { return Valueof(plain); }
  constexpr int Suit() const { return Suitof(plain); }
  constexpr CardCode Code() const { return static_cast<CardCode>(plain + tag); }
  // On the pile: the opponent laid the card.
  constexpr bool ByOpponent() const { return tag % 2 == 1; }
};

// "Ace" .. "King"; empty for any other rank.
QString DescribeValue(int card);
// "Clubs", "Diamonds", "Spades", "Hearts"; empty for any other suit.
QString DescribeSuit(int card);
// "Queen of Spades".
QString DescribeCard(int card);
// "QS", "10H", "AC".
QString ShortCardDesc(int card);
