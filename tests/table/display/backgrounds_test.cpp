/*
 * Checks how the window, the table and the areas on them get their backgrounds, either a tiled
 * picture or a plain colour. Tests set Options and Layout, call a Check or Clear function and then
 * read single pixels back. An area lying on another surface starts its tiles at its own position,
 * so the pattern runs on without a seam. A picture that cannot be used switches its option to 0
 * and leaves one message. Repainting is skipped while the finished picture is still intact, which
 * the last tests detect through the image's cache key.
 */
#include "table/display/backgrounds.h"

#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/icons_form.h"
#include "tests/table/display/table_scene.h"

namespace {

// A tile whose every pixel tells its own place: red = x, green = y.
QImage PlaceTile(int w, int h) {
  // qRgb keeps eight bits a channel, so a tile must not be wider or higher than 256 if a colour is
  // to name one place. The constant blue of 7 tells tile pixels from the plain fills used in these
  // tests.
  QImage tile(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) tile.setPixel(x, y, qRgb(x, y, 7));
  return tile;
}

class BackgroundTest : public TableTest {
 protected:
  // Puts a tile in place without reading a file, so nothing here marks the picture as loaded.
  // Tests that rely on this set the matching Loaded flag in Layout themselves.
  void UseTile(platform::PictureBox* box, const QImage& tile) {
    box->SetPictureSize(tile.width(), tile.height());
    box->Surface() = tile;
  }
};

TEST_F(BackgroundTest, TheTilingLoopCopiesWholeBlocksAnchoredAtTheOrigin) {
  QImage dest(300, 200, QImage::Format_RGB32);
  dest.fill(Qt::white);
  const QImage tile = PlaceTile(64, 64);
  // The rectangle covers columns 0 to 199 and rows 40 to 139. Starting 40 rows into a tile 64 high
  // leaves 24 rows for the first block, so the next begins at row 64.
  TileBlocks(dest, 0, 40, 200, 100, tile, 0 % 64, 40 % 64);
  EXPECT_EQ(dest.pixel(0, 40), qRgb(0, 40, 7)) << "the first block starts at source 0, 40";
  EXPECT_EQ(dest.pixel(63, 63), qRgb(63, 63, 7)) << "64 wide and 24 high";
  EXPECT_EQ(dest.pixel(0, 64), qRgb(0, 0, 7)) << "the second row starts at the tile's top";
  EXPECT_EQ(dest.pixel(199, 139), qRgb(199 % 64, 139 - 128, 7)) << "the last block is cut at the rectangle";
  EXPECT_EQ(dest.pixel(200, 100), qRgb(255, 255, 255)) << "nothing right of the rectangle";
  EXPECT_EQ(dest.pixel(10, 140), qRgb(255, 255, 255)) << "nothing below it";
  EXPECT_EQ(dest.pixel(10, 39), qRgb(255, 255, 255));

  QImage untouched = dest.copy();
  TileBlocks(dest, 5, 5, 0, 50, tile, 5, 5);
  EXPECT_EQ(dest, untouched) << "a rectangle of width 0 draws nothing";
}

TEST_F(BackgroundTest, ThePileContinuesTheTablesMat) {
  Lay(800, 572);
  UseTile(form->Icons->picTableCloth, PlaceTile(64, 64));
  Options.MatEffect = -1;
  Layout.MatEffectLoaded = true;
  // The position is chosen to cut the first block on both axes: 64 - 30 = 34 columns and 64 - 20 =
  // 44 rows, after which the tile starts again at its own corner.
  form->DiscardArea->setGeometry(30, 20, 200, 96);
  ClearDiscard(false);
  EXPECT_EQ(form->DiscardArea->Surface().pixel(0, 0), qRgb(30, 20, 7)) << "first block from source 30, 20";
  EXPECT_EQ(form->DiscardArea->Surface().pixel(33, 43), qRgb(63, 63, 7)) << "34 x 44";
  EXPECT_EQ(form->DiscardArea->Surface().pixel(34, 44), qRgb(0, 0, 7));
}

TEST_F(BackgroundTest, TheHandsAndTheStockBesideTheTableContinueTheWindowsPicture) {
  Lay(800, 572);
  UseTile(form->Icons->picBackground, PlaceTile(100, 100));
  Layout.TableEffectLoaded = true;
  ClearMain();
  ClearDeckBox();
  ClearPlayer(false);
  for (platform::PictureBox* area : {form->PlayerArea, form->DeckBox}) {
    // The expected colour is read from the window and not computed, so the test holds wherever the
    // layout puts the two areas. ClearMain has to run before this, or there would be no tiled
    // window to compare with.
    const QRgb expected = form->Client->Surface().pixel(area->x() + 5, area->y() + 7);
    EXPECT_EQ(area->Surface().pixel(5, 7), expected) << area->objectName().toStdString();
  }
}

TEST_F(BackgroundTest, AMissingPictureTurnsItsBackgroundOffWithAMessage) {
  Lay(800, 572);
  // The path lies in a folder that does not exist. The option going to 0 is what keeps later
  // checks from repeating the message, as the unchanged count of 2 at the end shows.
  Options.TableEffectFile = root() + "/no/Mahogany.png";
  CheckMainEffect(kEffectBackgroundOnly, -1, -1);
  EXPECT_EQ(Options.TableEffect, 0);
  EXPECT_FALSE(Layout.TableEffectLoaded);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Missing Main Effect File|Can no longer find file: " + Options.TableEffectFile +
                             "\n\nAdjust Screen Preferences.");

