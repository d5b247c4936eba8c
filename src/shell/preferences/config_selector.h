#pragma once
// Copying between the preferences and the preferences dialog's controls:
// filling the controls before the window is shown (with the snapshot that
// Cancel and the apply step compare with), copying them back at OK and
// Apply, and putting back at Cancel what the dialog changed at once.

#include <QString>
#include <array>

#include "shell/preferences/config_state.h"

// The tree node of each page, filled once at start-up.
void SetTreeEquivs();

// Fills the whole dialog from the current player's preferences and takes the snapshot.
void SetConfigSelector();
// The preference-to-control half of the filling.
void LoadConfigOptions();
// Copies the controls back into the preferences, applies what changed, takes
// a new snapshot, saves when the player keeps his changes and marks the
// dialog as holding no unapplied change.
void ApplyConfigOptions();

// The snapshot: the boxes, the colours, the files, font and designs, the speech values.
void HoldOptions();
void HoldColors();
void HoldOthers();
void HoldSpeechData();
// Putting back from the snapshot (Cancel).
void RevertColors();
void RevertMusic();
void RevertOthers();
void RecoverSpeechConfig();
// The card size marked as in use and the sizes that fit go back to the
// window and cards in force: choosing another window size in the list marks
// them for that size before anything is applied.
void RevertCardSizeChoice();
// Sets the colour preferences from the colour targets' pairs.
void SetColorPreferences(const std::array<ColorPair, kColorTargets>& colours);
// Reads the Music page into the working music values.
void ReviseMusicSettings();

// The window-size list: the sizes the screen can take, the custom size when
// there is one, and "Maximized", with the size in force chosen.
void SetScreenSizeControl();
// The card-size list: the sizes that fit, with the size in use chosen; mode 1
// (filling the dialog) also takes that size as the one in force.
void SetCardSizeControl(int mode);
enum CardSizeListMode : int {
  kCardSizeTakeInForce = 1,  // filling the dialog: the size chosen becomes the one in force
  kCardSizeListOnly = 44,    // the list follows a change; the size in force stays
};
// A window size chosen in its list: the card sizes that fit it follow.
void cboScreenSize_Click();
// A card size chosen in its list.
void cboCardSize_Click();

// The Online page's controls from and to the online settings.
void OnlineOptionsLoad();
void OnlineOptionsApply();

// The window-size code (1..6) of a list item by its first two characters (0 none).
short ScreenSizeCode(const QString& item);
// The card-size code (1..4) of a list item by its first two characters (0 none).
short CardSizeItemCode(const QString& item);
