/*
 * Turns a card code into words or a short label by looking its rank and suit up in fixed tables,
 * which start at 0 while ranks and suits start at 1, so an index is range-checked and lowered by
 * one.
 */
#include "rules/engine/carddisp.h"

#include "foundation/app/errors.h"

namespace {
const char* const kValueNames[] = {"Ace",   "Two",  "Three", "Four", "Five",  "Six", "Seven",
                                   "Eight", "Nine", "Ten",   "Jack", "Queen", "King"};
const char* const kSuitNames[] = {"Clubs", "Diamonds", "Spades", "Hearts"};
const char* const kShortValues[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
}  // namespace

QString DescribeValue(int card) {
  return Trap<QString>(Loc("Carddisp:DescribeValue", card), QString(), [&] {
    const int rank = Valueof(card);
    return rank >= 1 && rank <= 13 ? QString(kValueNames[rank - 1]) : QString();
  });
}

QString DescribeSuit(int card) {
  return Trap<QString>(Loc("Carddisp:DescribeSuit", card), QString(), [&] {
    const int suit = Suitof(card);
    return suit >= 1 && suit <= 4 ? QString(kSuitNames[suit - 1]) : QString();
  });
}

QString DescribeCard(int card) {
  return Trap<QString>(Loc("Carddisp:DescribeCard", card), QString(),
                       [&] { return DescribeValue(card) + " of " + DescribeSuit(card); });
}

// The suit's letter is cut from its full name: code 380 has rank 38 - 13 * 2 = 12 and suit 37 / 13
// + 1 = 3, which gives "QS".
QString ShortCardDesc(int card) {
  return Trap<QString>(Loc("Carddisp:ShortCardDesc", card), QString(), [&] {
    const int rank = Valueof(card);
    const QString value = rank >= 1 && rank <= 13 ? QString(kShortValues[rank - 1]) : QString();
    return value + DescribeSuit(card).left(1);
  });
}
