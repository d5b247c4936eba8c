#pragma once
// A box of fixed size without buttons in its title bar: the window manager
// draws the title and the border, and offers neither minimise, maximise nor
// close. The toolkit itself can only ask for all of them or for some.

class QRect;
class QWidget;

namespace platform {

// Asks the window manager, once the window is shown, for a title bar with no
// buttons. Does nothing where the desktop is not an X server.
void AskForButtonlessFrame(QWidget* window);

// From now on every box that asks for a title without buttons (a dialog with
// a customised frame and no minimise, maximise or close button) gets one
// when it is shown, and every box of fixed size (those, and dialogs that
// keep their size) is one the window manager offers neither to minimise nor
// to maximise, Openbox included.
void KeepFixedBoxesButtonless();

// A window manager frames this desktop's windows (and activates a window
// once it has framed it): false headless, or on an X server without one.
bool WindowManagerRuns();

// Asks the window manager to make the window the active one, with the
// keyboard, as the player's own request does (a click on its entry in a task
// bar): a desktop that keeps the keyboard in the program the player last
// clicked in lets this request through. For a window that the player's own
// start of the program brings up, never for one the program shows of its own
// accord. Where no window manager runs, the toolkit's own request.
void ActivateForThePlayer(QWidget* window);

// Puts a window into the layer that stays above the other windows, or takes
// it out of that layer. A window on the screen stays there, neither hidden
// nor moved: the window manager is asked to move it between the layers, as
// the desktop's rules have it for a window already shown.
void KeepOnTop(QWidget* window, bool on);

// From now on the game notes when a grab takes the keyboard from its
// windows (see InputHeldByDesktop). Does nothing where the desktop is not an
// X server.
void WatchInputGrabs();

// The player's input is with the desktop: a button of the pointer is held
// down, as the X server has it, or a grab has taken the keyboard from the
// game's windows. While the player drags a window's frame, or moves or
// sizes a window from the window manager's menu with the keys, the window
// manager sizes the window at every step and the game's windows see none of
// the input. False where the desktop is not an X server.
bool InputHeldByDesktop();

// Where the window stands on the screen, the window manager's frame
// included. While the window manager is still putting its frame round a
// window just shown, the toolkit may report a frame that does not even hold
// the window's own area (a pixel wide); the window's own area stands for the
// frame then.
QRect OuterGeometry(const QWidget* window);

}  // namespace platform
