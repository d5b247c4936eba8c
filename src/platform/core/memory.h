#pragma once
// The program's memory as the system sees it.

namespace platform {

// Hands the memory freed since the last call back to the system: what a
// busy stretch (the start, say) allocated and freed for a while stays with
// the program otherwise, and counts as its own until it is used again.
void ReturnFreedMemory();

}  // namespace platform
