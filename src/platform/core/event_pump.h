#pragma once
// The event pump and the millisecond clock behind every wait of the game.

#include <cstdint>
#include <functional>

namespace platform {

// Processes the pending window events once and returns.
void ProcessPendingEvents();

// Whether the code running now was called straight from the program's main
// event loop: no pass of the pump above is under way and no box runs an
// event loop of its own. Only then is nothing of the game's own flow waiting
// further up the stack.
bool AtMainEventLoop();

// A monotonic millisecond count that wraps at 2^32, like a tick count.
std::uint32_t TickCount();

// Tests replace the clock; an empty function puts the real one back.
void SetTickSource(std::function<std::uint32_t()> source);

// Sleeps briefly between two passes of a wait so that it does not spin.
void YieldBriefly();

// Between two passes of a wait that ends after a number of ticks: sleeps in
// the event loop until an event has been handled or the tick count can have
// moved maxTicks on. A clock replaced by a test does not follow real time,
// so then it only yields briefly.
void WaitForEventsOrTicks(int maxTicks);

// Sleeps in the event loop until at least one event has been handled or
// maxMs milliseconds have passed, whichever comes first: a wait for the user
// built on it uses no processor time while nothing happens.
void WaitForEvents(int maxMs);

}  // namespace platform
