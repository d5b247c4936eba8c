#include "table/display/backgrounds.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <utility>
#include <vector>

#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/audio/audio_state.h"
#include "table/display/card_blit.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/icons_form.h"
#include "table/display/shell_view.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"
#include "table/display/table_layout.h"

namespace {

// The remainder of a divided by b; a pattern offset is never negative, so
// that an area left of or above its surface's origin still continues the pattern.
int Offset(int a, int b) {
  if (b <= 0) return 0;
  const int r = a % b;
  return r < 0 ? r + b : r;
}

// Reads a background picture into its tile picture. Pictures named by the
// preferences may be anything: they are read through the size-limited reader.
void LoadTile(const QString& file, platform::PictureBox* tile) {
  QImage picture;
  if (!platform::ReadPictureFile(file, picture, kMaxBackgroundPicture, kMaxBackgroundPicture))
    throw ProgramError(53, "File not found");
  tile->SetPictureSize(picture.width(), picture.height());
  tile->Surface() = picture;
}

void ReleaseTile(platform::PictureBox* tile) { tile->SetPictureSize(1, 1); }

// A background that cannot be read is switched off for this run; the next
// check paints its surface plain.
void EffectFailed(const QString& title, const QString& text, const QString& file) {
  SoundBell();
  TheShellView().CloseSplash();
  ShowMessage(text + file + "\n\nAdjust Screen Preferences.", 1, "OK", "", "", "", 1, title);
}

// Where the window's background begins right of (or below) a shown tool bar.
void ToolbarOrigin(int& tbX, int& tbY) {
  tbX = tbY = 0;
  QWidget* bar = TheShellView().FindSurface("Toolbar");
  if (!TheShellView().Surfaces() || !bar || bar->isHidden()) return;
  if (Options.LeftToolbar)
    tbX = bar->width();
  else
    tbY = bar->height();
}

QColor ButtonFace() { return TheShellView().ToQColor(static_cast<std::int32_t>(0x8000000F)); }

// The tool bar's strip of the window in the button face colour; the tiling
// origin right of (or below) the tool bar comes back in tbX, tbY.
void PaintToolbarStrip(int& tbX, int& tbY) {
  ToolbarOrigin(tbX, tbY);
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f || (tbX == 0 && tbY == 0)) return;
  const WindowMeasures m = CurrentWindowMeasures();
  QPainter p(&f->Client->Surface());
  if (Options.LeftToolbar)
    p.fillRect(0, 0, tbX, m.H + 100, ButtonFace());
  else
    p.fillRect(0, 0, m.W + 100, tbY, ButtonFace());
}

// What a surface was last given as its background and the picture it left
// behind. While the picture is still as it was left (nothing drawn on it
// since, no new size: its cache key changes with either) and the same
// background is asked for, the background is not drawn again.
struct DrawnBackground {
  qint64 picture = 0;
  std::vector<qint64> key;
  int stage = 0;

  int StageFor(platform::PictureBox* box, const std::vector<qint64>& wanted) {
    return picture == box->Picture().cacheKey() && key == wanted ? stage : 0;
  }
  void Remember(platform::PictureBox* box, std::vector<qint64> wanted, int reached) {
    picture = box->Picture().cacheKey();
    key = std::move(wanted);
    stage = reached;
  }
};

// The stages of the window's background: the tool bar's strip and the
// tiles, then also the edge line.
constexpr int kTilesDrawn = 1, kEdgeDrawn = 2;
DrawnBackground gMainDrawn;
// The table's background and its 3-D edge.
DrawnBackground gTableDrawn;

std::vector<qint64> TileKey(platform::PictureBox* tile) {
  const QImage& picture = std::as_const(*tile).Picture();
  return {picture.cacheKey(), tile->width(), tile->height()};
}

std::vector<qint64> MainBackgroundKey(int tbX, int tbY) {
  TableSurfaces* f = TheShellView().Surfaces();
  const WindowMeasures m = CurrentWindowMeasures();
  std::vector<qint64> key = TileKey(f->Icons->picBackground);
  key.insert(key.end(), {tbX, tbY, Options.LeftToolbar ? 1 : 0, m.W, m.H, m.Fx, qint64(ButtonFace().rgba())});
  return key;
}

std::vector<qint64> TableBackgroundKey() {
  TableSurfaces* f = TheShellView().Surfaces();
  std::vector<qint64> key =
      Options.MatEffect ? TileKey(f->Icons->picTableCloth) : std::vector<qint64>{qint64(f->Table->BackColor().rgba())};
  key.insert(key.end(), {Options.MatEffect ? 1 : 0, Options.No3D ? 1 : 0});
  return key;
}

