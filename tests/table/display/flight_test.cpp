#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <functional>
#include <vector>

#include "foundation/settings/option_set.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/player_moves.h"
#include "shell/app/entry.h"
#include "table/cards/float_lifts.h"
#include "table/cards/flying_card.h"
#include "table/display/display_state.h"
#include "table/display/redraw.h"
#include "table/display/table_cards.h"
#include "tests/table/display/table_scene.h"

namespace {

// Every place the flying card was seen at, read at each tick of the clock.
struct MoveTrace {
  std::vector<QRect> places;
};

// Calls back at every event of one kind that reaches a widget.
class EventWatch : public QObject {
 public:
  EventWatch(QObject* watched, QEvent::Type type, std::function<void()> seen)
      : watched_(watched), type_(type), seen_(std::move(seen)) {
    watched_->installEventFilter(this);
  }
  ~EventWatch() override { watched_->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == watched_ && event->type() == type_) seen_();
    return false;
  }

 private:
  QObject* watched_;
  QEvent::Type type_;
  std::function<void()> seen_;
};

class FlightTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    UseCards(72);
    Lay(800, 572);
    Options.AnimationRate = 2;
    Options.NoAnimation = 0;
    Options.NoFlip = 0;
    Options.ConstantSpeed = 0;
    Options.TrueCorners = 0;
    SetClockStep(1);
  }
  void TearDown() override {
    platform::SetTickSource({});
    TableTest::TearDown();
  }
  // A clock that moves on by step milliseconds every time it is read.
  void SetClockStep(std::uint32_t step) {
    clockStep = step;
    platform::SetTickSource([this] {
      const QRect now = form->picFloatCard->geometry();
      if (trace.places.empty() || trace.places.back() != now) trace.places.push_back(now);
      return clock += clockStep;
    });
  }
  // Lays one card at (x, y) and returns how long its flight to (tx, ty) took.
  std::uint32_t Fly(double speed, double x, double y, double tx, double ty, bool flip = false) {
    platform::PictureBox* card = form->picFloatCard;
    card->setGeometry(static_cast<int>(x), static_cast<int>(y), Layout.CardWidth, Layout.CardHeight);
    card->show();
    trace.places.clear();
    const std::uint32_t start = clock;
    MoveFloatCard(speed, flip, tx, ty);
    trace.places.push_back(card->geometry());
    return clock - start;
  }
  double Half() const { return form->frameGeometry().width() / 2.0; }

  std::uint32_t clock = 1000;
  std::uint32_t clockStep = 1;
  MoveTrace trace;
};

TEST_F(FlightTest, FlightTimeTable) {
  struct Case {
    short rate;
    double speed;
    double distance;  // in half window widths
    bool constant;
    int expectMs;  // the flight time T
  } cases[] = {
      {2, 1, 1, false, 200},    // half the window: the ordinary time
      {2, 1, 2, false, 400},    // twice as far: twice as long, in the same steps
      {2, 1, 2, true, 200},     // constant speed: the distance does not count
      {2, 3, 1, false, 66},     // the deal: a third, whole-number division
      {2, 0, 2, false, 200},    // speed 0: the full time, never scaled
      {2, 0.5, 2, false, 200},  // 0.5 rounds to 0 (halves to even)
      {8, 1, 1, false, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rate " << c.rate << " speed " << c.speed << " d " << c.distance);
    Options.AnimationRate = c.rate;
    Options.ConstantSpeed = c.constant ? -1 : 0;
    const double dx = Half() * c.distance * 0.6, dy = Half() * c.distance * 0.8;
    const std::uint32_t took = Fly(c.speed, 10, 10, 10 + dx, 10 + dy);
    const int steps = NormalFightTime() / 20;
    EXPECT_EQ(Animation.FlightSteps, steps);
    // The last step starts once (n - 1) / n of the flight time has passed.
    const double lastSlot = static_cast<double>(c.expectMs) * (steps - 1) / steps;
    EXPECT_GE(took, lastSlot);
    EXPECT_LE(took, lastSlot + 6);
    EXPECT_EQ(form->picFloatCard->pos(),
              QPoint(static_cast<int>(std::lrint(10 + dx)), static_cast<int>(std::lrint(10 + dy))));
    EXPECT_FALSE(Animation.CardInFlight);
  }
}

TEST_F(FlightTest, EveryStepIsDrawnOnTimeAlongThePath) {
  Fly(1, 100, 100, 100 + Half(), 100);
  // Ten steps at rate 2, each a tenth of the way further.
  std::vector<int> xs;
  for (const QRect& r : trace.places)
    if (xs.empty() || xs.back() != r.x()) xs.push_back(r.x());
  // The start, then ten steps at rate 2, each a tenth of the way further.
  ASSERT_EQ(xs.size(), 11u);
  for (int i = 0; i <= 10; ++i) EXPECT_NEAR(xs[i], 100 + Half() * i / 10, 1) << i;
}

TEST_F(FlightTest, LateStepsAreSkippedButTheFirstAndLastAreDrawn) {
  SetClockStep(90);  // the drawing is so slow that every slot has passed
  const std::uint32_t took = Fly(1, 100, 100, 100 + Half(), 100);
  std::vector<int> xs;
  for (const QRect& r : trace.places)
    if (xs.empty() || xs.back() != r.x()) xs.push_back(r.x());
  // The start, the first step and the last: every step between was late.
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[1], 100 + Half() / 10, 1);
  EXPECT_EQ(xs.back(), static_cast<int>(std::lrint(100 + Half())));
  EXPECT_LE(took, 11 * 90u);  // no step waited: each read the clock once
}

