#pragma once
// STAND-IN: the sound effects in their least form (silence). The sound
// subsystem replaces this file.

#include <QString>

void PlaySoundEffect(const QString& file, bool bell, bool wait);
// The speech engines installed: none is looked for yet.
void CheckEngines();
// Tries once to start speech recognition; sets Audio.SpeechRecAvailable.
void CheckSpeechRec();
// Starts the watch on the speakers' mute and volume.
void InitMuteCheck();
