/*
 * Tests how cards are composed from a sheet and a layout file. Load writes both into the install
 * folder, reads them back through GetParameters and LoadImageFile, and DrawCard then paints into
 * Cards.Picture1, which the tests probe pixel by pixel. As each part of the sheet has its own
 * colour, a probe shows which part was drawn, and a count shows whether it was drawn whole. Load
 * must come before the first DrawCard, and each draw replaces the picture of the one before.
 */
#include "table/cards/card_painter.h"

#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "table/cards/card_layout.h"
#include "table/cards/cards_state.h"
#include "tests/support/test_support.h"
#include "tests/table/cards/card_fixtures.h"

namespace {

using namespace fixtures;

// The worked example at the small size: W 57, H 77, T 13, PipSuitX 15, PipSuitY 14.
const char kExampleLayout[] =
    "ImageSource = Cards\r\n"
    "ImageFile = test1.png\r\n"
    "PipSuitX = 15\r\nPipSuitY = 14\r\n"
    "PicSuitX = 12\r\nPicSuitY = 12\r\n"
    "Corners = 2\r\nCornerWidth = 13\r\nCornerHeight = 30\r\n"
    "CardIndSuitY = 20\r\nCardIndNumY = 3\r\n"
    "CentPipAdjY = 1, 2, 3, 4\r\n"
    "PicSuitSide = 1, 2, 3\r\n";

class CardPainterTest : public GameTest {
 protected:
  // The extra lines follow the example layout, so a test can add a key or give one again with
  // another value. The sheet is always of size 1, which the fixed coordinates in the tests depend
  // on. A failed ASSERT_TRUE leaves only this function, not the test that called it.
  void Load(bool narrowPips = false, const QByteArray& extra = {}) {
    SavePicture(MakeSheet(1, narrowPips), App.InstallFolder + "/Cards/Images/test1.png");
    const QString path = App.InstallFolder + "/Cards/Layouts/Test1.txt";
    WriteFile(path, QByteArray(kExampleLayout) + extra);
    Cards.CardLayout.LayoutFilePath = path;
    ASSERT_TRUE(GetParameters());
    LoadImageFile();
  }

