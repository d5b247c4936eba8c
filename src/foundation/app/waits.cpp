/*
 * Gives the game its event pump pass and clock read, and forwards the longer waits to the
 * installed pacer. The pump depth, the pump flag and the tick mark live in the shared App state,
 * so there is just one mark: setting it again restarts the measurement for everyone who reads it.
 */
#include "foundation/app/waits.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/pacer.h"
#include "platform/core/event_pump.h"

const char* const kDoubleClickAdvice =
    "Duravozo has noticed that you use double-clicks\n"
    "rather frequently.\n"
    "\n"
    "Although Duravozo protects against this, sometimes\n"
    "this practice can cause unpredictable game processing\n"
    " errors.\n"
    "\n"
    "For safety, please use single mouse-clicks only.";

void GoDoEvents() {
  // A pass started inside another must not clear the flag while the outer
  // pass still runs, so the passes are counted.
  ++App.PumpDepth;
  App.InDoEvents = true;
  // The destructor undoes the count on every way out of the function. When an inner pass ends, the
  // depth drops from 2 to 1 and the flag stays set.
  struct Leave {
    ~Leave() {
      --App.PumpDepth;
      App.InDoEvents = App.PumpDepth > 0;
    }
  } leave;
  TrapVoid(Loc("General:GoDoEvents"), [] { platform::ProcessPendingEvents(); });
}

std::int32_t ElapsedTime(int mode) {
  return Trap<std::int32_t>(Loc("General:ElapsedTime", mode), 0, [&]() -> std::int32_t {
    const std::uint32_t now = platform::TickCount();
    if (mode == 1) {
      App.TickMark = now;
      return 0;
    }
    // Unsigned subtraction survives the wrap: a mark of 0xFFFFFFF0 and a reading of 0x10 give 32
    // milliseconds.
    return static_cast<std::int32_t>(now - App.TickMark);
  });
}

void ForceWait(int ms) { Pace().ForceWait(ms); }

void WaitAMoment(int ms) { Pace().WaitAMoment(ms); }

void WaitForSilence() { Pace().WaitForSilence(); }

void ClearMustWait() { Pace().ClearMustWait(); }

void TrapDoubleClick() { Pace().TrapDoubleClick(); }
