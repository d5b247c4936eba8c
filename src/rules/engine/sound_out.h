#pragma once

// What the rules make heard: the sound effects, the spoken texts and the music.
// The game installs its implementation at start-up; until then (and in programs that
// run the rules alone) the built-in one does nothing and returns neutral values.

#include <QList>
#include <QString>
#include <cstdint>

#include "rules/engine/game_types.h"

class SoundOut {
 public:
  virtual ~SoundOut() = default;

  virtual void StopMusic() {}
  virtual QString GetRandomText(int) { return {}; }
  virtual void PlaySoundEffect(const QString&, bool, bool) {}
  virtual void SpeakOut(int, const QString&) {}
};

// The installed implementation, or the quiet built-in one.
SoundOut& Sound();
// Installs an implementation (nullptr: the built-in one again); the caller keeps it alive.
void InstallSoundOut(SoundOut* implementation);
