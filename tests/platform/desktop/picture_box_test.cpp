// The picture of a picture box: built for the size the box has when it is
// used, kept while the size stays, and holding its drawing at the top left.

#include "platform/desktop/picture_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(PictureBox, APictureIsBuiltOnceForTheSizeTheBoxEndsAtNotForEachSizeOnTheWay) {
  platform::PictureBox box;
  box.SetBackColor(Qt::blue);
  box.resize(300, 200);
  box.show();
  QApplication::processEvents();
  box.Picture().setPixel(5, 5, qRgb(255, 0, 0));
  const long before = platform::PicturesBuilt();
  // A layout passing through several sizes in one go, then painted.
  for (int step = 1; step <= 10; ++step) box.resize(300 + 20 * step, 200 + 10 * step);
  QApplication::processEvents();
  EXPECT_LE(platform::PicturesBuilt() - before, 1) << "one picture, for the size painted";
  const QImage& picture = box.Picture();
  EXPECT_EQ(picture.size(), QSize(500, 300));
  EXPECT_EQ(picture.pixel(5, 5), qRgb(255, 0, 0)) << "the drawing stays at the top left";
  EXPECT_EQ(picture.pixel(499, 299), QColor(Qt::blue).rgb()) << "new parts take the back colour";
  const long built = platform::PicturesBuilt();
  box.SetPictureSize(500, 300);
  box.Picture();
  EXPECT_EQ(platform::PicturesBuilt(), built) << "a picture that has its size already is kept";
  EXPECT_EQ(box.Picture().pixel(5, 5), qRgb(255, 0, 0));
  box.SetPictureSize(4, 4);
  EXPECT_EQ(box.Picture().size(), QSize(4, 4));
  EXPECT_EQ(box.Picture().pixel(3, 3), QColor(Qt::blue).rgb());
}

// A box cleared at a new size gets one blank picture of that size in its
// back colour, nothing of the old drawing.
TEST(PictureBox, ABoxClearedAtANewSizeGetsOneBlankPictureOfThatSize) {
  platform::PictureBox box;
  box.resize(40, 30);
  box.SetBackColor(Qt::green);
  box.Picture().setPixel(1, 1, qRgb(255, 0, 0));
  box.resize(300, 20);
  const long before = platform::PicturesBuilt();
  box.Cls();
  EXPECT_EQ(platform::PicturesBuilt() - before, 1);
  const QImage& picture = box.Picture();
  EXPECT_EQ(picture.size(), QSize(300, 20));
  EXPECT_EQ(picture.pixel(1, 1), QColor(Qt::green).rgb());
  EXPECT_EQ(picture.pixel(299, 19), QColor(Qt::green).rgb());
  box.Cls();
  EXPECT_EQ(platform::PicturesBuilt() - before, 1) << "cleared again at the same size: the picture is kept";
}

// A picture file read once is not read from disk again while it stays as it
// was; a file replaced by another is read anew.
TEST(PictureFiles, APictureFileIsReadOnceAndAgainOnlyWhenItChanges) {
  QTemporaryDir dir;
  const QString file = dir.filePath("tile.png");
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(file));
  QImage read;
  ASSERT_TRUE(platform::ReadPictureFile(file, read));
  EXPECT_EQ(read.pixel(0, 0), qRgb(255, 0, 0));
  // Unreadable on disk now: the picture comes from what was read.
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
  QImage again;
  if (QFile f(file); !f.open(QIODevice::ReadOnly)) {
    EXPECT_TRUE(platform::ReadPictureFile(file, again)) << "the file was read again";
  }
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  // Another picture of another size in its place.
  QImage green(16, 8, QImage::Format_RGB32);
  green.fill(Qt::green);
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(green.save(file));
  ASSERT_TRUE(platform::ReadPictureFile(file, again));
  EXPECT_EQ(again.size(), QSize(16, 8));
  EXPECT_EQ(again.pixel(0, 0), qRgb(0, 255, 0));
  // Too large for the caller's limit, whether read before or not.
  EXPECT_FALSE(platform::ReadPictureFile(file, again, 8, 8));
}

}  // namespace
