#pragma once
// Pictures named by the user, rendered at card size onto the flying card's
// picture, from where the callers copy them.

#include <QString>

// Cropped mode (crop true): cut to a card's shape from the stored offsets
// and stretched over the card (inside a white margin and frame while the
// CardFrame preference is on and the file selector is not shown). Natural
// mode: the picture's top-left part, unscaled. A missing file changes
// nothing; a file that is there but cannot be read as a picture (empty,
// damaged, too large) leaves the flying card's picture empty.
void PicfileToFloat(const QString& file, int width, int height, bool crop);

struct PictureFileState {
  short CustomBackMaxX = 0;
  short CustomBackMaxY = 0;
  short CustomBackScale = 1;
  bool FileSelectorVisible = false;
};
extern PictureFileState PictureFiles;
void ResetPictureFileState();