  Options.MatEffectFile = root() + "/no/GreenCloth.png";
  CheckTableEffect(kEffectBackgroundOnly);
  EXPECT_EQ(Options.MatEffect, 0);
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].startsWith("Missing Table Effect File|Can no longer find  file: ")) << "two blanks";

  // The next check paints the window plain.
  Options.MainTableColor = 0x123456;
  form->Client->SetBackColor(QColor(0x56, 0x34, 0x12));
  CheckMainEffect(kEffectBackgroundOnly, -1, -1);
  EXPECT_EQ(form->Client->Surface().pixel(400, 300), qRgb(0x56, 0x34, 0x12));
  EXPECT_EQ(messages.size(), 2);
}

TEST_F(BackgroundTest, APictureThatIsNotAPictureIsRefused) {
  Lay(800, 572);
  // The file exists and has the right extension, so only decoding it can fail. The result is the
  // same title as for a file that is gone.
  Options.PegBoardEffectFile = touch(root() + "/effects/pine.png", "not a picture");
  CheckPegBoardEffect(kEffectBackgroundOnly);
  EXPECT_EQ(Options.PegBoardEffect, 0);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Missing Peg Board Effect File|"));
}

TEST_F(BackgroundTest, APictureTooLargeIsNotRead) {
  Lay(800, 572);
  // One side past the limit is enough, so the picture can stay 4 pixels high. Saving it is
  // asserted, since an unsaved file would also turn the option off and the size limit would go
  // untested.
  QImage huge(kMaxBackgroundPicture + 1, 4, QImage::Format_RGB32);
  huge.fill(Qt::red);
  const QString file = root() + "/huge.png";
  ASSERT_TRUE(huge.save(file));
  Options.MatEffectFile = file;
  CheckTableEffect(kEffectBackgroundOnly);
  EXPECT_EQ(Options.MatEffect, 0);
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(BackgroundTest, SwitchingAPictureOffReleasesItAndOnReadsItAgain) {
  Lay(800, 572);
  CheckTableEffect(kEffectBackgroundOnly);
  EXPECT_TRUE(Layout.MatEffectLoaded);
  EXPECT_GT(form->Icons->picTableCloth->width(), 1);
  Options.MatEffect = 0;
  CheckTableEffect(kEffectBackgroundOnly);
  EXPECT_FALSE(Layout.MatEffectLoaded);
  // A released picture shrinks its box to one pixel, so the width tells whether a tile is still
  // held.
  EXPECT_EQ(form->Icons->picTableCloth->width(), 1);
  EXPECT_EQ(form->Table->Surface().pixel(300, 200), form->Table->BackColor().rgb()) << "the Table in its colour";
  Options.MatEffect = -1;
  CheckTableEffect(kEffectBackgroundOnly);
  EXPECT_TRUE(Layout.MatEffectLoaded);
}

TEST_F(BackgroundTest, WhileTheDisplayIsHeldTheAreasAreNotWipedButStillHidden) {
  Lay(800, 572);
  // Blue stands for something already drawn. It has to survive ClearDisplay while the display is
  // held, though the areas are hidden all the same.
  form->DiscardArea->Surface().fill(Qt::blue);
  Layout.HoldDisplay = true;
  ClearDisplay(kClearWholeWindow);
  EXPECT_EQ(form->DiscardArea->Surface().pixel(5, 5), QColor(Qt::blue).rgb());
  for (QWidget* area : {static_cast<QWidget*>(form->DiscardArea), static_cast<QWidget*>(form->PlayerArea),
                        static_cast<QWidget*>(form->Table), static_cast<QWidget*>(form->picStatusBar)})
    EXPECT_TRUE(area->isHidden()) << area->objectName().toStdString();
}

// The table's mat and edge are drawn once for the table's size: asked for
// again, a table that still holds them keeps its picture untouched; drawn
// on, or given another size, it gets them anew.
TEST_F(BackgroundTest, TheTablesMatIsDrawnOncePerSizeAndAgainOnceDrawnOver) {
  Lay(800, 572);
  UseTile(form->Icons->picTableCloth, PlaceTile(64, 64));
  Options.MatEffect = -1;
  Layout.MatEffectLoaded = true;
  platform::PictureBox* table = form->Table;
  CheckTableEffect(kEffectBackgroundOnly);
  // A QImage changes its cache key whenever it is altered, so an equal key proves that nothing was
  // painted, which comparing pixels could not. The checks read through Picture() and keep
  // Surface() for writing.
  const qint64 drawn = table->Picture().cacheKey();
  EXPECT_EQ(table->Picture().pixel(70, 10), qRgb(6, 10, 7));
  CheckTableEffect(kEffectWithHands);
  EXPECT_EQ(table->Picture().cacheKey(), drawn) << "not drawn a second time";

  // One changed pixel is enough to make the stored mat count as spoilt, although the table's size
  // and picture are the same.
  table->Surface().setPixel(70, 10, qRgb(255, 0, 0));
  CheckTableEffect(kEffectBackgroundOnly);
  EXPECT_EQ(table->Picture().pixel(70, 10), qRgb(6, 10, 7)) << "drawn again over what was drawn on it";

  table->resize(table->width() + 40, table->height() + 30);
  CheckTableEffect(kEffectBackgroundOnly);
  const int right = table->width() - 3, bottom = table->height() - 3;
  EXPECT_EQ(table->Picture().pixel(right, bottom), qRgb(right % 64, bottom % 64, 7)) << "the new size is covered";

  // Another mat picture is drawn, though the table's size stays.
  UseTile(form->Icons->picTableCloth, PlaceTile(32, 32));
  CheckTableEffect(kEffectBackgroundOnly);
  EXPECT_EQ(table->Picture().pixel(70, 10), qRgb(6, 10, 7));
  // This pixel tells the two tiles apart: 40 % 32 = 8, where the old tile would show 40. The one
  // at 70, 10 cannot, since 70 leaves 6 with both 64 and 32.
  EXPECT_EQ(table->Picture().pixel(40, 40), qRgb(8, 8, 7));
  // The table's colour instead of its picture.
  Options.MatEffect = 0;
  CheckTableEffect(kEffectBackgroundOnly);
  EXPECT_EQ(table->Picture().pixel(70, 10), table->BackColor().rgb());
}

// The window's background is tiled once for the window's size: clearing the
// window again, or adding its edge line, does not tile it anew; the edge is
// cleared away with the background.
TEST_F(BackgroundTest, TheWindowsBackgroundIsTiledOncePerSize) {
  Lay(800, 572);
  UseTile(form->Icons->picBackground, PlaceTile(100, 100));
  Options.TableEffect = -1;
  Layout.TableEffectLoaded = true;
  platform::PictureBox* client = form->Client;
  ClearMain();
  const qint64 cleared = client->Picture().cacheKey();
  ClearMain();
  EXPECT_EQ(client->Picture().cacheKey(), cleared) << "a cleared window is not cleared again";
  const int below = client->height() - 20;
  // Remembers the tile's colour where the edge line will run. Its blue of 7 means it can never be
  // mistaken for the black line.
  const QRgb tile = client->Picture().pixel(0, below);
  CheckMainEffect(kEffectBackgroundOnly, -1, -1);
  EXPECT_EQ(client->Picture().pixel(0, below), qRgb(0, 0, 0)) << "the edge line";
  const qint64 edged = client->Picture().cacheKey();
  CheckMainEffect(kEffectBackgroundOnly, -1, -1);
  EXPECT_EQ(client->Picture().cacheKey(), edged) << "background and edge stay as they were";
  ClearMain();
  EXPECT_EQ(client->Picture().pixel(0, below), tile) << "the edge is cleared with the background";
}

}  // namespace
