/*
 * Draws the pegboard with both sides' pegs on an enlarged work picture, then scales it smoothly
 * onto the visible board. DrawPegBoard first has SetPegBoardSize size and clear that picture, then
 * takes the coordinates from PegBoardLayoutFor. Scores become holes through PegLapPosition and
 * PegHoleOf, and DrawPeg paints onto the same work picture.
 */
#include "table/cards/peg_board.h"

#include <QPainter>
#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/rules.h"
#include "table/display/backgrounds.h"
#include "table/display/display_state.h"
#include "table/display/icons_form.h"
#include "table/display/shell_view.h"

PegBoardGeometry PegBoardSize;

namespace {

// Nearest integer, an exact half to the even neighbour.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

const QColor kHoleRim(96, 96, 96);
const QColor kHoleFill(128, 128, 128);
constexpr std::int32_t kLapMarker = 0x00FF00;  // (0, 255, 0)

// The work picture is never drawn smaller than this, so that small boards
// still get whole holes before the smoothing stretch.
constexpr int kLeastWorkHeight = 390;

struct SizeClass {
  int AboveHeight;  // the class holds heights above this
  float Radius;
  int BaseHeight;
  int BaseWidth;
};
// Ordered from the tallest class down, because ClassOf takes the first match. The bounds are
// exclusive: a height of 516 gets radius 3.0, but 515 gets 2.5.
constexpr SizeClass kClasses[] = {{515, 3.0f, 515, 67}, {445, 2.5f, 445, 58}, {0, 2.0f, 297, 41}};

const SizeClass& ClassOf(int workHeight) {
  for (const SizeClass& c : kClasses)
    if (workHeight > c.AboveHeight) return c;
  return kClasses[2];
}

// Red sits in the lowest byte, green at bit 8 and blue at bit 16.
int Channel(std::int32_t colour, int shift) { return (colour >> shift) & 0xFF; }

// Centred on the middle of pixel (x, y), as the board's coordinates name pixels.
void Circle(QPainter& p, double x, double y, double r) { p.drawEllipse(QPointF(x + 0.5, y + 0.5), r, r); }

void EmptyHole(QPainter& p, double x, double y, float radius) {
  p.setPen(QPen(kHoleRim, 1));
  p.setBrush(kHoleFill);
  Circle(p, x, y, radius);
}

}  // namespace

PegWorkSize PegWorkPictureSize(int boardWidth, int boardHeight) {
  // A board with no area has nothing to draw on, and a height of 0 would
  // divide by zero below.
  if (boardWidth < 1 || boardHeight < 1) return {};
  // Short boards are enlarged to a fixed height with their proportions kept: 41 by 297 becomes 54
  // by 390.
  if (boardHeight <= 297)
    return {std::max(1, Round(double(boardWidth) * kLeastWorkHeight / boardHeight)), kLeastWorkHeight};
  return {Round(1.3 * boardWidth), Round(1.3 * boardHeight)};
}

PegBoardLayout PegBoardLayoutFor(int workWidth, int workHeight) {
  PegBoardLayout g;
  g.W = workWidth;
  g.H = workHeight;
  const SizeClass& k = ClassOf(workHeight);
  g.Radius = k.Radius;
  g.U = Round(2.2 * k.Radius);
  g.PegSize = 2.1 * k.Radius;

  // Height beyond the class's base is shared out: above 40 spare pixels, holes move one further
  // apart, and part of the rest becomes the margin G. At height 600 the spare is 85, so S is 1, 45
  // remain and G is 45 / 6 - 2 = 5.
  int e = workHeight - k.BaseHeight;
  if (e > 40) {
    g.S = 1;
    e -= 40;
  }
  g.G = e > 6 ? e / 6 - 2 : 0;
  // Spare width is split into six equal parts, with the remainder going to the middle gap. Width
  // 78 in the 67 class leaves 11, so C is 1 and R is 5.
  const int a = workWidth - k.BaseWidth;
  if (a > 6) {
    g.C = a / 6;
    g.R = a % 6;
  }

  const int U = g.U;
  int x = -U;
  for (int lane = 1; lane <= 4; ++lane) {
    x += 2 * U + g.C;
    if (lane == 3) x += U + g.C + g.R;  // the gap between the two sides
    g.LaneX[lane] = x + 2;
  }
  int y = g.G - U;
  // Holes lie 2 * U + S apart, with a wider gap after each fifth. At height 600 (U 7, S 1, G 5)
  // hole 1 is at 15, hole 5 at 75 and hole 6 at 107.
  for (int hole = 1; hole <= 30; ++hole) {
    y += 2 * U + g.S;
    g.HoleY[hole] = y + 2;
    if (hole % 5 == 0) y = g.G + g.S + Round(y + 1.5 * U);
  }
  g.Y30 = g.HoleY[30];
  // The start holes are measured up from the bottom edge, Y1 being the lower one. The divider goes
  // between them and hole 30: with Y30 at 535, Y1 at 586 and radius 3 it lies at 535 + 25 - 6 =
  // 554.
  g.Y1 = workHeight + 1 - Round(2.2 * U);
  g.Y2 = workHeight + 1 - Round(4.6 * U);
  g.Divider = g.Y30 + (g.Y1 - g.Y30) / 2 - Round(2 * k.Radius);
  g.StartX[0] = 2 * U + 2 * g.C + 2;
  g.StartX[1] = 7 * U + 5 * g.C + g.R + 2;
  return g;
}

