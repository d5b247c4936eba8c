#pragma once
// The cribbage board: drawn off screen on the work picture at 1.3 times the
// size of the Pegboard surface and then copied onto it with a smoothing
// stretch. The whole board is drawn again on every call, so the pegging can
// show a move hole by hole by calling DrawPegBoard once per hole.

#include <array>
#include <cstdint>
#include <vector>

// Set afresh at the start of every drawing.
struct PegBoardGeometry {
  float PegHoleRadius = 2;        // an empty hole's radius in work-picture pixels
  short PegBoardExtraHeight = 0;  // work-picture height over the base height of its size class
  short PegBoardExtraWidth = 0;   // and width over the base width
};
extern PegBoardGeometry PegBoardSize;

// Where everything lies on a work picture of a given size.
struct PegBoardLayout {
  int W = 0, H = 0;      // the work picture
  float Radius = 2;      // empty-hole radius
  int U = 4;             // the hole unit
  double PegSize = 4.2;  // what DrawPeg is given for a peg
  int S = 0, G = 0, C = 0, R = 0;
  std::array<int, 5> LaneX{};   // centre of lanes 1..4 (index 0 unused)
  std::array<int, 31> HoleY{};  // centre of holes 1..30 (index 0 unused)
  int Y30 = 0;                  // the bottom hole
  int Y1 = 0, Y2 = 0;           // the back and front start holes
  int Divider = 0;              // the line between the lanes and the start holes
  std::array<int, 2> StartX{};  // start columns: [0] the player's, [1] the opponent's
};

// The size of the work picture for a Pegboard of width x height pixels;
// {0, 0} when the board has no area to draw on.
struct PegWorkSize {
  int Width = 0;
  int Height = 0;
};
PegWorkSize PegWorkPictureSize(int boardWidth, int boardHeight);
// Geometry of a work picture of width x height (height above 297).
PegBoardLayout PegBoardLayoutFor(int workWidth, int workHeight);

// A board position reduced to its lap: 0 stays 0, every other value to 1..60.
int PegLapPosition(int points);
// The lane (1..4) and hole (1..30) of a lap position m (1..60) of a side
// (0 the player, 1 the opponent); lane 0 for m = 0, which is a start hole.
struct PegHole {
  int Lane = 0;
  int Hole = 0;
};
PegHole PegHoleOf(int side, int lapPosition);

// Sizes and clears the work picture and sets PegBoardSize; false when the
// board has no area.
bool SetPegBoardSize();

// The four pegs in board positions: the player's back and front pegs, the
// opponent's back and front pegs. Does nothing while the display is held.
void DrawPegBoard(int playerBack, int playerFront, int opponentBack, int opponentFront);

// Pegs (their drawing and shading).

// One filled circle of a peg, from the rim inwards.
struct PegRing {
  int Radius = 0;
  std::int32_t Colour = 0;  // 0x00BBGGRR
};
// The strongest of the colour's red, green and blue.
short PegColStrength(std::int32_t colour);
// Each channel times factor, rounded half to even, at most 255.
std::int32_t PegAdjColor(std::int32_t colour, float factor);
// The rings of a round peg of this size and colour.
std::vector<PegRing> RoundPegRings(double size, std::int32_t colour);
// Draws one peg (flat, or round with RoundPegs) centred on (x, y) of the
// pegboard's work picture.
void DrawPeg(double size, std::int32_t colour, double x, double y);