void Fill(platform::PictureBox* box, const QColor& colour) {
  box->Surface().fill(colour);
  box->update();
}

}  // namespace

void TileBlocks(QImage& dest, int x, int y, int w, int h, const QImage& tile, int sx0, int sy0) {
  const int TW = tile.width(), TH = tile.height();
  if (TW <= 0 || TH <= 0) return;
  int px = x, py = y, sx = sx0, sy = sy0, cy = 0;
  for (;;) {
    // One row: a partial block from sx0 to the tile's right edge, whole
    // tiles, and a block cut at the rectangle's right edge.
    for (;;) {
      int cx = x + w - px;
      if (cx > TW - sx)
        cx = TW - sx;
      else if (cx <= 0)
        break;
      cy = y + h - py;
      if (cy > TH - sy) cy = TH - sy;
      RasterBlt(dest, px, py, cx, cy, tile, sx, sy, kSrcCopy);
      px += cx;
      sx = 0;
      if (px >= x + w) break;
    }
    py += cy;
    if (cy <= 0 || py >= y + h) break;
    px = x;
    sx = sx0;
    sy = 0;
  }
}

void DrawBackground(platform::PictureBox* dest, int x, int y, int width, int height, platform::PictureBox* source) {
  TrapVoid(Loc("Layout:DrawBackground", dest ? dest->objectName() : QString(), x, y, width, height,
               source ? source->objectName() : QString()),
           [&] {
             TableSurfaces* f = TheShellView().Surfaces();
             if (!dest || !source || !f) throw ProgramError(91, "Object variable not set");
             const int TW = source->width(), TH = source->height();
             int ox = dest->x(), oy = dest->y();
             if (dest->objectName() == "PlayerSuperSlideArea") {
               // The hand's work strip is tiled as if it lay where the player's hand lies.
               ox = f->PlayerArea->x();
               oy = f->PlayerArea->y();
             } else if (dest == f->DeckBox && f->DeckBox->x() >= f->Table->x()) {
               // A stock box over the table continues the mat.
               ox = f->DeckBox->x() - f->Table->x();
               oy = f->DeckBox->y() - f->Table->y();
             }
             TileBlocks(dest->Surface(), x, y, width, height, source->Surface(), Offset(x + ox, TW),
                        Offset(y + oy, TH));
           });
}

void DrawBackgroundMain(int x, int y, int width, int height) {
  TrapVoid(Loc("Layout:DrawBackgroundMain", x, y, width, height), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) throw ProgramError(91, "Object variable not set");
    platform::PictureBox* tile = f->Icons->picBackground;
    TileBlocks(f->Client->Surface(), x, y, width, height, tile->Surface(), Offset(x, tile->width()),
               Offset(y, tile->height()));
    f->Client->Refresh();
  });
}

void DrawBackgroundTable(int x, int y, int width, int height) {
  TrapVoid(Loc("Layout:DrawBackgroundTable", x, y, width, height), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) throw ProgramError(91, "Object variable not set");
    platform::PictureBox* tile = f->Icons->picTableCloth;
    TileBlocks(f->Table->Surface(), x, y, width, height, tile->Surface(), Offset(x, tile->width()),
               Offset(y, tile->height()));
    f->Table->Refresh();
  });
}

void DrawBackgroundPegBoard(int x, int y, int width, int height) {
  TrapVoid(Loc("Layout:DrawBackgroundPegBoard", x, y, width, height), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) throw ProgramError(91, "Object variable not set");
    platform::PictureBox* tile = f->Icons->picpegback;
    platform::PictureBox* work = f->Icons->picpegwork;
    TileBlocks(work->Surface(), x, y, width, height, tile->Surface(), Offset(x, tile->width()),
               Offset(y, tile->height()));
    work->Refresh();
  });
}

void WipeTable(int x, int y, int width, int height) {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return;
  if (Options.MatEffect) {
    DrawBackgroundTable(x, y, width, height);
  } else {
    QPainter p(&f->Table->Surface());
    p.fillRect(x, y, width, height, TheShellView().ToQColor(Options.MatColor));
  }
}

