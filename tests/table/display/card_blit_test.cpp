/*
 * Checks CrdBlt, which copies one card from the shared strip in Cards.CardImages to a picture box
 * with rounded or square corners and an optional highlight. The fixture builds a tiny strip and a
 * box filled with a known colour, so each pixel shows whether it was copied, tinted, blackened or
 * left alone. The outcome depends on the drawing operation, the size asked for,
 * Options.TrueCorners, Options.CardHiliteColor and the box's name. A coloured highlight also
 * writes to the strip itself, so the strip is shared state between calls.
 */
#include "table/display/card_blit.h"

#include <QPainter>
#include <memory>

#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"
#include "tests/support/test_support.h"

namespace {

constexpr int CW = 9, CH = 12, X = 5, Y = 5;
const QRgb kBack = qRgb(50, 60, 70);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// A strip of small cards: cell (0, 0) a white card with a black outline and
// a black line down column 4; cell (1, 0) coloured by its row.
class CardBlitTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // One column separates the cells, so the pitch is 10 for a card 9 wide. Source positions
    // passed to CrdBlt are pixels in the strip, not cell numbers.
    Layout.CardPitch = CW + 1;
    Layout.CardWidth = CW;
    Layout.CardHeight = CH;
    QImage strip(13 * (CW + 1), 5 * CH, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    p.setPen(Qt::black);
    // With a one-pixel pen, drawRect reaches one pixel past the given width and height, so CW - 1
    // and CH - 1 outline exactly 9 x 12 pixels.
    p.drawRect(0, 0, CW - 1, CH - 1);
    p.drawLine(4, 0, 4, CH - 1);
    // Red is ten times the row, so a drawn pixel tells which row of the card it came from: 90
    // means row 9.
    for (int y = 0; y < CH; ++y) p.fillRect(CW + 1, y, CW, 1, QColor(10 * y, 100, 200));
    p.end();
    Cards.CardImages = strip;
    dest = std::make_unique<platform::PictureBox>(nullptr, "PlayerArea");
    dest->resize(30, 30);
    dest->Surface().fill(kBack);
  }
  void TearDown() override {
    // The box goes before the base fixture is torn down, the reverse of the order in SetUp.
    dest.reset();
    GameTest::TearDown();
  }
  QRgb At(int x, int y) const { return dest->Surface().pixel(x, y); }
  // The three pixels of every corner that a rounded card leaves alone.
  std::vector<QPoint> CornerPixels() const {
    const int r = X + CW - 1, b = Y + CH - 1;
    return {{X, Y}, {X + 1, Y}, {X, Y + 1}, {r, Y}, {r - 1, Y}, {r, Y + 1},
            {X, b}, {X + 1, b}, {X, b - 1}, {r, b}, {r - 1, b}, {r, b - 1}};
  }
  // These lie one step inside each corner, where the strip's card is white. Black here in a plain
  // copy must therefore come from CrdBlt itself.
  std::vector<QPoint> DiagonalPixels() const {
    return {{X + 1, Y + 1}, {X + CW - 2, Y + 1}, {X + 1, Y + CH - 2}, {X + CW - 2, Y + CH - 2}};
  }
  std::unique_ptr<platform::PictureBox> dest;
};

TEST_F(CardBlitTest, ARoundedCardLeavesItsCornersAndBlackensTheDiagonals) {
  Options.TrueCorners = -1;
  CrdBlt(dest.get(), X, Y, CW, CH, 0, 0, kSrcCopy);
  for (const QPoint& p : CornerPixels()) EXPECT_EQ(At(p.x(), p.y()), kBack) << p.x() << "," << p.y();
  for (const QPoint& p : DiagonalPixels()) EXPECT_EQ(At(p.x(), p.y()), kBlack) << p.x() << "," << p.y();
  EXPECT_EQ(At(X + 2, Y + 6), kWhite);
  EXPECT_EQ(At(X + 4, Y + 6), kBlack) << "the card's own line";
  EXPECT_EQ(At(X + 2, Y), kBlack) << "the outline between the corners";
}

