#pragma once
// The mixer the speaker watch opens at its start: tests and headless runs
// install one of their own before InitMuteCheck; otherwise the desktop's.

#include <memory>

namespace platform {
class SpeakerMixer;
}

void InstallSpeakerMixer(std::unique_ptr<platform::SpeakerMixer> mixer);
