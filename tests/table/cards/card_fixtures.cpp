/*
 * Paints the card sheets for the tests and saves files into folders made on demand. Each cell and
 * tile gets its own colour, so one pixel of a drawn card tells its source.
 */
#include "tests/table/cards/card_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace fixtures {

QImage MakeSheet(int size, bool narrowPips) {
  const CardSizeInfo& row = CardSizeRow(size);
  const int W = row.width, H = row.height, T = row.tile, P = T + 1, X = 4 * W + 1;
  QImage s(row.sheetWidth, row.sheetHeight, QImage::Format_RGB32);
  s.fill(Qt::white);
  QPainter p(&s);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 6; ++r) p.fillRect(c * W, r * H, W, H, QColor::fromRgb(CellColour(c, r)));
  // The fifth column's last two cells: overlay above, frame below.
  p.fillRect(4 * W, 4 * H, W, 2 * H, QColor::fromRgb(CellColour(4, 4)));
  p.fillRect(4 * W, 5 * H, W, H, QColor::fromRgb(CellColour(4, 5)));
  // the jokers' own corner marks
  p.fillRect(0 * W + 2, 4 * H + 2, 3, 3, Qt::black);
  p.fillRect(1 * W + 2, 4 * H + 2, 3, 3, Qt::black);
  p.fillRect(4 * W, 0, W, 4 * H, QColor(190, 190, 190));
  // Tiles stand one pixel apart. At the small size (W 57, T 13) column k starts at 229 + 14k and
  // row t at 14t + 1, so suit 2's pip lies at 243, 225. Rows 19 and 20 stay in the key colour.
  for (int t = 0; t < 21; ++t)
    for (int k = 0; k < 4; ++k) {
      const int x = X + k * P, y = t * P + 1;
      QRgb top = kKey, bottom = kKey;
      if (t <= 15) top = bottom = Glyph(k, t);
      if (t == 16) top = PipTop(k + 1), bottom = PipBottom(k + 1);
      if (t == 17) top = bottom = CornerSuit(k + 1);
      if (t == 18) top = CourtTop(k + 1), bottom = CourtBottom(k + 1);
      p.fillRect(x, y, T, T / 2, QColor::fromRgb(top));
      p.fillRect(x, y + T / 2, T, T - T / 2, QColor::fromRgb(bottom));
      if (t == 16 && narrowPips) {
        p.fillRect(x + T - 1, y, 1, T, QColor::fromRgb(kKey));
        s.setPixel(x + T - 1, y, kMarker);
      }
    }
  p.end();
  if (narrowPips)
    for (int k = 0; k < 4; ++k) s.setPixel(X + k * P + T - 1, 16 * P + 1, kMarker);
  // Set last, because the first cell's fill covers these two pixels.
  s.setPixel(0, 0, kKey);
  s.setPixel(1, 0, kMarker);
  return s;
}

void WriteFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(data);
}

void SavePicture(const QImage& picture, const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  picture.save(path);
}

}  // namespace fixtures