TEST_F(CardBlitTest, SquareWhenNarrowerThanACardOrWithoutTheCorners) {
  Options.TrueCorners = -1;
  // One column less than a full card is enough to switch rounding off, even with TrueCorners on.
  CrdBlt(dest.get(), X, Y, CW - 1, CH, 0, 0, kSrcCopy);
  EXPECT_EQ(At(X, Y), kBlack) << "a covered card's strip is square";
  dest->Surface().fill(kBack);
  Options.TrueCorners = 0;
  CrdBlt(dest.get(), X, Y, CW, CH, 0, 0, kSrcCopy);
  for (const QPoint& p : CornerPixels()) EXPECT_EQ(At(p.x(), p.y()), kBlack);
}

TEST_F(CardBlitTest, TheFlyingCardIsSquareUnlessItsCornersAreForced) {
  Options.TrueCorners = -1;
  // This box differs from the fixture's only in its name, and that is what makes CrdBlt treat it
  // as the flying card. Renaming it would bring the rounded corners back.
  platform::PictureBox flying(nullptr, "picFloatCard");
  flying.resize(30, 30);
  flying.Surface().fill(kBack);
  CrdBlt(&flying, X, Y, CW, CH, 0, 0, kSrcCopy);
  EXPECT_EQ(flying.Surface().pixel(X, Y), kBlack);
  flying.Surface().fill(kBack);
  Layout.ForceFloatCorners = true;
  CrdBlt(&flying, X, Y, CW, CH, 0, 0, kSrcCopy);
  EXPECT_EQ(flying.Surface().pixel(X, Y), kBack);
}

TEST_F(CardBlitTest, WithoutAHighlightColourAHighlightedCardIsInverted) {
  Options.TrueCorners = -1;
  // Zero means that no colour is chosen, so black cannot serve as a highlight colour.
  Options.CardHiliteColor = 0;
  CrdBlt(dest.get(), X, Y, CW, CH, 0, 0, kNotSrcCopy);
  EXPECT_EQ(At(X + 2, Y + 6), kBlack);
  EXPECT_EQ(At(X + 4, Y + 6), kWhite);
  for (const QPoint& p : DiagonalPixels()) EXPECT_EQ(At(p.x(), p.y()), kBlack) << "black in every look";
  for (const QPoint& p : CornerPixels()) EXPECT_EQ(At(p.x(), p.y()), kBack);
}

// A selected card keeps its own look: the paper takes a light wash of the
// highlight colour, black and red ink stay as they are, and a frame of the
// colour inside the outline marks the choice.
TEST_F(CardBlitTest, AHighlightColourWashesThePaperFramesTheCardAndKeepsTheInk) {
  const QRgb red = qRgb(255, 0, 0);
  // The red pixel goes in cell column 5, clear of the black line in column 4 and the frame in
  // columns 2 and 6. Column 3 is then left to show the washed paper.
  Cards.CardImages.setPixel(5, 6, red);
  Options.CardHiliteColor = 0x00FF00;
  for (const Flag16 corners : {Flag16(-1), Flag16(0)}) {
    Options.TrueCorners = corners;
    dest->Surface().fill(kBack);
    CrdBlt(dest.get(), X, Y, CW, CH, 0, 0, kNotSrcCopy);
    const QRgb paper = At(X + 3, Y + 6);
    EXPECT_EQ(qGreen(paper), 255) << corners;
    EXPECT_GT(qRed(paper), 128) << "a light wash, not the solid colour: " << corners;
    EXPECT_LT(qRed(paper), 255) << corners;
    EXPECT_EQ(qRed(paper), qBlue(paper));
    EXPECT_EQ(At(X + 4, Y + 6), kBlack) << corners;
    EXPECT_EQ(At(X + 5, Y + 6), red) << "red pips stay red: " << corners;
    // The frame is three quarters of the highlight colour: 255 x 3 / 4 = 191.
    EXPECT_EQ(At(X + 2, Y + 6), qRgb(0, 191, 0)) << "the frame, left: " << corners;
    EXPECT_EQ(At(X + CW - 3, Y + 6), qRgb(0, 191, 0)) << "the frame, right: " << corners;
    EXPECT_EQ(At(X + 3, Y + 2), qRgb(0, 191, 0)) << "the frame, top: " << corners;
  }
  // The colour is each call's own.
  Options.CardHiliteColor = 0x0000FF;
  CrdBlt(dest.get(), X, Y, CW, CH, 0, 0, kNotSrcCopy);
  EXPECT_EQ(At(X + 2, Y + 6), qRgb(191, 0, 0));
  // The last cell of the strip, column 12 of row 4, is filled with the current highlight colour.
  // It is filled anew when the colour changes, so no card picture can be kept there.
  EXPECT_EQ(Cards.CardImages.pixel(12 * (CW + 1) + 3, 4 * CH + 3), qRgb(255, 0, 0));
  // A card covered by the next shows the frame's left side only.
  dest->Surface().fill(kBack);
  // Only card columns 0 to 4 are drawn. Column 2 carries the frame's left side, and column 4 must
  // show the card's own ink.
  CrdBlt(dest.get(), X, Y, 5, CH, 0, 0, kNotSrcCopy);
  EXPECT_EQ(At(X + 2, Y + 6), qRgb(191, 0, 0));
  EXPECT_EQ(At(X + 4, Y + 6), kBlack) << "no right side on the strip's edge";
}

