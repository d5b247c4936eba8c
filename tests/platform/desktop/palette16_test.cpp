/*
 * Checks the sixteen-colour table by the rule that ties its dark and light halves together, and
 * then the lookup by name against fixed RGB values.
 */
#include "platform/desktop/palette16.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using platform::Colour;
using platform::Colour16;
using platform::kPalette16;

TEST(Palette16, TheLightColoursAreTheDarkOnesAtFullStrength) {
  // Colours 1 to 6 have each channel at half strength or off; their light
  // twins 9 to 14 turn every half-strength channel full on.
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    const QColor dark = QColor::fromRgb(kPalette16[n]), light = QColor::fromRgb(kPalette16[n + 8]);
    // Pointers to QColor's getters let one loop body check the three channels. A dark (128, 0,
    // 128) needs the light twin (255, 0, 255).
    for (auto channel : {&QColor::red, &QColor::green, &QColor::blue}) {
      EXPECT_TRUE((dark.*channel)() == 0 || (dark.*channel)() == 128);
      EXPECT_EQ((light.*channel)(), (dark.*channel)() == 128 ? 255 : 0);
    }
  }
  // A set drops repeats, so two equal entries would give a size below 16.
  EXPECT_EQ(QSet<QRgb>(kPalette16.begin(), kPalette16.end()).size(), 16) << "sixteen different colours";
}

TEST(Palette16, NamesGiveTheirColours) {
  struct Case {
    Colour16 name;
    QColor colour;
  } cases[] = {
      {Colour16::Black, QColor(0, 0, 0)},           {Colour16::DarkBlue, QColor(0, 0, 128)},
      {Colour16::DarkRed, QColor(128, 0, 0)},       {Colour16::Magenta, QColor(128, 0, 128)},
      {Colour16::LightGrey, QColor(192, 192, 192)}, {Colour16::Grey, QColor(128, 128, 128)},
      {Colour16::LightBlue, QColor(0, 0, 255)},     {Colour16::LightCyan, QColor(0, 255, 255)},
      {Colour16::Yellow, QColor(255, 255, 0)},      {Colour16::White, QColor(255, 255, 255)},
  };
  // An enum class does not print by itself, hence the cast to its number.
  for (const Case& c : cases) EXPECT_EQ(Colour(c.name), c.colour) << static_cast<int>(c.name);
}

}  // namespace
