#pragma once
// The card size in use and which sizes fit the window, the choice of window
// and card size at start, switching the card size, and the stored sizes.
//
// Card-size codes: 1 small (pitch 58), 2 regular (72), 3 large (90), 4 extra
// large (112). "CardSize" stores the code plus 10 when the size follows the
// window ("AutoSize per window size") or plus 20 when the largest size that
// fits is used ("AutoSize to largest possible").

#include <QString>
#include <functional>

struct CardSizeFlags {
  bool SmallCardsOn = false, RegularCardsOn = false, LargeCardsOn = false, HugeCardsOn = false;
  bool SmallCardsFit = true, RegularCardsFit = true, LargeCardsFit = true, HugeCardsFit = true;
};

extern CardSizeFlags CardSizes;
void ResetCardSizeFlags();

// The card pitch of a size code (0 for any other code).
short PitchOfCardSize(short size);
// The size code of a card pitch (0 for any other pitch).
short CardSizeOfPitch(short pitch);
// The least outer window height in pixels at which a size fits, before the
// tool-bar and menu offsets (0 for small cards, which always fit).
int CardSizeMinHeight(short size);
// Whether a size fits a window of that outer height in pixels, with the tool
// bar and the menu bar as they are now.
bool CardSizeFits(short size, double height);

// Marks size 1..4 as the one in use (any other value: none).
void CheckmenuCards(short size);
// The same, for the preferences dialog's choice, without touching the fits.
void SelectCardSize(short size);
// Marks which sizes fit the main window's present height.
void SetCardLimits();
// The size in use, 1..4, or 0 when none is marked.
short CurrentCardSize();
// Builds the card images at size 1..4 (any other value does nothing).
void LoadCardSize(short size);
// Switch to a card size; with redraw the table is cleared first and drawn afterwards.
void SwitchToSmallCards(bool redraw);
void SwitchToRegularCards(bool redraw);
void SwitchToLargeCards(bool redraw);
void SwitchToHugeCards(bool redraw);
// Applies a window size of the preferences dialog: 1 640x480, 2 800x600,
// 3 1024x768, 4 1280x1024, 5 custom, 6 maximised.
void SwitchRes(short code);
// The preferences dialog's check after a window size was chosen in its list
// (prefix: the item's first two characters).
void CheckCardSizes(const QString& prefix);

// Stores "CardSize" for the player: the size, plus 10 or 20 in the automatic modes.
void SaveCardSize();
// Stores "Resolution" (with the caller's skip value), "CustomHeight" and "CustomWidth".
void SaveWindowSize(short skip);

// The window size and card size at start, as one step of reading the
// preferences: reads the stored sizes, applies the window size (a maximised
// one is only noted in CurrentRes) and switches to the card size that fits.
// afterCardSizeRead runs right after the card-size code has been read.
void ChooseSizesAtStart(const std::function<void()>& afterCardSizeRead);
// The default window size: 600 on a screen more than 700 pixels high, else 480.
short DefaultWindowSize();
