#pragma once
// The main window's size: one of four fixed sizes (640 x 480 to 1280 x 1024),
// a custom size made by dragging the border, or maximised. Sizes are the
// window's outer size, frame and caption included. The choice lives in
// Layout.CurrentRes and the five ResIs flags; the window is sized and centred
// within the usable part of the screen, kept above a minimum, and the card
// size is fitted to its height after every resize.

#include <QRect>
#include <QSize>

class QWidget;

// ---- Screen and window facts ----

// Twips to a pixel across and down (15 before the screen is known).
double TwipsX();
double TwipsY();
// The whole screen and its usable part (less the task bar), in pixels.
QRect ScreenRectPx();
QRect UsableScreenRectPx();
// The usable screen's width or height in twips.
double RealScreenWidth();
double RealScreenHeight();
// The room the task bar takes across and down (Layout.TaskBarAdjustX/Y, twips).
void SetTaskBarAdjust();
// Sets ScreenWidthPx and ScreenScale for a 640-pixel window; returns the
// height factor of such a window.
double SetScreenRes();
// The main window's state: 0 normal, 1 minimised, 2 maximised (0 without a window).
int MainWindowState();
// The main window's outer size in pixels (an empty size without a window).
QSize MainOuterSize();
// The width of a sizing border of the main window, in pixels.
int MainFrameWidth();
// Moves the window and gives it an outer size, all in twips; a window whose
// frame is not known yet gets that outer size as soon as it is.
void MoveWindowTw(QWidget* form, double left, double top, double width, double height);
// Once the desktop's frame round the shown window is known, makes good the
// outer place and size the window was given before (the main window calls it
// when it is moved or resized, and for a while after it is shown). False
// while the frame is not known yet.
bool KeepOuterSize();

// ---- The work of the resize event and the size choices ----

// The main window's resize with its new state (0 normal, 2 maximised).
void ResizeWindow(int state);
// Minimum size, card size, size flags and storing after a resize.
void CheckResizeOK();
// Fits the card size to the window's height by the resize mode (after start-up).
void AutoSizeCards();
// Sets the size flags from the window's present size; a size that is none of
// the four fixed ones becomes the custom size and is stored.
void CheckWindowSizeSetting();
// Sizes, centres and remembers the window for a chosen size, then lays the table out.
void CheckWindowBounds(short width, short height);
void SwitchToRes640();
void SwitchToRes800();
void SwitchToRes1024();
void SwitchToRes1280();
void SwitchToResCustom();
void SwitchToResMax();
// Applies a size choice by its stored "Resolution" value: 0 the custom size,
// 480, 600, 768 or 1024 a fixed one; any other value applies nothing.
void ApplyResolution(int size);
// Mode 1 remembers the window's place and size; any other mode puts it back there.
void WindowPosition(int mode);
// Builds the custom entry's caption from CustomWidth and CustomHeight.
void SetmenuresCustomCaption();
