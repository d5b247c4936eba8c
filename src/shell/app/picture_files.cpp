/*
 * Renders a player's picture into Cards.FloatCard. In cropped mode it also works out how far the
 * cut can be moved, stores that in PictureFiles and pulls the player's offsets in Options back
 * within it; natural mode leaves both alone. A missing or unreadable file ends the work before
 * either is touched.
 */
#include "shell/app/picture_files.h"

#include "shell/app/colours.h"

#include <QPainter>

#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "table/cards/cards_state.h"

PictureFileState PictureFiles;

void ResetPictureFileState() { PictureFiles = PictureFileState{}; }

void PicfileToFloat(const QString& file, int width, int height, bool crop) {
  TrapVoid(Loc("General:PicfileToFloat", file, width, height, crop), [&] {
    const int m = width / 15;
    // A file that is gone changes nothing: the callers keep what they had.
    if (!FileExists(file)) return;
    QImage temp;
    // A picture the user names is read with a size limit; one that is there
    // but cannot be read leaves no picture, which the callers tell apart and
    // say so.
    if (!platform::ReadPictureFile(file, temp, platform::kUserPictureLimit, platform::kUserPictureLimit)) {
      Cards.FloatCard = QImage();
      return;
    }
    const int srcW = temp.width(), srcH = temp.height();
    QImage& fc = Cards.FloatCard;
    fc = platform::BlankPicture(width, height, ToQColor(Options.DialogBackColor));
    if (crop) {
      PictureFiles.CustomBackMaxX = 0;
      PictureFiles.CustomBackMaxY = 0;
      int cutW = srcW, cutH = srcH;
      // A source too tall for the card's shape loses height: 300 by 600 on a 75 by 100 card is cut
      // to 300 by 400, so CustomBackMaxY is 200 and CustomBackScale is 400 / 100 = 4.
      if (srcH > double(srcW) * height / width) {
        cutH = int(double(srcW) * height / width);
        PictureFiles.CustomBackMaxY = ToInteger16(srcH - cutH);
        // One spare pixel counts as none: the limit becomes 0 and the scale keeps its former
        // value.
        if (PictureFiles.CustomBackMaxY > 1)
          PictureFiles.CustomBackScale = ToInteger16(double(cutH) / height);
        else
          PictureFiles.CustomBackMaxY = 0;
      } else if (srcW > double(srcH) * width / height) {
        cutW = int(double(srcH) * width / height);
        PictureFiles.CustomBackMaxX = ToInteger16(srcW - cutW);
        if (PictureFiles.CustomBackMaxX > 1)
          PictureFiles.CustomBackScale = ToInteger16(double(cutW) / width);
        else
          PictureFiles.CustomBackMaxX = 0;
      }
      // An offset stored for another picture can lie beyond the new limit, which would put the cut
      // outside the source.
      if (Options.CustomBackAdjustX > PictureFiles.CustomBackMaxX)
        Options.CustomBackAdjustX = PictureFiles.CustomBackMaxX;
      if (Options.CustomBackAdjustY > PictureFiles.CustomBackMaxY)
        Options.CustomBackAdjustY = PictureFiles.CustomBackMaxY;
      const QRect cut(Options.CustomBackAdjustX, Options.CustomBackAdjustY, cutW, cutH);
      QPainter p(&fc);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      if (Options.CardFrame && !PictureFiles.FileSelectorVisible) {
        p.fillRect(0, 0, width, height, Qt::white);
        const QRect inner(m, m, width - 2 * m - 1, height - 2 * m - 1);
        p.drawImage(inner, temp, cut);
        p.setPen(Qt::black);
        // QPainter draws a one-pixel outline a pixel wider and higher than its rectangle, hence
        // the -1.
        p.drawRect(inner.adjusted(0, 0, -1, -1));
      } else {
        p.drawImage(QRect(0, 0, width, height), temp, cut);
      }
    } else {
      // A source smaller than the card makes the result smaller too: 50 by 200 on a 75 by 100 card
      // gives 50 by 100.
      if (srcW < width || srcH < height) fc = fc.copy(0, 0, qMin(width, srcW), qMin(height, srcH));
      QPainter p(&fc);
      p.drawImage(0, 0, temp);
    }
  });
}
