#pragma once
// Transparent corners of the flying card. Cards on the table have rounded
// corners that show what lies beneath; the flying card is a rectangle of its
// own, so the pixels beneath its corners are read where it is to stand and
// painted into its corners, with the card outline's black pixel inside each.

#include <cstdint>

class QWidget;

// Saves what lies beneath the corners of a w x h rectangle at (x, y) of the
// main window.
void GetFloatCorners(float x, float y, int w, int h);
// Paints the saved corners into the flying card; force paints them even
// when animation is off for the move.
void SetFloatCorners(bool force);

// The colour the main window shows at (x, y) from the pictures that can lie
// beneath a card, the main window's own surface last. A point between whole
// points (a pixel of a scaled screen) is read from the picture's pixel there.
std::int32_t ColourBeneath(double x, double y);
// Animation is off for the present move.
bool FloatAnimationOff();
