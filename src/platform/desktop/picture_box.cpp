#include "platform/desktop/picture_box.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/folders.h"
#include "platform/desktop/keyboard_use.h"

namespace platform {

PictureBox::PictureBox(QWidget* parent, const QString& name) : QWidget(parent) {
  if (!name.isEmpty()) setObjectName(name);
  setAttribute(Qt::WA_OpaquePaintEvent);
  own_ = BlankPicture(1, 1, backColor_);
}

int DevicePixels(double logical, qreal ratio);

namespace {

// The picture at a new size: what it held stays at the top left, new parts
// take the fill colour. Each row is copied once and only the new parts are
// filled.
long gPicturesBuilt = 0;

QImage Resized(const QImage& old, int width, int height, const QColor& fill, qreal ratio) {
  ++gPicturesBuilt;
  width = DevicePixels(qMax(1, width), ratio);
  height = DevicePixels(qMax(1, height), ratio);
  if (old.isNull() || old.format() != QImage::Format_RGB32 || old.devicePixelRatio() != ratio) {
    QImage next = BlankPicture(width, height, fill);
    next.setDevicePixelRatio(ratio);
    if (!old.isNull()) {
      QPainter p(&next);
      p.drawImage(0, 0, old);
    }
    return next;
  }
  if (width <= old.width() && height <= old.height()) return old.copy(0, 0, width, height);
  QImage next(width, height, QImage::Format_RGB32);
  next.setDevicePixelRatio(ratio);
  const int keptWidth = qMin(width, old.width()), keptHeight = qMin(height, old.height());
  const QRgb colour = fill.rgb();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(next.scanLine(y));
    int from = 0;
    if (y < keptHeight) {
      std::memcpy(row, old.constScanLine(y), size_t(keptWidth) * sizeof(QRgb));
      from = keptWidth;
    }
    std::fill(row + from, row + width, colour);
  }
  return next;
}

}  // namespace

long PicturesBuilt() { return gPicturesBuilt; }

int DevicePixels(double logical, qreal ratio) { return int(std::ceil(logical * ratio - 1e-9)); }

QSize LogicalSize(const QImage& picture) {
  const qreal ratio = picture.devicePixelRatio();
  return QSize(int(std::lround(picture.width() / ratio)), int(std::lround(picture.height() / ratio)));
}

qreal PictureBox::PixelRatio() const { return devicePixelRatioF(); }

QImage& PictureBox::Picture() {
  if (attached_) return *attached_;
  // The picture takes the widget's size when it is next drawn on or shown,
  // not at every size a layout passes through (a hidden widget learns its
  // new size only when shown; the picture follows at once). It is made at
  // the pixel density of the box's screen; a picture given to the box (a
  // background's tile as read) keeps its own while it has the box's size.
  const QSize size = this->size().expandedTo(QSize(1, 1));
  if (LogicalSize(own_) != size) own_ = Resized(own_, size.width(), size.height(), backColor_, PixelRatio());
  return own_;
}
const QImage& PictureBox::Picture() const { return attached_ ? *attached_ : own_; }

void PictureBox::Attach(QImage* picture) {
  attached_ = picture;
  if (!Picture().isNull()) resize(LogicalSize(Picture()));
  update();
}

void PictureBox::SetPictureSize(int width, int height) {
  QImage& pic = attached_ ? *attached_ : own_;
  // A picture that has the size already is kept as it is.
  const qreal ratio = attached_ ? pic.devicePixelRatio() : PixelRatio();
  if (LogicalSize(pic) != QSize(qMax(1, width), qMax(1, height)) || pic.devicePixelRatio() != ratio)
    pic = Resized(pic, width, height, backColor_, ratio);
  resize(width, height);
}

void PictureBox::Cls() {
  // A picture cleared at a new size (or for a screen of another density) is
  // built blank at once: nothing of the old one is kept to be painted over.
  const QSize size = this->size().expandedTo(QSize(1, 1));
  const qreal ratio = PixelRatio();
  if (!attached_ && (LogicalSize(own_) != size || own_.devicePixelRatio() != ratio)) {
    ++gPicturesBuilt;
    own_ = QImage();
    own_ = BlankPicture(DevicePixels(size.width(), ratio), DevicePixels(size.height(), ratio), backColor_);
    own_.setDevicePixelRatio(ratio);
  } else {
    Picture().fill(backColor_);
  }
  CurrentX = 0;
  CurrentY = 0;
  update();
}

void PictureBox::SetBackColor(const QColor& colour) {
  backColor_ = colour;
  Cls();
}

void PictureBox::resizeEvent(QResizeEvent*) {
  // The picture follows when it is next used: a layout passing through
  // several sizes builds no picture for the sizes in between.
}

void PictureBox::Refresh() { update(); }

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), backColor_);
  p.drawImage(0, 0, Picture());
  // The mark is drawn over the picture, never into it.
  if (hasFocus() && focusMark_) {
    const QRect where = focusMark_();
    // Round the control, a pixel out: a control drawn on a picture is too low
    // to hold the mark inside without crossing its letters.
    if (where.isValid()) DrawFocusMark(p, where.adjusted(-1, -1, 1, 1), palette());
  }
}

void PictureBox::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (focusMark_) update();
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (focusMark_) update();
}

QImage BlankPicture(int width, int height, const QColor& fill) {
  QImage img(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
  img.fill(fill);
  return img;
}

namespace {

// Picture files up to this size are kept in memory once read, so that a
// picture shown again (the card sheets at each size switch, the status
// bar's buttons) is not read from disk again.
constexpr qint64 kKeptFileLimit = 256 * 1024;

struct KeptFile {
  qint64 size = -1;
  QDateTime modified;
  QByteArray bytes;
};

// The file's bytes, read from disk once while it stays as it was; null
// when it is larger than the limit (it is then read where it lies).
QByteArray KeptPictureFile(const QString& path) {
  static QHash<QString, KeptFile> kept;
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kKeptFileLimit) return {};
  KeptFile& entry = kept[info.absoluteFilePath()];
  const QDateTime modified = info.lastModified();
  if (entry.size != info.size() || entry.modified != modified || entry.bytes.isNull()) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    entry.bytes = file.readAll();
    entry.size = info.size();
    entry.modified = modified;
    if (entry.bytes.size() != entry.size) entry.bytes = QByteArray();
  }
  return entry.bytes;
}

}  // namespace

bool ReadPictureFile(const QString& path, QImage& out, int maxWidth, int maxHeight) {
  // Only a file: a named pipe would hold the reader for ever, a device
  // never end.
  if (!NotAFileKind(path).isEmpty() || !QFileInfo(path).isFile()) return false;
  const QByteArray kept = KeptPictureFile(path);
  QBuffer buffer;
  QImageReader reader;
  if (!kept.isNull()) {
    buffer.setData(kept);
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setFormat(QFileInfo(path).suffix().toLower().toLatin1());
  } else {
    reader.setFileName(path);
  }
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
