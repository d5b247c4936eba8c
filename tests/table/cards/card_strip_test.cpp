/*
 * Builds the strip of card pictures from installed design files and checks its pixels, its
 * measures and the messages given when a build is refused. The strip is one image of 13 columns
 * and 5 rows, and Cell() cuts a card out of it by the measures in Layout. Most tests first call
 * StartupBuild() for a known regular strip, then change an option or a file, call LoadCards()
 * again and compare what changed with what had to stay. The last tests look at the picture files
 * themselves and at the script that draws them.
 */
#include "table/cards/card_strip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "records/records_state.h"
#include "table/cards/card_layout.h"
#include "table/cards/card_painter.h"
#include "table/cards/card_size.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"
#include "tests/support/test_support.h"
#include "tests/table/cards/card_fixtures.h"

namespace {

const QString kSource = DURAVOZO_SOURCE_DIR;

class CardStripTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Tests below delete and rewrite files under App.InstallFolder, so the cards are installed
    // before each one.
    InstallStandardCards();
  }
  // The installation check's build at the regular size.
  bool StartupBuild() {
    // The flag is set only around this one load. Later calls of LoadCards() then take the normal
    // path, which also stores the card size.
    Cards.StartupCardCheck = true;
    // LoadCards() takes the pitch by reference and may change it, so it needs a variable and
    // callers must read it again afterwards.
    short pitch = 72;
    const bool ok = LoadCards(pitch);
    Cards.StartupCardCheck = false;
    return ok;
  }
  QImage Cell(int column, int row) {
    // Columns and rows count from 1. The step is the pitch but the copy is only the card's width,
    // which leaves out the one-pixel gap: at the regular size Cell(13, 5) starts at x = 12 * 72 =
    // 864, y = 4 * 96 = 384 and is 71 wide.
    return Cards.CardImages.copy((column - 1) * Layout.CardPitch, (row - 1) * Layout.CardHeight, Layout.CardWidth,
                                 Layout.CardHeight);
  }
};

TEST_F(CardStripTest, StartupBuildsTheRegularStripWithoutStoringTheSize) {
  ASSERT_TRUE(StartupBuild());
  EXPECT_EQ(Cards.CardImages.size(), QSize(13 * 72, 5 * 96));
  EXPECT_EQ(Cards.CardImages.format(), QImage::Format_RGB32);
  EXPECT_EQ(Cards.LoadedLayoutPath, App.InstallFolder + "/Cards/Layouts/Standard2.txt");
  EXPECT_TRUE(Cards.StripBuilt);
  EXPECT_TRUE(Cards.DesignComplete);
  EXPECT_TRUE(Cards.Picture2.isNull()) << "the sheet is let go once the strip is built";
  EXPECT_EQ(CurrentCardSize(), 2);
  EXPECT_EQ(Layout.CardSliceWidth, 18);
  // The default "none" coming back proves that no size was written.
  EXPECT_EQ(IniReadString(Records.PlayerName, "CardSize", "none"), "none");
  EXPECT_TRUE(messages.isEmpty());
  // column 13 of row 5 and the blank cells stay white
  EXPECT_EQ(Cell(13, 5).pixel(30, 40), qRgb(255, 255, 255));
  EXPECT_EQ(Cell(10, 5).pixel(0, 0), qRgb(255, 255, 255));
}

// The whole strip at the regular size, as the game shows it, against the
// picture kept next to this test. Set DURAVOZO_UPDATE_GOLDEN=1 to rewrite it
// after a deliberate change of the designs.
TEST_F(CardStripTest, RegularStripMatchesTheGoldenPicture) {
  ASSERT_TRUE(StartupBuild());
  const QString golden = kSource + "/tests/table/cards/golden/strip2.png";
  // With the variable set the picture is written first and then read back, so that run compares
  // the strip with itself and cannot show a difference.
  if (qEnvironmentVariableIsSet("DURAVOZO_UPDATE_GOLDEN")) {
    QDir().mkpath(kSource + "/tests/table/cards/golden");
    ASSERT_TRUE(Cards.CardImages.save(golden));
  }
  // QImage equality also depends on the pixel format, and a PNG may load in another one than the
  // strip's.
  const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(expected.isNull()) << golden.toStdString();
  EXPECT_TRUE(expected == Cards.CardImages) << "the strip differs from " << golden.toStdString();
}

