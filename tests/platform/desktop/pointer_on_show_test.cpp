#include "platform/desktop/pointer_on_show.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

namespace {

bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// A window with two buttons, as a box lays them out.
struct TwoButtons {
  QDialog window;
  QPushButton* first = new QPushButton("Connect", &window);
  QPushButton* second = new QPushButton("Cancel", &window);
  TwoButtons() {
    window.resize(300, 120);
    first->setGeometry(20, 60, 90, 26);
    second->setGeometry(180, 60, 90, 26);
  }
  static QPoint Centre(const QPushButton* b) { return b->mapToGlobal(b->rect().center()); }
};

// A window that asks for the pointer twice before the desktop has shown it
// (a first button, then the one that comes next) puts it on the last one
// only: the earlier request does not move it afterwards.
TEST(PointerOnShow, TheLastRequestBeforeTheWindowShowsIsTheOneThatHolds) {
  TwoButtons box;
  QCursor::setPos(0, 0);
  platform::PointAtOnceShown(&box.window, box.first);
  platform::PointAtOnceShown(&box.window, box.second);
  box.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box.window));
  EXPECT_TRUE(PumpUntil([&] { return QCursor::pos() == TwoButtons::Centre(box.second); }));
  // Whatever the window still had to do with the pointer is done.
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(QCursor::pos(), TwoButtons::Centre(box.second));
}

// A window on the screen and active has been framed: the pointer goes to the
// button at once, before anything else runs, and to the spot asked for.
TEST(PointerOnShow, AnActiveWindowGetsThePointerAtOnce) {
  TwoButtons box;
  box.window.show();
  box.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box.window));
  QCursor::setPos(0, 0);
  platform::PointAtOnceShown(&box.window, box.first);
  EXPECT_EQ(QCursor::pos(), TwoButtons::Centre(box.first));
  platform::PointAtOnceShown(&box.window, box.second, QPointF(0.5, 0.66));
  EXPECT_EQ(QCursor::pos(), box.second->mapToGlobal(QPoint(44, 16)));
}

}  // namespace
