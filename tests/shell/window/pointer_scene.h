#pragma once
// A main window laid out with real cards, shown off screen, for the tests of
// the pointer input: the hand's slots and the table's places in the
// pixels that the mouse events carry.

#include <QPoint>
#include <memory>
#include <vector>

#include "rules/engine/game_types.h"
#include "shell/window/main_form.h"
#include "tests/support/test_support.h"

class PointerTest : public GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The player's hand of these cards (kEmptySlot for a gap), laid out and drawn.
  void Hand(const std::vector<CardCode>& cards);
  // The discard phase with the player to throw.
  void Throwing();
  // The play with the player to lay a card; the pile holds these cards.
  void Playing(const std::vector<CardCode>& pile);

  // The middle of the visible strip of a slot, in the hand's pixels.
  QPoint SlotPoint(int slot) const;
  // A point of the Table's left two thirds and of its right third, in the hand's pixels.
  QPoint TableLeftPoint() const;
  QPoint TableRightPoint() const;
  // The same point of the window in another surface's pixels.
  QPoint InHand(QWidget* surface, QPoint p) const;

  // The mouse on the hand: a press, moves with the left button held, a release.
  void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
  void MoveHeld(QPoint p);
  void Release(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
  void Click(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
  // Drags the card of a slot to a point of the hand's pixels in small steps and lets go.
  void Drag(int slot, QPoint to);

  // Lays the stock so that the deal, made as it lies, gives these hands.
  void StackDeal(const std::vector<CardCode>& player, const std::vector<CardCode>& opponent);
  // Clicks the status-bar element e where the bar shows it; false when it shows nowhere.
  bool ClickStatus(int e);
  // Deals a round that waits for the start label of the status bar, clicking
  // the label once the deal waits on it (the gathering before it takes longer
  // on a busy machine). Should it never wait there, the program is told to
  // close so that the wait ends, and the result is false.
  bool DealAtTheStartLabel();

  // The prompts shown in boxes so far ("You Can't Do That" texts only).
  QStringList Prompts() const;

  std::unique_ptr<MainForm> form;
};

// The same for any window of the game: the stock laid for the deal, a click
// on a status-bar element where the bar shows it, and a round dealt at the
// start label.
void StackTheDeal(const std::vector<CardCode>& player, const std::vector<CardCode>& opponent);
bool ClickStatusElement(MainForm& form, int e);
bool DealAtTheStartLabel(MainForm& form);

// A card code of suit (1 clubs, 2 diamonds, 3 spades, 4 hearts) and rank.
inline CardCode Card(int suit, int rank) { return CardCode(10 * (13 * (suit - 1) + rank)); }
