// Draws every card of the designs at the regular size onto one picture, as
// they come out of the card-image strip, for the documentation:
//     deck_preview <data folder> <output.png>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "shell/app/layer_services.h"
#include "table/cards/card_strip.h"
#include "table/cards/cards_state.h"

namespace {

// The regular card size.
constexpr int P = 72, W = 71, H = 96;

// A strip cell with its corners rounded off, as the table shows cards.
QImage CardAt(int column, int row) {
  // Columns and rows count from 1. Cells lie 72 pixels apart but only 71 are copied, so card (13,
  // 4) starts at x = 12 * 72 = 864, y = 3 * 96 = 288. The format needs an alpha channel for the
  // clear corners set next.
  QImage card = Cards.CardImages.copy((column - 1) * P, (row - 1) * H, W, H).convertToFormat(QImage::Format_ARGB32);
  // Three pixels in each corner become fully transparent, so the background shows through when the
  // card is drawn.
  for (auto [x, y] : {std::pair{0, 0},
                      {1, 0},
                      {0, 1},
                      {W - 2, 0},
                      {W - 1, 0},
                      {W - 1, 1},
                      {0, H - 1},
                      {1, H - 1},
                      {0, H - 2},
                      {W - 2, H - 1},
                      {W - 1, H - 1},
                      {W - 1, H - 2}})
    card.setPixel(x, y, 0);
  // One black pixel diagonally inside each corner closes the outline across the cut.
  for (auto [x, y] : {std::pair{1, 1}, {W - 2, 1}, {1, H - 2}, {W - 2, H - 2}}) card.setPixel(x, y, 0xFF000000);
  return card;
}

// Loads a design into the shared Cards.CardImages, replacing the one before, so a design's cards
// must be drawn before the next call.
bool Build(const QString& design) {
  Options.CardDeckDesign = design;
  Options.CardBackDesign = design;
  Cards.StartupCardCheck = true;
  short pitch = 72;
  return LoadCards(pitch) && !Cards.CardImages.isNull();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallLayerServices();
  if (argc < 3) return 2;
  App.InstallFolder = QString::fromLocal8Bit(argv[1]);
  App.UserFilesFolder = App.InstallFolder + "/nothing";
  const int gap = 6, margin = 14;
  // Thirteen cards across and seven down: 28 + 923 + 72 = 1023 wide and 28 + 672 + 36 + 28 = 764
  // high.
  QImage out(margin * 2 + 13 * W + 12 * gap, margin * 2 + 7 * H + 6 * gap + 2 * margin, QImage::Format_RGB32);
  out.fill(QColor(28, 96, 58));
  QPainter p(&out);
  auto place = [&](int col, int row, const QImage& card, int extraY = 0) {
    p.drawImage(margin + col * (W + gap), margin + row * (H + gap) + extraY, card);
  };
  if (!Build("Standard")) return 1;
  for (int row = 1; row <= 4; ++row)
    for (int col = 1; col <= 13; ++col) place(col - 1, row - 1, CardAt(col, row));
  // From the third cell on, cards move one place right, leaving a gap after the first two.
  for (int col = 1; col <= 8; ++col) place(col - 1 + (col > 2 ? 1 : 0), 4, CardAt(col, 5));
  if (!Build("Parlour")) return 1;
  const int sample[][2] = {{1, 4}, {13, 3}, {12, 1}, {11, 2}, {10, 4}, {7, 3}};
  for (int i = 0; i < 6; ++i) place(i, 5, CardAt(sample[i][0], sample[i][1]), margin);
  // The first two cells go to places 6 and 7 beside the six samples, the other six to places 7 to
  // 12 a row lower.
  for (int col = 1; col <= 8; ++col)
    place(col - 1 + (col > 2 ? 1 : 0) + (col < 3 ? 6 : 4), col < 3 ? 5 : 6, CardAt(col, 5), margin);
  const int more[][2] = {{5, 2}, {9, 1}, {3, 4}, {1, 3}};
  for (int i = 0; i < 4; ++i) place(i, 6, CardAt(more[i][0], more[i][1]), margin);
  // Painting must end before the image is saved.
  p.end();
  return out.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
