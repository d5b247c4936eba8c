// How the window looks to the player: the game's own icon on the window, its
// boxes and the tray, and a selected red card that keeps its red pips.

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QSystemTrayIcon>

#include "display/display_state.h"
#include "engine/game_state.h"
#include "platform/picture_box.h"
#include "tests/window/pointer_scene.h"
#include "window/menus.h"

namespace {

using WindowLook = PointerTest;

// The game's icon as the data folder's picture holds it, at one size.
QIcon GameIcon(int size) {
  return QIcon(QString(DURAVOZO_SOURCE_DIR) + QString("/assets/Icons/duravozo-%1.png").arg(size));
}

QImage Shown(const QIcon& icon, int size) {
  return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(WindowLook, TheWindowItsBoxesAndTheTrayShowTheGamesOwnIcon) {
  for (const int size : {16, 32, 48}) {
    SCOPED_TRACE(size);
    const QImage expected = Shown(GameIcon(size), size);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(Shown(form->windowIcon(), size), expected);
    // Every other window of the game, the boxes among them, takes it from the program.
    EXPECT_EQ(Shown(QApplication::windowIcon(), size), expected);
    if (QSystemTrayIcon* tray = TrayIcon()) {
      EXPECT_EQ(Shown(tray->icon(), size), expected);
    }
  }
}

// The highlight tints the card's white; black stays black and red stays red
// (an AND with the green highlight turned the red pips black).
TEST_F(WindowLook, ASelectedRedCardKeepsItsRedPips) {
  Hand({Card(4, 5), Card(1, 9), Card(2, 12), Card(3, 2), Card(4, 10), Card(1, 1)});
  Throwing();
  // The visible strip of the first card, with its corner index.
  const QRect area(Layout.PlayerSpreadLeft, 0, Layout.PlayerCardStep, Layout.CardHeight);
  const QPoint slot = SlotPoint(1);
  auto pixels = [&] { return form->PlayerArea->Surface().copy(area); };
  const QImage plain = pixels();
  Click(slot);
  ASSERT_TRUE(Game.PlayerSelected[1]);
  const QImage chosen = pixels();
  int red = 0, stillRed = 0, white = 0, tinted = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) {
      const QColor before = plain.pixelColor(x, y), after = chosen.pixelColor(x, y);
      if (before.red() > 180 && before.green() < 60 && before.blue() < 60) {
        ++red;
        stillRed += after.red() > 2 * after.green() + 40 && after.red() > 2 * after.blue() + 40;
      }
      if (before == Qt::white) {
        ++white;
        tinted += after != Qt::white;
      }
    }
  ASSERT_GT(red, 20) << "the five of hearts has red pips";
  EXPECT_EQ(stillRed, red);
  EXPECT_GT(tinted, white / 2) << "the card's white takes the highlight colour";
}

}  // namespace