 public:
  QImage& pic() { return Cards.Picture1; }
  // Drops the alpha byte, which QImage sets to 255 for this format; colours made with qRgb need
  // the same mask before they are compared.
  QRgb at(int x, int y) { return pic().pixel(x, y) & 0xFFFFFF; }
  // Counts pixels of one colour in a rectangle whose corners are both included; -1 for the far
  // corner means the last column or row.
  int Count(QRgb c, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    if (x1 < 0) x1 = pic().width() - 1;
    if (y1 < 0) y1 = pic().height() - 1;
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += at(x, y) == (c & 0xFFFFFF);
    return n;
  }
};

// Top-left corner of a pip on the card; one that is not upright is turned by 180 degrees.
struct Pip {
  int x, y;
  bool upright;
};

// Gives the places worked out by hand for the small card. The right and bottom places mirror the
// left and top ones: 57 - 9 - 13 = 35 and 77 - 10 - 13 = 54. A pip 12 wide moves the right column
// to 36. The adj value shifts only the middle pip of ranks 3, 5 and 9.
std::vector<Pip> ExpectedPips(int rank, int xR, int xM, int adj) {
  const int xL = 9, xM2 = 23, yT = 10, yB = 54;
  std::vector<Pip> four{{xL, yT, true}, {xR, yT, true}, {xL, yB, false}, {xR, yB, false}};
  std::vector<Pip> eight = four;
  for (Pip p : {Pip{xL, 24, true}, {xR, 24, true}, {xL, 40, false}, {xR, 40, false}}) eight.push_back(p);
  std::vector<Pip> out;
  switch (rank) {
    case 2:
      return {{xM2, yT, true}, {xM2, yB, false}};
    case 3:
      return {{xM2, yT, true}, {xM2, yB, false}, {xM2, 31 + adj, true}};
    case 4:
      return four;
    case 5:
      out = four;
      out.push_back({xM, 31 + adj, true});
      return out;
    case 6:
      out = four;
      out.push_back({xL, 32, true});
      out.push_back({xR, 32, true});
      return out;
    case 7:
      out = four;
      for (Pip p : {Pip{xL, 32, true}, {xR, 32, true}, {xM, 20, true}}) out.push_back(p);
      return out;
    case 8:
      return eight;
    case 9:
      out = eight;
      out.push_back({xM, 31 + adj, true});
      return out;
    case 10:
      out = eight;
      out.push_back({xM, 16, true});
      out.push_back({xM, 45, false});
      return out;
  }
  return out;
}

void CheckPips(CardPainterTest& t, bool narrow) {
  const int w = narrow ? 12 : 13, T = 13;
  for (short suit = 1; suit <= 4; ++suit)
    for (short rank = 2; rank <= 10; ++rank) {
      DrawCard(rank, suit, 2);
      // The suit doubles as the adjustment, because CentPipAdjY is 1, 2, 3, 4 for the four suits:
      // the middle pip lies at y 32 for suit 1 and at 35 for suit 4.
      const auto pips = ExpectedPips(rank, narrow ? 36 : 35, 22, suit);
      for (const Pip& p : pips) {
        // A turned pip shows its lower colour first. Probing two opposite corners checks both the
        // place and the turning.
        const QRgb first = p.upright ? PipTop(suit) : PipBottom(suit);
        const QRgb last = p.upright ? PipBottom(suit) : PipTop(suit);
        EXPECT_EQ(t.at(p.x, p.y), first & 0xFFFFFF)
            << "rank " << rank << " suit " << suit << " at " << p.x << "," << p.y;
        EXPECT_EQ(t.at(p.x + w - 1, p.y + T - 1), last & 0xFFFFFF) << "rank " << rank << " suit " << suit;
      }
      // Nothing but these pips carries the pip colours.
      const int inked = t.Count(PipTop(suit)) + t.Count(PipBottom(suit));
      // A ten must show 10 * 13 * 13 = 1690 pixels, or 1560 with narrow pips. A pip too many, or
      // two that overlap, changes the sum.
      EXPECT_EQ(inked, int(pips.size()) * w * T) << "rank " << rank << " suit " << suit;
    }
}

// A block copied partly beyond the source's edge takes black there, and
// only the part inside the destination is written.
TEST(PlainCopy, ABlockBeyondTheSourceIsBlackAndCutAtTheDestination) {
  QImage src(4, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) src.setPixel(x, y, qRgb(10 * x, 10 * y, 5));
  QImage dest(5, 5, QImage::Format_RGB32);
  dest.fill(Qt::white);
  // The block covers x 3 to 6 and y -1 to 2, so only columns 3 and 4 of rows 0 to 2 are written.
  // Pixel (3, 0) takes source (2, 2); (3, 1) would take (2, 3), one row below the source, and
  // turns black.
  PlainBlt(dest, 3, -1, 4, 4, src, 2, 1);
  EXPECT_EQ(dest.pixel(3, 0), qRgb(20, 20, 5));
  EXPECT_EQ(dest.pixel(4, 0), qRgb(30, 20, 5));
  EXPECT_EQ(dest.pixel(3, 1), qRgb(0, 0, 0)) << "below the source";
  EXPECT_EQ(dest.pixel(4, 2), qRgb(0, 0, 0));
  EXPECT_EQ(dest.pixel(2, 0), qRgb(255, 255, 255)) << "left of the block";
  EXPECT_EQ(dest.pixel(3, 3), qRgb(255, 255, 255)) << "below the block";
  // A picture copied onto itself takes the block as it was before the copy.
  QImage self = src.copy();
  // Copying pixel by pixel in place would smear column 0 to the right; (3, 2) must hold what (2,
  // 2) held before.
  PlainBlt(self, 1, 0, 3, 3, self, 0, 0);
  EXPECT_EQ(self.pixel(1, 0), qRgb(0, 0, 5));
  EXPECT_EQ(self.pixel(3, 2), qRgb(20, 20, 5));
}

TEST_F(CardPainterTest, PipsLieWhereTheWorkedExamplePutsThem) {
  Load();
  CheckPips(*this, false);
}

TEST_F(CardPainterTest, NarrowPipsAreOneColumnNarrowerAndMirrored) {
  Load(true);
  CheckPips(*this, true);
}

TEST_F(CardPainterTest, FaceHasWhiteGroundAndBlackBorder) {
  Load();
  // A four has no pip in the middle, so the centre pixel shows the bare ground.
  DrawCard(4, 1, 2);
  EXPECT_EQ(pic().size(), QSize(57, 77));
  for (auto [x, y] : {std::pair{0, 0}, {56, 0}, {0, 76}, {56, 76}, {28, 0}, {0, 38}})
    EXPECT_EQ(at(x, y), 0u) << x << "," << y;
  EXPECT_EQ(at(28, 38), 0xFFFFFFu);
}

TEST_F(CardPainterTest, CornerIndexIsCutAtTheBoxButNotAtTheTopRight) {
  Load();
  DrawCard(1, 1, 2);  // an ace: nothing but the index over its picture
  // the corner suit symbol starts at y 20 and is cut at the box height 30
  EXPECT_EQ(Count(CornerSuit(1), 1, 0, 1, 40), 11);
  EXPECT_EQ(at(1, 3), Glyph(0, 6) & 0xFFFFFF);  // the A
  EXPECT_EQ(Count(Glyph(0, 6), 43, 0, 55, 20), 0) << "no top-right index with two corners";
  // the box turned into the bottom-right corner
  EXPECT_EQ(at(55, 75), at(1, 1));
  EXPECT_EQ(at(55, 73), Glyph(0, 6) & 0xFFFFFF);
  DrawCard(1, 1, 4);
  // The right-hand index starts at 57 - 1 - 13 = 43. Here all 13 rows of the symbol are present,
  // as no box cuts it.
  EXPECT_EQ(Count(CornerSuit(1), 43, 0, 43, 40), 13) << "the top-right symbol is drawn whole";
  EXPECT_EQ(at(43, 3), Glyph(0, 6) & 0xFFFFFF);
  // and the top-right box, turned, in the bottom-left corner
  EXPECT_EQ(at(14 - 12, 75 - 2), Glyph(0, 6) & 0xFFFFFF);
}

TEST_F(CardPainterTest, RedSuitsTakeTheRedGlyphsAndNotationCodesShareTiles) {
  // Without this the court symbol at (6, 5) would cover part of the index that is compared here.
  Load(false, "PicSuitSide = 0, 0, 0\r\n");
  DrawCard(15, 1, 2);
  const QImage code15 = pic().copy(1, 3, 13, 13);
  DrawCard(32, 1, 2);
  // Count takes both corners as included, so 1 to 13 and 3 to 15 are the same 13 by 13 pixels that
  // copy takes by width and height.
  EXPECT_EQ(Count(Glyph(0, 7), 1, 3, 13, 15), 13 * 13);
  EXPECT_EQ(code15, pic().copy(1, 3, 13, 13));
  DrawCard(21, 3, 2);
  const QImage code21 = pic().copy(1, 3, 13, 13);
  DrawCard(33, 3, 2);
  EXPECT_EQ(at(1, 3), Glyph(2, 10) & 0xFFFFFF);
  EXPECT_EQ(code21, pic().copy(1, 3, 13, 13));
}

TEST_F(CardPainterTest, NegativeCodeDrawsTheBack) {
  Load();
  DrawCardBack(3);
  const QImage back = pic().copy();
  EXPECT_EQ(at(20, 20), CellColour(0, 5) & 0xFFFFFF);
  // Suit and corner count differ from a plain call on purpose: for a negative code they must not
  // change the picture.
  DrawCard(-3, 2, 4);
  EXPECT_EQ(pic(), back);
  DrawCardBack(2);
  EXPECT_EQ(at(20, 20), CellColour(3, 4) & 0xFFFFFF);
}

TEST_F(CardPainterTest, JokersCopyTheirOwnCornerUnlessFixed) {
  Load();
  DrawCard(0, 1, 4);  // the black joker
  // The suit chooses the joker: 1 and 4 give the cell in column 1, 3 gives the one in column 0.
  // The sheet puts a black mark at 2 to 4 in both directions of each joker cell, just inside the
  // card's border, and the probes follow that mark.
  EXPECT_EQ(at(20, 30), CellColour(1, 4) & 0xFFFFFF);
  EXPECT_EQ(at(3, 3), 0u) << "its own mark";
  EXPECT_EQ(at(53, 73), 0u) << "turned to the bottom right";
  EXPECT_EQ(at(57 - 1 - 13 + 2, 3), 0u) << "copied to the top right";
  EXPECT_EQ(Count(Glyph(0, 0)) + Count(CornerSuit(1)), 0) << "a joker has no drawn index";
  DrawCard(0, 3, 2);  // the red joker
  EXPECT_EQ(at(20, 30), CellColour(0, 4) & 0xFFFFFF);

  Load(false, "FixedJokers = 1\r\n");
  // With fixed jokers the corner is not copied, so the cell's own colour remains where the mark
  // would otherwise have landed.
  DrawCard(0, 4, 4);
  EXPECT_EQ(at(53, 73), CellColour(1, 4) & 0xFFFFFF);
  EXPECT_EQ(at(44, 3), CellColour(1, 4) & 0xFFFFFF);
}

TEST_F(CardPainterTest, CourtSymbolsFollowTheSideOfEachRank) {
  Load();
  // jack: left only; xP 6, yP 5; turned copy at (38, 59)
  DrawCard(11, 2, 2);
  EXPECT_EQ(at(6, 5), CourtTop(2) & 0xFFFFFF);
  EXPECT_EQ(at(38, 59), CourtBottom(2) & 0xFFFFFF);
  // The full count shows that the symbol lies over the index, whose glyph at 1 to 13 shares some
  // of its columns.
  EXPECT_EQ(Count(CourtTop(2)) + Count(CourtBottom(2)), 2 * 13 * 13);
  // queen: right only, at W - T - xP = 38
  DrawCard(12, 2, 2);
  EXPECT_EQ(at(38, 5), CourtTop(2) & 0xFFFFFF);
  EXPECT_EQ(at(6, 59), CourtBottom(2) & 0xFFFFFF);
  // king: both
  DrawCard(13, 2, 2);
  EXPECT_EQ(Count(CourtTop(2)) + Count(CourtBottom(2)), 4 * 13 * 13);
  EXPECT_EQ(at(20, 40), CellColour(3, 1) & 0xFFFFFF);
}

TEST_F(CardPainterTest, SymmetricCourtBottomIsTheTurnedTopHalf) {
  Load(false, "PictureSym = 1\r\n");
  DrawCard(13, 4, 2);
  // 77 / 2 is 38, so rows 0 to 37 are compared with rows 76 to 39; the middle row has no partner.
  for (int y = 0; y < 77 / 2; ++y)
    for (int x = 0; x < 57; ++x) ASSERT_EQ(at(56 - x, 76 - y), at(x, y)) << x << "," << y;
}

TEST_F(CardPainterTest, NumberCardsGetTheFrameOnlyWhenItIsOne) {
  Load(false, "CardFrame = 1\r\n");
  DrawCard(7, 1, 2);
  // This point lies below the seven's lowest pips, which end at row 66, so it shows the ground
  // itself.
  EXPECT_EQ(at(28, 70), CellColour(4, 5) & 0xFFFFFF);
  Load(false, "CardFrame = 2\r\n");
  DrawCard(7, 1, 2);
  EXPECT_EQ(at(28, 70), 0xFFFFFFu);
}

TEST_F(CardPainterTest, OverlayIsLaidOverTheChosenCardOnly) {
  Load(false, "CardOverlay = 1, 4\r\n");
  DrawCard(1, 4, 2);
  // The overlay's two numbers are rank and suit. Suit 3's ace still shows its own picture at the
  // same point.
  EXPECT_EQ(at(28, 38), CellColour(4, 4) & 0xFFFFFF);
  DrawCard(1, 3, 2);
  EXPECT_EQ(at(28, 38), CellColour(0, 2) & 0xFFFFFF);
}

struct NotationCase {
  const char* lang;
  short ace, jack, queen, king;
};

TEST_F(CardPainterTest, RankIndexFollowsTheNotation) {
  // The last three rows show that the name must match exactly: another case, a doubled space or an
  // empty name falls back to the codes 1, 11, 12 and 13.
  const NotationCase cases[] = {
      {"Anglo-American (A/K/Q/J)", 1, 11, 12, 13},
      {"German (A/K/D/B)", 1, 16, 20, 13},
      {"French/Spanish (A/R/D/V)", 1, 33, 20, 32},
      {"Dutch (A/H/V/B)", 1, 16, 21, 22},
      {"Italian (A/R/D/F)", 1, 24, 20, 32},
      {"Russian (T/K/D/B)", 26, 16, 27, 13},
      {"Norwegian/Swedish (E/K/D/Kn)", 23, 25, 20, 13},
      {"Danish (E/K/D/B)", 23, 16, 20, 13},
      {"Finnish/Numerals (1/13/12/11)", 28, 29, 30, 31},
      {"german (A/K/D/B)", 1, 11, 12, 13},
      {"German  (A/K/D/B)", 1, 11, 12, 13},
      {"", 1, 11, 12, 13},
  };
  for (const NotationCase& c : cases) {
    Options.CardLang = c.lang;
    EXPECT_EQ(RankIndex(1), c.ace) << c.lang;
    EXPECT_EQ(RankIndex(11), c.jack) << c.lang;
    EXPECT_EQ(RankIndex(12), c.queen) << c.lang;
    EXPECT_EQ(RankIndex(13), c.king) << c.lang;
    // Number cards keep their rank as their code in every notation.
    for (short r = 2; r <= 10; ++r) EXPECT_EQ(RankIndex(r), r) << c.lang;
  }
}

TEST_F(CardPainterTest, NotationChangesOnlyTheGlyph) {
  Load();
  // The picture comes from the cell of the rank that the code stands for, the index from the glyph
  // tile of the code itself. Clubs read the second tile column here and hearts the third.
  DrawCard(26, 1, 2);  // the Russian ace of clubs: the ace's picture, the T glyph
  EXPECT_EQ(at(28, 38), CellColour(0, 0) & 0xFFFFFF);
  EXPECT_EQ(at(1, 3), Glyph(1, 12) & 0xFFFFFF);
  DrawCard(31, 3, 2);  // the Finnish king of hearts: red glyph 13
  EXPECT_EQ(at(28, 38), CellColour(3, 2) & 0xFFFFFF);
  EXPECT_EQ(at(1, 3), Glyph(2, 15) & 0xFFFFFF);
}

}  // namespace
