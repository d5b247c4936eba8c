#pragma once
// The standard 16-colour palette: the eight dark colours numbered 0 to 7 and
// their light twins 8 to 15. The fixed colours of the programs' texts and
// panels are taken from it by name.

#include <QColor>
#include <array>

namespace platform {

enum class Colour16 {
  Black,
  DarkBlue,
  DarkGreen,
  DarkCyan,
  DarkRed,
  Magenta,
  DarkYellow,
  LightGrey,
  Grey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

inline constexpr std::array<QRgb, 16> kPalette16 = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};

inline QColor Colour(Colour16 c) { return QColor::fromRgb(kPalette16[static_cast<std::size_t>(c)]); }

}  // namespace platform
