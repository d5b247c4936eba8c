#pragma once
// The tutorial panel: a band 100 pixels high under the status bar with the
// running commentary on the left, the rule or window notes on the right and
// the buttons Help, Stop and Next >>. The window grows by the band's height;
// where the screen is too short for that it first takes a smaller standard
// size, and where even that does not fit there is no panel (the commentary
// then comes in boxes).

#include <QString>
#include <functional>

// The band's height in pixels.
inline constexpr int kUnderbarHeight = 100;

// Decides the panel's state (Scoring.TutorialUnderbar), makes room for it and
// lays it out; the pointer goes onto Next >>.
void TryTutorialUnderbar();
// Shows or hides the band with its labels, buttons and divider together.
void ShowUnderbarArea(bool visible);
// Takes the panel down at the end of the tutorial and gives the window back
// its size, card size and maximised state; readOptions (the player's own
// preferences read again) runs while the table is held from drawing.
void TakeDownTutorialPanel(const std::function<void()>& readOptions);

// The commentary and its notes (blue: notes on the window rather than rule notes).
void ShowUnderbarCommentary(const QString& commentary, const QString& notes, bool blue);
// Enables (or disables) the panel's three buttons.
void EnableUnderbarButtons(bool enabled);
// Waits for the panel's next event (at most a moment); false without a panel.
bool AwaitUnderbarEvent();
