#include "platform/desktop/picture_box.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QResizeEvent>

#include "platform/core/folders.h"

namespace platform {

PictureBox::PictureBox(QWidget* parent, const QString& name) : QWidget(parent) {
  if (!name.isEmpty()) setObjectName(name);
  setAttribute(Qt::WA_OpaquePaintEvent);
  own_ = BlankPicture(1, 1, backColor_);
}

QImage& PictureBox::Picture() {
  if (attached_) return *attached_;
  // A hidden widget learns its new size only when shown; the picture follows at once.
  const QSize size = this->size().expandedTo(QSize(1, 1));
  if (own_.size() != size) {
    QImage grown = BlankPicture(size.width(), size.height(), backColor_);
    QPainter p(&grown);
    p.drawImage(0, 0, own_);
    p.end();
    own_ = grown;
  }
  return own_;
}
const QImage& PictureBox::Picture() const { return attached_ ? *attached_ : own_; }

void PictureBox::Attach(QImage* picture) {
  attached_ = picture;
  if (!Picture().isNull()) resize(Picture().size());
  update();
}

void PictureBox::SetPictureSize(int width, int height) {
  QImage& pic = attached_ ? *attached_ : own_;
  QImage next = BlankPicture(width, height, backColor_);
  if (!pic.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, pic);
  }
  pic = next;
  resize(width, height);
}

void PictureBox::Cls() {
  Picture().fill(backColor_);
  CurrentX = 0;
  CurrentY = 0;
  update();
}

void PictureBox::SetBackColor(const QColor& colour) {
  backColor_ = colour;
  Cls();
}

void PictureBox::resizeEvent(QResizeEvent*) { Picture(); }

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
  // Only a file: a named pipe would hold the reader for ever, a device
  // never end.
  if (!NotAFileKind(path).isEmpty() || !QFileInfo(path).isFile()) return false;
  QImageReader reader(path);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > maxWidth || size.height() > maxHeight) return false;
  QImage img;
  if (!reader.read(&img) || img.size() != size) return false;
  out = img.convertToFormat(QImage::Format_RGB32);
  return true;
}

QString PictureFileTrouble(const QString& path, int maxWidth, int maxHeight) {
  const QFileInfo info(path);
  const QString kind = NotAFileKind(path);
  if (!kind.isEmpty()) return kind + " stands in its place";
  if (!info.exists()) return "the file is not there";
  if (!info.isFile()) return "it is not a file";
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "the file cannot be opened (" + file.errorString().toLower() + ")";
  if (info.size() == 0) return "the file is empty";
  file.close();
  QImageReader reader(path);
  const QSize size = reader.size();
  if (!size.isValid()) return "it is not a picture that can be shown, or it is damaged";
  if (size.width() > maxWidth || size.height() > maxHeight)
    return QString("the picture is larger than %1 by %2 points").arg(maxWidth).arg(maxHeight);
  QImage img;
  if (!reader.read(&img) || img.size() != size) return "the picture is damaged";
  return QString();
}

}  // namespace platform
