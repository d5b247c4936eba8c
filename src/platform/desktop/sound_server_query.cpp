#include "platform/desktop/sound_server_query.h"

#include <atomic>
#include <chrono>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The start asks several questions one after the other, and the end plays
// several sounds: a server that has just let one go unanswered costs the
// wait once, not at every question or sound.
constexpr auto kStalledFor = std::chrono::seconds(30);

// When the last unanswered question gave up (the clock's count; 0: never).
std::atomic<Clock::rep> stalledAt{0};

bool StalledWithin(Clock::time_point now) {
  const Clock::rep at = stalledAt.load();
  return at != 0 && now - Clock::time_point(Clock::duration(at)) < kStalledFor;
}

}  // namespace

bool SoundServerStalled() { return StalledWithin(Clock::now()); }

void NoteSoundServerStalled() { stalledAt = Clock::now().time_since_epoch().count(); }

bool AskSoundServer(const std::function<pa_operation*(pa_context*)>& ask, const bool& answered) {
  if (SoundServerStalled()) return false;
  pa_mainloop* loop = pa_mainloop_new();
  if (!loop) return false;
  pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Duravozo");
  if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
    pa_operation* asking = nullptr;
    // Bounded in time: each turn of the loop waits only for what is left.
    const auto giveUp = Clock::now() + kSoundServerAnswersWithin;
    while (!answered) {
      const pa_context_state_t state = pa_context_get_state(context);
      if (!PA_CONTEXT_IS_GOOD(state)) break;
      if (state == PA_CONTEXT_READY && !asking) {
        asking = ask(context);
        if (!asking) break;
      }
      const auto now = Clock::now();
      if (now >= giveUp) {
        NoteSoundServerStalled();
        break;
      }
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(giveUp - now).count();
      if (pa_mainloop_prepare(loop, int(left)) < 0 || pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
        break;
    }
    if (asking) {
      // An answer that may still come is not taken.
      if (pa_operation_get_state(asking) == PA_OPERATION_RUNNING) pa_operation_cancel(asking);
      pa_operation_unref(asking);
    }
    pa_context_disconnect(context);
  }
  if (context) pa_context_unref(context);
  pa_mainloop_free(loop);
  return answered;
}

}  // namespace platform
