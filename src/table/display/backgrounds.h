#pragma once
// The three background pictures (the main window round the table, the mat,
// the pegboard), tiled so that the areas lying on a surface continue its
// pattern, and the procedures that wipe an area back to its background.

#include "rules/engine/table_view.h"

class QImage;
namespace platform {
class PictureBox;
}

// Tiles the picture held in source over (x, y, width, height) of dest,
// continuing the pattern of the surface that dest lies on; no refresh.
void DrawBackground(platform::PictureBox* dest, int x, int y, int width, int height, platform::PictureBox* source);
// The same three tilings anchored at their own surface, each then refreshed.
void DrawBackgroundMain(int x, int y, int width, int height);
void DrawBackgroundTable(int x, int y, int width, int height);
void DrawBackgroundPegBoard(int x, int y, int width, int height);
// Wipes a rectangle of the Table to the mat: its picture when the mat
// effect is on, else its plain colour; no refresh.
void WipeTable(int x, int y, int width, int height);
// The tiling loop: blocks of the tile, the first column taken from sx0 and
// the first row from sy0, copied over the rectangle.
void TileBlocks(QImage& dest, int x, int y, int w, int h, const QImage& tile, int sx0, int sy0);

// What a background check draws besides its background. Only the window's
// check acts on it; the table's and the pegboard's note it in an error report.
enum EffectMode : int {
  kEffectAlone = 0,            // the pegboard drawn on its own
  kEffectWithHands = 1,        // also the hands of a dealt game, drawn again on the new background
  kEffectBackgroundOnly = 44,  // the background alone, the hands untouched
};

// Brings each background up to date: reads its picture when it has been
// switched on, releases it when switched off, and lays it down.
void CheckMainEffect(int mode, int width, int height);
void CheckTableEffect(int mode);
void CheckPegBoardEffect(int mode);

void ClearMain();
void ClearDeckBox();
void ClearUpcard();
void ClearDiscard(bool refresh);
void ClearScoresheet();
// Hides and wipes every area of the table; mode kClearWholeWindow (a
// ClearMode, rules/engine/table_view.h) also the window and the status bar.
void ClearDisplay(int mode);

// The largest background picture read (pixels each way).
inline constexpr int kMaxBackgroundPicture = 2048;