void CheckMainEffect(int mode, int width, int height) {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return;
  const WindowMeasures m = CurrentWindowMeasures();
  int tbX = 0, tbY = 0;
  try {
    // 1.-3. The tool bar's strip and the background; a picture that cannot
    //       be read turns the background off.
    ToolbarOrigin(tbX, tbY);
    if (Options.TableEffect) {
      if (!Layout.TableEffectLoaded) {
        PaintToolbarStrip(tbX, tbY);
        LoadTile(Options.TableEffectFile, f->Icons->picBackground);
        GoDoEvents();
        Layout.TableEffectLoaded = true;
        // The first tiling covers the whole usable screen, so that a larger window needs no new one.
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, m.W, m.H);
        DrawBackgroundMain(tbX, tbY, std::max(area.width(), m.W), std::max(area.height(), m.H));
        gMainDrawn.Remember(f->Client, MainBackgroundKey(tbX, tbY), kTilesDrawn);
      } else if (width == -1) {
        // The whole window's background is drawn once for its size.
        const std::vector<qint64> key = MainBackgroundKey(tbX, tbY);
        if (gMainDrawn.StageFor(f->Client, key) < kTilesDrawn) {
          PaintToolbarStrip(tbX, tbY);
          DrawBackgroundMain(tbX, tbY, m.W, m.H);
          gMainDrawn.Remember(f->Client, key, kTilesDrawn);
        }
      } else {
        PaintToolbarStrip(tbX, tbY);
        DrawBackgroundMain(tbX, tbY, width, height);
      }
    } else {
      PaintToolbarStrip(tbX, tbY);
      if (Layout.TableEffectLoaded) {
        ReleaseTile(f->Icons->picBackground);
        Layout.TableEffectLoaded = false;
      }
      ClearMain();
      f->Client->Refresh();
    }
  } catch (const std::exception&) {
    EffectFailed("Missing Main Effect File", "Can no longer find file: ", Options.TableEffectFile);
    Options.TableEffect = 0;
    return;
  }
  // 4. The edge line along the top, the left and the right of the client area.
  const std::vector<qint64> key = Options.TableEffect ? MainBackgroundKey(tbX, tbY) : std::vector<qint64>{};
  const bool tiled = Options.TableEffect && gMainDrawn.StageFor(f->Client, key) >= kTilesDrawn;
  if (!tiled || gMainDrawn.stage < kEdgeDrawn) {
    QPainter p(&f->Client->Surface());
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(0, tbY, m.W - 2 * m.Fx - 1, m.H - tbY);
    p.end();
    if (tiled) gMainDrawn.Remember(f->Client, key, kEdgeDrawn);
  }
  f->Client->Refresh();
  // The pack is drawn again on the new background.
  ClearDeckBox();
  if (!f->DeckBox->isHidden()) ShowDeck();
  // The hands are drawn again on the new background while a game is dealt.
  if (mode == kEffectWithHands && !Game.NewGamePending) {
    ClearPlayer(false);
    ClearOpponent();
    ShowPlayer(true);
    ShowOpponent(true);
  }
}

namespace {

// The table's mat (its picture or its colour) and its raised edge, drawn
// once for the table's size: a table that still holds them is left as it is.
void DrawTableBackground() {
  TableSurfaces* f = TheShellView().Surfaces();
  platform::PictureBox* table = f->Table;
  std::vector<qint64> key = TableBackgroundKey();
  if (gTableDrawn.StageFor(table, key) == kEdgeDrawn) {
    table->CurrentY = 0;
    table->Refresh();
    return;
  }
  if (Options.MatEffect) {
    DrawBackgroundTable(0, 0, table->width(), table->height());
    TheShellView().Effect3D(table, false, false);
  } else {
    TheShellView().Effect3D(table, false, true);
  }
  gTableDrawn.Remember(table, std::move(key), kEdgeDrawn);
}

}  // namespace

void CheckTableEffect(int mode) {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return;
  TrapVoid(Loc("Layout:CheckTableEffect", mode), [&] {
    try {
      if (Options.MatEffect) {
        if (!Layout.MatEffectLoaded) {
          LoadTile(Options.MatEffectFile, f->Icons->picTableCloth);
          GoDoEvents();
          Layout.MatEffectLoaded = true;
        }
        ClearDiscard(true);
        DrawTableBackground();
      } else {
        if (Layout.MatEffectLoaded) {
          ReleaseTile(f->Icons->picTableCloth);
          Layout.MatEffectLoaded = false;
        }
        DrawTableBackground();
        ClearDiscard(true);
        f->Table->Refresh();
      }
    } catch (const std::exception&) {
      EffectFailed("Missing Table Effect File", "Can no longer find  file: ", Options.MatEffectFile);
      Options.MatEffect = 0;
    }
  });
}

