#pragma once
// The card blit: the one routine that puts a card picture from the
// card-image strip on a surface, plain, inverted or tinted with the
// highlight colour, with rounded corners when the preference asks for them.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

namespace platform {
class PictureBox;
}

// Raster operations, as the drawing routines pass them.
inline constexpr std::int32_t kSrcCopy = 0xCC0020;     // a plain copy
inline constexpr std::int32_t kNotSrcCopy = 0x330008;  // highlighted: tinted, or inverted without a tint
inline constexpr std::int32_t kSrcAnd = 0x8800C6;      // destination AND source
inline constexpr std::int32_t kAlwaysTint = 3;         // tinted with the highlight colour in any case

// Copies the w x h block at (srcX, srcY) of the strip to (x, y) of dest.
void CrdBlt(platform::PictureBox* dest, int x, int y, int w, int h, int srcX, int srcY, std::int32_t rop);
// The same onto a work picture that no window shows.
void CrdBlt(QImage& dest, int x, int y, int w, int h, int srcX, int srcY, std::int32_t rop);

// One block transfer of a raster operation between two pictures, clipped to
// both (a ternary code is applied with an empty pattern). The block is given
// in points; on pictures of a scaled screen it covers their own pixels.
void RasterBlt(QImage& dest, int x, int y, int w, int h, const QImage& src, int srcX, int srcY, std::int32_t rop);

// A point of a picture of the given pixel density to its pixel: the pixel
// that holds the point's top left corner.
int PixelEdge(double points, qreal ratio);
// A rectangle in points to the picture's pixels, edge by edge, so that
// rectangles side by side in points stay side by side in pixels.
QRect PixelRect(const QRect& points, qreal ratio);
// The pixels a card's width or height takes on a picture of that density,
// wherever it stands: the whole pixels its points cover, so that a box of
// a card's size shows all of it at any place on the screen.
int CardPixels(int points, qreal ratio);
// The pixels of a card's rectangle (in a picture's own pixels) that lie
// outside its rounded outline, and the outline's pixels just inside them:
// three and one at each corner at one pixel a point, as many more as the
// picture is denser. The bottom corners only when asked.
struct RoundedCorners {
  std::vector<QPoint> outside;
  std::vector<QPoint> outline;
};
RoundedCorners RoundedCornerPixels(const QRect& card, qreal ratio, bool bottom);

// The highlight colour and the rounded corners that drawing uses now: the
// preferences, unless a scope below overrides them.
std::int32_t HiliteColorInUse();
bool TrueCornersInUse();

// Draws with another highlight colour for the scope's life. The preference
// is left alone, so a save made while events are pumped meanwhile stores
// the player's own colour. Cards it marks as claimed (claimMarks) keep the
// selection's frame over the tint.
class HiliteTintScope {
 public:
  explicit HiliteTintScope(std::int32_t tint, bool claimMarks = false);
  ~HiliteTintScope();
  HiliteTintScope(const HiliteTintScope&) = delete;
  HiliteTintScope& operator=(const HiliteTintScope&) = delete;

 private:
  std::int32_t kept_;
  bool keptMarks_;
};

// Draws cards square for the scope's life, whatever the preference.
class SquareCornersScope {
 public:
  SquareCornersScope();
  ~SquareCornersScope();
  SquareCornersScope(const SquareCornersScope&) = delete;
  SquareCornersScope& operator=(const SquareCornersScope&) = delete;
};