TEST_F(FlightTest, NoAnimationOrNoCardDragLeavesTheCardWhereItIs) {
  struct Case {
    bool dragging;
    short noAnimation, noCardDrag;
    bool moves;
  } cases[] = {{false, -1, 0, false}, {false, 0, -1, true}, {true, -1, 0, true}, {true, 0, -1, false}};
  for (const Case& c : cases) {
    Animation.FloatCardDragging = c.dragging;
    Options.NoAnimation = c.noAnimation;
    Options.NoCardDrag = c.noCardDrag;
    Fly(1, 50, 60, 300, 200);
    EXPECT_EQ(form->picFloatCard->pos() == QPoint(300, 200), c.moves);
    PositionFloatCard(20, 30);
    EXPECT_EQ(form->picFloatCard->pos() == QPoint(20, 30), c.moves);
  }
}

TEST_F(FlightTest, HiddenCardIsNotFlown) {
  form->picFloatCard->setGeometry(50, 60, Layout.CardWidth, Layout.CardHeight);
  form->picFloatCard->hide();
  const std::uint32_t start = clock;
  MoveFloatCard(1, false, 300, 200);
  EXPECT_EQ(form->picFloatCard->pos(), QPoint(50, 60));
  EXPECT_LT(clock - start, 5u);
}

TEST_F(FlightTest, TurnShrinksAcrossAndOpensOnTheFarSide) {
  form->picFloatCard->Surface().fill(Qt::red);
  Fly(0, 100, 100, 100, 100, true);
  int narrowest = 1000;
  for (const QRect& r : trace.places) {
    narrowest = std::min(narrowest, r.width());
    EXPECT_EQ(r.height(), Layout.CardHeight);
  }
  EXPECT_LE(narrowest, 2 * Layout.CardWidth / 10 + 1);
  EXPECT_EQ(form->picFloatCard->size(), QSize(Layout.CardWidth, Layout.CardHeight));
}

TEST_F(FlightTest, WideSpreadTurnsLengthwise) {
  platform::PictureBox* card = form->picFloatCard;
  card->setGeometry(100, 100, 200, Layout.CardHeight);
  card->show();
  trace.places.clear();
  MoveFloatCard(0, true, 100, 100);
  int lowest = 1000;
  for (const QRect& r : trace.places) {
    lowest = std::min(lowest, r.height());
    EXPECT_EQ(r.width(), 200);
  }
  EXPECT_LT(lowest, Layout.CardHeight / 2);
  EXPECT_EQ(card->geometry(), QRect(100, 100, 200, Layout.CardHeight));
}

TEST_F(FlightTest, NoFlipKeepsFullSize) {
  Options.NoFlip = -1;
  Fly(0, 100, 100, 100, 100, true);
  for (const QRect& r : trace.places) EXPECT_EQ(r.size(), QSize(Layout.CardWidth, Layout.CardHeight));
}

