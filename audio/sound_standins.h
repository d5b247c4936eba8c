#pragma once
// STAND-IN: the sound effects in their least form (silence). The sound
// subsystem replaces this file.

#include <QString>

void PlaySoundEffect(const QString& file, bool bell, bool wait);
// Whether sound effects and music can be heard yet; the test buttons of the
// preferences say so plainly while they cannot.
bool SoundOutputAvailable();
bool MusicOutputAvailable();
// The speech engines installed: none is looked for yet.
void CheckEngines();
// Tries once to start speech recognition; sets Audio.SpeechRecAvailable.
void CheckSpeechRec();
// Starts the watch on the speakers' mute and volume.
void InitMuteCheck();
