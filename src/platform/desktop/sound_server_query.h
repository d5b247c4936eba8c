#pragma once
// One question to the desktop's sound server (PulseAudio, or PipeWire's
// PulseAudio service), asked on a connection of its own that is driven on
// the calling thread until the answer is in, for a few seconds at most: no
// thread of the sound system's is started for it, and nothing is left open
// once it is answered.

#include <pulse/pulseaudio.h>

#include <functional>

namespace platform {

// Connects, and once the connection is ready calls ask, which starts the
// question and returns its operation; the question's callback sets answered
// when the whole answer is in. False when no server answers (none running,
// one that does not answer in time, or the connection or the question fails).
// A server that did not answer in time is not asked again for a while: the
// later questions are false at once.
bool AskSoundServer(const std::function<pa_operation*(pa_context*)>& ask, const bool& answered);
// True for a while after a server took a connection and then did not answer
// in time (a stopped or hung server): what would go through it (the speakers'
// mixer) is not opened meanwhile, for it would wait half a minute as well.
bool SoundServerStalled();

}  // namespace platform
