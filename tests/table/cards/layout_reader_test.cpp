/*
 * Writes small layout files, reads them with GetParameters() and checks what arrives in
 * Cards.CardLayout and Cards.Picture2. A read clears the plain values but keeps the image source
 * and the loaded sheet from the read before, so both the order of reads and the order of lines in
 * a file matter. The later tests cover LoadImageFile(), which adds turned symbols to a loaded
 * sheet, and the helpers that recognise sheet sizes and build file paths.
 */
#include "foundation/app/app_state.h"
#include "table/cards/card_layout.h"
#include "table/cards/cards_state.h"
#include "tests/support/test_support.h"
#include "tests/table/cards/card_fixtures.h"

namespace {

using namespace fixtures;

class LayoutReaderTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Two sheets of different sizes, so the size a test finds tells which of them was loaded.
    SavePicture(MakeSheet(1), App.InstallFolder + "/Cards/Images/small.png");
    SavePicture(MakeSheet(2), App.InstallFolder + "/Cards/Images/regular.png");
  }
  // Reads a layout file with the given lines.
  bool Read(const QByteArray& text) {
    const QString path = App.InstallFolder + "/Cards/Layouts/Try2.txt";
    WriteFile(path, text);
    // The path has to be set before each read, because a read that finds no sheet clears it.
    Cards.CardLayout.LayoutFilePath = path;
    return GetParameters();
  }
  const CardLayoutRecord& L() { return Cards.CardLayout; }
};

TEST_F(LayoutReaderTest, ReadsEveryKeyAndDerivesTheSize) {
  ASSERT_TRUE(
      Read("' a comment\r\n"
           "   ' a comment after blanks\r\n"
           "\r\n"
           "DeckName = Try it's\r\n"
           "DeckSizeMake=2\r\n"
           "BackName1 = Blue\r\n"
           "ImageSource = Cards\r\n"
           "ImageFile = regular.png\r\n"
           "PipSuitX = 23\r\nPipSuitY = -4\r\nPicSuitX = 22\r\nPicSuitY = 14\r\n"
           "Corners = 4\r\nCornerWidth = 14\r\nCornerHeight = 26\r\n"
           "CardIndSuitY = 17\r\nCardIndNumY = 3\r\n"
           "CentPipAdjY = 1, 2, 3, 4\r\n"
           "PicSuitSide = 1, 2, 3, 9\r\n"
           "RightPicOffset = 5,6,7,8\r\n"
           "PictureSym = 1\r\nCardFrame = 1\r\nCardOverlay = 1, 4\r\nFixedJokers = 1\r\n"
           "Unknown = whatever\r\n"
           "imagefile = small.png\r\n"
           "PipSuitX = 24\r\n"));
  EXPECT_EQ(L().DeckName, "Try it's");
  EXPECT_EQ(L().DeckSizeMake, 2);
  EXPECT_EQ(L().ImageFile, "regular.png");
  EXPECT_EQ(L().ImageFolder, App.InstallFolder + "/Cards/Images");
  EXPECT_EQ(L().PipSuitX, 24) << "a key given twice takes the later value";
  EXPECT_EQ(L().PipSuitY, -4);
  EXPECT_EQ(L().Corners, 4);
  EXPECT_EQ(L().CornerWidth, 14);
  EXPECT_EQ(L().CornerHeight, 26);
  EXPECT_EQ(L().CardIndSuitY, 17);
  EXPECT_EQ(L().CardIndNumY, 3);
  EXPECT_EQ(L().CentPipAdjY, (std::array<short, 4>{1, 2, 3, 4}));
  // The file gives four values, but this key holds three; the 9 is dropped without a fault.
  EXPECT_EQ(L().PicSuitSide, (std::array<short, 3>{1, 2, 3}));
  EXPECT_EQ(L().RightPicOffset, (std::array<short, 4>{5, 6, 7, 8}));
  EXPECT_EQ(L().CardOverlay, (std::array<short, 2>{1, 4}));
  EXPECT_EQ(L().PictureSym, 1);
  EXPECT_EQ(L().CardFrame, 1);
  EXPECT_EQ(L().FixedJokers, 1);
  // The size comes from the sheet's measures: 355 / 5 gives a card width of 71 and 576 / 6 a
  // height of 96. Had the later line counted, small.png would have given code 1.
  EXPECT_EQ(L().SheetSizeCode, 2) << "the lower-case imagefile line is ignored";
  EXPECT_EQ(L().SheetWidth, 355);
  EXPECT_EQ(L().SheetHeight, 576);
  EXPECT_EQ(L().SheetCardWidth, 71);
  EXPECT_EQ(L().SheetCardHeight, 96);
  EXPECT_EQ(L().TileSize, 16);
  EXPECT_EQ(L().SizeName, "Regular");
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LayoutReaderTest, EachReadStartsFromClearedValues) {
  ASSERT_TRUE(Read("ImageSource = Cards\r\nImageFile = small.png\r\nPipSuitX = 5\r\nCentPipAdjY = 1,1,1,1\r\n"));
  // No ImageFile line: the previous sheet and its size stay, the values do not.
  ASSERT_TRUE(Read("PipSuitY = 7\r\n"));
  EXPECT_EQ(L().PipSuitX, 0);
  EXPECT_EQ(L().PipSuitY, 7);
  EXPECT_EQ(L().CentPipAdjY, (std::array<short, 4>{0, 0, 0, 0}));
  // The file name is cleared with the other values, while the source, the sheet and its measures
  // below are those of the first read.
  EXPECT_TRUE(L().ImageFile.isEmpty());
  EXPECT_EQ(L().ImageSource, "Cards");
  EXPECT_EQ(L().SheetSizeCode, 1);
  EXPECT_EQ(L().SheetCardWidth, 57);
  EXPECT_EQ(Cards.Picture2.size(), QSize(285, 462));
}

