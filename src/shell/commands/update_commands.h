#pragma once
// The commands behind the Admin menu's update items and two items of the
// Preferences menu: starting the update manager, the old installer files it
// leaves in the download folder, and restoring or resetting the preferences.

// Check For Updates: completes a pending replacement of the update manager,
// then starts it for this game ("cb"); the game keeps running.
void ClickMenuUpdate();
// Counts (mode 1) or deletes (mode 3) the installer files in the download
// folder, shows or hides the Admin item that manages them; the number found.
int DownloadAdmin(int mode);
// The Admin item for the old installer files: show them or delete them all.
void clickmenuOldInstalls();
// Restores the preferences saved before safe mode.
void clickmenuSafeRestore();
// Resets the player's preferences to their defaults.
void ClickMenuResetReg();

// The music status box: the folder, play method, file and how far the track
// has played, with Skip, Pause/Resume, Select and OK.
void clickmenuMusicNowPlaying();