// Maps a score to its place on the 60-hole lap. 60 stays 60 rather than becoming 0, which means
// not yet on the track; 61 and 121 both give 1.
int PegLapPosition(int points) {
  if (points <= 0) return 0;
  const int m = points % 60;
  return m == 0 ? 60 : m;
}

// The track climbs the outer lane and comes back down the inner one. Position 1 is outer hole 30
// at the bottom, 30 is outer hole 1 at the top, 31 is inner hole 1 beside it, and 60 is inner hole
// 30.
PegHole PegHoleOf(int side, int m) {
  if (m < 1 || m > 60) return {};
  const bool outer = m <= 30;
  const int lane = side == 0 ? (outer ? 1 : 2) : (outer ? 4 : 3);
  return {lane, outer ? 31 - m : m - 30};
}

// Resizes and clears the work picture and publishes its measures in PegBoardSize. False means
// there is no window or the board has no area, and DrawPegBoard then draws nothing.
bool SetPegBoardSize() {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return false;
  platform::PictureBox* work = f->Icons->picpegwork;
  const PegWorkSize size = PegWorkPictureSize(f->Pegboard->width(), f->Pegboard->height());
  if (size.Height == 0) return false;
  work->SetPictureSize(size.Width, size.Height);
  work->Cls();
  const SizeClass& k = ClassOf(size.Height);
  PegBoardSize.PegHoleRadius = k.Radius;
  PegBoardSize.PegBoardExtraHeight = static_cast<short>(size.Height - k.BaseHeight);
  PegBoardSize.PegBoardExtraWidth = static_cast<short>(size.Width - k.BaseWidth);
  return true;
}

void DrawPegBoard(int playerBack, int playerFront, int opponentBack, int opponentFront) {
  TrapVoid(Loc("Pegboard:DrawPegBoard", playerBack, playerFront, opponentBack, opponentFront), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (Layout.HoldDisplay || !f) return;
    if (!SetPegBoardSize()) return;
    platform::PictureBox* work = f->Icons->picpegwork;
    const QSize workSize = platform::LogicalSize(work->Surface());
    const PegBoardLayout g = PegBoardLayoutFor(workSize.width(), workSize.height());

    const int playerLap[2] = {PegLapPosition(playerBack), PegLapPosition(playerFront)};
    const int opponentLap[2] = {PegLapPosition(opponentBack), PegLapPosition(opponentFront)};

    CheckPegBoardEffect(kEffectAlone);
    {
      // Painters on the work picture are kept in short scopes because Qt allows one active painter
      // per image, and DrawPeg opens its own.
      QPainter p(&work->Surface());
      if (Options.No3D) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(g.W - 1, g.H - 1, 0, g.H - 1);
        p.drawLine(g.W - 1, g.H - 1, g.W - 1, 0);
        p.drawLine(0, 0, g.W - 1, 0);
        p.drawLine(0, 0, 0, g.H - 1);
      }
    }

    const bool game31 = RulesInForce().pointsGoal == 31;
    auto holds = [](const int lap[2], int side, int lane, int hole) {
      for (int k = 0; k < 2; ++k) {
        const PegHole h = PegHoleOf(side, lap[k]);
        if (h.Lane == lane && h.Hole == hole) return true;
      }
      return false;
    };

    for (int lane = 1; lane <= 4; ++lane) {
      // Position 31 is hole 1 of an inner lane, so a game to 31 needs no further inner holes.
      const int holes = game31 && (lane == 2 || lane == 3) ? 1 : 30;
      for (int hole = 1; hole <= holes; ++hole) {
        const int x = g.LaneX[lane], y = g.HoleY[hole];
        if (holds(playerLap, 0, lane, hole)) {
          DrawPeg(g.PegSize, Options.PlayerPegColor, x, y);
        } else if (holds(opponentLap, 1, lane, hole)) {
          DrawPeg(g.PegSize, Options.OpponentPegColor, x, y);
        } else {
          QPainter p(&work->Surface());
          p.setRenderHint(QPainter::Antialiasing, true);
          EmptyHole(p, x, y, g.Radius);
        }
      }
    }

    {
      QPainter p(&work->Surface());
      p.setPen(QPen(kHoleRim, 1));
      p.drawLine(1, g.Divider, g.W, g.Divider);
    }

    const int goal = GetPointsGoal();
    const struct {
      int back, front;
      std::int32_t colour;
    } sides[2] = {{playerBack, playerFront, Options.PlayerPegColor},
                  {opponentBack, opponentFront, Options.OpponentPegColor}};
    // A peg still at 0 waits in its start hole and takes precedence over a marker. With a goal of
    // 121 and a front peg at 70, the lower hole turns green once the back peg has left, while the
    // upper stays empty because its marker needs a goal above 121.
    for (int s = 0; s < 2; ++s) {
      const int x = g.StartX[s];
      // A green marker in a start hole counts a completed lap of the longer games.
      auto startHole = [&](int y, bool peg, bool marker) {
        if (peg) {
          DrawPeg(g.PegSize, sides[s].colour, x, y);
        } else if (marker) {
          DrawPeg(g.PegSize, kLapMarker, x, y);
        } else {
          QPainter p(&work->Surface());
          p.setRenderHint(QPainter::Antialiasing, true);
          EmptyHole(p, x, y, g.Radius);
        }
      };
      startHole(g.Y1, sides[s].back == 0, goal > 61 && sides[s].front >= 61);
      startHole(g.Y2, sides[s].front == 0, goal > 121 && sides[s].front >= 121);
    }

    platform::PictureBox* board = f->Pegboard;
    {
      // Scaled to the board's own pixels, which a scaled screen makes more than its points.
      QImage& shown = board->Surface();
      QPainter p(&shown);
      p.setRenderHint(QPainter::SmoothPixmapTransform, true);
      p.drawImage(QRect(0, 0, board->width(), board->height()),
                  work->Surface().scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    board->Refresh();
    GoDoEvents();
  });
}