TEST_F(CardStripTest, EverySizeBuildsFromItsOwnSheet) {
  ASSERT_TRUE(StartupBuild());
  struct Size {
    // A sheet is 5 cards wide and 6 high, and the pitch is the card's width plus 1: for pitch 90,
    // 5 * 89 = 445 and 6 * 120 = 720.
    short pitch, width, height, sheetWidth, sheetHeight;
  };
  // The regular size comes last on purpose. Right after the start-up build it would count as the
  // same size and not be built from its sheet.
  for (Size s :
       {Size{58, 57, 77, 285, 462}, {90, 89, 120, 445, 720}, {112, 111, 149, 555, 894}, {72, 71, 96, 355, 576}}) {
    short pitch = s.pitch;
    ASSERT_TRUE(LoadCards(pitch)) << s.pitch;
    EXPECT_EQ(pitch, s.pitch);
    EXPECT_EQ(Layout.CardWidth, s.width);
    EXPECT_EQ(Layout.CardHeight, s.height);
    EXPECT_EQ(Cards.CardImages.size(), QSize(13 * s.pitch, 5 * s.height));
    EXPECT_EQ(Cards.CardLayout.SheetWidth, s.sheetWidth);
    EXPECT_EQ(Cards.CardLayout.SheetHeight, s.sheetHeight);
    EXPECT_EQ(IniReadInteger(Records.PlayerName, "CardSize", 0), CurrentCardSize());
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(CardStripTest, SameSizeAgainRebuildsNothing) {
  ASSERT_TRUE(StartupBuild());
  // The odd pixel is a marker: a rebuild would paint over it.
  Cards.CardImages.setPixel(5, 5, qRgb(1, 2, 3));
  short pitch = 72;
  EXPECT_TRUE(LoadCards(pitch));
  EXPECT_EQ(Cards.CardImages.pixel(5, 5), qRgb(1, 2, 3));
  // Although nothing is rebuilt, the normal load stores the size that the start-up build had left
  // out.
  EXPECT_EQ(IniReadInteger(Records.PlayerName, "CardSize", 0), 2);
}

TEST_F(CardStripTest, MissingLayoutFileIsReportedAndChangesNothing) {
  ASSERT_TRUE(StartupBuild());
  // QImage copies its data on write, so this keeps the old strip even if the shared one is painted
  // on later.
  const QImage before = Cards.CardImages;
  Options.CardDeckDesign = "Gone";
  // A pitch of 90 asks for size 3, hence Gone3.txt in the message.
  short pitch = 90;
  EXPECT_FALSE(LoadCards(pitch));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0],
            " Cannot Change Card Size|Cannot find file: " + App.InstallFolder + "/Cards/Layouts/Gone3.txt");
  EXPECT_EQ(Cards.CardImages, before);
  EXPECT_EQ(Layout.CardPitch, 72);
}

TEST_F(CardStripTest, IncompleteDesignIsBuiltAtTheRegularSize) {
  ASSERT_TRUE(StartupBuild());
  // Size 3 is never asked for here. One size missing is enough to mark the whole design
  // incomplete.
  QFile::remove(App.InstallFolder + "/Cards/Layouts/Parlour3.txt");
  Options.CardDeckDesign = "Parlour";
  Options.CardBackDesign = "Parlour";
  short pitch = 72;
  ASSERT_TRUE(LoadCards(pitch));
  EXPECT_FALSE(Cards.DesignComplete);
  // The file for size 4 is still there, so it is the incomplete design that holds the cards at
  // regular. The load succeeds and hands 72 back through the reference; a caller that kept using
  // 112 would be out of step with the strip.
  pitch = 112;
  EXPECT_TRUE(LoadCards(pitch));
  EXPECT_EQ(pitch, 72);
  EXPECT_EQ(Layout.CardPitch, 72);
  EXPECT_EQ(Cards.CardImages.size(), QSize(13 * 72, 5 * 96));
}

TEST_F(CardStripTest, EmptyDesignNameBuildsStandard) {
  Options.CardDeckDesign.clear();
  Options.CardBackDesign.clear();
  ASSERT_TRUE(StartupBuild());
  EXPECT_EQ(Cards.LoadedLayoutPath, App.InstallFolder + "/Cards/Layouts/Standard2.txt");
}

