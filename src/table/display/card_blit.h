#pragma once
// The card blit: the one routine that puts a card picture from the
// card-image strip on a surface, plain, inverted or tinted with the
// highlight colour, with rounded corners when the preference asks for them.

#include <QImage>
#include <cstdint>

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
// both (a ternary code is applied with an empty pattern).
void RasterBlt(QImage& dest, int x, int y, int w, int h, const QImage& src, int srcX, int srcY, std::int32_t rop);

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
