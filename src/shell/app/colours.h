#pragma once
// Colours of the game's surfaces, the menu bar's extra height and the
// one-pixel 3-D frames.
//
// A colour is a 32-bit value 0x00BBGGRR (red in the low byte); the value
// 0x80000000 + n names system colour n and is resolved when drawn.

#include <QColor>
#include <cstdint>

namespace platform {
class PictureBox;
}
class QWidget;

std::int32_t GetRed(std::int32_t colour);
std::int32_t GetGreen(std::int32_t colour);
// The colour's top part: the blue byte, and for a value whose top byte is
// not 0 the top two bytes together.
std::int32_t GetBlue(std::int32_t colour);

// System colour 15: the face of buttons and bars.
inline constexpr std::int32_t kButtonFaceColour = static_cast<std::int32_t>(0x8000000F);

// The colour to draw with, system colours resolved through the desktop's palette.
QColor ToQColor(std::int32_t colour);
// The stored form of a colour.
std::int32_t FromQColor(const QColor& colour);

// The number of colours the display shows (2 to the power of its bits per pixel).
double GetSysColors();

// Gives the colour preferences to the surfaces of the main window.
void ShowColors();
// Redraws everything after the colour preferences changed.
void RedisplayColors();

// The extra height in pixels of a menu bar that wrapped onto more rows.
double MenuBarOffset();

// Draws a one-pixel frame along the box's edges: sunken (dark top left),
// raised (light top left), or a flat black outline when 3-D frames are off
// (none at all on the pegboard's work picture).
void Effect3D(platform::PictureBox* surface, bool sunken, bool clearFirst);

// A surface of the main window or of the hidden work form by its name; null when absent.
QWidget* FindSurface(const QString& name);