TEST_F(CardStripTest, SheetForAnotherSizeOrNoSheetIsRefused) {
  ASSERT_TRUE(StartupBuild());
  const QImage before = Cards.CardImages;
  // a layout of size 3 that names the regular sheet
  QFile f(App.InstallFolder + "/Cards/Layouts/Standard3.txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file is well formed and its sheet exists, but the sheet has the measures of size 2 while
  // size 3 was asked for.
  QByteArray text = f.readAll().replace("standard-sheet3.png", "standard-sheet2.png");
  f.close();
  fixtures::WriteFile(App.InstallFolder + "/Cards/Layouts/Standard3.txt", text);
  short pitch = 90;
  EXPECT_FALSE(LoadCards(pitch));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(" Cannot Change Card Size|The card design has no image sheet"));
  EXPECT_EQ(Cards.CardImages, before);
  EXPECT_EQ(Layout.CardPitch, 72);
  // a layout whose sheet is missing
  QFile::remove(App.InstallFolder + "/Cards/Images/standard-sheet4.png");
  messages.clear();
  pitch = 112;
  EXPECT_FALSE(LoadCards(pitch));
  // Only the first message is fixed here; others may follow it.
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages[0], "Cannot Find Image File|Image File not found!");
  EXPECT_EQ(Cards.CardImages, before);
  // The path must go on naming the layout of the strip in use, not the one that was refused.
  EXPECT_EQ(Cards.LoadedLayoutPath, App.InstallFolder + "/Cards/Layouts/Standard2.txt");
}

// A layout file cut in half, its lines whole up to the cut: the damage is
// named ("cut short"), not taken for a design without a sheet of that size.
TEST_F(CardStripTest, ALayoutFileCutInHalfIsToldAsDamaged) {
  ASSERT_TRUE(StartupBuild());
  const QImage before = Cards.CardImages;
  const QString path = App.InstallFolder + "/Cards/Layouts/Standard3.txt";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray text = f.readAll();
  f.close();
  // Cut at the line end nearest its middle, before the sheet is named.
  text = text.left(text.lastIndexOf('\n', text.size() / 2) + 1);
  // Guards the premise of the test: with the sheet named in the kept half, the file would no
  // longer look like a design without a sheet.
  ASSERT_FALSE(text.contains("ImageFile"));
  fixtures::WriteFile(path, text);
  short pitch = 90;
  EXPECT_FALSE(LoadCards(pitch));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Invalid Card Design|")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(path));
  EXPECT_TRUE(messages[0].contains("cut short")) << messages[0].toStdString();
  EXPECT_FALSE(messages[0].contains("no image sheet for this card size"));
  EXPECT_EQ(Cards.CardImages, before);
  EXPECT_EQ(Layout.CardPitch, 72);
}

TEST_F(CardStripTest, MalformedUserDesignIsRefusedWithoutEndingTheProgram) {
  ASSERT_TRUE(StartupBuild());
  fixtures::WriteFile(App.UserFilesFolder + "/CustomCards/Layouts/Mine2.txt", "This is not a layout\r\n");
  // The " *" at the end marks a user's design. It is dropped from the file name, and the layout is
  // looked for under App.UserFilesFolder, here as Mine2.txt.
  Options.CardDeckDesign = "Mine *";
  Options.CardBackDesign = "Mine *";
  short pitch = 72;
  EXPECT_FALSE(LoadCards(pitch));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Invalid Card Design|"));
  // The fault must arrive as an ordinary message, with no program error box and no shutdown.
  EXPECT_TRUE(systemBoxes.isEmpty());
  EXPECT_FALSE(App.ShutdownComplete);
}

TEST_F(CardStripTest, UserDesignReadsItsLayoutFromTheUserFolder) {
  ASSERT_TRUE(StartupBuild());
  // QFile::copy does not create folders, so the target folder has to exist first.
  QDir().mkpath(App.UserFilesFolder + "/CustomCards/Layouts");
  ASSERT_TRUE(QFile::copy(App.InstallFolder + "/Cards/Layouts/Parlour2.txt",
                          App.UserFilesFolder + "/CustomCards/Layouts/Mine2.txt"));
  Options.CardDeckDesign = "Mine *";
  Options.CardBackDesign = "Mine *";
  short pitch = 72;
  EXPECT_TRUE(LoadCards(pitch));
  EXPECT_EQ(Cards.LoadedLayoutPath, App.UserFilesFolder + "/CustomCards/Layouts/Mine2.txt");
  EXPECT_EQ(Cards.CardLayout.Corners, 4);
  // Only the layout for size 2 was copied, so the design lacks the other sizes.
  EXPECT_FALSE(Cards.DesignComplete);
}

