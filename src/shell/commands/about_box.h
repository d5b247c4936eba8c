#pragma once
// The window "Intro": the splash screen while the game starts, with a line of
// progress that the start-up steps write, and the About box with an "OK"
// button and the maker's web address.

#include <QString>

class QWidget;

// The About box (Commands.AboutMode set by the caller), modal.
void ShowAboutBox();
// The open Intro window, else nullptr.
QWidget* IntroWindow();
// Tests put a function in place of the About box's modal run; it works the open window.
void SetAboutBoxRunner(void (*runner)(QWidget& window));
