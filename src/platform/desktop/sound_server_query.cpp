#include "platform/desktop/sound_server_query.h"

namespace platform {

bool AskSoundServer(const std::function<pa_operation*(pa_context*)>& ask, const bool& answered) {
  pa_mainloop* loop = pa_mainloop_new();
  if (!loop) return false;
  pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Duravozo");
  if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
    pa_operation* asking = nullptr;
    // Bounded: a server that stops answering ends the question.
    for (int turn = 0; turn < 2000 && !answered; ++turn) {
      const pa_context_state_t state = pa_context_get_state(context);
      if (!PA_CONTEXT_IS_GOOD(state)) break;
      if (state == PA_CONTEXT_READY && !asking) {
        asking = ask(context);
        if (!asking) break;
      }
      if (pa_mainloop_iterate(loop, 1, nullptr) < 0) break;
    }
    if (asking) pa_operation_unref(asking);
    pa_context_disconnect(context);
  }
  if (context) pa_context_unref(context);
  pa_mainloop_free(loop);
  return answered;
}

}  // namespace platform
