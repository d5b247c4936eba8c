// The corner index of the game's own cards at the smaller sizes: a club and
// a spade of the same rank must be told apart at a glance.

#include <QImage>

#include "table/cards/cards_state.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "tests/table/display/table_scene.h"

namespace {

// The card of a suit (1 clubs, 3 spades) and rank as the strip holds it.
QImage CardPicture(int suit, int rank) {
  SetImageCoords(short(10 * (13 * (suit - 1) + rank)));
  return Cards.CardImages.copy(Layout.ImageX, Layout.ImageY, Layout.CardWidth, Layout.CardHeight)
      .convertToFormat(QImage::Format_RGB32);
}

TEST_F(TableTest, TheCornerClubAndSpadeDifferClearlyAtTheSmallSizes) {
  for (short pitch : {58, 72}) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    UseCards(pitch);
    for (int rank : {1, 5, 10}) {
      SCOPED_TRACE(testing::Message() << "rank " << rank);
      const QImage club = CardPicture(1, rank), spade = CardPicture(3, rank);
      // The top-left corner, inside the outline, holds the rank and the small suit below it.
      const QRect corner(1, 1, Cards.CardLayout.CornerWidth - 1, Cards.CardLayout.CornerHeight - 1);
      // How far apart the two are, in whole pixels of ink: at least a quarter of the ink
      // of the spade's symbol under the rank.
      double apart = 0, ink = 0;
      for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x) {
          apart += std::abs(qGray(club.pixel(x, y)) - qGray(spade.pixel(x, y))) / 255.0;
          if (y >= Cards.CardLayout.CardIndSuitY) ink += (255 - qGray(spade.pixel(x, y))) / 255.0;
        }
      ASSERT_GT(ink, 4.0);
      EXPECT_GE(apart, 0.25 * ink) << "apart " << apart << ", ink " << ink;
    }
  }
}

}  // namespace