TEST_F(CardStripTest, SeparateBackDesignLaysItsBacksOverTheStrip) {
  ASSERT_TRUE(StartupBuild());
  Options.CardBackDesign = "Parlour";
  short pitch = 72;
  ASSERT_TRUE(LoadCards(pitch));
  EXPECT_EQ(Cards.AltBacksPending, -1);
  QImage backs(App.InstallFolder + "/Cards/Images/Parlour2.png");
  backs = backs.convertToFormat(QImage::Format_RGB32);
  // Column and row of each back in the design's picture, counted from 0 in cards of 71 x 96. The
  // six go to columns 3 to 8 of the strip's row 5: the first, {2, 4}, is cut at x = 142, y = 384
  // and must equal Cell(3, 5).
  const int cells[6][2] = {{2, 4}, {3, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}};
  for (int b = 0; b < 6; ++b)
    EXPECT_EQ(Cell(b + 3, 5), backs.copy(cells[b][0] * 71, cells[b][1] * 96, 71, 96)) << b + 1;
  // the face design's own backs again when the back design is the face design
  Options.CardBackDesign = "Standard";
  // In this mode the load is expected to return false although the strip is drawn again, so the
  // result must not be read as a failure.
  Cards.RebuildingDesign = true;
  EXPECT_FALSE(LoadCards(pitch));
  Cards.RebuildingDesign = false;
  // DrawCardBack() leaves the face design's back in Picture1 for comparison. Back n lies in column
  // n + 2, so back 1 is in column 3 and back 4 in column 6.
  DrawCardBack(1);
  EXPECT_EQ(Cell(3, 5), Cards.Picture1);
}

TEST_F(CardStripTest, MissingAltBacksKeepTheFaceDesignsBacks) {
  ASSERT_TRUE(StartupBuild());
  // Only the picture with the backs is gone. That is no reason to refuse the load or to give a
  // message.
  QFile::remove(App.InstallFolder + "/Cards/Images/Parlour2.png");
  Options.CardBackDesign = "Parlour";
  short pitch = 72;
  ASSERT_TRUE(LoadCards(pitch));
  DrawCardBack(4);
  EXPECT_EQ(Cell(6, 5), Cards.Picture1);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CardStripTest, CustomBackFillsColumnTwelveTrimmed) {
  QImage custom(200, 300, QImage::Format_RGB32);
  // One flat colour, so the pixel in the middle is known however the picture is fitted into the
  // cell.
  custom.fill(QColor(10, 200, 30));
  const QString file = App.UserFilesFolder + "/myback.png";
  ASSERT_TRUE(custom.save(file));
  Options.CardPicture = 7;
  Options.CustomCardFile = file;
  Options.CardFrame = 0;
  Options.TrueCorners = -1;
  ASSERT_TRUE(StartupBuild());
  // Column 12 of row 5: x = 11 * 72 = 792, y = 4 * 96 = 384.
  const QImage cell = Cards.CardImages.copy(11 * 72, 4 * 96, 71, 96);
  EXPECT_EQ(cell.pixel(35, 48), qRgb(10, 200, 30));
  EXPECT_EQ(cell.pixel(0, 48), qRgb(0, 0, 0));
  EXPECT_EQ(cell.pixel(0, 0), qRgb(128, 128, 128));
  EXPECT_EQ(cell.pixel(1, 1), qRgb(0, 0, 0));
}

