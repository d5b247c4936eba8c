/*
 * Checks how a picture file becomes the floating card: a missing file changes nothing, an
 * unreadable one leaves a null image, and a good one is cropped or cut to the card size asked for.
 * The tests call PicfileToFloat, once by way of LoadCustomCard, and read the results from global
 * state: Cards.FloatCard for the image, PictureFiles for the cut-out's range and scale, Options
 * for the stored offsets. Since input and output share these globals, a test sets the values it
 * depends on before the call.
 */
#include "shell/app/picture_files.h"

#include <QImage>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "table/cards/card_strip.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"
#include "tests/support/test_support.h"

namespace {

class PictureFileTest : public GameTest {
 protected:
  // A picture of w × h in one colour, saved where the test can name it.
  QString Picture(int w, int h, QColor colour = Qt::blue) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    // The name holds only the size, so a second picture of the same size in one test replaces the
    // first, whatever its colour.
    const QString path = root() + QString("/pic-%1x%2.png").arg(w).arg(h);
    EXPECT_TRUE(img.save(path));
    return path;
  }
};

TEST_F(PictureFileTest, AMissingFileLeavesTheFloatingCardAndTheCutOutAsTheyWere) {
  QImage before(71, 96, QImage::Format_RGB32);
  before.fill(Qt::red);
  Cards.FloatCard = before;
  PictureFiles.CustomBackMaxX = 0;
  PictureFiles.CustomBackMaxY = 40;
  PictureFiles.CustomBackScale = 3;
  Options.CustomBackAdjustY = 30;
  // Both ways through PicfileToFloat must leave everything alone. It is silent here as well; the
  // message to the player comes with LoadCustomCard, as the next test shows.
  for (bool crop : {true, false}) {
    PicfileToFloat(root() + "/gone.png", 71, 96, crop);
    EXPECT_EQ(Cards.FloatCard, before) << crop;
    EXPECT_EQ(PictureFiles.CustomBackMaxY, 40);
    EXPECT_EQ(PictureFiles.CustomBackScale, 3);
    EXPECT_EQ(Options.CustomBackAdjustY, 30);
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(PictureFileTest, ACardBackWhoseFileIsGoneNeverTakesTheCardLeftFloating) {
  QImage floating(71, 96, QImage::Format_RGB32);
  floating.fill(Qt::red);  // the last card that flew
  Cards.FloatCard = floating;
  Layout.CardPitch = 72;
  Layout.CardWidth = 71;
  Layout.CardHeight = 96;
  Cards.CardImages = QImage(13 * 72, 5 * 96, QImage::Format_RGB32);
  Cards.CardImages.fill(Qt::white);
  // QImage shares its pixels until one copy is written to, so strip keeps the white images even if
  // LoadCustomCard draws into Cards.CardImages. The red floating card would then show up as a
  // difference.
  const QImage strip = Cards.CardImages;
  Options.CardPicture = 7;
  Options.CustomCardFile = root() + "/gone.png";
  LoadCustomCard();
  EXPECT_EQ(Options.CardPicture, 1) << "the standard back instead";
  EXPECT_EQ(Cards.CardImages, strip) << "nothing was copied into the back's place";
  ASSERT_EQ(messages.filter(" Card Back Not Shown|").size(), 1) << messages.join("\n").toStdString();
  EXPECT_TRUE(messages.filter(" Card Back Not Shown|").first().contains("the file is not there"));
}

TEST_F(PictureFileTest, APictureThatIsThereButIsNoPictureLeavesNoFloatingCard) {
  QImage before(71, 96, QImage::Format_RGB32);
  before.fill(Qt::red);
  Cards.FloatCard = before;
  PicfileToFloat(touch(root() + "/not-a-picture.png", "plain words"), 71, 96, true);
  EXPECT_TRUE(Cards.FloatCard.isNull()) << "the callers tell it apart and say why";
}

TEST_F(PictureFileTest, TheCutOutTakesTheCardsShapeAndMovesAlongTheLongerSide) {
  struct Case {
    int w, h;                // the picture
    short adjustX, adjustY;  // offsets stored before
    short maxX, maxY, scale, wantX, wantY;
  } cases[] = {
      {142, 400, 0, 500, 0, 208, 2, 0, 208},  // tall: moves down; an old offset comes down to the new range
      {400, 192, 50, 0, 258, 0, 2, 50, 0},    // wide: moves across, the offset in range is kept
      {71, 97, 0, 1, 0, 0, 2, 0, 0},          // one row to spare is no range at all
      {142, 192, 5, 5, 0, 0, 2, 0, 0},        // the card's own shape is used whole
  };
  Options.CardFrame = false;
  // With twice the card's size, 142 x 192, as the cut-out, a picture 400 high has 400 - 192 = 208
  // rows to spare and one 400 wide has 400 - 142 = 258 columns. A stored offset of 500 comes down
  // to 208, while 50 lies within 258 and stays.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    PictureFiles.CustomBackScale = 2;
    Options.CustomBackAdjustX = c.adjustX;
    Options.CustomBackAdjustY = c.adjustY;
    PicfileToFloat(Picture(c.w, c.h), 71, 96, true);
    EXPECT_EQ(PictureFiles.CustomBackMaxX, c.maxX);
    EXPECT_EQ(PictureFiles.CustomBackMaxY, c.maxY);
    EXPECT_EQ(PictureFiles.CustomBackScale, c.scale);
    EXPECT_EQ(Options.CustomBackAdjustX, c.wantX);
    EXPECT_EQ(Options.CustomBackAdjustY, c.wantY);
    ASSERT_EQ(Cards.FloatCard.size(), QSize(71, 96));
    EXPECT_EQ(QColor(Cards.FloatCard.pixel(0, 0)), QColor(Qt::blue)) << "stretched over the whole card";
  }
}

TEST_F(PictureFileTest, TheFrameIsAWhiteMarginAndABlackLineOutsideTheFileSelector) {
  Options.CardFrame = true;
  const QString file = Picture(142, 192);
  PictureFiles.FileSelectorVisible = false;
  PicfileToFloat(file, 71, 96, true);
  // 71 / 15 is 4 in whole numbers: pixel (3, 3) lies in the white margin, (4, 14) on the left-hand
  // black line and (35, 48) in the middle of the picture.
  const int m = 71 / 15;
  EXPECT_EQ(QColor(Cards.FloatCard.pixel(m - 1, m - 1)), QColor(Qt::white));
  EXPECT_EQ(QColor(Cards.FloatCard.pixel(m, m + 10)), QColor(Qt::black));
  EXPECT_EQ(QColor(Cards.FloatCard.pixel(35, 48)), QColor(Qt::blue));
  PictureFiles.FileSelectorVisible = true;
  PicfileToFloat(file, 71, 96, true);
  EXPECT_EQ(QColor(Cards.FloatCard.pixel(0, 0)), QColor(Qt::blue)) << "no frame in the selector's preview";
  PictureFiles.FileSelectorVisible = false;
}

TEST_F(PictureFileTest, TheNaturalSizeShrinksToASmallPictureAndCutsALargeOne) {
  PicfileToFloat(Picture(30, 40), 71, 96, false);
  EXPECT_EQ(Cards.FloatCard.size(), QSize(30, 40));
  PicfileToFloat(Picture(300, 400, Qt::green), 71, 96, false);
  EXPECT_EQ(Cards.FloatCard.size(), QSize(71, 96));
  EXPECT_EQ(QColor(Cards.FloatCard.pixel(70, 95)), QColor(Qt::green));
}

TEST_F(PictureFileTest, TheSampleBackIsAPictureOfTheCardsShapeAtEveryCardSize) {
  // The picture a new player's settings name, where the build lays out the data folder.
  App.InstallFolder = DURAVOZO_DATA_DIR;
  const QString sample = StandardCustomBack();
  QImage picture;
  ASSERT_TRUE(platform::ReadPictureFile(sample, picture, platform::kUserPictureLimit, platform::kUserPictureLimit))
      << sample.toStdString() << ": " << platform::PictureFileTrouble(sample, 1, 1).toStdString();
  EXPECT_GE(picture.width(), 111) << "never enlarged, even for the extra large cards";
  EXPECT_GE(picture.height(), 149);
  Options.CardFrame = false;
  // The four sizes are not exactly one shape, 57 / 77 being about 0.740 and 111 / 149 about 0.745,
  // so a zero range at each relies on a small remainder counting as nothing to move, as with the
  // 71 x 97 picture above.
  for (const QSize card : {QSize(57, 77), QSize(71, 96), QSize(89, 120), QSize(111, 149)}) {
    SCOPED_TRACE(testing::Message() << card.width() << "x" << card.height());
    Options.CustomBackAdjustX = Options.CustomBackAdjustY = 0;
    PicfileToFloat(sample, card.width(), card.height(), true);
    ASSERT_EQ(Cards.FloatCard.size(), card);
    EXPECT_EQ(PictureFiles.CustomBackMaxX, 0) << "the card's own shape: nothing to move across";
    EXPECT_EQ(PictureFiles.CustomBackMaxY, 0) << "nor down";
  }
}

}  // namespace
