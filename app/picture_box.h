#pragma once
// A picture box: a drawing surface that keeps what is drawn on it (its
// backing picture) and shows it when painted, with a background colour, a
// text colour and a text position.

#include <QColor>
#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr, const QString& name = QString());

  QColor BackColor() const { return back_; }
  // Changing the background colour clears the surface, as it does on the
  // drawing surfaces the game was designed for.
  void SetBackColor(const QColor& colour);
  QColor ForeColor() const { return fore_; }
  void SetForeColor(const QColor& colour) { fore_ = colour; }

  // The backing picture, the size of the box.
  QImage& Surface() { return surface_; }
  const QImage& Surface() const { return surface_; }
  // Clears the surface to the background colour and puts the text position at the top left.
  void Cls();
  // Shows what has been drawn.
  void Refresh() { update(); }

  double CurrentX = 0;
  double CurrentY = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QColor back_ = Qt::white;
  QColor fore_ = Qt::black;
  QImage surface_;
};
