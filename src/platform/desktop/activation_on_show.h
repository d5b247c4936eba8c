#pragma once
// A window made the active one once the desktop has framed it.

class QWidget;

namespace platform {

// Asks for `window` to be the active window, with the keyboard on `focus`
// (a control of it), each time it is shown: once the desktop has framed and
// mapped it (an earlier request is lost where the window manager is still
// busy with the window), or at once where no window manager frames windows
// (a headless run). While the window stays shown, it asks again when
// `rival` (another window of the program, which may be null) takes the
// activation from it, a few times at most, so that two windows never pass
// the activation back and forth for ever. A later call for the same window
// replaces the earlier one.
void ActivateOnceFramed(QWidget* window, QWidget* focus, QWidget* rival = nullptr);

}  // namespace platform
