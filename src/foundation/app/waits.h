#pragma once
// Waits that keep the window alive: every pause of the game is a loop that
// processes the pending window events between tests of its condition.

#include <cstdint>

// One guarded pass of the event pump; InDoEvents is set while any pass runs.
void GoDoEvents();
// A plain clock read that lets no event run: mode 1 sets the program's one
// tick mark and returns 0; any other mode returns the milliseconds since the
// mark, right across the counter's wrap. A timed wait pumps the events itself
// (GoDoEvents) where it means to let them run.
std::int32_t ElapsedTime(int mode);
// Waits more than ms milliseconds (automatic play told to stop ends it early).
void ForceWait(int ms);
// The game flow's timed pause, with the rules of automatic play.
void WaitAMoment(int ms);
// Waits until the sound or speech in progress has ended (bounded).
void WaitForSilence();
// Ends the busy state, carrying out a link drop deferred while busy.
void ClearMustWait();
// Counts double clicks that mean nothing and advises against them.
void TrapDoubleClick();

// The text of the double-click advisory.
extern const char* const kDoubleClickAdvice;
