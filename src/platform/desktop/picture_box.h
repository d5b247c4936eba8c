#pragma once
// A picture box: a widget that shows a persistent picture held in a QImage
// (RGB32), so that drawing on it outlives repaints and its pixels can be read
// and written one by one. The picture can be the box's own or one it is
// given to show (a hidden work picture held elsewhere).
//
// The box's own picture is made at the pixel density of the box's screen
// (a desktop scaled by 1.5 gives it 1.5 pixels a point each way), so that
// what is drawn on it with a painter, in points, is drawn sharp; code that
// reads or writes its pixels one by one counts in the picture's own pixels
// (DevicePixels).

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

namespace platform {

class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr, const QString& name = QString());

  // The picture drawn on and shown; the box's own unless one was attached.
  QImage& Picture();
  const QImage& Picture() const;
  // Shows another picture (nullptr: the box's own again). Not owned.
  void Attach(QImage* picture);

  // Gives the picture a new size, keeping what it held at the top left and
  // filling new parts with the back colour; the widget takes the size too.
  void SetPictureSize(int width, int height);
  // Fills the picture with the back colour and puts the text position at the top left.
  void Cls();
  QColor BackColor() const { return backColor_; }
  // Changing the back colour clears the picture, as it does on the drawing
  // surfaces the game was designed for.
  void SetBackColor(const QColor& colour);
  QColor ForeColor() const { return foreColor_; }
  void SetForeColor(const QColor& colour) { foreColor_ = colour; }
  // The picture drawn on (the same as Picture()).
  QImage& Surface() { return Picture(); }
  const QImage& Surface() const { return Picture(); }
  // Shows the picture's present content.
  void Refresh();
  // Where the box shows that it has the keyboard: the control drawn on its
  // picture that a key would press, asked at each painting; the mark runs
  // round it. An empty rectangle: none.
  void SetFocusMark(std::function<QRect()> where) { focusMark_ = std::move(where); }

  // Where text is drawn next.
  double CurrentX = 0;
  double CurrentY = 0;

  // Pixels of the screen to a point of the box (1 on an unscaled desktop).
  qreal PixelRatio() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The box's own picture follows the widget's size, keeping its drawing.
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QImage own_;
  QImage* attached_ = nullptr;
  QColor backColor_ = Qt::white;
  QColor foreColor_ = Qt::black;
  std::function<QRect()> focusMark_;
};

// How many pictures the boxes have built for a new size since the program
// started (each is a whole picture allocated and filled).
long PicturesBuilt();

// The pixels of a picture of the given density that cover a length in
// points (all of them, a part-covered one included).
int DevicePixels(double logical, qreal ratio);
// A picture's size in points.
QSize LogicalSize(const QImage& picture);

// A picture of the given size in the format every work picture uses.
QImage BlankPicture(int width, int height, const QColor& fill = Qt::white);

// The largest picture a user may name (a card back, a table's background),
// in points each way.
inline constexpr int kUserPictureLimit = 8192;
// Reads a picture file into an RGB32 picture, refusing files whose pictures
// are larger than maxWidth x maxHeight; false when it cannot be read.
bool ReadPictureFile(const QString& path, QImage& out, int maxWidth = 4096, int maxHeight = 4096);
// Why such a picture file cannot be read, in words for the player ("the
// file is empty", "the picture is damaged" …); "" when it can.
QString PictureFileTrouble(const QString& path, int maxWidth = 4096, int maxHeight = 4096);

}  // namespace platform
