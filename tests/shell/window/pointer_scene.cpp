/*
 * Puts up a main window on a fixed table and plays the mouse on it for the tests that derive from
 * the fixture. The helpers write straight into the shared Game state to set a hand, a phase or a
 * stock, and read the places to click from Layout and from the window's own widgets. Points are in
 * the hand's pixels, so one point can serve for press, move and release. Hand needs the window
 * that SetUp makes, and a stacked stock must be laid before the deal is asked for.
 */
#include "tests/shell/window/pointer_scene.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_flow.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "table/cards/card_strip.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/status_layout.h"
#include "table/display/status_pointer.h"
#include "table/display/table_cards.h"
#include "table/display/table_layout.h"
#include "table/display/table_services.h"

void PointerTest::SetUp() {
  GameTest::SetUp();
  QuickPlay();
  App.ContinueMode = true;
  form = std::make_unique<MainForm>();
  SetTheMainForm(form.get());
  LayStandardTable(*form, 1024, 768);
  form->show();
  QCoreApplication::processEvents();
  // Set after the events of showing the window have run, so that these values stand when the test
  // begins.
  Game.NewGamePending = false;
  Game.GameNumber = 1;
  Game.RoundNumber = 1;
}

// Pending events run while the window still exists, and the global pointer is cleared before the
// window goes, so that nothing finds a destroyed form through it.
void PointerTest::TearDown() {
  QCoreApplication::processEvents();
  SetTheMainForm(nullptr);
  form.reset();
  GameTest::TearDown();
}

void PointerTest::Hand(const std::vector<CardCode>& cards) {
  Game.PlayerHandCount = static_cast<std::int16_t>(cards.size());
  int live = 0;
  for (size_t k = 0; k < cards.size(); ++k) {
    // Slots count from 1. A gap keeps its slot: six entries with one gap give a hand count of 6, 5
    // live cards and 1 used.
    Game.PlayerHand[k + 1] = cards[k];
    if (cards[k] != kEmptySlot) ++live;
  }
  Game.PlayerLiveCards = static_cast<std::int16_t>(live);
  Game.PlayerCardsUsed = static_cast<std::int16_t>(cards.size() - live);
  AdjustPlayerDisplay();
  ShowPlayer(true);
}

void PointerTest::Throwing() {
  Game.RoundPhase = kPhaseThrow;
  Game.PlayStatus = kStatusPlayerThrows;
  Game.WhoseTurn = kPlayerSide;
}

void PointerTest::Playing(const std::vector<CardCode>& pile) {
  Game.RoundPhase = kPhasePlay;
  Game.PlayStatus = kStatusPlayerActs;
  Game.WhoseTurn = kPlayerSide;
  Game.PlayerCribCount = Game.OpponentCribCount = 2;
  Game.PlayedCount = static_cast<std::int16_t>(pile.size());
  // Card codes are multiples of ten, and the last digit tells who laid the card: 50 goes onto the
  // pile as 51.
  for (size_t k = 0; k < pile.size(); ++k) Game.PlayedPile[k + 1] = static_cast<CardCode>(pile[k] + 1);
  Game.CountStart = 1;
}

// The hands alternate, the player's cards in the odd places from 1. Two hands of six fill places 1
// to 12, and the other 40 cards follow in code order up to 52. The opponent's hand must be at
// least as long as the player's, and no card may appear twice, or the stock would run past 52.
void StackTheDeal(const std::vector<CardCode>& player, const std::vector<CardCode>& opponent) {
  QList<CardCode> rest;
  for (int i = 1; i <= 52; ++i) rest << CardCode(i * 10);
  int at = 1;
  for (size_t k = 0; k < player.size(); ++k) {
    Game.Stock[at++] = player[k];
    Game.Stock[at++] = opponent[k];
    rest.removeOne(player[k]);
    rest.removeOne(opponent[k]);
  }
  for (const CardCode card : rest) Game.Stock[at++] = card;
  Game.RedealFlag = true;
}

// Scans the bar's middle row from the left and clicks four pixels inside the first hit, off the
// element's edge. True means that a click was sent, not that it had an effect.
bool ClickStatusElement(MainForm& form, int e) {
  const int y = form.picStatusBar->height() / 2;
  for (int x = 0; x < form.picStatusBar->width(); ++x)
    if (WhereMouseOnStatus(x, y) == e) {
      QTest::mouseClick(form.picStatusBar, Qt::LeftButton, {}, QPoint(x + 4, y));
      return true;
    }
  return false;
}

bool DealAtTheStartLabel(MainForm& form) {
  // The deal is held at the start label, with nothing of it under way; the
  // label, clicked where it is drawn, makes it.
  NewDeal();
  if (!Layout.NewGameStartWait || !Layout.AwaitingStart) return false;
  return ClickStatusElement(form, 998);
}

void PointerTest::StackDeal(const std::vector<CardCode>& player, const std::vector<CardCode>& opponent) {
  StackTheDeal(player, opponent);
}

bool PointerTest::ClickStatus(int e) { return ClickStatusElement(*form, e); }

bool PointerTest::DealAtTheStartLabel() { return ::DealAtTheStartLabel(*form); }

// With the spread at 100 and a step of 20, slot 3 gives x = 100 + 40 + 10 = 150.
QPoint PointerTest::SlotPoint(int slot) const {
  return {Layout.PlayerSpreadLeft + (slot - 1) * Layout.PlayerCardStep + Layout.PlayerCardStep / 2,
          Layout.CardHeight / 2};
}

// The result may lie outside the hand, even at negative coordinates, since it is measured from the
// hand's corner.
QPoint PointerTest::TableLeftPoint() const {
  const QRect t = form->Table->geometry();
  return QPoint(t.left() + t.width() / 3, t.top() + t.height() / 2) - form->PlayerArea->pos();
}

QPoint PointerTest::TableRightPoint() const {
  const QRect t = form->Table->geometry();
  return QPoint(t.left() + t.width() * 9 / 10, t.top() + t.height() / 2) - form->PlayerArea->pos();
}

QPoint PointerTest::InHand(QWidget* surface, QPoint p) const {
  return surface->mapFrom(form->Client, p + form->PlayerArea->pos());
}

void PointerTest::Press(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  QTest::mousePress(form->PlayerArea, button, mods, p);
}

void PointerTest::MoveHeld(QPoint p) {
  // A move with the left button held; the hand keeps the pointer while it is.
  QMouseEvent move(QEvent::MouseMove, QPointF(p), form->PlayerArea->mapToGlobal(QPointF(p)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form->PlayerArea, &move);
}

void PointerTest::Release(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  QTest::mouseRelease(form->PlayerArea, button, mods, p);
}

void PointerTest::Click(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  Press(p, button, mods);
  Release(p, button, mods);
  // Far enough apart that no two clicks make a double click.
  QTest::qWait(1);
}

void PointerTest::Drag(int slot, QPoint to) {
  const QPoint from = SlotPoint(slot);
  Press(from);
  constexpr int kSteps = 8;
  // The last step, k = 8, lands exactly on the target, where the button is then released.
  for (int k = 1; k <= kSteps; ++k) MoveHeld(from + (to - from) * k / kSteps);
  Release(to);
}

QStringList PointerTest::Prompts() const {
  QStringList out;
  // Messages are kept as title, bar, text; the title and the bar are cut off.
  for (const QString& m : messages)
    if (m.startsWith(QString(kPromptTitle) + "|")) out << m.mid(int(std::strlen(kPromptTitle)) + 1);
  return out;
}
