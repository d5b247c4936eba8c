#pragma once
// One question to the desktop's sound server (PulseAudio, or PipeWire's
// PulseAudio service), asked on a connection of its own that is driven on
// the calling thread until the answer is in, for a few seconds at most: no
// thread of the sound system's is started for it, and nothing is left open
// once it is answered.

#include <pulse/pulseaudio.h>

#include <chrono>
#include <functional>

namespace platform {

// A server that answers at all answers a question in milliseconds, even on a
// busy machine; one that has stopped (a stopped or hung process whose socket
// still takes connections) never does, and the library's own reply limit is
// half a minute. Whatever waits on the server waits this long at most.
inline constexpr std::chrono::milliseconds kSoundServerAnswersWithin{5000};

// Connects, and once the connection is ready calls ask, which starts the
// question and returns its operation; the question's callback sets answered
// when the whole answer is in. False when no server answers (none running,
// one that does not answer in time, or the connection or the question fails).
// A server that did not answer in time is not asked again for a while: the
// later questions are false at once.
bool AskSoundServer(const std::function<pa_operation*(pa_context*)>& ask, const bool& answered);
// True for a while after a server took a connection and then did not answer
// in time (a stopped or hung server): what would go through it (the speakers'
// mixer, a sound) is not opened meanwhile, for it would wait as well.
bool SoundServerStalled();
// Notes that the server left something unanswered for kSoundServerAnswersWithin:
// from now on it counts as stalled for a while.
void NoteSoundServerStalled();

}  // namespace platform