TEST_F(CardStripTest, TrimCardDrawsOnlyTheFrameWithoutTrueCorners) {
  QImage pic(10, 12, QImage::Format_RGB32);
  pic.fill(QColor(50, 60, 70));
  Options.TrueCorners = 0;
  TrimCard(pic, 10, 12, qRgb(128, 128, 128));
  EXPECT_EQ(pic.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(pic.pixel(1, 1), qRgb(50, 60, 70));
  EXPECT_EQ(pic.pixel(9, 11), qRgb(0, 0, 0));
  Options.TrueCorners = -1;
  // This trim runs on the picture that already has its frame. Three pixels at each corner take the
  // given corner colour, and the pixel diagonally inside, such as (1, 1), turns black so that the
  // frame stays joined around the cut.
  TrimCard(pic, 10, 12, qRgb(128, 128, 128));
  for (auto [x, y] :
       {std::pair{0, 0}, {1, 0}, {0, 1}, {8, 0}, {9, 0}, {9, 1}, {0, 11}, {1, 11}, {0, 10}, {8, 11}, {9, 11}, {9, 10}})
    EXPECT_EQ(pic.pixel(x, y), qRgb(128, 128, 128)) << x << "," << y;
  for (auto [x, y] : {std::pair{1, 1}, {8, 1}, {1, 10}, {8, 10}}) EXPECT_EQ(pic.pixel(x, y), qRgb(0, 0, 0));
}

TEST_F(CardStripTest, NotationRedrawsTheCornerCards) {
  ASSERT_TRUE(StartupBuild());
  const QImage two = Cell(2, 1);
  Options.CardLang = "Russian (T/K/D/B)";
  // The pitch is unchanged, so it is the other notation alone that makes this load redraw cards.
  short pitch = 72;
  ASSERT_TRUE(LoadCards(pitch));
  // Under this notation the drawing numbers 26 and 27 belong in columns 1 and 12, while the
  // standard notation uses number 1 for column 1 again further down.
  DrawCard(26, 1, Cards.CardLayout.Corners);
  EXPECT_EQ(Cell(1, 1), Cards.Picture1);
  DrawCard(27, 3, Cards.CardLayout.Corners);
  EXPECT_EQ(Cell(12, 3), Cards.Picture1);
  // The two carries no letter, so its cell must stay as it was.
  EXPECT_EQ(Cell(2, 1), two);
  // an empty notation counts as another one and is set to the standard
  Options.CardLang.clear();
  ASSERT_TRUE(LoadCards(pitch));
  EXPECT_EQ(Options.CardLang, "Anglo-American (A/K/Q/J)");
  DrawCard(1, 1, Cards.CardLayout.Corners);
  EXPECT_EQ(Cell(1, 1), Cards.Picture1);
}

TEST_F(CardStripTest, SheetsHaveTheExactSizes) {
  for (const char* design : {"standard-sheet", "parlour-sheet"})
    for (int n = 1; n <= 4; ++n) {
      const QImage sheet(kSource + "/assets/Cards/Images/" + design + QString::number(n) + ".png");
      // A sheet's size is recognised by its exact width and height, so a sheet one pixel off could
      // not be loaded.
      EXPECT_EQ(sheet.width(), CardSizeRow(n).sheetWidth) << design << n;
      EXPECT_EQ(sheet.height(), CardSizeRow(n).sheetHeight) << design << n;
    }
}

// The generator draws everything from code: a second run gives the same bytes
// as the pictures and layout files kept in the data folder.
TEST_F(CardStripTest, GeneratorGivesTheSameBytesAgain) {
  const QString out = root() + "/generated";
  QProcess py;
  py.start("python3", {kSource + "/tools/make_cards.py", "--out", out});
  // The limit is in milliseconds, five minutes in all; Qt's default of 30 seconds might not be
  // enough for drawing the full set.
  ASSERT_TRUE(py.waitForFinished(300000));
  ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
  int compared = 0;
  QDirIterator it(kSource + "/assets/Cards", {"*.png", "*.txt"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString kept = it.next();
    // The rest of the path keeps its leading slash, as in "/Layouts/Standard2.txt", so it can be
    // put straight after the output folder.
    const QString rel = kept.mid(kSource.size() + QString("/assets/Cards").size());
    if (rel == "/allbutts.png") continue;  // the button sheet has a generator of its own
    EXPECT_EQ(readAll(kept), readAll(out + rel)) << rel.toStdString();
    ++compared;
  }
  // Two designs in four sizes with three files each: a layout, a sheet and a picture. The count
  // also keeps an empty folder from passing with nothing compared, and it has to grow when a
  // design is added.
  EXPECT_EQ(compared, 2 * 4 * 3);
}

}  // namespace