TEST_F(CardBlitTest, AlwaysTintedWithNoColourIsBlackAllOver) {
  Options.TrueCorners = -1;
  Options.CardHiliteColor = 0;
  CrdBlt(dest.get(), X, Y, CW, CH, 0, 0, kAlwaysTint);
  // The two rows at the top and bottom are left out because the rounded corners there keep the
  // background.
  for (int y = Y + 2; y < Y + CH - 2; ++y)
    for (int x = X; x < X + CW; ++x) ASSERT_EQ(At(x, y), kBlack) << x << "," << y;
}

TEST_F(CardBlitTest, AShortRoundedBlitDrawsNoBottomCorners) {
  Options.TrueCorners = -1;
  CrdBlt(dest.get(), X, Y, CW, CH - 3, CW + 1, 0, kSrcCopy);
  // Nine rows were asked for, yet row 9 is drawn: the body starts at row 2 and is 12 - 4 = 8 rows
  // high, so it ends at row 9.
  EXPECT_EQ(At(X + 4, Y + CH - 3), qRgb(10 * (CH - 3), 100, 200)) << "the body always covers CardHeight - 4 rows";
  EXPECT_EQ(At(X + 4, Y + CH - 2), kBack);
  EXPECT_EQ(At(X + 1, Y + CH - 2), kBack) << "no bottom corner pixel";

  // Ten rows is the least height that brings the bottom corners, and with them rows 10 and 11, so
  // the whole card appears.
  CrdBlt(dest.get(), X, Y, CW, CH - 2, CW + 1, 0, kSrcCopy);
  EXPECT_EQ(At(X + 4, Y + CH - 2), qRgb(10 * (CH - 2), 100, 200));
  EXPECT_EQ(At(X + 4, Y + CH - 1), qRgb(10 * (CH - 1), 100, 200)) << "the bottom rows come from the card's own rows";
  EXPECT_EQ(At(X + 1, Y + CH - 2), kBlack);
}

TEST_F(CardBlitTest, AnotherOperationIsAppliedUnchangedWithoutTint) {
  Options.TrueCorners = 0;
  Options.CardHiliteColor = 0x00FF00;
  const QRgb marker = qRgb(1, 2, 3);
  // The marker sits in the cell that a highlight would fill. Its survival shows that the
  // operation, not the colour being set, decides whether the strip is written.
  Cards.CardImages.setPixel(12 * (CW + 1) + 3, 4 * CH + 3, marker);
  CrdBlt(dest.get(), X, Y, CW, CH, 0, 0, kSrcAnd);
  EXPECT_EQ(At(X + 2, Y + 6), kBack) << "white AND the background";
  EXPECT_EQ(At(X + 4, Y + 6), kBlack);
  EXPECT_EQ(Cards.CardImages.pixel(12 * (CW + 1) + 3, 4 * CH + 3), marker) << "the tint cell is not touched";
}

TEST_F(CardBlitTest, ACardPartlyOffItsSurfaceDrawsWhatOverlaps) {
  Options.TrueCorners = -1;
  // Card columns 0 to 4 and rows 4 to 11 fall on the box, so box pixel 27, 4 is card column 2, row
  // 8.
  CrdBlt(dest.get(), 25, -4, CW, CH, 0, 0, kSrcCopy);
  EXPECT_EQ(At(27, 4), kWhite);
  EXPECT_EQ(At(29, 0), kBlack) << "the line down column 4 of the card";
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