TEST_F(LayoutReaderTest, ImageFileBeforeImageSourceUsesThePreviousSource) {
  SavePicture(MakeSheet(2), App.InstallFolder + "/Other/Images/regular.png");
  Cards.CardLayout.ImageSource = "Other";
  // The sheet is loaded when the ImageFile line is met, with the source known at that moment. A
  // regular.png exists in both folders, so only ImageFolder tells which one was taken.
  ASSERT_TRUE(Read("ImageFile = regular.png\r\nImageSource = Cards\r\n"));
  EXPECT_EQ(L().ImageFolder, App.InstallFolder + "/Other/Images");
  EXPECT_EQ(L().ImageSource, "Cards");
}

struct BadLine {
  const char* line;
};

TEST_F(LayoutReaderTest, MalformedLinesMakeTheDesignInvalid) {
  // An unknown key is passed over only if its value is a valid text, so "a, b" fails for its
  // comma. The five values of CardOverlay exceed the four a list may have.
  for (const char* line : {"PipSuitX 23", "PipSuitX = 23 ' the left column", "PipSuitX = twelve", "PipSuitX = 40000",
                           "BackName2 = Blue, Green", "CardOverlay = 1, 2, 3, 4, 5", "Unknown = a, b"}) {
    messages.clear();
    EXPECT_FALSE(Read(QByteArray("ImageSource = Cards\r\nPipSuitY = 3\r\n") + line + "\r\nPipSuitY = 9\r\n")) << line;
    ASSERT_EQ(messages.size(), 1) << line;
    EXPECT_TRUE(messages[0].startsWith("Invalid Card Design|")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Line 3")) << messages[0].toStdString();
    EXPECT_EQ(L().PipSuitY, 3) << "reading stops at the bad line";
  }
  EXPECT_TRUE(systemBoxes.isEmpty()) << "no program error is reported";
}

TEST_F(LayoutReaderTest, ShortListsFillTheirFirstElements) {
  ASSERT_TRUE(Read("CentPipAdjY = 2, 3\r\nPicSuitSide = 3\r\n"));
  EXPECT_EQ(L().CentPipAdjY, (std::array<short, 4>{2, 3, 0, 0}));
  EXPECT_EQ(L().PicSuitSide, (std::array<short, 3>{3, 0, 0}));
}

TEST_F(LayoutReaderTest, MissingSheetClearsThePaths) {
  EXPECT_FALSE(Read("ImageSource = Cards\r\nImageFile = none.png\r\nPipSuitX = 5\r\n"));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Cannot Find Image File|Image File not found!");
  EXPECT_TRUE(L().LayoutFilePath.isEmpty());
  EXPECT_TRUE(L().ImageSource.isEmpty());
  EXPECT_TRUE(L().ImageFolder.isEmpty());
  EXPECT_TRUE(L().ImageFile.isEmpty());
  EXPECT_EQ(L().PipSuitX, 0);
}

TEST_F(LayoutReaderTest, NamesThatLeaveTheImagesFolderAreNotFound) {
  // A real sheet lies where "../../regular.png" leads, and "Cards/Images/.." would lead back to
  // the one from SetUp(). They are refused for the form of the name and not because a file is
  // missing.
  SavePicture(MakeSheet(2), App.InstallFolder + "/regular.png");
  for (const char* text :
       {"ImageSource = ..\r\nImageFile = regular.png\r\n", "ImageSource = Cards\r\nImageFile = ../../regular.png\r\n",
        "ImageSource = Cards/Images/..\r\nImageFile = regular.png\r\n",
        "ImageSource = Cards\r\nImageFile = /etc/passwd\r\n"}) {
    messages.clear();
    EXPECT_FALSE(Read(text)) << text;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Cannot Find Image File|Image File not found!");
  }
}

TEST_F(LayoutReaderTest, SheetOfNoSheetSizeIsRejectedButStaysLoaded) {
  // The width belongs to size 1 and the height to size 2. Each is known, but only a matching pair
  // counts.
  QImage odd(285, 576, QImage::Format_RGB32);
  odd.fill(Qt::red);
  SavePicture(odd, App.InstallFolder + "/Cards/Images/odd.png");
  EXPECT_FALSE(Read("ImageSource = Cards\r\nImageFile = odd.png\r\n"));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], QString(kProgramName) + "|Image File dimensions are invalid!");
  // The name is cleared, yet the picture just read remains, so after this failure Picture2 does
  // not match the layout values.
  EXPECT_EQ(Cards.Picture2.size(), QSize(285, 576));
  EXPECT_TRUE(L().ImageFile.isEmpty());
}