// Pegs.

short PegColStrength(std::int32_t colour) {
  const int red = Channel(colour, 0), green = Channel(colour, 8), blue = Channel(colour, 16);
  const int larger = red > green ? red : green;
  return static_cast<short>(larger > blue ? larger : blue);
}

std::int32_t PegAdjColor(std::int32_t colour, float factor) {
  // Channels are scaled separately and capped at 255, so a factor of 1.5 turns 100 into 150 but
  // 200 into 255.
  auto adj = [&](int shift) { return std::min(255, Round(float(Channel(colour, shift)) * factor)); };
  return adj(0) | (adj(8) << 8) | (adj(16) << 16);
}

std::vector<PegRing> RoundPegRings(double size, std::int32_t colour) {
  const short strength = PegColStrength(colour);
  const float fsize = static_cast<float>(size);
  float low = 0, high = 0;
  if (strength == 255) {
    low = std::clamp(fsize / 10 - 0.2f, 0.55f, 0.8f);
    high = 1;
  } else if (strength >= 153) {
    low = std::min(fsize / 10 - 0.15f, 0.6f);
    high = 1;
  } else if (strength >= 34) {
    // Colours up to 152 are shaded as the middle band (brightening towards
    // the centre); left out they would come out black.
    low = std::min(fsize / 10, 0.8f);
    high = std::min(fsize / 15 + 1, 1.5f);
  }
  const float step = (high - low) / 7;
  // The shading runs from low at ring 8 to high at ring 1, and a smaller peg starts part of the
  // way along. For size 6.3 and strength 200, low is 0.48 and the step about 0.074, so ring 6
  // starts near 0.61 and ring 1 ends near 0.98. Strengths below 34 leave both ends at 0, which
  // gives black rings.
  float factor = low + (8 - fsize) * step;
  std::vector<PegRing> rings;
  for (int n = Round(size); n >= 1; --n) {
    rings.push_back({n, PegAdjColor(colour, factor)});
    factor += step;
  }
  return rings;
}

// Opens its own painter on the work picture, so the caller must have none active there. Without
// RoundPegs the peg is one flat disc with size as its radius.
void DrawPeg(double size, std::int32_t colour, double x, double y) {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return;
  QPainter p(&f->Icons->picpegwork->Surface());
  p.setRenderHint(QPainter::Antialiasing, true);
  if (!Options.RoundPegs) {
    p.setPen(QPen(kHoleRim, 1));
    p.setBrush(TheShellView().ToQColor(colour));
    Circle(p, x, y, size);
    return;
  }
  // The rings come largest first, so each smaller disc covers the middle of the one before and
  // leaves a shaded edge.
  for (const PegRing& ring : RoundPegRings(size, colour)) {
    const QColor c = TheShellView().ToQColor(ring.Colour);
    p.setPen(QPen(c, 1));
    p.setBrush(c);
    Circle(p, x, y, ring.Radius);
  }
}
