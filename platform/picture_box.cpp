/*
 * A widget that shows an image, either its own or one attached from outside. Drawing goes into
 * Picture(), and paintEvent copies that image to the screen.
 */
#include "platform/picture_box.h"

#include <QImageReader>
#include <QPainter>

namespace platform {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  own_ = BlankPicture(1, 1, backColor_);
}

QImage& PictureBox::Picture() { return attached_ ? *attached_ : own_; }
const QImage& PictureBox::Picture() const { return attached_ ? *attached_ : own_; }

// The box does not own the picture, which must outlive the attachment; null returns to the box's
// own image.
void PictureBox::Attach(QImage* picture) {
  attached_ = picture;
  if (!Picture().isNull()) resize(Picture().size());
  update();
}

void PictureBox::SetPictureSize(int width, int height) {
  QImage& pic = Picture();
  QImage next = BlankPicture(width, height, backColor_);
  if (!pic.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, pic);
  }
  // This replaces the attached image itself, so its owner sees the new size too.
  pic = next;
  resize(width, height);
}

// Changes the image only; Refresh is what asks for a repaint.
void PictureBox::Cls() { Picture().fill(backColor_); }

void PictureBox::Refresh() { update(); }

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), backColor_);
  p.drawImage(0, 0, Picture());
}

QImage BlankPicture(int width, int height, const QColor& fill) {
  QImage img(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
  img.fill(fill);
  return img;
}

bool ReadPictureFile(const QString& path, QImage& out, int maxWidth, int maxHeight) {
  QImageReader reader(path);
  const QSize size = reader.size();
  // The size is tested before decoding, so an oversized picture is never decoded. On failure out
  // stays unchanged.
  if (!size.isValid() || size.width() > maxWidth || size.height() > maxHeight) return false;
  QImage img;
  if (!reader.read(&img) || img.size() != size) return false;
  out = img.convertToFormat(QImage::Format_RGB32);
  return true;
}

}  // namespace platform