TEST_F(LayoutReaderTest, PreparedSheetHasTheTurnedRows) {
  for (bool narrow : {false, true}) {
    SavePicture(MakeSheet(1, narrow), App.InstallFolder + "/Cards/Images/small.png");
    ASSERT_TRUE(Read("ImageSource = Cards\r\nImageFile = small.png\r\n"));
    LoadImageFile();
    // The second call must not turn the symbols back.
    LoadImageFile();  // preparing twice is the same as once
    const QImage& s = Cards.Picture2;
    // T is the tile's side and P the step from tile to tile, one pixel more. X is the first pixel
    // after the four card columns and a dividing line: 4 * 57 + 1 = 229. Tile row 19 thus starts
    // at y = 19 * 14 + 1 = 267.
    const int T = 13, P = 14, X = 4 * 57 + 1;
    for (int k = 0; k < 4; ++k) {
      const int x = X + k * P;
      // In the narrow sheet the last column of a pip tile is a marker, so the pip itself is only
      // 12 wide and turns within that.
      const int w = narrow ? 12 : 13;
      // tile row 19: the pip turned within its w columns, its left edge kept
      EXPECT_EQ(s.pixel(x, 19 * P + 1), PipBottom(k + 1)) << k;
      EXPECT_EQ(s.pixel(x + w - 1, 19 * P + T), PipTop(k + 1)) << k;
      if (narrow) {
        EXPECT_EQ(s.pixel(x + 12, 19 * P + 1), kKey) << "the marker column is not turned";
      }
      // tile row 20: the court symbol turned
      EXPECT_EQ(s.pixel(x, 20 * P + 1), CourtBottom(k + 1)) << k;
      EXPECT_EQ(s.pixel(x + T - 1, 20 * P + T), CourtTop(k + 1)) << k;
    }
  }
  ASSERT_TRUE(Read("ImageSource = Cards\r\nImageFile = small.png\r\nPictureSym = 1\r\n"));
  LoadImageFile();
  EXPECT_EQ(Cards.Picture2.pixel(4 * 57 + 1, 20 * 14 + 1), kKey) << "symmetric courts need no turned symbols";
}

TEST_F(LayoutReaderTest, SheetSizesAreTheFourOfTheTable) {
  EXPECT_EQ(SheetSizeFor(285, 462), 1);
  EXPECT_EQ(SheetSizeFor(355, 576), 2);
  EXPECT_EQ(SheetSizeFor(445, 720), 3);
  EXPECT_EQ(SheetSizeFor(555, 894), 4);
  // Width of size 1 with height of size 2, then a width one pixel too large: both give 0, which
  // means no known size.
  EXPECT_EQ(SheetSizeFor(285, 576), 0);
  EXPECT_EQ(SheetSizeFor(356, 576), 0);
}

TEST_F(LayoutReaderTest, DesignNamesChooseTheirFolders) {
  EXPECT_EQ(LayoutFilePath("Standard", 3), App.InstallFolder + "/Cards/Layouts/Standard3.txt");
  EXPECT_EQ(LayoutFilePath("Mine *", 2), App.UserFilesFolder + "/CustomCards/Layouts/Mine2.txt");
  // The number is put into the name as it is, without a check that such a size exists.
  EXPECT_EQ(LayoutFilePath("Standard", 0), App.InstallFolder + "/Cards/Layouts/Standard0.txt");
  EXPECT_TRUE(IsPlainFileName("standard-sheet2.png"));
  // Both kinds of slash and the colon are refused on each platform, as are the empty name and the
  // two dot names.
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "c:x"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

}  // namespace
