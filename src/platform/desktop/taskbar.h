#pragma once
// Whether the desktop lists windows in a taskbar (or an overview): a window
// minimised there can be found again. A bare window manager lists none.

namespace platform {

// True when the desktop session names a desktop that lists windows
// (XDG_CURRENT_DESKTOP); false under a bare window manager.
bool DesktopHasTaskbar();

}  // namespace platform
