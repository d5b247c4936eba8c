#pragma once
// Steps of a session that open a box or wait (the questions of the meeting
// of host and guest, the first deal, the tear-down after a session's end)
// run from the program's main event loop, with no box open: never from
// inside the socket's handlers, a wait or another box. Where the need for
// one is found, it is only handed over; it runs once control is back at the
// top, in the order handed over.

#include <functional>

void RunAtMainLoop(std::function<void()> step);
// Runs the steps handed over so far, now, when control is at the main
// event loop's own level with no box open: a loop that plays the game from
// there (the online AutoPilot between its moves) has nothing under way of
// its own, and would otherwise hold them back for as long as it runs.
void RunStepsHandedOver();
// The steps handed over and not yet run are dropped (a test's end).
void DropMainLoopSteps();
