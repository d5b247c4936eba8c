/*
 * Keeps the drawing in an off-screen image that paintEvent copies to the widget, so a repaint does
 * not need the drawing code again.
 */
#include "app/picture_box.h"

#include <QPainter>
#include <QResizeEvent>

PictureBox::PictureBox(QWidget* parent, const QString& name) : QWidget(parent) {
  if (!name.isEmpty()) setObjectName(name);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // At least 1 by 1, because a QImage with a zero side is null and cannot be painted on.
  surface_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  surface_.fill(back_);
}

void PictureBox::SetBackColor(const QColor& colour) {
  back_ = colour;
  Cls();
}

void PictureBox::Cls() {
  surface_.fill(back_);
  CurrentX = 0;
  CurrentY = 0;
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, surface_);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  // The drawing is kept where it is; new parts show the background.
  const QSize size = event->size().expandedTo(QSize(1, 1));
  if (size == surface_.size()) return;
  // When the box shrinks, what lies outside the new size is lost.
  QImage grown(size, QImage::Format_RGB32);
  grown.fill(back_);
  QPainter painter(&grown);
  painter.drawImage(0, 0, surface_);
  painter.end();
  surface_ = grown;
}