void CheckPegBoardEffect(int mode) {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return;
  TrapVoid(Loc("Layout:CheckPegBoardEffect", mode), [&] {
    platform::PictureBox* work = f->Icons->picpegwork;
    try {
      if (Options.PegBoardEffect) {
        if (!Layout.PegBoardEffectLoaded) {
          LoadTile(Options.PegBoardEffectFile, f->Icons->picpegback);
          GoDoEvents();
          Layout.PegBoardEffectLoaded = true;
        }
        DrawBackgroundPegBoard(0, 0, work->width(), work->height());
        if (!Options.No3D) TheShellView().Effect3D(work, true, false);
      } else {
        if (Layout.PegBoardEffectLoaded) {
          ReleaseTile(f->Icons->picpegback);
          Layout.PegBoardEffectLoaded = false;
        }
        if (!Options.No3D) TheShellView().Effect3D(work, true, false);
        work->Refresh();
      }
    } catch (const std::exception&) {
      EffectFailed("Missing Peg Board Effect File", "Can no longer find  file: ", Options.PegBoardEffectFile);
      Options.PegBoardEffect = 0;
    }
  });
}

void ClearMain() {
  TrapVoid(Loc("Layout:ClearMain"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    int tbX = 0, tbY = 0;
    ToolbarOrigin(tbX, tbY);
    if (!Options.TableEffect) {
      PaintToolbarStrip(tbX, tbY);
      f->Client->Cls();
      return;
    }
    // A window that holds just its background already keeps it.
    const std::vector<qint64> key = MainBackgroundKey(tbX, tbY);
    if (gMainDrawn.StageFor(f->Client, key) != kTilesDrawn) {
      PaintToolbarStrip(tbX, tbY);
      const WindowMeasures m = CurrentWindowMeasures();
      DrawBackgroundMain(tbX, tbY, m.W, m.H);
      gMainDrawn.Remember(f->Client, key, kTilesDrawn);
    }
    f->Client->Refresh();
  });
}

void ClearDeckBox() {
  TrapVoid(Loc("Layout:ClearDeckBox"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (Layout.HoldDisplay || !f) return;
    platform::PictureBox* deck = f->DeckBox;
    if (deck->x() > f->Table->x()) {
      if (Options.MatEffect)
        DrawBackground(deck, 0, 0, deck->width(), deck->height(), f->Icons->picTableCloth);
      else
        Fill(deck, f->Table->BackColor());
    } else if (Options.TableEffect) {
      DrawBackground(deck, 0, 0, deck->width(), deck->height(), f->Icons->picBackground);
    } else {
      deck->Cls();
    }
    deck->update();
  });
}

void ClearUpcard() {
  TrapVoid(Loc("Layout:ClearUpcard"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (Layout.HoldDisplay || !f) return;
    platform::PictureBox* upcard = f->Upcard;
    if (Options.TableEffect)
      DrawBackground(upcard, 0, 0, upcard->width(), upcard->height(), f->Icons->picBackground);
    else
      upcard->Cls();
    upcard->Refresh();
  });
}

void ClearDiscard(bool refresh) {
  TrapVoid(Loc("Layout:ClearDiscard", refresh), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (Layout.HoldDisplay || !f) return;
    platform::PictureBox* pile = f->DiscardArea;
    if (Options.MatEffect)
      DrawBackground(pile, 0, 0, pile->width(), pile->height(), f->Icons->picTableCloth);
    else
      pile->Surface().fill(f->Table->BackColor());
    if (refresh) pile->Refresh();
  });
}

void ClearScoresheet() {
  TrapVoid(Loc("Layout:ClearScoresheet"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (Layout.HoldDisplay || !f) return;
    TheShellView().Effect3D(f->picScoresheet, true, true);
  });
}

void ClearDisplay(int mode) {
  TrapVoid(Loc("Layout:ClearDisplay", mode), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    if (mode == kClearWholeWindow) f->picStatusBar->hide();
    for (QWidget* area : std::initializer_list<QWidget*>{f->picGo, f->picScoreButts, f->picBanner[0], f->picBanner[1],
                                                         f->picScoresheet, f->Pegboard, f->picRules, f->OpponentArea,
                                                         f->PlayerArea, f->DiscardArea, f->DeckBox, f->Upcard})
      area->hide();
    if (mode == kClearWholeWindow) {
      ClearMain();
      f->Table->hide();
      ClearStatusBar();
    }
    ClearScoresheet();
    ClearOpponent();
    ClearPlayer(true);
    ClearDiscard(true);
    ClearDeckBox();
    ClearUpcard();
  });
}
