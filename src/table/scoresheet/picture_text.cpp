/*
 * Measures and draws text and lines straight onto a picture box's image, in the box's own font and
 * foreground colour. Measuring and printing both take font metrics for that image, so a caller can
 * fit or centre a text by its width before printing it. Printing moves the text position, from
 * which the next print starts.
 */
#include "table/scoresheet/picture_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include "platform/desktop/picture_box.h"

double TextWidth(platform::PictureBox* box, const QString& text) {
  return QFontMetricsF(box->font(), &box->Picture()).horizontalAdvance(text);
}

// The text is ignored: the result is the font's line height, the same step PrintText takes when it
// ends a line.
double TextHeight(platform::PictureBox* box, const QString&) {
  return QFontMetricsF(box->font(), &box->Picture()).height();
}

void PrintText(platform::PictureBox* box, const QString& text, bool endLine) {
  QImage& picture = box->Picture();
  const QFontMetricsF metrics(box->font(), &picture);
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(box->font());
    painter.setPen(box->ForeColor());
    // CurrentY is the top of the line, but drawText wants the baseline, hence the added ascent.
    painter.drawText(QPointF(box->CurrentX, box->CurrentY + metrics.ascent()), text);
  }
  if (endLine) {
    box->CurrentX = 0;
    box->CurrentY += metrics.height();
  } else {
    box->CurrentX += metrics.horizontalAdvance(text);
  }
  box->update();
}

void DrawLine(platform::PictureBox* box, double x1, double y1, double x2, double y2) {
  QPainter painter(&box->Picture());
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Width 0 makes a cosmetic pen, one pixel wide under any scaling.
  painter.setPen(QPen(box->ForeColor(), 0));
  painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
  box->update();
}

void SetFontBold(platform::PictureBox* box, bool bold) {
  QFont font = box->font();
  font.setBold(bold);
  box->setFont(font);
}

void SetFontItalic(platform::PictureBox* box, bool italic) {
  QFont font = box->font();
  font.setItalic(italic);
  box->setFont(font);
}

void SetFontSize(platform::PictureBox* box, double points) {
  // A font sized in pixels reports -1 points, which leaves the font unchanged here.
  if (points <= 0) return;
  QFont font = box->font();
  font.setPointSizeF(points);
  box->setFont(font);
}

void SetFontName(platform::PictureBox* box, const QString& family) {
  if (family.isEmpty()) return;
  QFont font = box->font();
  font.setFamily(family);
  box->setFont(font);
}

QString SignedNumber(long value) { return (value < 0 ? QString() : QString(" ")) + QString::number(value); }
