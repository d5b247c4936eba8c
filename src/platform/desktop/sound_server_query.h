#pragma once
// One question to the desktop's sound server (PulseAudio, or PipeWire's
// PulseAudio service), asked on a connection of its own that is driven on
// the calling thread until the answer is in: no thread of the sound system's
// is started for it, and nothing is left open once it is answered.

#include <pulse/pulseaudio.h>

#include <functional>

namespace platform {

// Connects, and once the connection is ready calls ask, which starts the
// question and returns its operation; the question's callback sets answered
// when the whole answer is in. False when no server answers (none running,
// or the connection or the question fails).
bool AskSoundServer(const std::function<pa_operation*(pa_context*)>& ask, const bool& answered);

}  // namespace platform