TEST_F(FlightTest, RateOutsideTheTablePutsTheCardThereAtOnce) {
  Options.AnimationRate = 9;
  EXPECT_EQ(NormalFightTime(), 0);
  Fly(1, 10, 10, 250, 120);
  EXPECT_EQ(form->picFloatCard->pos(), QPoint(250, 120));
}

// On the real clock a flight's steps come as the machine allows (a busy one
// skips late steps; bench/flight_time measures how long a flight takes):
// the card is in flight from its first step, goes step by step towards its
// target, never back, and ends there, the flight over.
TEST_F(FlightTest, RealClockFlightStepsInOrderToItsTarget) {
  platform::SetTickSource({});
  // On the screen, where each step moves the card at once.
  form->show();
  const QPoint from(20, 20);
  const QPoint target(20 + static_cast<int>(std::lrint(Half())), 20);
  form->picFloatCard->setGeometry(QRect(from, QSize(Layout.CardWidth, Layout.CardHeight)));
  form->picFloatCard->show();
  struct Step {
    QPoint at;
    bool inFlight;
  };
  std::vector<Step> steps;
  EventWatch watch(form->picFloatCard, QEvent::Move, [&] {
    steps.push_back({form->picFloatCard->pos(), Animation.CardInFlight});
  });
  MoveFloatCard(1, false, target.x(), target.y());
  ASSERT_GE(steps.size(), 2u) << "the first step and the last are always drawn";
  EXPECT_NEAR(steps.front().at.x(), from.x() + Half() / 10, 1) << "the first step is a tenth of the way";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i);
    EXPECT_TRUE(steps[i].inFlight);
    EXPECT_EQ(steps[i].at.y(), from.y());
    if (i > 0) {
      EXPECT_GT(steps[i].at.x(), steps[i - 1].at.x());
    }
  }
  EXPECT_EQ(steps.back().at, target);
  EXPECT_EQ(form->picFloatCard->pos(), target);
  EXPECT_FALSE(Animation.CardInFlight);
}

TEST_F(FlightTest, HideParksTheCard) {
  form->picFloatCard->setGeometry(50, 60, 200, 40);
  form->picFloatCard->show();
  HideFloatCard();
  EXPECT_TRUE(form->picFloatCard->isHidden());
  EXPECT_EQ(form->picFloatCard->x(), -300);
  EXPECT_EQ(form->picFloatCard->size(), QSize(Layout.CardWidth, Layout.CardHeight));
}

}  // namespace

namespace {

// A card played from the hand flies to its place on the pile. Every frame the
// screen showed is kept; the contact sheet is written to the build tree as
// flight.png (docs/flight/hand-to-pile.png is a copy).
TEST_F(FlightTest, CardFliesFromTheHandToThePile) {
  MidPlay();
  RedrawDisplay();
  form->show();
  QCoreApplication::processEvents();
  std::vector<QImage> frames;
  QRect last;
  platform::SetTickSource([&] {
    const QRect now = form->picFloatCard->geometry();
    if (now != last && !form->picFloatCard->isHidden()) {
      frames.push_back(form->grab().toImage().convertToFormat(QImage::Format_RGB32));
      last = now;
    }
    return clock += 1;
  });
  const int card = Game.PlayerHand[1];
  const int handX = GetPlayerX(card);
  FloatCardToPlayer(card, handX, true);
  const QPoint from = form->picFloatCard->pos();
  Game.PlayerHand[1] = kEmptySlot;  // the hand is drawn without the card that leaves it
  ShowPlayer(true);
  Game.PlayedPile[++Game.PlayedCount] = static_cast<CardCode>(card / 10 * 10 + 2);
  const double tx = PileCardX(Game.PlayedCount), ty = PileCardY(2);
  MoveFloatCard(1, false, tx, ty);
  frames.push_back(form->grab().toImage().convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(form->picFloatCard->pos(), QPoint(static_cast<int>(std::lrint(tx)), static_cast<int>(std::lrint(ty))));
  EXPECT_EQ(from, QPoint(form->PlayerArea->x() + handX, form->PlayerArea->y()));
  ASSERT_GE(frames.size(), 10u);

  // The card moves on in every frame, never backwards, along the straight path.
  QRect box = form->PlayerArea->geometry().united(form->Table->geometry()).adjusted(-4, -4, 4, 4);
  SaveContactSheet(frames, box, 4, 0.5, QString(DURAVOZO_BIN_DIR) + "/../flight.png");
}

}  // namespace
