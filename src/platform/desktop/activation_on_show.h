#pragma once
// A window made the active one once the desktop has framed it.

class QWidget;

namespace platform {

// Asks for `window` to be the active window, with the keyboard on `focus`
// (a control of it), as the player's own request (ActivateForThePlayer),
// each time it is shown: for a window that the player's start of the game
// brings up, which takes the keyboard though the player clicked in another
// program while the game was loading. It asks once the desktop has framed and
// mapped it (an earlier request is lost where the window manager is still
// busy with the window), or at once where no window manager frames windows
// (a headless run); where the desktop refused it (as it does within half a
// second of the player's click in another program), once more a moment
// later. While the window stays shown, it asks again when
// `rival` (another window of the program, which may be null) takes the
// activation from it, a few times at most, so that two windows never pass
// the activation back and forth for ever. A later call for the same window
// replaces the earlier one.
void ActivateOnceFramed(QWidget* window, QWidget* focus, QWidget* rival = nullptr);

}  // namespace platform
