#pragma once
// Ending the process at once: no window's close handler runs and nothing is
// saved. Tests replace the ending so that they can watch for it.

#include <functional>

namespace platform {

[[noreturn]] void EndProcessNow(int code = 0);
// The replacement must not return (tests throw from it).
void SetProcessEnder(std::function<void(int)> ender);

}  // namespace platform
